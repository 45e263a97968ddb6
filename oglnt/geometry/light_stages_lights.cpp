// The per-light stages of the lighting chain: each adds the terms of one light to the sums of
// the vertex and moves currentLight along the chain.
#include <cmath>

#include "geometry/light_stage_support.h"
#include "geometry/light_stages.h"

namespace {

// What a positional light does with its ambient term.
enum class AmbientTerm {
  ADDED,     // attenuated and spotted, also when the vertex faces away
  NONE,      // the light's ambient is zero
  ONLY,      // the light has no diffuse or specular colour: the ambient term alone
  FOLDED,    // constant for the scene: in the scene colour since validation
};

// The light this stage handles; currentLight moves on to the next one.
VO_Light& TakeLight() {
  VO_LightingState& lighting = vo_liveState.lighting;
  VO_Light& light = vo_liveState.lights[lighting.currentLight];
  lighting.currentLight = light.link;
  return light;
}

bool ColorIndexMode() { return (vo_liveState.stateFlags & VO_SF_COLOR_INDEX) != 0; }

void AddDiffuse(const VO_Light& light, float amount) {
  float* sum = vo_liveState.lightAccum.diffuseSum;
  if (ColorIndexMode()) {
    sum[0] += light.diffuseLuminance * amount;
  } else {
    for (int k = 0; k < 3; ++k) sum[k] += light.diffuse[k + 1] * amount;
  }
}

// The specular term for the cosine x between normal and half vector, scaled by f.
void AddSpecular(const VO_Light& light, float x, float f) {
  VO_StateBlock& s = vo_liveState;
  const float amount = VO_SpecularPower(x, s.currentVertex->material) * f;
  float* sum = s.lightAccum.specularSum;
  if (ColorIndexMode()) {
    sum[0] += light.specularLuminance * amount;
  } else {
    for (int k = 0; k < 3; ++k) sum[k] += light.specular[k + 1] * amount;
    s.vertexStages[s.lighting.finalStageIndex] = s.lighting.specularFinalStage;
  }
}

// Diffuse and specular of a light: nl the cosine factor of the normal, f the attenuation and
// spot, half the unnormalised half vector and h its length.
void AddDiffuseSpecular(const VO_Light& light, const float* half, float h, float nl, float f) {
  VO_StateBlock& s = vo_liveState;
  AddDiffuse(light, nl * f);
  const float nh =
      s.currentVertex->material->shininess == 0.0f ? 1.0f : VO_Dot3(s.lightAccum.lightNormal, half);
  if (nh <= 0.0f) return;
  if (s.lighting.specularThreshold * h >= nh) return;
  AddSpecular(light, nh / h, f);
}

// Both viewers compute the same (V comes from the normal stage); the viewer keeps the two
// routines apart for the fusing of chains.
template <bool attenuated, bool spot, AmbientTerm ambient, bool localViewer>
void PositionalStage() {
  VO_StateBlock& s = vo_liveState;
  const VO_Light& light = TakeLight();
  const VO_LightAccumulators& acc = s.lightAccum;
  float toLight[3];
  for (int j = 0; j < 3; ++j) toLight[j] = light.lightVector[j] - acc.lightPosition[j];
  const float distance = std::sqrt(VO_Dot3(toLight, toLight));
  float nl = VO_Dot3(acc.lightNormal, toLight);
  if constexpr (ambient == AmbientTerm::NONE || ambient == AmbientTerm::FOLDED) {
    if (nl <= 0.0f) return;
  }
  float f = 1.0f;
  if constexpr (attenuated) {
    // The attenuation goes by the eye-space distance; object space scales it back.
    const float scale = s.modelviewScale;
    const float d = scale == 0.0f ? distance : scale * distance;
    const float* k = light.attenuation;
    f = 1.0f / (k[0] + k[1] * d + k[2] * d * d);
  }
  float unit[3];
  for (int j = 0; j < 3; ++j) unit[j] = toLight[j] / distance;
  if constexpr (spot) {
    const float c = -VO_Dot3(unit, light.spotVector);
    if (c <= light.spotCosCutoff) return;
    f *= VO_PowerForLighting(c, light.spotExponent);
  }
  if constexpr (ambient == AmbientTerm::ADDED || ambient == AmbientTerm::ONLY) {
    float* sum = s.lightAccum.ambientSum;
    for (int k = 0; k < 3; ++k) sum[k] += light.ambient[k + 1] * f;
  }
  if constexpr (ambient == AmbientTerm::ONLY) return;
  if (nl <= 0.0f) return;
  nl /= distance;
  float half[3];
  for (int j = 0; j < 3; ++j) half[j] = unit[j] + s.lighting.viewer[j];
  AddDiffuseSpecular(light, half, std::sqrt(VO_Dot3(half, half)), nl, f);
}

template <bool localViewer>
void DirectionalStage() {
  VO_StateBlock& s = vo_liveState;
  const VO_Light& light = TakeLight();
  const float* n = s.lightAccum.lightNormal;
  const float nl = VO_Dot3(n, light.lightVector);
  if (nl <= 0.0f) return;
  const float f = light.spotFactor;
  if constexpr (localViewer) {
    float half[3];
    for (int j = 0; j < 3; ++j) half[j] = light.lightVector[j] + s.lighting.viewer[j];
    AddDiffuseSpecular(light, half, std::sqrt(VO_Dot3(half, half)), nl, f);
  } else {
    // The half vector of the infinite viewer is unit length and constant.
    AddDiffuse(light, nl * f);
    const float nh =
        s.currentVertex->material->shininess == 0.0f ? 1.0f : VO_Dot3(n, light.halfVector);
    if (s.lighting.specularThreshold >= nh) return;
    AddSpecular(light, nh, f);
  }
}

using AT = AmbientTerm;

}  // namespace

void VO_LightPosAttenSpotLocal() { PositionalStage<true, true, AT::ADDED, true>(); }
void VO_LightPosAttenSpotInf() { PositionalStage<true, true, AT::ADDED, false>(); }
void VO_LightPosAttenSpotNoAmbLocal() { PositionalStage<true, true, AT::NONE, true>(); }
void VO_LightPosAttenSpotNoAmbInf() { PositionalStage<true, true, AT::NONE, false>(); }
void VO_LightPosAttenSpotAmbient() { PositionalStage<true, true, AT::ONLY, false>(); }
void VO_LightPosAttenLocal() { PositionalStage<true, false, AT::ADDED, true>(); }
void VO_LightPosAttenInf() { PositionalStage<true, false, AT::ADDED, false>(); }
void VO_LightPosAttenNoAmbLocal() { PositionalStage<true, false, AT::NONE, true>(); }
void VO_LightPosAttenNoAmbInf() { PositionalStage<true, false, AT::NONE, false>(); }
void VO_LightPosAttenAmbient() { PositionalStage<true, false, AT::ONLY, false>(); }
void VO_LightPosSpotLocal() { PositionalStage<false, true, AT::ADDED, true>(); }
void VO_LightPosSpotInf() { PositionalStage<false, true, AT::ADDED, false>(); }
void VO_LightPosLocal() { PositionalStage<false, false, AT::FOLDED, true>(); }
void VO_LightPosInf() { PositionalStage<false, false, AT::FOLDED, false>(); }
void VO_LightDirLocal() { DirectionalStage<true>(); }
void VO_LightDirInf() { DirectionalStage<false>(); }
