// The batch path's vertex hook: which primitive the current vertex completes, and the steps
// that take it from the slots to the chip, or to a reject probe while it lies wholly outside.
#include <algorithm>
#include <bit>

#include "command_buffer.h"
#include "device.h"
#include "geometry/attribute_latch.h"
#include "geometry/facing.h"
#include "geometry/clip_planes.h"
#include "geometry/lighting.h"
#include "texture_unit.h"
#include "geometry/validation.h"
#include "geometry/vertex_batch.h"
#include "geometry/vertex_hooks.h"
#include "state_block.h"

uint32_t vo_batchOutcodesOr = 0;
uint32_t vo_batchOutcodesAnd = 0;
VO_Vertex* vo_batchLastVertex = nullptr;

namespace {

// The reject probe of each view-volume plane, in outcode bit order.
constexpr VO_VertexHook kAffineProbes[] = {
    VO_RejectProbeXMin, VO_RejectProbeXMax,  VO_RejectProbeYMin,
    VO_RejectProbeYMax, VO_RejectProbeZNear, VO_RejectProbeZFar,
};
constexpr VO_VertexHook kPerspectiveProbes[] = {
    VO_RejectProbeXMinPersp, VO_RejectProbeXMaxPersp,  VO_RejectProbeYMinPersp,
    VO_RejectProbeYMaxPersp, VO_RejectProbeZNearPersp, VO_RejectProbeZFarPersp,
};

void InstallHook(VO_VertexHook hook) {
  vo_liveState.vertexHook = hook;
  vo_liveState.vertex4Hook = hook;
}

// Quads complete on the fourth vertex's packet writer; the other modes on the descriptor's
// flag unless their slot packets are written.
bool CompletesPrimitive() {
  const VO_StateBlock& s = vo_liveState;
  const VO_SlotDescriptor* d = s.currentDescriptor;
  const bool quads = s.beginMode == GL_QUADS || s.beginMode == GL_QUAD_STRIP;
  if (quads || (s.stateFlags & VO_SF_NO_SLOT_PACKETS) == 0) return d->packetWriter != nullptr;
  return d->completes != 0;
}

// The window position of a record from its clip coordinates.
void HistoryPoint(const VO_Vertex* v, float* point) {
  const bool perspective = (vo_liveState.stateFlags & VO_SF_PERSPECTIVE) != 0;
  point[0] = perspective ? v->clip[0] * v->invW : v->clip[0];
  point[1] = perspective ? v->clip[1] * v->invW : v->clip[1];
}

void DrawBatch() {
  VO_StateBlock& s = vo_liveState;
  s.stateFlags &= ~VO_SF_REJECTING;
  if (VO_TakeTextureReload()) {
    VO_FlushHardware();
    s.dirtyFlags &= ~VO_DIRTY_PENDING_OUTPUT;
  }
  if ((s.stateFlags & VO_SF_FACING) != 0 && s.beginMode >= GL_TRIANGLES &&
      s.skipFacingOnce == 0) {
    VO_TestPolygonFacing();
    if ((s.stateFlags & VO_SF_FACE_CULLED) != 0) return;
  }
  VO_FinishBatchVertices();
  VO_AssembleClippedBatch();
  if (vo_batchOutcodesOr == 0) {
    VO_ResetVertexBatch();
    if ((s.stateFlags & VO_SF_LIGHTING) != 0) {
      s.currentVertex = s.currentDescriptor->vertex;
      VO_RearmStagePrologue();
    }
  }
  s.quadFaceSwitched = 0;
}

}  // namespace

void VO_FlushVertexBatch() {
  VO_StateBlock& s = vo_liveState;
  VO_LatchAttribMasks(s.currentVertex->laneMask);
  s.rasterFlags |= VO_RF_PROBED;
  if ((s.rasterFlags & VO_RF_BATCH_FLUSH) == 0) return;
  // A vertex that completes nothing waits in its slot.
  if (!CompletesPrimitive()) return;
  s.inBatchFlush = 1;
  vo_batchLastVertex = s.currentVertex;
  VO_TransformVertexBatch();
  if (vo_batchOutcodesAnd != 0) {
    VO_RejectVertexBatch();
  } else {
    DrawBatch();
  }
  s.inBatchFlush = 0;
  s.currentVertex = s.currentDescriptor->vertex;
  s.skipFacingOnce = 0;
  s.rasterFlags &= ~VO_RF_CLOSING_EDGE;
}

void VO_RejectVertexBatch() {
  VO_StateBlock& s = vo_liveState;
  s.stateFlags |= VO_SF_REJECTING;
  const uint32_t c = vo_batchOutcodesAnd;
  if ((c & VO_OUT_VIEW_VOLUME) != 0) {
    const uint32_t plane = static_cast<uint32_t>(std::countr_zero(c & VO_OUT_VIEW_VOLUME));
    const bool perspective = (s.stateFlags & VO_SF_PERSPECTIVE) != 0;
    InstallHook(perspective ? kPerspectiveProbes[plane] : kAffineProbes[plane]);
    return;
  }
  // The user plane that stays installed is the first in list order among those that reject;
  // the last plane of the list owns the lowest bit.
  uint32_t planes = 0;
  while (s.activeClipPlanes[planes].marker != 0) ++planes;
  uint32_t bit = VO_OUT_USER_PLANE;
  for (uint32_t k = planes; k-- > 0; bit <<= 1) {
    if ((c & bit) == 0) continue;
    s.rejectClipPlane = &s.activeClipPlanes[k];
    InstallHook(VO_UserClipProbe);
  }
}

bool VO_TakeTextureReload() {
  VO_StateBlock& s = vo_liveState;
  if ((s.rasterFlags & VO_RF_STATE_RELOAD) == 0) return false;
  s.rasterFlags &= ~VO_RF_STATE_RELOAD;
  VO_ProgramTextureUnit();
  VO_DeviceHoldRegisters(vo_currentDevice, 1);
  return true;
}

void VO_ResetVertexBatch() {
  VO_StateBlock& s = vo_liveState;
  std::fill_n(&s.colorCache[0][0], 12, VO_POISON);
  if ((s.stateFlags & VO_SF_LINE_STIPPLE) != 0) {
    VO_PickVertexPipeline();
  } else {
    s.vertexHook = s.savedVertexHook;
    s.vertex4Hook = s.savedVertex4Hook;
  }
  const bool pivot = (s.stateFlags & VO_SF_FACING_PIVOT) != 0;
  HistoryPoint(pivot ? &s.vertexSlots[0] : s.currentDescriptor->previousVertex,
               &s.facingHistory[0]);
  HistoryPoint(s.currentVertex, &s.facingHistory[2]);
}
