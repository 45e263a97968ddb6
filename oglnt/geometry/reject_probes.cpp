// The trivial-reject probes: while a primitive lies wholly outside one plane of the view
// volume, the probe of that plane evaluates the one matrix row the plane needs and drops every
// vertex that stays outside. Nothing is written for a dropped vertex; the ring steps on, so
// the batch path receives the first vertex inside with the ring state of the dropped ones.
#include "geometry/attribute_latch.h"
#include "geometry/vertex_hook_steps.h"
#include "geometry/vertex_hooks.h"

namespace {

// Plane k is limit k of the clip limits: x min, x max, y min, y max, z min (near), z max (far).
template <uint32_t kPlane, bool kPerspective>
void Probe() {
  VO_StateBlock& s = vo_liveState;
  VO_LatchAttribMasks(s.currentVertex->laneMask);
  s.rasterFlags |= VO_RF_PROBED;
  const float* object = s.currentVertex->object;
  const float coordinate = VO_CompositeRow4(kPlane / 2, object);
  float limit = s.clipLimits[kPlane];
  if constexpr (kPerspective) limit *= VO_CompositeRow4(3, object);
  const bool outside = kPlane % 2 == 0 ? coordinate < limit : coordinate > limit;
  if (outside) return;
  VO_HandOverToBatch(false);
}

}  // namespace

void VO_RejectProbeXMin() { Probe<0, false>(); }
void VO_RejectProbeXMax() { Probe<1, false>(); }
void VO_RejectProbeYMin() { Probe<2, false>(); }
void VO_RejectProbeYMax() { Probe<3, false>(); }
void VO_RejectProbeZNear() { Probe<4, false>(); }
void VO_RejectProbeZFar() { Probe<5, false>(); }
void VO_RejectProbeXMinPersp() { Probe<0, true>(); }
void VO_RejectProbeXMaxPersp() { Probe<1, true>(); }
void VO_RejectProbeYMinPersp() { Probe<2, true>(); }
void VO_RejectProbeYMaxPersp() { Probe<3, true>(); }
void VO_RejectProbeZNearPersp() { Probe<4, true>(); }
void VO_RejectProbeZFarPersp() { Probe<5, true>(); }
