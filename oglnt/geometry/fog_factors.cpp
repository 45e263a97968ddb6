// Fog factors per vertex: the eye distance comes back from the window depth of the vertex's
// command-buffer slot through the depth words the fog validation derived.
#include "geometry/fog_factors.h"

#include <bit>
#include <cmath>
#include <limits>

#include "state_block.h"

namespace {

constexpr float kFogScale = 255.0f;
// Turns a natural exponent into a power of two (a little off the nearest float to log2(e); the
// fog factors are defined with this one).
constexpr float kLog2E = std::bit_cast<float>(0x3FB8AA14u);

float EyeDistance() {
  const VO_StateBlock& s = vo_liveState;
  const float depth = std::bit_cast<float>(s.cmdWrite[s.vertexKickIndex - 1]);
  return std::fabs((depth - s.fogDepthOffset) * s.fogDepthScale);
}

}  // namespace

float VO_FastExp2(float x) {
  if (x <= -64.0f) return 0.0f;
  // No exponent to build for these: NaN stays NaN, overflow is infinite.
  if (std::isnan(x)) return x;
  if (x >= 128.0f) return std::numeric_limits<float>::infinity();
  const float i = std::nearbyint(x);
  const float f = x - i;
  const float p = ((std::bit_cast<float>(0x3D64AA23u) * f + std::bit_cast<float>(0x3E75EAD4u)) * f +
                   std::bit_cast<float>(0x3F31727Bu)) *
                      f +
                  1.0f;
  const uint32_t exponent = static_cast<uint32_t>(static_cast<int32_t>(i) + 127) << 23;
  return p * std::bit_cast<float>(exponent);
}

void VO_FogLinearDepth(VO_Vertex* vertex) {
  const VO_StateBlock& s = vo_liveState;
  vertex->chip.fog = (s.fogEnd - EyeDistance()) * s.fogLinearScale * kFogScale;
}

void VO_FogExpDepth(VO_Vertex* vertex) {
  const float e = EyeDistance();
  vertex->chip.fog = VO_FastExp2(-(vo_liveState.fogDensity * e) * kLog2E) * kFogScale;
}

void VO_FogExp2Depth(VO_Vertex* vertex) {
  const float density = vo_liveState.fogDensity;
  const float e = EyeDistance();
  vertex->chip.fog = VO_FastExp2(-(density * density * e * e) * kLog2E) * kFogScale;
}
