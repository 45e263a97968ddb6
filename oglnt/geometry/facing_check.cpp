// The facing test of the facing table hooks and the general hook: the orientation of each
// completed triangle from the window positions of its three vertices, and the switch to the
// other face when it turned.
#include "geometry/facing.h"
#include "geometry/vertex_hook_steps.h"
#include "geometry/vertex_hooks.h"

namespace {

// The facing hook that stands in while the current face is culled.
VO_VertexHook CulledFaceHook(GLenum mode) {
  switch (mode) {
    case GL_QUADS: return VO_FacingVertexQuads;
    case GL_QUAD_STRIP: return VO_FacingVertexQuadStrip;
    default: return VO_FacingVertexPolygon;
  }
}

}  // namespace

bool VO_FacingKeepsVertex(float x, float y, float depth) {
  VO_StateBlock& s = vo_liveState;
  const VO_SlotDescriptor* descriptor = s.currentDescriptor;
  float* h = s.facingHistory;  // h0 x, h0 y, h1 x, h1 y
  if (descriptor->completes != 0) {
    // Twice the signed area of the triangle h0, h1, current; a degenerate one keeps the face.
    const double area = (static_cast<double>(h[0]) - h[2]) * (static_cast<double>(h[1]) - y) -
                        (static_cast<double>(h[1]) - h[3]) * (static_cast<double>(h[0]) - x);
    const uint32_t orientation = (area > 0.0 ? 1u : 0u) ^ descriptor->flipHistory;
    if (orientation != s.currentFace && area != 0.0) {
      const uint32_t assemblyBefore = s.stateFlags & VO_SF_ASSEMBLY;
      VO_SwitchFace(1);
      if ((s.stateFlags & VO_SF_FACE_CULLED) != 0) {
        // The primitive's own kick is cancelled; stippled outlines queued no kick of theirs
        // (their vertices reuse the slot), so the pending one is the last dash before them.
        if ((s.stateFlags & VO_SF_FACE_FILL) == 0 && assemblyBefore == 0) *s.pendingHeader = 0;
        s.vertexHook = s.vertex4Hook = CulledFaceHook(s.beginMode);
        return false;
      }
      // The new face's mode is drawn another way (stippled outlines against points): the
      // register sets do not hold the primitive's earlier vertices, so the batch path draws it
      // from the slots.
      if ((s.stateFlags & VO_SF_ASSEMBLY) != assemblyBefore) {
        s.skipFacingOnce = 1;
        VO_HandOverToBatch(true);
        return false;
      }
      // The switch may have written packets: the slot has moved.
      VO_PutSlotWindow(x, y, depth);
    }
    // The first vertex of a fan, quad or polygon stays in h0.
    if ((s.stateFlags & VO_SF_FACING_PIVOT) != 0) {
      h[2] = h[0];
      h[3] = h[1];
    }
  }
  h[0] = h[2];
  h[1] = h[3];
  h[2] = x;
  h[3] = y;
  return true;
}
