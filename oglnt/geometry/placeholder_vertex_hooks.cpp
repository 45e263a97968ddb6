// Placeholder: the fast immediate vertex hooks and clipping work replace this file.
#include "geometry/placeholder_vertex_hooks.h"

#include "command_buffer.h"
#include "device.h"
#include "geometry/attribute_latch.h"
#include "geometry/placeholder_packet_writers.h"
#include "geometry/vertex_packets.h"

namespace {

// Past the soft limit the vertex first uses the room up to the hard limit; past that the
// batch is submitted, except for the fourth vertex of a quad whose packet writer is due.
void MakeRoom() {
  VO_StateBlock& s = vo_liveState;
  if (s.cmdWrite <= s.cmdSoftLimit) return;
  // The first overflow only raises the soft limit and marks output as pending, which the next
  // validation at Begin flushes. Once the two limits are equal, the next overflow submits.
  if (s.cmdSoftLimit != s.cmdHardLimit) {
    s.cmdSoftLimit = s.cmdHardLimit;
    s.dirtyFlags |= VO_DIRTY_PENDING_OUTPUT;
    return;
  }
  // A quad's writer, such as VO_WriteVertexPackets, reaches back into the third vertex's packet,
  // so that packet must still be in the buffer.
  if ((s.stateFlags & VO_SF_NO_SLOT_PACKETS) == 0 &&
      s.currentDescriptor->packetWriter == VO_Placeholder_WriteVertexPackets) {
    return;
  }
  VO_DeviceHoldRegisters(vo_currentDevice, 1);
  VO_SubmitCommandBuffer();
  s.dirtyFlags &= ~VO_DIRTY_PENDING_OUTPUT;
}

// The matrix is stored by columns: row 0 uses m[0], m[4], m[8] and m[12], the last being the
// translation when v[3] is 1.
float Row(const float* m, int row, const float* v) {
  return m[row] * v[0] + m[4 + row] * v[1] + m[8 + row] * v[2] + m[12 + row] * v[3];
}

void Emit(float x, float y, float depth) {
  VO_StateBlock& s = vo_liveState;
  // The position fills the three words just before the kick index; with an index of 7 these are
  // words 4, 5 and 6.
  uint32_t* kickWord = s.cmdWrite + s.vertexKickIndex;
  kickWord[-3] = VO_WordOf(x);
  kickWord[-2] = VO_WordOf(y);
  kickWord[-1] = VO_WordOf(depth);
  const VO_SlotDescriptor* descriptor = s.currentDescriptor;
  s.primitiveHook(descriptor->registerSet, *descriptor->controlWord);
  // Advances only after the hook, which still finds the vertex at cmdWrite. A hook that called
  // VO_ReuseVertexSlot has stepped back one stride, so this addition brings cmdWrite to the same
  // slot again.
  s.cmdWrite += s.vertexStride;
}

}  // namespace

void VO_Placeholder_XformVertexAffine() {
  VO_StateBlock& s = vo_liveState;
  MakeRoom();
  VO_LatchAttribMasks(s.currentVertex->laneMask);
  const float v[4] = {s.currentVertex->object[0], s.currentVertex->object[1],
                      s.currentVertex->object[2], 1.0f};
  const float* m = s.compositeMatrix;
  Emit(Row(m, 0, v), Row(m, 1, v), Row(m, 2, v));
}

void VO_Placeholder_XformVertexGeneral() {
  VO_StateBlock& s = vo_liveState;
  VO_LatchAttribMasks(s.currentVertex->laneMask);
  MakeRoom();
  VO_Vertex* vertex = s.currentVertex;
  const float* m = s.compositeMatrix;
  const float w = Row(m, 3, vertex->object);
  // One reciprocal serves the divides: a row sum of 8 with w = 2 gives 8 * 0.5 = 4.
  const float r = 1.0f / w;
  vertex->chip.window[0] = Row(m, 0, vertex->object) * r;
  vertex->chip.window[1] = Row(m, 1, vertex->object) * r;
  // With perspective the depth comes straight from the clip w by scale and offset, without the
  // divide; otherwise the third row is divided like x and y.
  vertex->chip.window[2] = (s.stateFlags & VO_SF_PERSPECTIVE) != 0
                               ? w * s.depthScale + s.depthOffset
                               : Row(m, 2, vertex->object) * r;
  Emit(vertex->chip.window[0], vertex->chip.window[1], vertex->chip.window[2]);
}

void VO_Placeholder_UserClipTest4() { VO_Placeholder_XformVertexGeneral(); }
