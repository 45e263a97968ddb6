// The combined emitters: the table hooks' transform and test with the plain colour packet
// written in place, skipping the colour words when the register set already holds them.
#include "geometry/attribute_latch.h"
#include "geometry/clip_limit_test.h"
#include "geometry/vertex_hook_steps.h"
#include "geometry/vertex_hooks.h"
#include "geometry/vertex_packets.h"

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
