// Placeholders for the two services the viewport validation calls before their owners are
// built: the software rasterizer's scissor box and the eye-plane refresh of texture generation
// (the software rasterizer and texture-generation work replace this header and
// placeholder_viewport_services.cpp with VO_SwSetScissor and VO_RefreshTexGenPlane).
#pragma once

#include <cstdint>

#include "texture_state.h"

// Stands in for VO_SwSetScissor: records the box (x, y, width, height) and the call.
void VO_Placeholder_SwSetScissor(int32_t x, int32_t y, int32_t width, int32_t height);
extern int32_t vo_placeholderSwScissor[4];
extern uint32_t vo_placeholderSwScissorCalls;

// Stands in for VO_RefreshTexGenPlane, the derived plane of a coordinate from its eye plane and
// the current modelview: records which coordinate records it was given.
void VO_Placeholder_RefreshTexGenPlane(VO_TexGenCoord* coordinate);
extern const VO_TexGenCoord* vo_placeholderRefreshedPlanes[VO_TEXGEN_COORDS];
extern uint32_t vo_placeholderPlaneRefreshes;
