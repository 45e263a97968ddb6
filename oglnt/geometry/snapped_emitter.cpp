// The snapped emitter of line strips under perspective: a vertex that rounds to the window
// position of the last one accepted draws nothing and is dropped, and the stored-run loop that
// feeds a display list's line-strip vertices through it.
#include <cmath>
#include <cstdint>
#include <cstring>

#include "float_convert.h"
#include "geometry/attribute_latch.h"
#include "geometry/vertex_hook_steps.h"
#include "geometry/vertex_hooks.h"

namespace {

// Round to nearest in the current rounding mode; a NaN or an out-of-range value gives the
// processor's integer indefinite.
int32_t Snap(float value) { return VO_TruncateToInt(std::nearbyint(value)); }

// Rounds the position; false when it is the position of the last accepted vertex.
bool MovesOn(const VO_HookPosition& position, int32_t* snapped) {
  snapped[0] = Snap(position.x);
  snapped[1] = Snap(position.y);
  const int32_t* last = vo_liveState.snapPosition;
  return snapped[0] != last[0] || snapped[1] != last[1];
}

void StepRing() {
  VO_StateBlock& s = vo_liveState;
  VO_SlotDescriptor* descriptor = s.currentDescriptor;
  s.currentVertex = descriptor->nextVertex;
  s.currentDescriptor = descriptor->next;
}

// A vertex of the run as the vertex routines store it: the coordinates, and the attributes
// that are stale in its record, so that the record holds the colour it is drawn with.
void StoreObject(const float* vertex) {
  float* object = vo_liveState.currentVertex->object;
  std::memcpy(object, vertex, 3 * sizeof(float));
  object[3] = 1.0f;
  VO_RefreshStaleAttribs();
}

// Both register sets of a line strip.
constexpr uint32_t kStripSets = 0x3;

}  // namespace

void VO_XformEmitSnapped() {
  VO_StateBlock& s = vo_liveState;
  VO_MakeRoomForHookVertex();
  const VO_HookPosition position = VO_TransformPerspective(s.currentVertex->object);
  int32_t snapped[2];
  if (!MovesOn(position, snapped)) {
    // The caller's ring step comes back to this descriptor; what was set stays pending.
    s.currentDescriptor = s.currentDescriptor->previous;
    return;
  }
  VO_LatchAttribMasks(s.currentVertex->laneMask);
  s.snapPosition[0] = snapped[0];
  s.snapPosition[1] = snapped[1];
  if (!position.inside) {
    VO_HandOverToBatch(false);
    return;
  }
  VO_EmitCachedColorPacket(VO_WindowRows(position));
}

// The colour is compared, and the masks latched, for the first three vertices; the colour
// comparison goes on until both register sets have received a packet of the run, so neither
// keeps a colour from before it. After that every vertex is a short packet.
void VO_EmitSnappedVertexRun(const float* run) {
  VO_StateBlock& s = vo_liveState;
  uint32_t count;
  std::memcpy(&count, run + 3, sizeof count);
  // Vertex slots left below the soft limit.
  const auto room = [&s] {
    return s.cmdWrite <= s.cmdSoftLimit
               ? static_cast<uint32_t>(s.cmdSoftLimit - s.cmdWrite) / s.vertexStride
               : 0u;
  };
  if (count > room()) {
    s.cmdSoftLimit = s.cmdHardLimit;
    s.dirtyFlags |= VO_DIRTY_PENDING_OUTPUT;
  }
  const bool fits = count <= room();
  uint32_t setsReached = 0;
  for (uint32_t i = 0; i < count; ++i) {
    const float* vertex = run + 4 * i;
    if (!fits || s.vertexHook != VO_XformEmitSnapped) {
      StoreObject(vertex);
      s.vertexHook();
      StepRing();
      continue;
    }
    const VO_HookPosition position = VO_TransformPerspective(vertex);
    int32_t snapped[2];
    if (!MovesOn(position, snapped)) continue;
    StoreObject(vertex);
    const bool early = i < 3;
    if (early) VO_LatchAttribMasks(s.currentVertex->laneMask);
    s.snapPosition[0] = snapped[0];
    s.snapPosition[1] = snapped[1];
    if (!position.inside) {
      VO_HandOverToBatch(false);
    } else if (early || setsReached != kStripSets) {
      setsReached |= 1u << s.currentDescriptor->registerSetIndex;
      VO_EmitCachedColorPacket(VO_WindowRows(position));
    } else {
      VO_EmitPositionPacket(VO_WindowRows(position));
    }
    StepRing();
  }
}
