// The choice of a fused lighting routine for a just-built chain, the light-times-material
// products the fused routines work from, and the scene-colour stages of fused chains.
#include <cmath>

#include "geometry/fused_lighting.h"
#include "geometry/light_stage_support.h"
#include "geometry/light_stages.h"

namespace {

bool ZeroColor(const float* argb) {
  return std::fabs(argb[1]) == 0.0f && std::fabs(argb[2]) == 0.0f && std::fabs(argb[3]) == 0.0f;
}

// No vertex lit by this chain can receive a specular term: no material specular and no
// colour material driving it, or no enabled light with a specular colour.
bool WithoutSpecular() {
  const VO_StateBlock& s = vo_liveState;
  const VO_Vertex& v = *s.currentVertex;
  // The active colour-material hook drives a specular colour.
  const bool specularMaterial =
      s.colorMaterialHook != nullptr && s.colorMaterialMode == GL_SPECULAR;
  if (ZeroColor(v.front.specular) && ZeroColor(v.back.specular) && !specularMaterial) return true;
  for (const VO_Light& light : s.lights) {
    if (light.enabled == 1 && !ZeroColor(light.specular)) return false;
  }
  return true;
}

// What a per-light stage says about its light and viewer, for the routines that can stand
// for a chain of them.
struct LightKind {
  VO_VertexStage stage;
  uint32_t directional;
  uint32_t infinite;
};

constexpr LightKind kFusableLights[] = {
    {VO_LightDirInf, 1, 1},
    {VO_LightPosInf, 0, 1},
    {VO_LightDirLocal, 1, 0},
    {VO_LightPosLocal, 0, 0},
};

// The normal stages of object space without rescaling, and whether they normalise.
struct NormalKind {
  VO_VertexStage stage;
  uint32_t normalize;
};

constexpr NormalKind kFusableNormals[] = {
    {VO_LightNormalObjInf, 0},
    {VO_LightNormalObjLocal, 0},
    {VO_LightNormalObjNormInf, 1},
    {VO_LightNormalObjNormLocal, 1},
};

template <typename Kind, size_t count>
const Kind* Find(const Kind (&kinds)[count], VO_VertexStage stage) {
  for (const Kind& kind : kinds) {
    if (kind.stage == stage) return &kind;
  }
  return nullptr;
}

// While the normal is normalised, these entries give way to their Alt forms.
struct AltForm {
  VO_VertexStage plain;
  VO_VertexStage alt;
};

constexpr AltForm kAltForms[] = {
    {VO_LightFusedDiffuse3, VO_LightFusedDiffuse3Alt},
    {VO_LightFusedDiffuse1, VO_LightFusedDiffuse1Alt},
    {VO_LightFusedSpecular7, VO_LightFusedSpecular7Alt},
    {VO_LightFusedSpecular3, VO_LightFusedSpecular3Alt},
};

// The fused routine standing for positions 3 .. count-2, or null.
VO_VertexStage ChooseRoutine(uint32_t count) {
  const VO_StateBlock& s = vo_liveState;
  const NormalKind* normal = Find(kFusableNormals, s.vertexStages[2]);
  const LightKind* light = Find(kFusableLights, s.vertexStages[3]);
  if (normal == nullptr || light == nullptr) return nullptr;
  for (uint32_t i = 4; i + 1 < count; ++i) {
    if (s.vertexStages[i] != light->stage) return nullptr;
  }
  const uint32_t single = count == 5 ? 1 : 0;
  VO_VertexStage routine =
      WithoutSpecular()
          ? vo_fusedLightingTable[light->directional + 2 * single]
          : vo_fusedLightingTable[4 + light->infinite + 2 * light->directional + 4 * single];
  if (normal->normalize == 1) {
    for (const AltForm& form : kAltForms) {
      if (form.plain == routine) routine = form.alt;
    }
  }
  return routine;
}

}  // namespace

void VO_FuseVertexStages() {
  VO_StateBlock& s = vo_liveState;
  s.lighting.fused = 0;
  if ((s.stateFlags & VO_SF_COLOR_INDEX) != 0) return;
  const uint32_t count = s.vertexStageCount & 0xFFFF;
  VO_VertexStage scene = VO_LightSceneColorSingle;
  VO_VertexStage routine = VO_LightFusedBaseColor;
  if (count != 4) {
    routine = count >= 5 && count <= 12 ? ChooseRoutine(count) : nullptr;
    if (routine == nullptr) return;
    scene = VO_LightSceneColorScaled;
  }
  s.vertexStages[1] = scene;
  s.vertexStages[2] = routine;
  s.vertexStageCount = 3;
  s.lighting.fused = 1;
}

void VO_LightSceneColorSingle() { VO_StoreSceneColor(*vo_liveState.currentVertex->material); }

void VO_LightSceneColorScaled() {
  VO_LightingState& lighting = vo_liveState.lighting;
  const VO_MaterialBlock& m = *vo_liveState.currentVertex->material;
  VO_StoreSceneColor(m);
  lighting.specularThreshold = m.specularThreshold;
  lighting.normalSign = m.normalSign;
}

void VO_PremultiplyLightMaterial() {
  VO_StateBlock& s = vo_liveState;
  const VO_MaterialBlock& m = *s.currentVertex->material;
  VO_LightSceneColorScaled();
  s.lighting.baseColor[0] = m.diffuse[0];
  for (uint32_t i = s.lighting.firstLight; i < VO_LIGHTS; i = s.lights[i].link) {
    VO_Light& light = s.lights[i];
    for (int k = 0; k < 3; ++k) {
      light.diffuseProduct[k] = light.diffuse[k + 1] * m.diffuse[k + 1];
      light.specularProduct[k] = light.specular[k + 1] * m.specular[k + 1];
    }
  }
}
