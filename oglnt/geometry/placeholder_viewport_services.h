// Placeholder for a service the viewport validation calls before its owner is built: the
// software rasterizer's scissor box (the software rasterizer work replaces this header and
// placeholder_viewport_services.cpp with VO_SwSetScissor).
#pragma once

#include <cstdint>

#include "texture_state.h"

// Stands in for VO_SwSetScissor: records the box (x, y, width, height) and the call.
void VO_Placeholder_SwSetScissor(int32_t x, int32_t y, int32_t width, int32_t height);
extern int32_t vo_placeholderSwScissor[4];
extern uint32_t vo_placeholderSwScissorCalls;
