// The user-clip vertex hooks and the user-plane reject probe. The planes are tested in object
// coordinates, one dot product per active plane; a vertex exactly on a plane is inside.
#include "geometry/attribute_latch.h"
#include "geometry/clip_planes.h"
#include "geometry/vertex_hook_steps.h"
#include "state_block.h"

namespace {

float PlaneValue(const float* p, const float* object, float w) {
  return p[0] * object[0] + p[1] * object[1] + p[2] * object[2] + p[3] * w;
}

bool InsideEveryPlane(const float* object, float w) {
  for (const VO_ClipPlaneEntry* entry = vo_liveState.activeClipPlanes; entry->marker != 0;
       ++entry) {
    if (PlaneValue(entry->plane, object, w) < 0.0f) return false;
  }
  return true;
}

// A vertex outside a plane takes the rest of the primitive to the batch path, cancelling the
// first triangle of a quad as the fast hooks do.
template <bool kObjectW>
void UserClipTest(VO_VertexHook passed) {
  const float* object = vo_liveState.currentVertex->object;
  if (InsideEveryPlane(object, kObjectW ? object[3] : 1.0f)) {
    passed();
  } else {
    VO_HandOverToBatch(true);
  }
}

}  // namespace

void VO_UserClipTest3() { UserClipTest<false>(vo_liveState.afterClipTest3Hook); }

void VO_UserClipTest4() { UserClipTest<true>(vo_liveState.afterClipTest4Hook); }

// Latches like the view-volume probes, so an attribute set before a dropped vertex is carried
// on to the next one drawn.
void VO_UserClipProbe() {
  VO_StateBlock& s = vo_liveState;
  VO_LatchAttribMasks(s.currentVertex->laneMask);
  s.rasterFlags |= VO_RF_PROBED;
  const float* object = s.currentVertex->object;
  if (PlaneValue(s.rejectClipPlane->plane, object, object[3]) < 0.0f) return;
  VO_HandOverToBatch(false);
}
