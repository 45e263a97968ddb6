// Placeholder for the service the viewport validation calls before its owner is built: the
// eye-plane refresh of texture generation (the texture-generation work replaces this header and
// placeholder_viewport_services.cpp with VO_RefreshTexGenPlane).
#pragma once

#include <cstdint>

#include "texture_state.h"

// Stands in for VO_RefreshTexGenPlane, the derived plane of a coordinate from its eye plane and
// the current modelview: records which coordinate records it was given.
void VO_Placeholder_RefreshTexGenPlane(VO_TexGenCoord* coordinate);
extern const VO_TexGenCoord* vo_placeholderRefreshedPlanes[VO_TEXGEN_COORDS];
extern uint32_t vo_placeholderPlaneRefreshes;
