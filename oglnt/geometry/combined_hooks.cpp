// The combined emitters: the table hooks' transform and test with the plain colour packet
// written in place, skipping the colour words when the register set already holds them.
#include <algorithm>
#include <cstring>

#include "escape_protocol.h"
#include "geometry/attribute_latch.h"
#include "geometry/clip_limit_test.h"
#include "geometry/vertex_hook_steps.h"
#include "geometry/vertex_hooks.h"
#include "geometry/vertex_packets.h"

void VO_EmitPositionPacket(float x, float y, float depth) {
  VO_StateBlock& s = vo_liveState;
  const VO_SlotDescriptor* descriptor = s.currentDescriptor;
  uint32_t* data = s.cmdWrite + 1;
  data[0] = VO_WordOf(x);
  data[1] = VO_WordOf(y);
  data[2] = VO_WordOf(depth);
  data[3] = *descriptor->controlWord;
  VO_AppendPacketHeader(data, descriptor->registerSet + VO_VTX_X, 4);
  s.cmdWrite += s.vertexStride / 2;
}

// Under flat shading every vertex is compared with the first entry.
void VO_EmitCachedColorPacket(float x, float y, float depth) {
  VO_StateBlock& s = vo_liveState;
  const VO_SlotDescriptor* descriptor = s.currentDescriptor;
  const bool flat = (s.stateFlags & VO_SF_FLAT) != 0;
  uint32_t* cached = s.colorCache[flat ? 0 : descriptor->registerSetIndex];
  uint32_t color[4];
  std::memcpy(color, s.currentVertex->chip.color, sizeof color);
  if (std::equal(color, color + 4, cached)) {
    VO_EmitPositionPacket(x, y, depth);
    return;
  }
  uint32_t* kickWord = s.cmdWrite + s.vertexKickIndex;
  uint32_t* data = kickWord - (VO_SLOT_PLAIN_WORDS - 1);
  std::copy_n(color, 4, data);
  VO_PutSlotWindow(x, y, depth);
  *kickWord = *descriptor->controlWord;
  VO_AppendPacketHeader(data, descriptor->registerSet + s.flatColorOffset + VO_VTX_A,
                        VO_SLOT_PLAIN_WORDS);
  std::copy_n(color, 4, cached);
  s.cmdWrite += s.vertexStride;
}

namespace {

template <bool kPerspective, bool kLit>
void Combined() {
  VO_StateBlock& s = vo_liveState;
  VO_MakeRoomForHookVertex();
  VO_LatchAttribMasks(s.currentVertex->laneMask);
  const float* object = s.currentVertex->object;
  const VO_HookPosition t =
      kPerspective ? VO_TransformPerspective(object) : VO_TransformAffine(object);
  if (!t.inside) {
    VO_HandOverToBatch(true);
    return;
  }
  if constexpr (kLit) s.vertexStages[2]();
  VO_EmitCachedColorPacket(t.x, t.y, t.depth);
}

}  // namespace

void VO_XformEmitAffine() { Combined<false, false>(); }
void VO_XformEmitAffineLit() { Combined<false, true>(); }
void VO_XformEmitPersp() { Combined<true, false>(); }
void VO_XformEmitPerspLit() { Combined<true, true>(); }
