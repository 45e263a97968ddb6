// Placeholder: the lighting work replaces this file.
#include "geometry/placeholder_stage_prologue.h"

uint32_t vo_placeholderPrologueRearms = 0;

void VO_Placeholder_RearmStagePrologue() { ++vo_placeholderPrologueRearms; }
