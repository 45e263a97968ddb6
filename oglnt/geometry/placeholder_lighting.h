// Placeholder for the lighting chain's runner, until the lighting work builds it (that work
// replaces this header and placeholder_lighting.cpp, and the emitters call
// VO_RunVertexStages). The runner lights nothing; its calls are counted.
#pragma once

#include <cstdint>

void VO_Placeholder_RunVertexStages();
extern uint32_t vo_placeholderStageRuns;
