#include "soft/raster_tables.h"

#include "soft/triangles.h"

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
