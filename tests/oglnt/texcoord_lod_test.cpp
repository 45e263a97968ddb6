// The level-of-detail word of lines and polygons, affine and perspective, against the formulas
// written out in double precision; the table square root.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <ostream>

#include "geometry/primitive_sqrt_tables.h"
#include "geometry/texcoord.h"
#include "state_block.h"

namespace {

constexpr double kUnit = 1.0 / 281474976710656.0;  // 2^-48
constexpr uint32_t kBudget = 3;

struct Corner {
  float x, y, z;
  float s, t;
};

class LodTest : public ::testing::Test {
 protected:
  void SetUp() override {
    VO_BuildSqrtTables();
    s = {};
    s.texRange.budget = kBudget;
    s.texRange.lodDepthScale = 1000.0f;
    s.lodFactor = 0.0635;
    s.viewportOffset[0] = 320.0f;
    s.viewportOffset[1] = 240.0f;
    s.currentVertex = &s.vertexSlots[2];
  }

  void Place(const Corner* corners, uint32_t count) {
    for (uint32_t i = 0; i < count; ++i) {
      VO_ChipImage& c = s.vertexSlots[i].chip;
      c.window[0] = corners[i].x;
      c.window[1] = corners[i].y;
      c.window[2] = corners[i].z;
      c.chipS = corners[i].s;
      c.chipT = corners[i].t;
    }
  }

  uint32_t Word() const { return s.currentVertex->chip.lod; }
  double Value() const { return std::bit_cast<float>(Word() & ~0xFu); }

  VO_StateBlock& s = vo_liveState;
};

TEST_F(LodTest, TheTableSquareRootKeepsSevenMantissaBits) {
  const struct {
    float x;
    float root;
  } cases[] = {{4.0f, 2.0f}, {16.0f, 4.0f}, {0.25f, 0.5f}, {2.0f, 1.4140625f}, {9.0f, 3.0f}};
  for (const auto& c : cases) EXPECT_EQ(VO_SqrtApprox(c.x), c.root) << c.x;
  for (float x = 0.001f; x < 1e6f; x *= 1.37f) {
    // Truncated in the table's input and output: never above the root, within 1/64 below.
    const double ratio = VO_SqrtApprox(x) / std::sqrt(double{x});
    EXPECT_LE(ratio, 1.0) << x;
    EXPECT_GT(ratio, 1.0 - 1.0 / 64) << x;
  }
}

// ---- Lines ---------------------------------------------------------------------------------

// The line formula: |delta st| over the squared distance from the centre projected on the line.
double LineReference(const Corner* c, double cx, double cy, bool perspective) {
  const double w0 = perspective ? c[0].z : 256.0;
  const double w1 = perspective ? c[1].z : 256.0;
  const double a0 = (c[0].x - cx) * w0, a1 = (c[1].x - cx) * w1;
  const double b0 = (c[0].y - cy) * w0, b1 = (c[1].y - cy) * w1;
  double q = (b0 - b1) * b0 + (a0 - a1) * a0;
  if (perspective) q += (double{c[0].z} - c[1].z) * c[0].z;
  const double ds = c[0].s - c[1].s, dt = c[0].t - c[1].t;
  return std::sqrt(ds * ds + dt * dt) / q * kUnit;
}

struct LineCase {
  const char* name;
  bool perspective;
  Corner corners[2];
};

std::ostream& operator<<(std::ostream& out, const LineCase& c) {
  return out << c.name;
}

class LineLodTest : public LodTest, public ::testing::WithParamInterface<LineCase> {};

TEST_P(LineLodTest, TheWordFollowsTheLineFormula) {
  const LineCase& c = GetParam();
  Place(c.corners, 2);
  c.perspective ? VO_TexLodLinePersp() : VO_TexLodLineAffine();
  const double expected = LineReference(c.corners, 320.0, 240.0, c.perspective);
  EXPECT_NEAR(Value() / expected, 1.0, 0.01);
  EXPECT_EQ(Word() & 0xFu, kBudget);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, LineLodTest,
    ::testing::Values(
        LineCase{"AffineHorizontal", false, {{20, 100, 0.5f, 0, 0}, {420, 100, 0.5f, 3, 0}}},
        LineCase{"AffineDiagonal", false, {{600, 400, 0.2f, 1, 1}, {100, 50, 0.2f, -2, 0.5f}}},
        LineCase{"PerspectiveHorizontal", true,
                 {{20, 100, 0.5f, 0, 0}, {420, 100, 0.25f, 3, 0}}},
        LineCase{"PerspectiveDiagonal", true,
                 {{600, 400, 0.9f, 1, 1}, {100, 50, 0.3f, -2, 0.5f}}}),
    [](const auto& info) { return info.param.name; });

// ---- Perspective polygons -------------------------------------------------------------------

TEST_F(LodTest, PerspectivePolygonsFollowTheAreaFormula) {
  const Corner corners[3] = {
      {100, 100, 0.5f, 0, 0}, {300, 120, 0.4f, 2, 0.25f}, {150, 380, 0.7f, 0.5f, 3}};
  Place(corners, 3);
  VO_TexLodPolygonPersp();
  const double k = 1000.0;
  double p[3][3];
  for (int i = 0; i < 3; ++i) {
    p[i][0] = (corners[i].x - 320.0) * corners[i].z;
    p[i][1] = (corners[i].y - 240.0) * corners[i].z;
    p[i][2] = k * corners[i].z;
  }
  double e1[3], e2[3];
  for (int c = 0; c < 3; ++c) {
    e1[c] = p[0][c] - p[1][c];
    e2[c] = p[0][c] - p[2][c];
  }
  const double n[3] = {e1[1] * e2[2] - e1[2] * e2[1], e1[2] * e2[0] - e1[0] * e2[2],
                       e1[0] * e2[1] - e1[1] * e2[0]};
  const Corner* c = corners;
  const double t = std::fabs((double{c[0].t} - c[2].t) * (c[0].s - c[1].s) -
                             (double{c[0].t} - c[1].t) * (c[0].s - c[2].s));
  const double nn = n[0] * n[0] + n[1] * n[1] + n[2] * n[2];
  const double np0 = n[0] * p[0][0] + n[1] * p[0][1] + n[2] * p[0][2];
  const double expected = 0.0635 * kUnit * k * std::sqrt(t * std::sqrt(nn)) / np0;
  EXPECT_NEAR(Value() / expected, 1.0, 0.02);
  EXPECT_EQ(Word() & 0xFu, kBudget);
}

// ---- Affine polygons -----------------------------------------------------------------------

TEST_F(LodTest, AffinePolygonWithUnequalDepthsIsLevelZero) {
  const Corner corners[3] = {{0, 0, 0.5f, 0, 0}, {64, 0, 0.5f, 1, 0}, {0, 64, 0.25f, 0, 1}};
  Place(corners, 3);
  VO_TexLodPolygonAffine();
  EXPECT_EQ(Word(), 0x23800000u | kBudget);
}

// The level walk: minified by rho, it goes down a level (of 2^-56 .. 2^-42) per halving of
// rho x 2^L until one texel per pixel or the smallest level, then interpolates linearly in
// f = 2 - 1/e between the two levels around the last ratio e.
double AffineReference(double rho, int log2Size) {
  int n = 0;
  int level = log2Size;
  double v = 0.0;
  for (;;) {
    v = std::ldexp(rho, level - log2Size);
    if (v <= 1.00001) break;
    ++n;
    if (--level < 0) break;
  }
  const double f = 2.0 - 1.0 / v;
  const auto base = [](int k) { return k < 0 ? 0.0 : std::ldexp(1.0, k - 56); };
  return (1.0 - f) * base(n - 1) + f * base(n);
}

struct AffineCase {
  const char* name;
  float rho;   // texels per pixel of the texture's level 0
  bool alongT;
};

std::ostream& operator<<(std::ostream& out, const AffineCase& c) {
  return out << c.name;
}

class AffineLodTest : public LodTest, public ::testing::WithParamInterface<AffineCase> {};

TEST_P(AffineLodTest, TheWordIsTheLevelOfTheMinification) {
  const AffineCase& c = GetParam();
  s.texImage2D.log2Width = 8;
  s.texImage2D.log2Height = 5;
  const int log2Size = c.alongT ? 5 : 8;
  // A large right triangle: coordinates in repeats spread over 256 pixels.
  const float spread = c.rho * 256.0f / static_cast<float>(1 << log2Size);
  Corner corners[3] = {{0, 0, 0.5f, 0, 0}, {256, 0, 0.5f, 0, 0}, {0, 256, 0.5f, 0, 0}};
  if (c.alongT) {
    corners[2].t = spread;
  } else {
    corners[1].s = spread;
  }
  Place(corners, 3);
  VO_TexLodPolygonAffine();
  const double expected = AffineReference(c.rho, log2Size);
  EXPECT_NEAR(Value(), expected, std::fabs(expected) * 1e-6);
  EXPECT_EQ(Word() & 0xFu, kBudget);
}

INSTANTIATE_TEST_SUITE_P(
    Minification, AffineLodTest,
    ::testing::Values(AffineCase{"Magnified", 0.5f, false}, AffineCase{"OneToOne", 1.0f, false},
                      AffineCase{"Half", 2.0f, false}, AffineCase{"Quarter", 4.0f, false},
                      AffineCase{"Three", 3.0f, false}, AffineCase{"Deep", 64.0f, false},
                      AffineCase{"BeyondTheSmallestLevel", 1024.0f, false},
                      AffineCase{"HeightWise", 8.0f, true},
                      AffineCase{"HeightBeyondItsLevels", 128.0f, true}),
    [](const auto& info) { return info.param.name; });

// A polygon below 1/16 pixel of doubled area takes the largest correction, not a word read
// beyond the correction table.
TEST_F(LodTest, ATinyPolygonTakesTheLargestCorrection) {
  s.texImage2D.log2Width = 8;
  const float spread = 0.125f / 256.0f;  // one texel per pixel
  const Corner corners[3] = {
      {0, 0, 0.5f, 0, 0}, {0.125f, 0, 0.5f, spread, 0}, {0, 0.125f, 0.5f, 0, 0}};
  Place(corners, 3);
  VO_TexLodPolygonAffine();
  // Level 0 (2^-56) less twice the last correction entry (46 x 0x10000).
  EXPECT_EQ(Word(), (0x23800000u - 2 * (46u << 16)) | kBudget);
}

}  // namespace
