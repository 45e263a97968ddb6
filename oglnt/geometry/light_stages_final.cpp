// The final colour stages of the lighting chain: the lit colour into the vertex's colour
// words. The specular forms hand the final position back to the plain form after they ran,
// so the next vertex pays for the specular products only if it receives a specular term.
#include <algorithm>

#include "geometry/light_stage_support.h"
#include "geometry/light_stages.h"

namespace {

enum Terms : uint32_t {
  SPECULAR = 1,
  AMBIENT = 2,
};

template <uint32_t terms, VO_VertexStage plainForm>
void FinalRgba() {
  VO_StateBlock& s = vo_liveState;
  VO_Vertex& v = *s.currentVertex;
  const VO_MaterialBlock& m = *v.material;
  const VO_LightAccumulators& acc = s.lightAccum;
  float* color = v.chip.color;  // A, R, G, B
  for (int k = 0; k < 3; ++k) {
    float c = acc.diffuseSum[k] * m.diffuse[k + 1] + s.lighting.baseColor[k + 1];
    if constexpr ((terms & SPECULAR) != 0) c += acc.specularSum[k] * m.specular[k + 1];
    if constexpr ((terms & AMBIENT) != 0) c += acc.ambientSum[k] * m.ambient[k + 1];
    color[k + 1] = c;
  }
  color[0] = m.diffuse[0];
  if constexpr (plainForm != nullptr) s.vertexStages[s.lighting.finalStageIndex] = plainForm;
}

// The lit colour index: between the ambient and the specular index of the material.
void FinalColorIndex() {
  VO_StateBlock& s = vo_liveState;
  VO_Vertex& v = *s.currentVertex;
  const float* indexes = v.material->colorIndexes;  // ambient, diffuse, specular
  VO_LightAccumulators& acc = s.lightAccum;
  const float d = acc.diffuseSum[0];
  const float sp = std::min(acc.specularSum[0], 1.0f);
  acc.specularSum[0] = sp;
  const float am = indexes[0];
  const float sm = indexes[2];
  const float ci = am + (1.0f - sp) * d * (indexes[1] - am) + sp * (sm - am);
  // Kept unscaled, as the index commands store an unlit index.
  v.chip.color[1] = std::min(ci, sm);
}

}  // namespace

void VO_LightFinalFull() {
  if ((vo_liveState.stateFlags & VO_SF_COLOR_INDEX) != 0) {
    FinalColorIndex();
  } else {
    FinalRgba<SPECULAR | AMBIENT, VO_LightFinalAmbientDiffuse>();
  }
}

void VO_LightFinalAmbientDiffuse() { FinalRgba<AMBIENT, nullptr>(); }
void VO_LightFinalDiffuseSpecular() { FinalRgba<SPECULAR, VO_LightFinalDiffuse>(); }
void VO_LightFinalDiffuse() { FinalRgba<0, nullptr>(); }
