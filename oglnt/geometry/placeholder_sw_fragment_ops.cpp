// Placeholder: the software rasterizer replaces this file.
#include "geometry/placeholder_sw_fragment_ops.h"

uint32_t vo_placeholderFragmentOpsUpdates = 0;

void VO_Placeholder_SwUpdateFragmentOps() { ++vo_placeholderFragmentOpsUpdates; }
