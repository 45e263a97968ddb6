// The table hooks and the general hook: transform, clip-limit test, window position into the
// slot and the primitive hook; and the steps every fast hook shares.
#include "command_buffer.h"
#include "device.h"
#include "geometry/attribute_latch.h"
#include "geometry/clip_limit_test.h"
#include "geometry/packet_writers.h"
#include "geometry/vertex_batch.h"
#include "geometry/vertex_hook_steps.h"
#include "geometry/vertex_hooks.h"

// Works in two steps: the first call only raises the soft limit to the hard one and marks output
// as pending. A later call that finds the limits equal submits, or returns and leaves that to a
// later vertex while a quad is still open.
void VO_MakeRoomPastSoftLimit() {
  VO_StateBlock& s = vo_liveState;
  if (s.cmdSoftLimit != s.cmdHardLimit) {
    s.cmdSoftLimit = s.cmdHardLimit;
    s.dirtyFlags |= VO_DIRTY_PENDING_OUTPUT;
    return;
  }
  // The headroom below the buffer's end takes the quad's fourth vertex.
  if (s.currentDescriptor->packetWriter == VO_WriteVertexPackets) return;
  VO_DeviceHoldRegisters(vo_currentDevice, 1);
  VO_SubmitCommandBuffer();
  s.dirtyFlags &= ~VO_DIRTY_PENDING_OUTPUT;
}

// Both hooks are replaced before the flush runs, so a hook the flush installs itself is not
// overwritten. The closing call handles the current vertex.
void VO_HandOverToBatch(bool cancelQuad) {
  VO_StateBlock& s = vo_liveState;
  s.vertexHook = VO_FlushVertexBatch;
  s.vertex4Hook = VO_FlushVertexBatch;
  // `pendingHeader` points at the last data word of the latest packet, so the store clears that
  // word, the kick in a vertex packet.
  if (cancelQuad && (s.beginMode == GL_QUADS || s.beginMode == GL_QUAD_STRIP) &&
      s.currentDescriptor->packetWriter != nullptr && (s.stateFlags & VO_SF_ASSEMBLY) == 0) {
    *s.pendingHeader = 0;
  }
  VO_FlushVertexBatch();
}

// The primitive hook runs while `cmdWrite` still points at this vertex's slot; the packet writer
// runs after it has moved on. The descriptor is read once, so both use the same one even if the
// hook changes `currentDescriptor`.
void VO_AcceptSlotVertex(bool slotPackets) {
  VO_StateBlock& s = vo_liveState;
  const VO_SlotDescriptor* descriptor = s.currentDescriptor;
  s.primitiveHook(descriptor->registerSet, *descriptor->controlWord);
  s.cmdWrite += s.vertexStride;
  if (slotPackets && descriptor->packetWriter != nullptr && (s.stateFlags & VO_SF_ASSEMBLY) == 0) {
    descriptor->packetWriter();
  }
}

namespace {

template <bool kPerspective, bool kFacing, bool kSlot>
void TableHook() {
  VO_StateBlock& s = vo_liveState;
  VO_MakeRoomForHookVertex();
  VO_LatchAttribMasks(s.currentVertex->laneMask);
  const VO_HookPosition t = kPerspective ? VO_TransformPerspective(s.currentVertex->object)
                                         : VO_TransformAffine(s.currentVertex->object);
  // Written even for a vertex outside the limits; the slot is only kept once `cmdWrite` advances.
  VO_PutSlotWindow(t.x, t.y, t.depth);
  if (!t.inside) {
    VO_HandOverToBatch(true);
    return;
  }
  // A rejected vertex leaves `cmdWrite` in place and skips the primitive hook, so the next vertex
  // reuses the slot.
  if (kFacing && !VO_FacingKeepsVertex(t.x, t.y, t.depth)) return;
  VO_AcceptSlotVertex(kSlot);
}

}  // namespace

void VO_XformVertexAffine() { TableHook<false, false, false>(); }
void VO_XformVertexAffineSlot() { TableHook<false, false, true>(); }
void VO_XformVertexAffineFacing() { TableHook<false, true, false>(); }
void VO_XformVertexAffineFacingSlot() { TableHook<false, true, true>(); }
void VO_XformVertexPersp() { TableHook<true, false, false>(); }
void VO_XformVertexPerspSlot() { TableHook<true, false, true>(); }
void VO_XformVertexPerspFacing() { TableHook<true, true, false>(); }
void VO_XformVertexPerspFacingSlot() { TableHook<true, true, true>(); }

// Latches before the space check: the record is current even if the batch is submitted.
void VO_XformVertexGeneral() {
  VO_StateBlock& s = vo_liveState;
  VO_Vertex* vertex = s.currentVertex;
  VO_LatchAttribMasks(vertex->laneMask);
  VO_MakeRoomForHookVertex();
  const float* object = vertex->object;
  const float w = VO_CompositeRow4(3, object);
  // With w = 2 and a row 0 result of 640, r is 0.5 and window x is 320.
  const float r = 1.0f / w;
  float* window = vertex->chip.window;
  window[0] = VO_CompositeRow4(0, object) * r;
  window[1] = VO_CompositeRow4(1, object) * r;
  // Under perspective, depth is linear in w and needs no division.
  window[2] = (s.stateFlags & VO_SF_PERSPECTIVE) != 0 ? w * s.depthScale + s.depthOffset
                                                      : VO_CompositeRow4(2, object) * r;
  const float* limits = s.clipLimits;
  // w is tested after the division, so a tiny w goes to the batch whatever x and y became.
  if (VO_LimitBits(w) < VO_MIN_CLIP_W_BITS || !VO_WithinWindowLimits(limits, window[0], window[1]) ||
      !VO_WithinLimits(window[2], limits[4], limits[5])) {
    VO_HandOverToBatch(true);
    return;
  }
  VO_PutSlotWindow(window[0], window[1], window[2]);
  if ((s.stateFlags & VO_SF_FACING) != 0 && !VO_FacingKeepsVertex(window[0], window[1], window[2])) {
    return;
  }
  VO_AcceptSlotVertex((s.stateFlags & VO_SF_NO_SLOT_PACKETS) == 0);
}
