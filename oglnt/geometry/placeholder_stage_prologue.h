// Placeholder for the lighting chain's prologue re-arm, until the lighting work builds it (that
// work replaces this header and placeholder_stage_prologue.cpp with VO_RearmStagePrologue).
// It re-arms nothing; its calls are counted.
#pragma once

#include <cstdint>

void VO_Placeholder_RearmStagePrologue();
extern uint32_t vo_placeholderPrologueRearms;
