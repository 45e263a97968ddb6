// A fused lighting chain whose routine is a test's own lighting hook, past its first vertex:
// every lit vertex goes to the hook, also after the batch path has re-armed the chain.
#pragma once

#include "geometry/lighting.h"
#include "state_block.h"

inline void UseLightingHook(VO_VertexStage hook) {
  VO_StateBlock& s = vo_liveState;
  s.stateFlags |= VO_SF_LIGHTING | VO_SF_LIGHT_FUSED;
  s.vertexStages[0] = VO_EndStagePrologue;
  s.vertexStages[1] = [] {};  // no scene colour
  s.vertexStages[VO_LIGHTING_HOOK_STAGE] = hook;
  s.vertexStageCount = 1 + VO_STAGES_SKIP_PROLOGUE;
  s.lighting.fused = 1;
}
