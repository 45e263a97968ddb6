// The software rasterizers' routine tables, from which the validation at glBegin picks the
// raster hooks: points (5 entries), lines (18) and triangles (two identical halves of 12).
#pragma once

#include <cstdint>

#include "geometry/render_hooks.h"

inline constexpr uint32_t VO_SW_POINT_ENTRIES = 5;
inline constexpr uint32_t VO_SW_LINE_ENTRIES = 18;
inline constexpr uint32_t VO_SW_TRIANGLE_ENTRIES = 24;
inline constexpr uint32_t VO_SW_TRIANGLE_HALF = 12;

extern const VO_PointRasterHook vo_swPointTable[VO_SW_POINT_ENTRIES];
extern const VO_LineRasterHook vo_swLineTable[VO_SW_LINE_ENTRIES];
extern const VO_TriangleRasterHook vo_swTriangleTable[VO_SW_TRIANGLE_ENTRIES];
