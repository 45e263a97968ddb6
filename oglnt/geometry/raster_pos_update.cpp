// The raster position from the current vertex record: latched, transformed and tested like a
// point, but against the viewport (and the scissor box) rather than the drawable.
#include <algorithm>

#include "geometry/attribute_latch.h"
#include "render_mode.h"
#include "geometry/vertex_batch.h"
#include "raster_pos.h"
#include "state_block.h"

namespace {

// The x and y clip limits are the first four words, in the order of the viewport bounds.
constexpr uint32_t kWindowLimitWords = 4;

// Transform and outcodes with the viewport bounds standing in for the x and y clip limits; the
// depth limits stay those of the depth range.
void TransformWithinViewport(VO_Vertex* v) {
  VO_StateBlock& s = vo_liveState;
  float drawable[kWindowLimitWords];
  std::copy_n(s.clipLimits, kWindowLimitWords, drawable);
  std::copy_n(s.viewportBounds, kWindowLimitWords, s.clipLimits);
  VO_TransformVertex(v);
  std::copy_n(drawable, kWindowLimitWords, s.clipLimits);
}

// Pixels of the drawable, x from its left edge and y up from its bottom edge less 1.0; the
// depth is the one the vertex hooks send to the chip.
void StoreWindowPosition(const VO_Vertex& v, float* window) {
  const VO_StateBlock& s = vo_liveState;
  const float inverseScale = s.windowScaleInverse;
  const float left = s.windowRect[0];
  const float bottom = s.windowRect[3];
  window[0] = v.clip[0] * v.invW * inverseScale - left * inverseScale;
  window[1] = (bottom * inverseScale - v.clip[1] * v.invW * inverseScale) - 1.0f;
  window[2] = (s.stateFlags & VO_SF_PERSPECTIVE) != 0 ? v.clip[3] * s.depthScale + s.depthOffset
                                                      : v.clip[2] * v.invW;
}

}  // namespace

void VO_InitRasterPos(VO_RasterPos* raster) {
  *raster = VO_RasterPos{};
  VO_InitVertex(&raster->vertex);
  // Like the slot records of a context's copy, it names the live block's own record.
  raster->vertex.material = &vo_liveState.rasterPos.vertex.front;
  const float object[4] = {-1.0f, -1.0f, 0.0f, 1.0f};
  const float window[4] = {0.0f, 0.0f, 0.0f, 1.0f};
  std::copy_n(object, 4, raster->vertex.object);
  std::copy_n(window, 4, raster->vertex.clip);
  std::fill_n(raster->color, 4, VO_COLOR_ONE);
  raster->index = 1.0f;
}

void VO_UpdateRasterPos() {
  VO_StateBlock& s = vo_liveState;
  VO_Vertex* v = s.currentVertex;
  VO_RefreshStaleAttribs();
  TransformWithinViewport(v);
  VO_LatchAttribMasks(v->laneMask);
  VO_RasterPos& raster = s.rasterPos;
  if (v->outcodes != 0) {
    // The last valid position, colour and record stay for the next valid glRasterPos.
    raster.invalid = 1;
    return;
  }
  VO_LightBatchVertex(v, nullptr, 0);
  raster.vertex = *v;
  raster.invalid = 0;
  StoreWindowPosition(*v, raster.vertex.clip);
  const float* lit = v->finalColor;  // A, R, G, B
  if ((s.stateFlags & VO_SF_COLOR_INDEX) != 0) {
    raster.index = lit[1];
  } else {
    const float rgba[4] = {lit[1], lit[2], lit[3], lit[0]};
    std::copy_n(rgba, 4, raster.color);
  }
  if (s.renderMode == GL_SELECT) VO_SelectRecordHit(raster.vertex.clip[2]);
}
