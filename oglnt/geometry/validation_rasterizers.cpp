// The raster hooks of the software path: entries of the software rasterizer's point, line and
// triangle tables chosen by the state they serve, or the selection and feedback writers.
#include "geometry/validation.h"
#include "render_mode.h"
#include "soft/raster_tables.h"
#include "state_block.h"

namespace {

// Reduces a flag to 0 or 1 whatever its position in the word, so the entry functions can add and
// multiply it into a table index.
uint32_t Bit(uint32_t flags, uint32_t bit) {
  return (flags & bit) != 0 ? 1 : 0;
}

// Smoothing and texturing give 0 to 3; a plain point of size 1 takes entry 4 instead of 0.
uint32_t PointEntry(const VO_StateBlock& s, uint32_t t) {
  const uint32_t smooth = Bit(s.rasterFlags, VO_RF_POINT_SMOOTH);
  if (smooth != 0 || t != 0) return smooth + 2 * t;
  return s.pointSizeInt == 1 ? 4 : 0;
}

uint32_t LineEntry(const VO_StateBlock& s, uint32_t t, uint32_t d, uint32_t f, uint32_t p) {
  const bool thin = s.lineWidthInt == 1;
  // Depth testing plays no part in smooth or perspective entries; smooth, textured and perspective
  // gives 14 + 1 + 2 = 17.
  if ((s.rasterFlags & VO_RF_LINE_SMOOTH) != 0) return 14 + t + 2 * p;
  if (p != 0) return (thin ? 10 : 12) + t;
  if (!thin) return (t != 0 ? 8 : 6) + d;
  if (t != 0) return 4 + d;
  // Fog ignores flat shading: a fogged flat line with depth test takes entry 2, not 3.
  if ((s.stateFlags & VO_SF_FOG) != 0) return 2 * d;
  return f + 2 * d;
}

uint32_t TriangleEntry(const VO_StateBlock& s, uint32_t t, uint32_t d, uint32_t f, uint32_t p) {
  if ((s.rasterFlags & VO_RF_POLYGON_SMOOTH) != 0) return 8 + t + 2 * p;
  // Perspective alone already leaves the plain entries: 5 untextured, 7 textured, while affine
  // textured is 6.
  if (p != 0 || t != 0) return 4 + p + 2 * t;
  if ((s.stateFlags & VO_SF_FOG) != 0) return 2 * d;
  return f + 2 * d;
}

}  // namespace

void VO_PickRasterizers() {
  VO_StateBlock& s = vo_liveState;
  // Selection and feedback set all three hooks and return before any drawing state is consulted.
  if (s.renderMode == GL_SELECT) {
    s.pointRasterHook = VO_SelectPoint;
    s.lineRasterHook = VO_SelectLine;
    s.triangleRasterHook = VO_SelectTriangle;
    return;
  }
  if (s.renderMode == GL_FEEDBACK) {
    s.pointRasterHook = VO_FeedbackPoint;
    s.lineRasterHook = VO_FeedbackLine;
    s.triangleRasterHook = VO_FeedbackTriangle;
    return;
  }
  const uint32_t t = Bit(s.stateFlags, VO_SF_TEXTURING);
  const uint32_t d = Bit(s.rasterFlags, VO_RF_DEPTH_TEST);
  const uint32_t f = Bit(s.stateFlags, VO_SF_FLAT);
  const uint32_t p = Bit(s.stateFlags, VO_SF_PERSPECTIVE);
  const uint32_t half = (s.rasterFlags & VO_FLAG_SW_BEGIN) != 0 ? 0 : VO_SW_TRIANGLE_HALF;
  s.pointRasterHook = vo_swPointTable[PointEntry(s, t)];
  s.lineRasterHook = vo_swLineTable[LineEntry(s, t, d, f, p)];
  s.triangleRasterHook = vo_swTriangleTable[half + TriangleEntry(s, t, d, f, p)];
}
