/*
 * Scan converts one triangle into horizontal spans, filling the batch arrays and handing each
 * piece to the span hooks. Triangle drives it: Prepare turns the vertex records into working
 * vertices, Sort orders them by height, and each row is then bounded by the long edge from top to
 * bottom and one of the two short edges. The linear routines step values down the left boundary
 * and across by constant gradients, while the perspective ones weight both boundaries and each
 * fragment by depth. RowWriter clips a row to the window and flushes it in batches through the
 * shared vo_sw arrays and vo_swSpan.
 */
#include "soft/triangles.h"

#include <algorithm>

#include "soft/span_flush.h"
#include "soft/texture_inputs.h"
#include "soft/texturing.h"
#include "soft/vertex_inputs.h"

namespace {

// Attributes of a working vertex, in the order the routines step them.
enum Attr { kZ, kA, kR, kG, kB, kS, kT, kLod, kFog, kAttrs };
// Code below relies on the enum order: alpha, red, green, blue are addressed as kColor0 + c, the
// texture values as kS + i, and Carries compares against kS.
constexpr int kColor0 = kA;
// Stands in for 1 / 0 on a horizontal edge, so differences of 0 still give slope 0 rather than
// NaN. A flat top edge has no rows of its own, and its slopes are replaced before the first row is
// written.
constexpr float kNoReciprocal = 1e20f;

// X and Y are window coordinates plus one half, so a whole number n lies on the centre of pixel n
// - 1. The loops sample at whole numbers and subtract 1 when they name a pixel.
struct Work {
  float X;
  float Y;
  float a[kAttrs];
};

// The choices that make the seven routines of the family.
struct Family {
  // Passed as a template argument, so each routine's choices are compile-time constants. Fog is
  // not among them and is tested at run time.
  bool gouraud;      // colour interpolated (else one colour)
  bool depth;        // depth interpolated
  bool perspective;  // attributes weighted by the window depths, written per fragment
  bool textured;
};

float Reciprocal(float d) { return d == 0.0f ? kNoReciprocal : 1.0f / d; }

// A value along an edge from upper to lower, linear in y, and its step per row.
struct EdgeValue {
  float value;
  float step;
};
// The value is computed for the sampled row, not for the vertex, so an edge can start at a
// fraction of a row or at the window's top.
EdgeValue Linear(const Work& u, const Work& d, float inv, int32_t row, int attr) {
  const float slope = (d.a[attr] - u.a[attr]) * inv;
  return {u.a[attr] + (static_cast<float>(row) - u.Y) * slope, slope};
}

// The perspective weight of row i along an edge: 0 where it is 0 / 0.
float EdgeWeight(const Work& u, const Work& d, int32_t row) {
  const float i = static_cast<float>(row);
  // Halfway between an upper depth of 1 and a lower depth of 3, num is 0.5 and den 2, so the
  // weight is 0.25 instead of 0.5, and depth itself comes out as 1.5. Equal depths give the plain
  // linear fraction.
  const float num = (i - u.Y) * u.a[kZ];
  const float den = (d.Y - i) * d.a[kZ] + num;
  return den == 0.0f ? 0.0f : num / den;
}

// The attributes a routine of the family carries.
template <Family F>
constexpr bool Carries(int attr) {
  if (attr == kZ) return F.depth || F.perspective;
  if (attr < kS) return F.gouraud || F.perspective;
  if (attr == kFog) return false;  // decided at run time with the fog bit
  return F.textured;
}

// Left-boundary accumulators of the linear routines: colour in 16.16, the rest in float.
struct LeftEdge {
  float value[kAttrs];
  float step[kAttrs];
  int32_t color16[4];
  int32_t colorStep16[4];
};

// Seeds the accumulators for one edge at the given row. Values that are not carried keep the zeros
// of LeftEdge's initialisation, so StepLeft can add all four colour steps without a test.
template <Family F>
void StartLeft(LeftEdge& left, const Work& u, const Work& d, float inv, int32_t row, bool fog) {
  for (int attr = 0; attr < kAttrs; ++attr) {
    if (!Carries<F>(attr) && !(attr == kFog && fog)) continue;
    const EdgeValue e = Linear(u, d, inv, row, attr);
    left.value[attr] = e.value;
    left.step[attr] = e.step;
    if (attr >= kColor0 && attr < kColor0 + 4) {
      left.color16[attr - kColor0] = VO_SwTrunc(e.value * 65536.0);
      left.colorStep16[attr - kColor0] = VO_SwTrunc(e.step * 65536.0);
    }
  }
}

template <Family F>
void StepLeft(LeftEdge& left, bool fog) {
  for (int attr = 0; attr < kAttrs; ++attr) {
    if (Carries<F>(attr) || (attr == kFog && fog)) left.value[attr] += left.step[attr];
  }
  for (int c = 0; c < 4; ++c) left.color16[c] += left.colorStep16[c];
}

// The integer part modulo 256, without saturation: 0x00FF8000 gives 255 and 0x01000000 gives 0.
uint32_t Byte(int32_t fixed16) { return static_cast<uint32_t>(fixed16 >> 16) & 0xFF; }

// Working vertices from the input records: position, depth, the prepared colour (fogged for
// the untextured routines) and the texture values.
template <Family F>
void Prepare(VO_Vertex* const in[3], Work w[3], bool fog) {
  const VO_StateBlock& s = vo_liveState;
  // Clamped before any channel is read, since both the flat and the smooth path below take
  // rasterColor from the records.
  for (int i = 0; i < 3; ++i) VO_SwClampColor(in[i]);
  float flat[4] = {};
  const bool flatShaded = VO_SwHas(VO_SF_FLAT);
  if (flatShaded) {
    // A polygon takes its flat colour from vertex slot 0, clamped in the local copy only. Other
    // primitives take it from the current descriptor's vertex, which need not be one of the three
    // inputs and so is clamped separately.
    if (s.beginMode == GL_POLYGON) {
      std::copy_n(s.vertexSlots[0].rasterColor, 4, flat);
      for (float& c : flat) c = std::clamp(c, 0.0f, VO_COLOR_ONE);
    } else {
      VO_Vertex* provoking = s.currentDescriptor->vertex;
      VO_SwClampColor(provoking);
      std::copy_n(provoking->rasterColor, 4, flat);
    }
  }
  const float lod = F.textured ? VO_SwPrimitiveLod() : 0.0f;
  for (int i = 0; i < 3; ++i) {
    const VO_Vertex* v = in[i];
    Work& o = w[i];
    o.X = v->swWindow[0] + 0.5f;
    o.Y = v->swWindow[1] + 0.5f;
    // Scales depth 1.0 to 0xFFFFFF, the largest 24-bit value.
    o.a[kZ] = v->swWindow[2] * 16777215.0f;
    const float* color = flatShaded ? flat : v->rasterColor;
    for (int c = 0; c < 4; ++c) o.a[kColor0 + c] = VO_SwPrepareChannel(color[c]);
    // Without a texture, fog can be mixed into the vertex colours here. Textured routines carry
    // swFog to the fragments instead, because fog applies after the texture is combined. Alpha,
    // channel 0, is left unfogged.
    if (!F.textured && fog) {
      const float f = VO_SwFogFactor(v->swFog);
      for (int c = 1; c < 4; ++c) {
        o.a[kColor0 + c] = o.a[kColor0 + c] * f + VO_SwFogColor(c) * (1.0f - f);
      }
    }
    if (F.textured) {
      o.a[kS] = VO_SwVertexS(v) * 65536.0f;
      o.a[kT] = VO_SwVertexT(v) * 65536.0f;
      // The same value on all three vertices, so its gradient is zero and the level stays constant
      // over the triangle.
      o.a[kLod] = lod;
      o.a[kFog] = v->swFog;
    }
  }
}

// Sorted by height; among equal heights the earlier argument stays higher.
void Sort(const Work w[3], const Work*& top, const Work*& mid, const Work*& bottom) {
  // Heights 5, 2, 1: the first swap gives top 2 and mid 5, then 1 becomes top and 2 bottom, and
  // the last swap leaves 1, 2, 5. The pointers refer into w, which must outlive them.
  top = &w[0];
  mid = &w[1];
  if (mid->Y < top->Y) std::swap(top, mid);
  if (top->Y > w[2].Y) {
    bottom = top;
    top = &w[2];
  } else {
    bottom = &w[2];
  }
  if (bottom->Y < mid->Y) std::swap(bottom, mid);
}

// The row's fragments written into the batch arrays, in pieces of at most a batch each.
template <Family F>
struct RowWriter {
  // Set only for textured routines with fog on; untextured colours are already fogged by Prepare.
  bool fog;
  // Linear routines: the left boundary's values and the horizontal gradients.
  const LeftEdge* left;
  float gradient[kAttrs];
  int32_t colorGradient16[4];
  uint32_t flatColor;
  // Perspective routines: both boundaries' values.
  float leftValue[kAttrs];
  float rightValue[kAttrs];

  void Flush() const {
    // Texturing has to come first: Fragment leaves only alpha in the colour words of textured
    // fragments and keeps red, green and blue in vo_swFragmentColors.
    if (F.textured) VO_SwTextureSpan();
    if (F.perspective) {
      vo_swSpanZHook();
    } else {
      vo_swSpanHook();
    }
  }

  // Writes fragment k of the row into batch position slot. The two differ once a row is clipped on
  // the left or split, and every value is derived from k, so neither changes the result.
  void Fragment(int32_t slot, int32_t k, int32_t xa, float xL, float xR) const {
    if (F.perspective) {
      const float x = static_cast<float>(xa + k);
      const float zL = leftValue[kZ];
      // The weighting of EdgeWeight applied across the row, with the boundary depths in place of
      // the vertex depths.
      const float num = (x - xL) * zL;
      const float den = (xR - x) * rightValue[kZ] + num;
      const float t = den == 0.0f ? 0.0f : num / den;
      float a[kAttrs];
      for (int attr = 0; attr < kAttrs; ++attr) {
        if (Carries<F>(attr) || (attr == kFog && fog)) {
          a[attr] = leftValue[attr] + t * (rightValue[attr] - leftValue[attr]);
        }
      }
      // Depth goes out per fragment, as a weighted row has no constant step; it is clamped because
      // the array holds 24-bit values.
      vo_swDepths[slot] = static_cast<uint32_t>(std::clamp(VO_SwTrunc(a[kZ]), 0, 0xFFFFFF));
      uint32_t byte[4];
      for (int c = 0; c < 4; ++c) byte[c] = static_cast<uint32_t>(VO_SwTrunc(a[kColor0 + c])) & 0xFF;
      if (F.textured) {
        vo_swColors[slot] = VO_SwColorWord(byte[0], 0, 0, 0);
        for (int c = 0; c < 3; ++c) vo_swFragmentColors[slot][c] = static_cast<int32_t>(byte[c + 1]);
        vo_swTexCoords[slot] = {VO_SwTrunc(a[kS]), VO_SwTrunc(a[kT]), VO_SwTrunc(a[kLod])};
        if (fog) vo_swFogFactors[slot] = a[kFog];
      } else {
        vo_swColors[slot] = VO_SwColorWord(byte[0], byte[1], byte[2], byte[3]);
      }
      return;
    }
    if (!F.gouraud) {
      vo_swColors[slot] = flatColor;
      return;
    }
    uint32_t byte[4];
    // Colour at k = 0 is the boundary's own value, whereas Row moves depth, texture and fog on to
    // the first sample by offset.
    for (int c = 0; c < 4; ++c) byte[c] = Byte(left->color16[c] + k * colorGradient16[c]);
    if (F.textured) {
      vo_swColors[slot] = VO_SwColorWord(byte[0], 0, 0, 0);
      for (int c = 0; c < 3; ++c) vo_swFragmentColors[slot][c] = static_cast<int32_t>(byte[c + 1]);
    } else {
      vo_swColors[slot] = VO_SwColorWord(byte[0], byte[1], byte[2], byte[3]);
    }
  }

  // Texture values held x 16 and stepped in integers; fog stepped in float.
  void Texture(int32_t slot, int32_t k, const int32_t held[3], const int32_t step[3],
               float fogFirst) const {
    int32_t v[3];
    // The four extra fraction bits limit drift along a row: a step of 10.3 is held as 164, so 16
    // fragments advance 164, where whole steps of 10 would give 160.
    for (int i = 0; i < 3; ++i) v[i] = (held[i] + k * step[i]) >> 4;
    vo_swTexCoords[slot] = {v[0], v[1], v[2]};
    if (fog) vo_swFogFactors[slot] = fogFirst + static_cast<float>(k) * gradient[kFog];
  }

  void Row(int32_t row, float xL, float xR, const VO_SwTarget& target) const {
    // Samples lie right of xL up to and including xR: 2.3 to 6.7 covers x = 3 to 6, pixels 2 to 5.
    // A sample exactly on an edge shared by two triangles falls to the one on its left, so it is
    // drawn once.
    const int32_t xa = VO_SwTrunc(xL) + 1;
    const int32_t xc = VO_SwTrunc(xR);
    if (xc - xa + 1 < 1) return;
    // Only the columns inside the window are produced.
    const int32_t kFirst = std::max(0, target.left - (xa - 1));
    const int32_t kEnd = std::min(xc - xa + 1, target.right - (xa - 1));
    const float offset = static_cast<float>(xa) - xL;
    const double zFirst = F.depth && !F.perspective
                              ? left->value[kZ] + offset * gradient[kZ]
                              : 0.0;
    int32_t held[3] = {};
    int32_t heldStep[3] = {};
    float fogFirst = 0.0f;
    if (F.textured && !F.perspective) {
      for (int i = 0; i < 3; ++i) {
        held[i] = VO_SwTrunc((left->value[kS + i] + offset * gradient[kS + i]) * 16.0f);
        heldStep[i] = VO_SwTrunc(gradient[kS + i] * 16.0f);
      }
      if (fog) fogFirst = left->value[kFog] + offset * gradient[kFog];
    }
    for (int32_t k0 = kFirst; k0 < kEnd; k0 += VO_SW_BATCH) {
      const int32_t n = std::min(VO_SW_BATCH, kEnd - k0);
      for (int32_t j = 0; j < n; ++j) {
        Fragment(j, k0 + j, xa, xL, xR);
        if (F.textured && !F.perspective) Texture(j, k0 + j, held, heldStep, fogFirst);
      }
      VO_SwSpan& span = vo_swSpan;
      span.x = xa - 1 + k0;
      span.y = row;
      span.count = n;
      if (F.depth && !F.perspective) {
        // A later piece continues the ramp from its first fragment.
        span.zStart = VO_SwTrunc(static_cast<double>(VO_SwTrunc(zFirst)) + k0 * double{gradient[kZ]});
        span.zStep = gradient[kZ];
      } else {
        // Zero for routines without depth, and for perspective ones, whose depths are in
        // vo_swDepths.
        span.zStart = 0;
        span.zStep = 0.0f;
      }
      Flush();
    }
  }
};

// Draws one triangle, or nothing if a vertex's window position fails the finite test, the triangle
// has no width, or no sampled row lies in the window.
template <Family F>
void Triangle(VO_Vertex* p, VO_Vertex* q, VO_Vertex* r) {
  VO_Vertex* const in[3] = {p, q, r};
  for (const VO_Vertex* v : in) {
    if (!VO_SwFiniteWindow(v)) return;
  }
  const bool fog = VO_SwHas(VO_SF_FOG);
  const bool fogCarried = F.textured && fog;
  Work w[3];
  Prepare<F>(in, w, fog);
  const Work *top, *mid, *bottom;
  Sort(w, top, mid, bottom);

  const float invShort = Reciprocal(mid->Y - top->Y);
  const float height = bottom->Y - top->Y;
  const float invLong = Reciprocal(height);
  // How far down the long edge the middle vertex lies. A height of zero leaves no rows, so the
  // value chosen for it never reaches a fragment.
  const float frac = height == 0.0f ? (F.perspective ? 1.0f : 0.0f) : (mid->Y - top->Y) * invLong;
  const float width = mid->X - (top->X + frac * (bottom->X - top->X));
  if (width == 0.0f) return;
  // The sign tells the side: positive puts the middle vertex right of the long edge, which is then
  // the left boundary.
  const bool right = width > 0.0f;
  // At a width of one pixel or less the gradients become zero. Otherwise a colour difference of
  // 200 over a width of 0.01 would step by 20000 per column.
  const float invWidth = width < -1.0f || width > 1.0f ? 1.0f / width : 0.0f;

  RowWriter<F> writer{};
  writer.fog = fogCarried;
  for (int attr = 0; attr < kAttrs; ++attr) {
    // The gradient compares the middle vertex with the long edge at the same height. With 0 at the
    // top, 100 at the bottom, 150 at a middle vertex halfway down and a width of 10, it is (150 -
    // 50) / 10 = 10 per column.
    const float along = top->a[attr] + frac * (bottom->a[attr] - top->a[attr]);
    writer.gradient[attr] = (mid->a[attr] - along) * invWidth;
  }
  for (int c = 0; c < 4; ++c) {
    writer.colorGradient16[c] = VO_SwTrunc(writer.gradient[kColor0 + c] * 65536.0);
  }
  // Fog may have made the three vertex colours differ even under flat shading, so the top vertex's
  // colour stands for the whole triangle.
  writer.flatColor = VO_SwColorWord(VO_SwTrunc(top->a[kA]), VO_SwTrunc(top->a[kR]),
                                    VO_SwTrunc(top->a[kG]), VO_SwTrunc(top->a[kB]));

  // Rows i sample y = i, the centre of pixel row i - 1; only the window's rows are visited.
  const VO_SwTarget target = VO_SwWindowTarget();
  const int32_t first = std::max(VO_SwTrunc(top->Y) + 1, target.top + 1);
  const int32_t last = std::min(VO_SwTrunc(bottom->Y), target.bottom);
  // The last row of the upper short edge: with the middle vertex at 5.4, row 5 still uses it and
  // row 6 starts the lower one.
  const int32_t midRow = VO_SwTrunc(mid->Y);
  if (last < first) return;

  const float longSlope = (bottom->X - top->X) * invLong;
  float xLong = top->X + (static_cast<float>(first) - top->Y) * longSlope;
  float shortSlope = (mid->X - top->X) * invShort;
  float xShort = top->X + (static_cast<float>(first) - top->Y) * shortSlope;
  const Work* shortUpper = top;
  const Work* shortLower = mid;
  float shortInv = invShort;
  bool lowerHalf = false;

  LeftEdge left{};
  writer.left = &left;
  // Only the linear routines accumulate down the left boundary; the perspective ones recompute
  // both boundaries for each row.
  if (!F.perspective) {
    if (right) {
      StartLeft<F>(left, *top, *bottom, invLong, first, fogCarried);
    } else {
      StartLeft<F>(left, *top, *mid, invShort, first, fogCarried);
    }
  }

  for (int32_t i = first; i <= last; ++i) {
    // Also taken on the first pass when clipping or a flat top skips the upper half, so xShort is
    // computed from row i rather than stepped there.
    if (!lowerHalf && i > midRow) {
      lowerHalf = true;
      shortUpper = mid;
      shortLower = bottom;
      shortInv = Reciprocal(bottom->Y - mid->Y);
      shortSlope = (bottom->X - mid->X) * shortInv;
      xShort = mid->X + (static_cast<float>(i) - mid->Y) * shortSlope;
      // Restarts only when the short edge is the left boundary; otherwise the accumulators follow
      // the long edge, which does not bend at the middle vertex.
      if (!F.perspective && !right) StartLeft<F>(left, *mid, *bottom, shortInv, i, fogCarried);
    }
    const float xL = right ? xLong : xShort;
    const float xR = right ? xShort : xLong;
    if (F.perspective) {
      const bool firstRow = i == first;
      // The first visited row takes the plain height fraction, later rows the depth-weighted one.
      const float tLong = firstRow ? (static_cast<float>(i) - top->Y) * invLong
                                   : EdgeWeight(*top, *bottom, i);
      const float tShort = firstRow ? (static_cast<float>(i) - shortUpper->Y) * shortInv
                                    : EdgeWeight(*shortUpper, *shortLower, i);
      // Long and short results go straight to the side each edge bounds, so Fragment needs no
      // knowledge of which is which.
      float* longValue = right ? writer.leftValue : writer.rightValue;
      float* shortValue = right ? writer.rightValue : writer.leftValue;
      for (int attr = 0; attr < kAttrs; ++attr) {
        longValue[attr] = top->a[attr] + tLong * (bottom->a[attr] - top->a[attr]);
        shortValue[attr] =
            shortUpper->a[attr] + tShort * (shortLower->a[attr] - shortUpper->a[attr]);
      }
    }
    writer.Row(i - 1, xL, xR, target);
    // Stepped after the row is written, because Row reads the accumulators as the values of row i.
    xLong += longSlope;
    xShort += shortSlope;
    if (!F.perspective) StepLeft<F>(left, fogCarried);
  }
}

constexpr Family kSmooth{true, false, false, false};
constexpr Family kFlat{false, false, false, false};
constexpr Family kSmoothDepth{true, true, false, false};
constexpr Family kFlatDepth{false, true, false, false};
// Although depth is set here, no depth ramp is passed on: Row tests perspective as well.
constexpr Family kPersp{true, true, true, false};
constexpr Family kTextured{true, true, false, true};
constexpr Family kTexturedPersp{true, true, true, true};

}  // namespace

// The vertices may come in any order and winding, since Sort and the sign of the width settle top,
// bottom and sides; argument order only breaks ties in height.
void VO_SwTriangleSmooth(VO_Vertex* a, VO_Vertex* b, VO_Vertex* c) { Triangle<kSmooth>(a, b, c); }
void VO_SwTriangleFlat(VO_Vertex* a, VO_Vertex* b, VO_Vertex* c) { Triangle<kFlat>(a, b, c); }
void VO_SwTriangleSmoothDepth(VO_Vertex* a, VO_Vertex* b, VO_Vertex* c) {
  Triangle<kSmoothDepth>(a, b, c);
}
void VO_SwTriangleFlatDepth(VO_Vertex* a, VO_Vertex* b, VO_Vertex* c) {
  Triangle<kFlatDepth>(a, b, c);
}
void VO_SwTrianglePersp(VO_Vertex* a, VO_Vertex* b, VO_Vertex* c) { Triangle<kPersp>(a, b, c); }
void VO_SwTriangleTextured(VO_Vertex* a, VO_Vertex* b, VO_Vertex* c) {
  Triangle<kTextured>(a, b, c);
}
void VO_SwTriangleTexturedPersp(VO_Vertex* a, VO_Vertex* b, VO_Vertex* c) {
  Triangle<kTexturedPersp>(a, b, c);
}
