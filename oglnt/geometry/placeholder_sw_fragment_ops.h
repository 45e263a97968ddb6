// Placeholder for the software rasterizer's fragment set-up, until the software rasterizer
// builds it (that work replaces VO_Placeholder_SwUpdateFragmentOps with VO_SwUpdateFragmentOps
// and deletes this header and placeholder_sw_fragment_ops.cpp).
#pragma once

#include <cstdint>

// Brings the software fragment state up to date: counts its calls.
void VO_Placeholder_SwUpdateFragmentOps();
extern uint32_t vo_placeholderFragmentOpsUpdates;
