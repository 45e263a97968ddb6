#include <algorithm>
#include <cmath>

#include "geometry/lighting.h"
#include "state_block.h"

namespace {

// Lengths here are exact: this runs once per validation, not per vertex.
void Normalize(const float in[3], float out[3]) {
  const float length = std::sqrt(in[0] * in[0] + in[1] * in[1] + in[2] * in[2]);
  for (int k = 0; k < 3; ++k) out[k] = in[k] / length;
}

// M transposed times d: the eye-space direction d carried into object space (up to the
// uniform scale, which the normalisation removes).
void TransposedTimes(const float m[16], const float d[3], float out[3]) {
  for (int j = 0; j < 3; ++j) out[j] = d[0] * m[4 * j] + d[1] * m[4 * j + 1] + d[2] * m[4 * j + 2];
}

// m times the point (p, 1), without the w row.
void TimesPoint(const float m[16], const float p[3], float out[3]) {
  for (int r = 0; r < 3; ++r) out[r] = m[r] * p[0] + m[4 + r] * p[1] + m[8 + r] * p[2] + m[12 + r];
}

}  // namespace

void VO_SetupLightVectors() {
  VO_StateBlock& s = vo_liveState;
  VO_LightingState& lighting = s.lighting;
  const float* m = s.modelviewMatrix;
  const float* inverse = s.inverseModelview;
  const bool objectSpace = s.modelviewScale != 0.0f;
  if (objectSpace) {
    for (int k = 0; k < 3; ++k) lighting.eyePoint[k] = inverse[12 + k] / inverse[15];
    const float row[3] = {m[2], m[6], m[10]};
    Normalize(row, lighting.viewer);
  } else {
    const float eye[3] = {0.0f, 0.0f, 0.0f};
    const float towardsViewer[3] = {0.0f, 0.0f, 1.0f};
    std::copy_n(eye, 3, lighting.eyePoint);
    std::copy_n(towardsViewer, 3, lighting.viewer);
  }
  for (VO_Light& light : s.lights) {
    if (light.enabled != 1) continue;
    float d[3];
    if (light.position[3] == 0.0f) {
      if (objectSpace) {
        TransposedTimes(m, light.position, d);
      } else {
        std::copy_n(light.position, 3, d);
      }
      Normalize(d, light.lightVector);
    } else if (objectSpace) {
      TimesPoint(inverse, light.position, light.lightVector);
    } else {
      std::copy_n(light.position, 3, light.lightVector);
    }
    if (objectSpace) {
      TransposedTimes(m, light.spotDirection, d);
    } else {
      std::copy_n(light.spotDirection, 3, d);
    }
    Normalize(d, light.spotVector);
  }
}

uint32_t VO_ComputeDirectionalSpotFactor(uint32_t index) {
  VO_Light& light = vo_liveState.lights[index];
  const float* l = light.lightVector;
  const float* v = light.spotVector;
  // The cosine between the spot axis and the direction from the light towards the scene.
  const float c = -(l[0] * v[0] + l[1] * v[1] + l[2] * v[2]);
  if (c > light.spotCosCutoff) {
    light.spotFactor = VO_PowerForLighting(c, light.spotExponent);
    return 1;
  }
  light.spotFactor = 0.0f;
  return 0;
}
