// Placeholder: the clipping work replaces this file.
#include "geometry/placeholder_clipper.h"

#include "geometry/attribute_latch.h"
#include "geometry/vertex_batch.h"
#include "state_block.h"

VO_PlaceholderClipper vo_placeholderClipper = {};

namespace {

void Record(const VO_PlaceholderClipCall& call) {
  VO_PlaceholderClipper& log = vo_placeholderClipper;
  // Calls past the 64 kept ones still raise count, so a reader must stop at the smaller of count
  // and VO_PLACEHOLDER_CLIP_CALLS.
  if (log.count < VO_PLACEHOLDER_CLIP_CALLS) log.calls[log.count] = call;
  ++log.count;
}

}  // namespace

void VO_Placeholder_ClipPolygonVertex(uint32_t needsClip, int32_t index, VO_Vertex* vertex) {
  // The vertex is kept by pointer and may change later, so its edge flag is copied now.
  Record({needsClip, index, vertex, nullptr, vo_liveState.clipPolygonMode, vertex->edgeFlag});
}

void VO_Placeholder_ClipLine(uint32_t needsClip, VO_Vertex* first, VO_Vertex* second) {
  Record({needsClip, VO_PLACEHOLDER_CLIP_LINE, first, second, vo_liveState.clipPolygonMode, 0});
}

void VO_Placeholder_UserClipProbe() {
  VO_StateBlock& s = vo_liveState;
  VO_LatchAttribMasks(s.currentVertex->laneMask);
  s.rasterFlags |= VO_RF_PROBED;
  const float* p = s.rejectClipPlane->plane;
  const float* o = s.currentVertex->object;
  if (p[0] * o[0] + p[1] * o[1] + p[2] * o[2] + p[3] * o[3] < 0.0f) return;
  // Both hooks change together, so later vertices skip this probe. With plane (1, 0, 0, -2), x = 1
  // and w = 1 gives -1 and is dropped, while x = 2 gives 0 and gets here.
  s.vertexHook = s.vertex4Hook = VO_FlushVertexBatch;
  VO_FlushVertexBatch();
}
