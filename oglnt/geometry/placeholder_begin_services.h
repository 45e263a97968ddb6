// Placeholders for what glBegin calls of the enable and software-rasterizer work, until that
// work builds it (the enable work replaces VO_Placeholder_ArmHardwareBegin with
// VO_ArmHardwareBegin and the two fallback enables with VO_HwEnableWithFallback and
// VO_HwDisableWithFallback; the software rasterizer replaces VO_Placeholder_SwUpdateFragmentOps
// with VO_SwUpdateFragmentOps; both then delete this header and placeholder_begin_services.cpp).
#pragma once

#include <cstdint>

#include "gl11.h"

// The context's arm-Begin hook, then the hardware glBegin in both immediate tables.
void VO_Placeholder_ArmHardwareBegin();
// glEnable and glDisable while primitives run in software: the hardware-path routines.
void VO_Placeholder_HwEnableWithFallback(GLenum capability);
void VO_Placeholder_HwDisableWithFallback(GLenum capability);
// Brings the software fragment state up to date: counts its calls.
void VO_Placeholder_SwUpdateFragmentOps();
extern uint32_t vo_placeholderFragmentOpsUpdates;
