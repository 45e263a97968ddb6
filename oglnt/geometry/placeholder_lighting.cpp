// Placeholder: the lighting work replaces this file.
#include "geometry/placeholder_lighting.h"

uint32_t vo_placeholderStageRuns = 0;

void VO_Placeholder_RunVertexStages() { ++vo_placeholderStageRuns; }
