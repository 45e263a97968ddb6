// The scene colour and the normal stages of the lighting chain.
#include "geometry/light_stage_support.h"
#include "geometry/light_stages.h"

// Splits lighting work into a part that holds across vertices and a part done for each one. The
// scene colour is worked out here from the current vertex's material and then reused until the
// stale flag is raised again. A normal stage must run before the per-light stages, which read its
// normal, position and viewer and add to the sums it clears.
void VO_LightSceneColor() {
  VO_StateBlock& s = vo_liveState;
  const VO_MaterialBlock& m = *s.currentVertex->material;
  if ((s.stateFlags & VO_SF_COLOR_INDEX) != 0) {
    s.lighting.baseColor[1] = m.colorIndexes[0];
  } else {
    VO_StoreSceneColor(m);
  }
  s.lighting.specularThreshold = m.specularThreshold;
}

namespace {

enum class Space { EYE, OBJECT };
enum class NormalScale { SIGN, NORMALIZE, RESCALE };

template <Space space, NormalScale scale, bool localViewer>
void NormalStage() {
  VO_StateBlock& s = vo_liveState;
  // Clearing the flag makes this a one-time cost: later vertices reuse baseColor and
  // specularThreshold.
  if ((s.stateFlags & VO_SF_LIGHT_STALE) != 0) {
    s.stateFlags &= ~VO_SF_LIGHT_STALE;
    VO_LightSceneColor();
  }
  const VO_Vertex& v = *s.currentVertex;
  VO_LightAccumulators& acc = s.lightAccum;
  float* n = acc.lightNormal;
  float* p = acc.lightPosition;
  if constexpr (space == Space::EYE) {
    // Normals go by the transpose of the inverse, positions by the modelview (w taken as 1).
    const float* inv = s.inverseModelview;
    const float* m = s.modelviewMatrix;
    // Dotting with column j of the inverse applies its transpose. Under a uniform scale of 2,
    // normal (0, 0, 1) becomes (0, 0, 0.5).
    for (int j = 0; j < 3; ++j) n[j] = VO_Dot3(v.normal, inv + 4 * j);
    for (int r = 0; r < 3; ++r) {
      p[r] = m[r] * v.object[0] + m[4 + r] * v.object[1] + m[8 + r] * v.object[2] + m[12 + r];
    }
  } else {
    for (int j = 0; j < 3; ++j) {
      n[j] = v.normal[j];
      p[j] = v.object[j];
    }
  }
  float factor = v.material->normalSign;
  if constexpr (scale == NormalScale::NORMALIZE) factor *= VO_RsqrtApprox(VO_Dot3(n, n));
  // An object normal over the scale has the length the eye normal has under the similarity.
  if constexpr (scale == NormalScale::RESCALE) factor /= s.modelviewScale;
  for (int j = 0; j < 3; ++j) n[j] *= factor;
  // Without a local viewer, lighting.viewer is left alone, so the value already there serves every
  // vertex.
  if constexpr (localViewer) {
    float* viewer = s.lighting.viewer;
    // Needs p from above, in the same space as eyePoint.
    for (int j = 0; j < 3; ++j) viewer[j] = s.lighting.eyePoint[j] - p[j];
    const float r = VO_RsqrtApprox(VO_Dot3(viewer, viewer));
    for (int j = 0; j < 3; ++j) viewer[j] *= r;
  }
  for (int j = 0; j < 3; ++j) {
    acc.ambientSum[j] = 0.0f;
    acc.diffuseSum[j] = 0.0f;
    acc.specularSum[j] = 0.0f;
  }
  // The per-light stages leave currentLight further along the chain, so each vertex must rewind
  // it.
  s.lighting.currentLight = s.lighting.firstLight;
}

}  // namespace

void VO_LightNormalEyeNormLocal() { NormalStage<Space::EYE, NormalScale::NORMALIZE, true>(); }
void VO_LightNormalEyeNormInf() { NormalStage<Space::EYE, NormalScale::NORMALIZE, false>(); }
void VO_LightNormalEyeLocal() { NormalStage<Space::EYE, NormalScale::SIGN, true>(); }
void VO_LightNormalEyeInf() { NormalStage<Space::EYE, NormalScale::SIGN, false>(); }
void VO_LightNormalObjNormLocal() { NormalStage<Space::OBJECT, NormalScale::NORMALIZE, true>(); }
void VO_LightNormalObjNormInf() { NormalStage<Space::OBJECT, NormalScale::NORMALIZE, false>(); }
void VO_LightNormalObjLocal() { NormalStage<Space::OBJECT, NormalScale::SIGN, true>(); }
void VO_LightNormalObjInf() { NormalStage<Space::OBJECT, NormalScale::SIGN, false>(); }
// Only object space has this form: at scale 2 it halves the normal, as the inverse transpose does
// in eye space.
void VO_LightNormalObjRescaleLocal() { NormalStage<Space::OBJECT, NormalScale::RESCALE, true>(); }
void VO_LightNormalObjRescaleInf() { NormalStage<Space::OBJECT, NormalScale::RESCALE, false>(); }
