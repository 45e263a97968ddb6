// The level-of-detail word of a textured primitive: how much the texture is minified, from the
// window positions and chip coordinates of the vertex slots, computed at the vertex that
// completes the primitive. Its low four bits carry the range budget.
#include <algorithm>
#include <bit>
#include <cmath>

#include "geometry/primitive_sqrt_tables.h"
#include "geometry/texcoord.h"
#include "state_block.h"

namespace {

uint32_t BitsOf(float value) {
  return std::bit_cast<uint32_t>(value);
}

float FloatOf(uint32_t bits) {
  return std::bit_cast<float>(bits);
}

constexpr float kLodUnit = 3.5527137e-15f;  // 2^-48
static_assert(std::bit_cast<uint32_t>(kLodUnit) == 0x27800000);
constexpr uint32_t kLevelZero = 0x23800000;  // 2^-56: level 0
constexpr uint32_t kBudgetBits = 0xF;

// 2^L for the log2 texture sizes the chip takes.
constexpr int32_t kMaxLog2 = 13;
constexpr float kLodScale[kMaxLog2 + 1] = {1,   2,   4,    8,    16,   32,   64,
                                           128, 256, 512, 1024, 2048, 4096, 8192};

// Level bases B[k] = 2^(k - 56), preceded by B[-1] = 0.
struct LevelTable {
  // Entry 0 stays zero so that index -1 is valid, which the affine polygon routine needs when it
  // has taken no halving step. Adding 0x800000 raises the exponent by one, doubling the value. The
  // highest index is 14, just what 14 steps down from level 13 can reach.
  float entries[16];
  constexpr LevelTable() : entries() {
    for (uint32_t k = 0; k < 15; ++k) {
      entries[k + 1] = std::bit_cast<float>(kLevelZero + k * 0x800000);
    }
  }
  float operator[](int32_t k) const { return entries[k + 1]; }
};
constexpr LevelTable kLevels;

// Correction of the affine polygon level by the sub-pixel size of its area, in units of 0x10000.
constexpr uint8_t kCorrection[] = {
    0,  0,  0,  1,  1,  1,  1,  2,  2,  2,  2,  3,  3,  3,  3,  4,  4,  4,  4,  5,  5,  5,  6,
    6,  6,  6,  7,  7,  7,  7,  8,  8,  8,  9,  9,  9,  9,  10, 10, 10, 11, 11, 11, 12, 12, 12,
    12, 13, 13, 13, 14, 14, 14, 15, 15, 15, 16, 16, 16, 17, 17, 17, 17, 18, 18, 18, 19, 19, 19,
    20, 20, 20, 21, 21, 21, 22, 22, 22, 23, 23, 24, 24, 24, 25, 25, 25, 26, 26, 26, 27, 27, 28,
    28, 28, 29, 29, 29, 30, 30, 31, 31, 31, 32, 32, 33, 33, 33, 34, 34, 35, 35, 35, 36, 36, 37,
    37, 37, 38, 38, 39, 39, 40, 40, 40, 41, 41, 42, 42, 43, 43, 44, 44, 44, 45, 45, 46};
static_assert(sizeof(kCorrection) == 136);
constexpr uint32_t kLastCorrection = sizeof(kCorrection) - 1;

void StoreLod(float result) {
  // The budget replaces the four lowest mantissa bits, which changes a normal result by less than
  // one part in 2^19.
  const VO_StateBlock& s = vo_liveState;
  s.currentVertex->chip.lod =
      (BitsOf(result) & ~kBudgetBits) | (static_cast<uint32_t>(s.texRange.budget) & kBudgetBits);
}

const VO_ChipImage& Slot(uint32_t i) {
  return vo_liveState.vertexSlots[i].chip;
}

// Divides the length of the edge in chip coordinates by q, which the caller builds from the window
// positions of the same two slots.
float LineLod(float q) {
  const VO_ChipImage& v0 = Slot(0);
  const VO_ChipImage& v1 = Slot(1);
  const float ds = v0.chipS - v1.chipS;
  const float dt = v0.chipT - v1.chipT;
  return VO_SqrtApprox(dt * dt + ds * ds) / q * kLodUnit;
}

// The clamp keeps the level a valid index into kLodScale.
int32_t Log2Size(int32_t log2) {
  return std::clamp(log2, 0, kMaxLog2);
}

// The pixel extent an edge's texture-coordinate changes are divided by: the x extent when it
// is clear of zero and the edge is steep or flat, else the y extent.
float EdgeDivisor(float dx, float dy) {
  // With both extents clear of zero this picks the smaller: (3, 4) and (4, 3) both give 3. An
  // extent near zero is passed over in favour of the other, so (4, 0) gives 4 and a horizontal
  // edge is not divided by its height.
  return dx > 0.01f && (dy > dx || dy < 0.01f) ? dx : dy;
}

}  // namespace

// Halves the exponent and looks up the mantissa; an odd exponent moves its spare factor of 2 into
// the odd table. For x = 9 = 1.125 x 2^3, i is 128 + 16, the odd entry 16 stands for sqrt(2.25) =
// 1.5, and the halved exponent 1 gives 3. The signed shift rounds down, so exponent -1 also pairs
// with the odd table correctly. Zero yields a tiny positive number, about 2^-63.5, not 0.
float VO_SqrtApprox(float x) {
  const int32_t b = std::bit_cast<int32_t>(x);
  const int32_t e = (b >> 23) - 127;
  const uint32_t i =
      ((static_cast<uint32_t>(b) & 0x7FFFFF) | ((static_cast<uint32_t>(e) & 1) << 23)) >> 16;
  const uint32_t mantissa = i < VO_SQRT_TABLE_ENTRIES ? vo_sqrtTableEven[i]
                                                      : vo_sqrtTableOdd[i - VO_SQRT_TABLE_ENTRIES];
  return FloatOf((mantissa << 16) | (static_cast<uint32_t>((e >> 1) + 127) << 23));
}

void VO_TexLodLineAffine() {
  const VO_StateBlock& s = vo_liveState;
  const float cx = s.viewportOffset[0];
  const float cy = s.viewportOffset[1];
  const float a0 = 256.0f * (Slot(0).window[0] - cx);
  const float a1 = 256.0f * (Slot(1).window[0] - cx);
  const float b0 = 256.0f * (Slot(0).window[1] - cy);
  const float b1 = 256.0f * (Slot(1).window[1] - cy);
  // The divisor is the dot product of the edge from slot 1 to slot 0 with the position of slot 0,
  // both relative to the viewport offset.
  StoreLod(LineLod((b0 - b1) * b0 + (a0 - a1) * a0));
}

void VO_TexLodLinePersp() {
  const VO_StateBlock& s = vo_liveState;
  const float cx = s.viewportOffset[0];
  const float cy = s.viewportOffset[1];
  const float* w0 = Slot(0).window;
  const float* w1 = Slot(1).window;
  // Multiplying by window[2] turns each endpoint into a three-component vector with window[2] as
  // its third part; the divisor is then the same dot product as in the affine form, taken in three
  // dimensions.
  const float a0 = (w0[0] - cx) * w0[2];
  const float a1 = (w1[0] - cx) * w1[2];
  const float b0 = (w0[1] - cy) * w0[2];
  const float b1 = (w1[1] - cy) * w1[2];
  StoreLod(LineLod((b0 - b1) * b0 + (a0 - a1) * a0 + (w0[2] - w1[2]) * w0[2]));
}

void VO_TexLodPolygonPersp() {
  const VO_StateBlock& s = vo_liveState;
  const float k = s.texRange.lodDepthScale;
  float p[3][3];
  for (uint32_t i = 0; i < 3; ++i) {
    const float* w = Slot(i).window;
    p[i][0] = (w[0] - s.viewportOffset[0]) * w[2];
    p[i][1] = (w[1] - s.viewportOffset[1]) * w[2];
    p[i][2] = k * w[2];
  }
  float e1[3];
  float e2[3];
  for (uint32_t c = 0; c < 3; ++c) {
    e1[c] = p[0][c] - p[1][c];
    e2[c] = p[0][c] - p[2][c];
  }
  // The cross product of two edges is normal to the triangle's plane, and its length is twice the
  // triangle's area. Its dot product with the first vertex, np0, is the divisor below.
  const float n[3] = {e1[1] * e2[2] - e1[2] * e2[1], e1[2] * e2[0] - e1[0] * e2[2],
                      e1[0] * e2[1] - e1[1] * e2[0]};
  const VO_ChipImage& v0 = Slot(0);
  const VO_ChipImage& v1 = Slot(1);
  const VO_ChipImage& v2 = Slot(2);
  // Twice the triangle's area in chip coordinates; the absolute value makes it independent of the
  // winding.
  const float t = std::fabs((v0.chipT - v2.chipT) * (v0.chipS - v1.chipS) -
                            (v0.chipT - v1.chipT) * (v0.chipS - v2.chipS));
  const float nn = n[0] * n[0] + n[1] * n[1] + n[2] * n[2];
  const float np0 = n[0] * p[0][0] + n[1] * p[0][1] + n[2] * p[0][2];
  const float f = static_cast<float>(s.lodFactor);
  StoreLod(f * kLodUnit * k * VO_SqrtApprox(t * VO_SqrtApprox(nn)) / np0);
}

void VO_TexLodPolygonAffine() {
  const VO_StateBlock& s = vo_liveState;
  const float* w[3] = {Slot(0).window, Slot(1).window, Slot(2).window};
  // The affine estimate holds only for equal window[2] at all three vertices; otherwise the word
  // is level 0 plus the budget.
  if (w[0][2] != w[1][2] || w[1][2] != w[2][2]) {
    StoreLod(FloatOf(kLevelZero));
    return;
  }
  // The largest texture-coordinate change per pixel over the three edges.
  constexpr uint32_t kEdges[3][2] = {{0, 1}, {1, 2}, {0, 2}};
  float rs = 0.0f;
  float rt = 0.0f;
  for (uint32_t e = 0; e < 3; ++e) {
    const VO_ChipImage& a = Slot(kEdges[e][0]);
    const VO_ChipImage& b = Slot(kEdges[e][1]);
    const float divisor = EdgeDivisor(std::fabs(a.window[0] - b.window[0]),
                                      std::fabs(a.window[1] - b.window[1]));
    const float es = std::fabs(a.chipS - b.chipS) / divisor;
    const float et = std::fabs(a.chipT - b.chipT) / divisor;
    rs = e == 0 ? es : std::max(es, rs);
    rt = e == 0 ? et : std::max(et, rt);
  }
  const bool widthWise = rt < rs;
  const float r = widthWise ? rs : rt;
  int32_t level = Log2Size(widthWise ? s.texImage2D.log2Width : s.texImage2D.log2Height);

  int32_t n = 0;
  float v = 0.0f;
  // Each pass halves the texel change per pixel until it is at most about 1. From level 8 with v =
  // 3, the values 3, 1.5 and 0.75 give n = 2. After such a stop v lies between 0.5 and about 1, so
  // frac = 2 - 1/v runs from 0 to about 1 and blends two neighbouring level bases; 0.75 gives 2/3.
  for (;;) {
    v = kLodScale[level] * r;
    if (!(static_cast<double>(v) > 1.00001)) break;
    ++n;
    if (--level < 0) break;
  }
  const float frac = (2.0f * v - 1.0f) / v;
  const float l0 = (1.0f - frac) * kLevels[n - 1] + frac * kLevels[n];

  // Small polygons: a correction by how much of the last 1/16 pixel the doubled area covers.
  const float area = (w[1][0] - w[0][0]) * (w[2][1] - w[0][1]) -
                     (w[1][1] - w[0][1]) * (w[2][0] - w[0][0]);
  // The strict comparison leaves out -0.0, whose bits are exactly 0x80000000.
  const bool negative = BitsOf(area) > 0x80000000;
  const float absArea = std::fabs(area);
  const uint32_t below = BitsOf(absArea - 0.0625f);
  const uint32_t d1 = negative ? (BitsOf(absArea) & 0xFFFF8000) - (below & 0xFFFF8000) : 0;
  const uint32_t d2 = (BitsOf(absArea) & 0xFFFFFC00) - (below & 0xFFFFFC00);
  const uint32_t b = ((w[1][1] < w[0][1]) == negative ? 1 : 0) +
                     ((w[2][1] < w[1][1]) == negative ? 1 : 0) +
                     ((w[2][1] > w[0][1]) == negative ? 1 : 0);
  // For an area of 2 the bits differ from those of 1.9375 by 0x80000, so b = 1 gives k = 16 and a
  // correction of 4. At an area of 64 the difference is only 0x4000 and k is 0. The masked value
  // can reach 511, hence the limit to the last entry.
  const uint32_t k = std::min(((d2 * b) & 0xFF8000) >> 15, kLastCorrection);
  // The sums work on the float's bit pattern, where 0x800000 is one doubling; a correction of 4
  // subtracts 0x80000, a sixteenth of that.
  StoreLod(FloatOf(BitsOf(l0) + 2 * d1 - 2 * (static_cast<uint32_t>(kCorrection[k]) << 16)));
}
