#include <algorithm>
#include <cmath>

#include "geometry/fused_lighting.h"
#include "geometry/light_stages.h"
#include "geometry/lighting.h"
#include "state_block.h"

namespace {

// Each pair: the local-viewer stage, then the infinite-viewer one.
using StagePair = VO_VertexStage[2];

constexpr StagePair kEyeNormalize = {VO_LightNormalEyeNormLocal, VO_LightNormalEyeNormInf};
constexpr StagePair kEye = {VO_LightNormalEyeLocal, VO_LightNormalEyeInf};
constexpr StagePair kObjectNormalize = {VO_LightNormalObjNormLocal, VO_LightNormalObjNormInf};
constexpr StagePair kObject = {VO_LightNormalObjLocal, VO_LightNormalObjInf};
constexpr StagePair kObjectRescale = {VO_LightNormalObjRescaleLocal,
                                      VO_LightNormalObjRescaleInf};

constexpr StagePair kDirectional = {VO_LightDirLocal, VO_LightDirInf};
constexpr StagePair kPositional = {VO_LightPosLocal, VO_LightPosInf};
constexpr StagePair kPositionalSpot = {VO_LightPosSpotLocal, VO_LightPosSpotInf};

// Stages of an attenuated light, without and with a spot.
struct AttenuatedStages {
  StagePair noAmbient;  // the light's ambient is zero
  VO_VertexStage ambientOnly;  // its diffuse and specular are zero
  StagePair full;
};
constexpr AttenuatedStages kAttenuated[2] = {
    {{VO_LightPosAttenNoAmbLocal, VO_LightPosAttenNoAmbInf}, VO_LightPosAttenAmbient,
     {VO_LightPosAttenLocal, VO_LightPosAttenInf}},
    {{VO_LightPosAttenSpotNoAmbLocal, VO_LightPosAttenSpotNoAmbInf},
     VO_LightPosAttenSpotAmbient, {VO_LightPosAttenSpotLocal, VO_LightPosAttenSpotInf}},
};

// A colour counts as zero when R, G and B are zero, whatever their sign.
bool IsZero(const float argb[4]) {
  return argb[1] == 0.0f && argb[2] == 0.0f && argb[3] == 0.0f;
}

VO_VertexStage NormalStage(const VO_StateBlock& s, uint32_t viewer) {
  const bool normalize = (s.stateFlags & VO_SF_NORMALIZE) != 0;
  const float scale = s.modelviewScale;
  if (scale == 0.0f) return (normalize ? kEyeNormalize : kEye)[viewer];
  if (normalize) return kObjectNormalize[viewer];
  // The bounds are doubles: the floats nearest to 0.99 and 1.01 still count as unit scale.
  const double wide = scale;
  return (wide > 0.99 && wide < 1.01 ? kObject : kObjectRescale)[viewer];
}

void AddAmbient(float folded[3], const float argb[4], float factor) {
  for (int k = 0; k < 3; ++k) folded[k] += argb[k + 1] * factor;
}

// The unit half vector between the light and the infinite viewer; zero when they cancel.
void SetHalfVector(VO_Light& light, const float viewer[3]) {
  float sum[3];
  for (int k = 0; k < 3; ++k) sum[k] = light.lightVector[k] + viewer[k];
  const float length = std::sqrt(sum[0] * sum[0] + sum[1] * sum[1] + sum[2] * sum[2]);
  for (int k = 0; k < 3; ++k) light.halfVector[k] = length == 0.0f ? 0.0f : sum[k] / length;
}

// The stage light `index` needs, or null when its terms fold into the scene colour; sets
// `ambient` when the stage adds an ambient term of its own.
VO_VertexStage LightStage(VO_StateBlock& s, uint32_t index, uint32_t viewer, bool& ambient) {
  VO_Light& light = s.lights[index];
  VO_LightingState& lighting = s.lighting;
  const bool lit = !IsZero(light.diffuse) || !IsZero(light.specular);
  const bool spot = light.spotCutoff != 180.0f;
  if (light.position[3] == 0.0f) {
    light.spotFactor = 1.0f;
    if (spot) VO_ComputeDirectionalSpotFactor(index);
    AddAmbient(lighting.foldedAmbient, light.ambient, light.spotFactor);
    if (!lit) return nullptr;
    if (viewer == 1) SetHalfVector(light, lighting.viewer);
    return kDirectional[viewer];
  }
  const float* k = light.attenuation;
  if (k[0] == 1.0f && k[1] == 0.0f && k[2] == 0.0f) {
    if (spot) {
      ambient = true;
      return kPositionalSpot[viewer];
    }
    AddAmbient(lighting.foldedAmbient, light.ambient, 1.0f);
    return lit ? kPositional[viewer] : nullptr;
  }
  const AttenuatedStages& stages = kAttenuated[spot ? 1 : 0];
  if (IsZero(light.ambient)) return stages.noAmbient[viewer];
  ambient = true;
  return lit ? stages.full[viewer] : stages.ambientOnly;
}

}  // namespace

void VO_BuildVertexStages() {
  VO_StateBlock& s = vo_liveState;
  VO_LightingState& lighting = s.lighting;
  VO_VertexStage* stages = s.vertexStages;
  const uint32_t viewer = lighting.localViewer == 1 ? 0 : 1;
  uint32_t count = 0;
  std::fill_n(lighting.foldedAmbient, 3, 0.0f);
  stages[count++] = VO_EndStagePrologue;
  stages[count++] = VO_LightSceneColor;
  stages[count++] = NormalStage(s, viewer);

  for (VO_Light& light : s.lights) light.link = VO_LIGHT_LIST_END;
  lighting.firstLight = VO_LIGHT_LIST_END;
  bool ambient = false;
  uint32_t previous = VO_LIGHT_LIST_END;
  for (uint32_t i = 0; i < VO_LIGHTS; ++i) {
    if (s.lights[i].enabled != 1) continue;
    const VO_VertexStage stage = LightStage(s, i, viewer, ambient);
    if (stage == nullptr) continue;
    stages[count++] = stage;
    if (previous == VO_LIGHT_LIST_END) {
      lighting.firstLight = i;
    } else {
      s.lights[previous].link = i;
    }
    previous = i;
  }

  VO_VertexStage final = VO_LightFinalDiffuse;
  lighting.specularFinalStage = VO_LightFinalDiffuseSpecular;
  if ((s.stateFlags & VO_SF_COLOR_INDEX) != 0) {
    final = lighting.specularFinalStage = VO_LightFinalFull;
  } else if (ambient) {
    final = VO_LightFinalAmbientDiffuse;
    lighting.specularFinalStage = VO_LightFinalFull;
  }
  lighting.finalStageIndex = count;
  stages[count++] = final;

  s.vertexStageCount = count;
  VO_FuseVertexStages();
  s.stateFlags &= ~VO_SF_LIGHT_FUSED;
  s.stateFlags |= VO_SF_LIGHT_STALE;
}
