// Placeholders for what the validation at glBegin calls of work not built yet. Each stands in
// until its owner builds the real routine and replaces it here:
//   software rasterizer:  the span hooks and vo_swPointTable, vo_swLineTable,
//                         vo_swTriangleTable
// The stand-ins draw nothing; they count their calls so that the choice can be seen.
#pragma once

#include <cstdint>

#include "geometry/render_hooks.h"
#include "geometry/vertex.h"
#include "texture_image.h"

struct VO_PlaceholderValidationCalls {
  uint32_t installSpanHooks;
};
extern VO_PlaceholderValidationCalls vo_placeholderValidationCalls;

// Installs the software rasterizer's span and pixel-list flush hooks.
void VO_Placeholder_SwInstallSpanHooks();
inline constexpr uint32_t VO_SW_POINT_ENTRIES = 5;
inline constexpr uint32_t VO_SW_LINE_ENTRIES = 18;
inline constexpr uint32_t VO_SW_TRIANGLE_ENTRIES = 24;  // two halves of 12
inline constexpr uint32_t VO_SW_TRIANGLE_HALF = 12;
extern const VO_PointRasterHook vo_placeholderSwPointTable[VO_SW_POINT_ENTRIES];
extern const VO_LineRasterHook vo_placeholderSwLineTable[VO_SW_LINE_ENTRIES];
extern const VO_TriangleRasterHook vo_placeholderSwTriangleTable[VO_SW_TRIANGLE_ENTRIES];
