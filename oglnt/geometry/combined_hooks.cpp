// The combined emitters: the table hooks' transform and test with the plain colour packet
// written in place, skipping the colour words when the register set already holds them.
#include "geometry/vertex_hook_steps.h"
#include "geometry/vertex_hooks.h"

namespace {

template <bool kPerspective, bool kLit>
void Combined() {
  const float* object = vo_liveState.currentVertex->object;
  VO_TransformAndEmit<kPerspective, kLit>(object[0], object[1], object[2]);
}

}  // namespace

void VO_XformEmitAffine() { Combined<false, false>(); }
void VO_XformEmitAffineLit() { Combined<false, true>(); }
void VO_XformEmitPersp() { Combined<true, false>(); }
void VO_XformEmitPerspLit() { Combined<true, true>(); }
