// Placeholder for the selection service the raster-position update calls before the render-mode
// work builds it (that work replaces this header and placeholder_raster_pos_services.cpp with
// VO_SelectRecordHit).
#pragma once

#include <cstdint>

// Stands in for VO_SelectRecordHit: records the window depth of the hit and counts the hits.
void VO_Placeholder_SelectRecordHit(float depth);
extern float vo_placeholderSelectHitDepth;
extern uint32_t vo_placeholderSelectHits;
