#include "soft/texture_inputs.h"

VO_SwTexCoord vo_swTexCoords[VO_SW_BATCH];
int32_t vo_swFragmentColors[VO_SW_BATCH][3];
float vo_swFogFactors[VO_SW_BATCH];
