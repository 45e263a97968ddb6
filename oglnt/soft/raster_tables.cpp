#include "soft/raster_tables.h"

#include "soft/lines.h"
#include "soft/points.h"
#include "soft/triangles.h"

// Entries by point smooth + 2 x texturing; entry 4 is the size-1 untextured point.
const VO_PointRasterHook vo_swPointTable[VO_SW_POINT_ENTRIES] = {
    VO_SwPointWide, VO_SwPointAntialiased, VO_SwPointTextured, VO_SwPointAntialiasedTextured,
    VO_SwPoint,
};

// Width 1: 0-3 smooth or fogged / flat without and with depth test, 4-5 textured; wide: 6-9;
// perspective 10-13; line smooth 14-17.
const VO_LineRasterHook vo_swLineTable[VO_SW_LINE_ENTRIES] = {
    VO_SwLineSmooth,           VO_SwLineFlat,
    VO_SwLineSmoothDepth,      VO_SwLineFlatDepth,
    VO_SwLineTextured,         VO_SwLineTexturedDepth,
    VO_SwLineWide,             VO_SwLineWideDepth,
    VO_SwLineWideTextured,     VO_SwLineWideTexturedDepth,
    VO_SwLinePersp,            VO_SwLinePerspTextured,
    VO_SwLinePerspWide,        VO_SwLinePerspWideTextured,
    VO_SwLineAntialiased,      VO_SwLineAntialiasedTextured,
    VO_SwLineAntialiasedPersp, VO_SwLineAntialiasedPerspTextured,
};

// Slots by state: 0-3 smooth or fogged / flat without and with depth test, 4-5 perspective,
// 6-7 textured parallel and perspective, 8-11 polygon smooth (always with depth). Both halves
// (software Begin or not) hold the same routines.
#define VO_SW_TRIANGLE_HALF_ROUTINES                                                          \
  VO_SwTriangleSmooth, VO_SwTriangleFlat, VO_SwTriangleSmoothDepth, VO_SwTriangleFlatDepth,   \
      VO_SwTrianglePersp, VO_SwTrianglePersp, VO_SwTriangleTextured, VO_SwTriangleTexturedPersp, \
      VO_SwTriangleSmoothDepth, VO_SwTriangleTextured, VO_SwTrianglePersp,                    \
      VO_SwTriangleTexturedPersp

const VO_TriangleRasterHook vo_swTriangleTable[VO_SW_TRIANGLE_ENTRIES] = {
    VO_SW_TRIANGLE_HALF_ROUTINES,
    VO_SW_TRIANGLE_HALF_ROUTINES,
};
