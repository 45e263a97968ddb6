/*
 * Turns one vertex into fragments in vo_swPixelList and hands them to vo_swPixelListHook. The
 * size-1 untextured point writes a single entry; the other entries share Square, whose template
 * flag also fills the per-fragment colour, coordinate and fog arrays and runs
 * VO_SwTexturePixelList before the hook. The batch arrays are globals that are refilled from index
 * 0, so a flush must be done with them when it returns.
 */
#include "soft/points.h"

#include <algorithm>

#include "soft/span_flush.h"
#include "soft/texture_inputs.h"
#include "soft/texturing.h"
#include "soft/vertex_inputs.h"

namespace {

constexpr int kOrder[4] = {0, 1, 2, 3};  // A, R, G, B as the record keeps them

// The product is formed in double because a float near 16777215 has no bits left for a fraction;
// the clamp then keeps depths outside 0..1 on the scale.
uint32_t Depth(const VO_Vertex* v) {
  return static_cast<uint32_t>(std::clamp(VO_SwTrunc(double{v->swWindow[2]} * 16777215.0), 0,
                                          static_cast<int32_t>(VO_SW_DEPTH_MAX)));
}

int32_t Rounded(float c) { return VO_SwTrunc(VO_SwPrepareChannel(c)); }

// The square's colour word: rounded bytes, then fogged and truncated.
uint32_t SquareColor(const VO_Vertex* v) {
  int32_t b[4];
  for (int c : kOrder) b[c] = Rounded(v->rasterColor[c]);
  if (VO_SwHas(VO_SF_FOG)) {
    const float f = VO_SwFogFactor(v->swFog);
    // Fog starts at channel 1 so that alpha keeps its value. A factor of 1 leaves the colour, 0
    // gives the fog colour.
    for (int c = 1; c < 4; ++c) {
      b[c] = VO_SwTrunc(static_cast<float>(b[c]) * f + VO_SwFogColor(c) * (1.0f - f));
    }
  }
  return VO_SwColorWord(b[0], b[1], b[2], b[3]);
}

// A square of vo_pointSizeInt fragments on a side, written column by column; a square that
// does not fit the list goes one column at a time.
template <bool kTextured>
void Square(VO_Vertex* v) {
  if (!VO_SwFiniteWindow(v)) return;
  const int32_t size = std::max(vo_liveState.pointSizeInt, 0);
  // The square starts half its size before the rounded position: size 4 at x = 10.3 gives 10 - 2 =
  // 8 and covers columns 8 to 11.
  const int32_t h = size >> 1;
  const int32_t x0 = VO_SwTrunc(double{v->swWindow[0]} + 0.5) - h;
  const int32_t y0 = VO_SwTrunc(double{v->swWindow[1]} + 0.5) - h;
  const uint32_t z = Depth(v);
  uint32_t color;
  int32_t fragment[3] = {};
  VO_SwTexCoord tex{};
  float fog = 0.0f;
  if (kTextured) {
    // Only alpha travels in the colour word; red, green and blue go to vo_swFragmentColors, where
    // the texture environment reads them before it writes the final word.
    color = VO_SwColorWord(Rounded(v->rasterColor[0]), 0, 0, 0);
    for (int c = 0; c < 3; ++c) fragment[c] = Rounded(v->rasterColor[c + 1]);
    tex = {VO_SwTrunc(double{VO_SwVertexS(v)} * 65536.0),
           VO_SwTrunc(double{VO_SwVertexT(v)} * 65536.0), VO_SwTrunc(VO_SwPrimitiveLod())};
    fog = std::clamp(v->swFog, 0.0f, 255.0f);
  } else {
    VO_SwClampColor(v);
    color = SquareColor(v);
  }
  // Size 35 gives 1225 fragments and goes out as one batch; size 36 gives 1296, over the 1280
  // limit, and is flushed after each column.
  const bool whole = size * size < VO_SW_BATCH;
  const auto flush = [](int32_t count) {
    // The count must be set first, since both the texturing pass and the hook read it.
    vo_swPixelCount = count;
    if (kTextured) VO_SwTexturePixelList();
    vo_swPixelListHook();
  };
  int32_t k = 0;
  for (int32_t x = x0; x < x0 + size; ++x) {
    for (int32_t y = y0; y < y0 + size; ++y, ++k) {
      vo_swPixelList[k] = {x, y, z, color};
      if (kTextured) {
        std::copy_n(fragment, 3, vo_swFragmentColors[k]);
        vo_swTexCoords[k] = tex;
        vo_swFogFactors[k] = fog;
      }
    }
    if (!whole) {
      flush(size);
      k = 0;
    }
  }
  if (whole) flush(size * size);
}

}  // namespace

void VO_SwPoint(VO_Vertex* v) {
  if (!VO_SwFiniteWindow(v)) return;
  VO_SwClampColor(v);
  const int32_t column = VO_SwTrunc(VO_SwTrunc(v->swWindow[0]) + 0.5);
  const int32_t row = VO_SwTrunc(VO_SwTrunc(v->swWindow[1]) + 0.5);
  int32_t b[4];
  const bool fogged = VO_SwHas(VO_SF_FOG);
  const float f = VO_SwFogFactor(v->swFog);
  for (int c : kOrder) {
    // The factor is 255/256, so 255 ends as 254. Unlike the squares, fog is mixed in before the
    // single rounding.
    const float scaled = v->rasterColor[c] * 0.99609375f;
    b[c] = c > 0 && fogged ? VO_SwTrunc(scaled * f + VO_SwFogColor(c) * (1.0f - f) + 0.5f)
                           : VO_SwTrunc(scaled + 0.5f);
  }
  vo_swPixelList[0] = {column, row, Depth(v), VO_SwColorWord(b[0], b[1], b[2], b[3])};
  vo_swPixelCount = 1;
  vo_swPixelListHook();
}

// Point smoothing computes no coverage: the smooth entries draw the plain squares.
void VO_SwPointWide(VO_Vertex* v) { Square<false>(v); }
void VO_SwPointAntialiased(VO_Vertex* v) { Square<false>(v); }
void VO_SwPointTextured(VO_Vertex* v) { Square<true>(v); }
void VO_SwPointAntialiasedTextured(VO_Vertex* v) { Square<true>(v); }
