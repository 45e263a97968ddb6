#include "geometry/lighting.h"
#include "state_block.h"

void VO_RunVertexStages() {
  VO_StateBlock& s = vo_liveState;
  if ((s.stateFlags & VO_SF_LIGHT_FUSED) != 0) {
    s.vertexStages[VO_LIGHTING_HOOK_STAGE]();
    return;
  }
  if ((s.stateFlags & VO_SF_LIGHT_STALE) != 0) {
    s.stateFlags &= ~VO_SF_LIGHT_STALE;
    VO_RearmStagePrologue();
  }
  // The prologue rewrites the count word; the count of this run is taken first.
  const uint32_t count = s.vertexStageCount;
  const uint32_t n = count & VO_STAGE_COUNT_MASK;
  uint32_t first = 0;
  uint32_t last = n;
  if ((count >> 16) != 0) {
    if (n < 1 || n > VO_VERTEX_STAGES - 2) return;
    first = VO_LIGHTING_HOOK_STAGE;
    last = n + VO_LIGHTING_HOOK_STAGE;
  } else if (n < 1 || n > VO_VERTEX_STAGES) {
    return;
  }
  // A per-light stage may swap the final stage in; the position is read when it is reached.
  for (uint32_t position = first; position < last; ++position) s.vertexStages[position]();
}

void VO_EndStagePrologue() {
  VO_StateBlock& s = vo_liveState;
  const uint32_t n = s.vertexStageCount & VO_STAGE_COUNT_MASK;
  s.vertexStageCount = (n - 2) + VO_STAGES_SKIP_PROLOGUE;
  if (s.lighting.fused == 1) s.stateFlags |= VO_SF_LIGHT_FUSED;
}

void VO_RearmStagePrologue() {
  VO_StateBlock& s = vo_liveState;
  if ((s.vertexStageCount >> 16) != 0) {
    s.vertexStageCount = (s.vertexStageCount & VO_STAGE_COUNT_MASK) + 2;
  }
  s.stateFlags &= ~VO_SF_LIGHT_FUSED;
  s.stateFlags |= VO_SF_LIGHT_STALE;
}
