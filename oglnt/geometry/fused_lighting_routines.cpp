// The fused lighting routines: the whole lighting of a vertex in object space from the
// light-times-material products, with squared comparisons so that no square root is taken.
#include "geometry/fused_lighting.h"
#include "geometry/light_stage_support.h"

namespace {

// SINGLE stops after the first light of the chain without reading its link; CHAIN follows the
// links to the end.
enum class Lights { CHAIN, SINGLE };
enum class Kind { POSITIONAL, DIRECTIONAL };
// Which half vector the specular term uses: the viewer per vertex, the constant viewer
// direction, or the light's own half vector.
enum class Specular { NONE, LOCAL, INFINITE, HALF };
// Whether the normal is normalised: as GL_NORMALIZE says, never, or always.
enum class Normal { TESTED, NEVER, ALWAYS };

// Per-vertex inputs shared by the lights of one call. `p` and `material` are borrowed from the
// vertex record, and `viewer` is filled only for LOCAL and INFINITE.
struct Vertex {
  float n[3];       // normal times the normal sign, normalised as the routine says
  const float* p;   // object position
  float viewer[3];  // unit vector towards the viewer
  const VO_MaterialBlock* material;
};

// Adds one light's diffuse and specular terms to `acc` (R, G, B). A light behind the surface
// returns before either term, so it leaves no highlight.
template <Kind kind, Specular specular>
void AddLight(const VO_Light& light, const Vertex& v, float* acc) {
  float toLight[3];
  for (int j = 0; j < 3; ++j) {
    // A positional light's vector is a point, a directional one's is already a unit direction.
    toLight[j] = kind == Kind::POSITIONAL ? light.lightVector[j] - v.p[j] : light.lightVector[j];
  }
  float d = VO_Dot3(v.n, toLight);
  // The sign of the cosine does not depend on the length of toLight, so unlit vertices leave
  // before the reciprocal root.
  if (d <= 0.0f) return;
  float r = 1.0f;
  if constexpr (kind == Kind::POSITIONAL) {
    r = VO_RsqrtApprox(VO_Dot3(toLight, toLight));
    d *= r;
  }
  for (int k = 0; k < 3; ++k) acc[k] += light.diffuseProduct[k] * d;
  if constexpr (specular == Specular::NONE) return;
  const float threshold = vo_liveState.lighting.specularThreshold;
  float x;
  if constexpr (specular == Specular::HALF) {
    x = VO_Dot3(v.n, light.halfVector);
    if (threshold >= x) return;
  } else {
    float half[3];
    for (int j = 0; j < 3; ++j) half[j] = toLight[j] * r + v.viewer[j];
    const float h = VO_Dot3(v.n, half);
    const float hh = VO_Dot3(half, half);
    // Compares h / sqrt(hh) with the threshold in squares. Squaring loses the sign, hence the
    // second test: h = -1.9, hh = 3.8 and threshold 0.9 give 3.61 against 3.08 and would pass as a
    // highlight.
    if (h * h <= threshold * threshold * hh || h <= 0.0f) return;
    x = h * VO_RsqrtApprox(hh);
  }
  const float power = VO_SpecularPower(x, v.material);
  for (int k = 0; k < 3; ++k) acc[k] += light.specularProduct[k] * power;
}

// `variant` keeps apart routines that compute the same but stand for different chains.
template <Lights lights, Kind kind, Specular specular, Normal normal, int variant = 0>
void Fused() {
  VO_StateBlock& s = vo_liveState;
  // Must run before the lighting state is read below: it refills baseColor, normalSign, the
  // threshold and the products. Clearing the flag lets later vertices reuse them until it is
  // raised again.
  if ((s.stateFlags & VO_SF_LIGHT_STALE) != 0) {
    s.stateFlags &= ~VO_SF_LIGHT_STALE;
    VO_PremultiplyLightMaterial();
  }
  VO_Vertex& record = *s.currentVertex;
  const VO_LightingState& lighting = s.lighting;
  Vertex v;
  v.p = record.object;
  v.material = record.material;
  float sign = lighting.normalSign;
  for (int j = 0; j < 3; ++j) v.n[j] = record.normal[j] * sign;
  if (normal == Normal::ALWAYS ||
      (normal == Normal::TESTED && (s.stateFlags & VO_SF_NORMALIZE) != 0)) {
    const float r = VO_RsqrtApprox(VO_Dot3(v.n, v.n));
    for (int j = 0; j < 3; ++j) v.n[j] *= r;
  }
  // NONE and HALF leave `viewer` unset; AddLight does not read it for them.
  if constexpr (specular == Specular::LOCAL) {
    for (int j = 0; j < 3; ++j) v.viewer[j] = lighting.eyePoint[j] - v.p[j];
    const float r = VO_RsqrtApprox(VO_Dot3(v.viewer, v.viewer));
    for (int j = 0; j < 3; ++j) v.viewer[j] *= r;
  } else if constexpr (specular == Specular::INFINITE) {
    for (int j = 0; j < 3; ++j) v.viewer[j] = lighting.viewer[j];
  }
  float acc[3] = {lighting.baseColor[1], lighting.baseColor[2], lighting.baseColor[3]};
  // An empty chain starts at or past VO_LIGHTS and leaves the scene colour alone.
  for (uint32_t i = lighting.firstLight; i < VO_LIGHTS; i = s.lights[i].link) {
    AddLight<kind, specular>(s.lights[i], v, acc);
    if constexpr (lights == Lights::SINGLE) break;
  }
  float* color = record.chip.color;  // A, R, G, B
  // Alpha is the material's diffuse alpha; lights add only to R, G and B.
  color[0] = lighting.baseColor[0];
  for (int k = 0; k < 3; ++k) color[k + 1] = acc[k];
}

using L = Lights;
using K = Kind;
using S = Specular;
using N = Normal;

}  // namespace

// The chain without lights still needs the stale check, since the premultiplication is what
// computes baseColor, its alpha included.
void VO_LightFusedBaseColor() {
  VO_StateBlock& s = vo_liveState;
  if ((s.stateFlags & VO_SF_LIGHT_STALE) != 0) {
    s.stateFlags &= ~VO_SF_LIGHT_STALE;
    VO_PremultiplyLightMaterial();
  }
  float* color = s.currentVertex->chip.color;
  for (int k = 0; k < 4; ++k) color[k] = s.lighting.baseColor[k];
}

void VO_LightFusedDiffuse0() { Fused<L::CHAIN, K::POSITIONAL, S::NONE, N::TESTED>(); }
// Spares the flag test per vertex; ChooseRoutine installs the Alt form when the normal stage
// normalises.
void VO_LightFusedDiffuse1() { Fused<L::CHAIN, K::DIRECTIONAL, S::NONE, N::NEVER>(); }
void VO_LightFusedDiffuse1Alt() { Fused<L::CHAIN, K::DIRECTIONAL, S::NONE, N::ALWAYS>(); }
void VO_LightFusedDiffuse2() { Fused<L::SINGLE, K::POSITIONAL, S::NONE, N::ALWAYS>(); }
void VO_LightFusedDiffuse3() { Fused<L::SINGLE, K::DIRECTIONAL, S::NONE, N::TESTED>(); }
void VO_LightFusedDiffuse3Alt() { Fused<L::SINGLE, K::DIRECTIONAL, S::NONE, N::TESTED, 1>(); }
void VO_LightFusedSpecular0() { Fused<L::CHAIN, K::POSITIONAL, S::LOCAL, N::TESTED>(); }
void VO_LightFusedSpecular1() { Fused<L::CHAIN, K::POSITIONAL, S::INFINITE, N::TESTED>(); }
void VO_LightFusedSpecular2() { Fused<L::CHAIN, K::DIRECTIONAL, S::LOCAL, N::TESTED>(); }
void VO_LightFusedSpecular3() { Fused<L::CHAIN, K::DIRECTIONAL, S::HALF, N::NEVER>(); }
void VO_LightFusedSpecular3Alt() { Fused<L::CHAIN, K::DIRECTIONAL, S::HALF, N::ALWAYS>(); }
void VO_LightFusedSpecular4() { Fused<L::SINGLE, K::POSITIONAL, S::LOCAL, N::TESTED>(); }
void VO_LightFusedSpecular5() { Fused<L::SINGLE, K::POSITIONAL, S::INFINITE, N::TESTED>(); }
void VO_LightFusedSpecular6() { Fused<L::SINGLE, K::DIRECTIONAL, S::LOCAL, N::TESTED>(); }
void VO_LightFusedSpecular7() { Fused<L::SINGLE, K::DIRECTIONAL, S::HALF, N::NEVER>(); }
void VO_LightFusedSpecular7Alt() { Fused<L::SINGLE, K::DIRECTIONAL, S::HALF, N::ALWAYS>(); }

// The order is the index ChooseRoutine computes: one directional light with specular and an
// infinite viewer gives 4 + 1 + 2 + 4 = 11, Specular7. Alt forms are swapped in after the lookup,
// so they have no entry here.
const VO_VertexStage vo_fusedLightingTable[VO_FUSED_LIGHTING_ROUTINES] = {
    VO_LightFusedDiffuse0,  VO_LightFusedDiffuse1,  VO_LightFusedDiffuse2,  VO_LightFusedDiffuse3,
    VO_LightFusedSpecular0, VO_LightFusedSpecular1, VO_LightFusedSpecular2, VO_LightFusedSpecular3,
    VO_LightFusedSpecular4, VO_LightFusedSpecular5, VO_LightFusedSpecular6, VO_LightFusedSpecular7,
};
