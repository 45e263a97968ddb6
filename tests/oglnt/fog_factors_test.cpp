// Fog factors from the window depth in the vertex slot, against the GL 1.1 fog formulas.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <ostream>

#include "geometry/fog_factors.h"
#include "state_block.h"

namespace {

constexpr uint32_t kKickIndex = 15;  // textured slot

class FogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The block is the global state that the hooks read, so it is cleared first: nothing set by an
    // earlier test can leak into a factor.
    s = {};
    s.cmdWrite = slot;
    s.vertexKickIndex = kKickIndex;
    s.fogStart = 1.0f;
    s.fogEnd = 5.0f;
    // With start 1 and end 5 the scale is 0.25, so a distance of 2.5 gives (5 - 2.5) x 0.25 =
    // 0.625.
    s.fogLinearScale = 1.0f / (s.fogEnd - s.fogStart);
    // Window depth d gives the eye distance |(d - 0.25) x 8|.
    s.fogDepthOffset = 0.25f;
    s.fogDepthScale = 8.0f;
  }

  // The fog word of a vertex at the eye distance (in front of or behind the offset depth).
  float Fog(VO_FogHook hook, float distance, bool behind = false) {
    // Inverts the depth mapping of SetUp, so the 8 and 0.25 must match the scale and offset there.
    // Distance 2.5 becomes depth 0.5625 in front and -0.0625 behind; both map back to 2.5.
    const float depth = (behind ? -distance : distance) / 8.0f + 0.25f;
    // The depth is the word just before the kick.
    slot[kKickIndex - 1] = std::bit_cast<uint32_t>(depth);
    // A hook that writes nothing leaves this value, far below the lowest factor in the case table,
    // -127.5 at distance 7.
    vertex.chip.fog = -1000.0f;
    hook(&vertex);
    return vertex.chip.fog;
  }

  VO_StateBlock& s = vo_liveState;
  uint32_t slot[24] = {};
  VO_Vertex vertex{};
};

struct FogCase {
  const char* name;
  GLenum mode;
  float density;
  float distance;
};

std::ostream& operator<<(std::ostream& out, const FogCase& c) {
  return out << c.name;
}

// GL 1.1: linear (end - z) / (end - start), exp e^(-density z), exp2 e^(-(density z)^2); the
// exponential factors are within [0, 1] by themselves.
double GlFactor(const FogCase& c, const VO_StateBlock& s) {
  // Linear stays unclamped, as in the hook: distance 0.5 gives 1.125 and distance 7 gives -0.5.
  switch (c.mode) {
    case GL_LINEAR:
      return (double{s.fogEnd} - c.distance) / (double{s.fogEnd} - s.fogStart);
    case GL_EXP:
      return std::clamp(std::exp(-double{c.density} * c.distance), 0.0, 1.0);
    default:
      return std::clamp(std::exp(-std::pow(double{c.density} * c.distance, 2.0)), 0.0, 1.0);
  }
}

// Modes other than linear and exp fall to exp2, as the default case of GlFactor does; the two must
// agree.
VO_FogHook HookOf(GLenum mode) {
  return mode == GL_LINEAR ? VO_FogLinearDepth : mode == GL_EXP ? VO_FogExpDepth : VO_FogExp2Depth;
}

class FogFormulaTest : public FogTest, public ::testing::WithParamInterface<FogCase> {};

TEST_P(FogFormulaTest, TheWordIsTheGlFactorTimes255) {
  const FogCase& c = GetParam();
  s.fogDensity = c.density;
  const double expected = 255.0 * GlFactor(c, s);
  for (const bool behind : {false, true}) {
    // The tolerance is absolute, about 0.05 on the 0 to 255 scale.
    EXPECT_NEAR(Fog(HookOf(c.mode), c.distance, behind), expected, 255.0 * 2e-4)
        << (behind ? "behind" : "in front");
  }
}

INSTANTIATE_TEST_SUITE_P(
    Modes, FogFormulaTest,
    ::testing::Values(FogCase{"LinearAtStart", GL_LINEAR, 0, 1.0f},
                      FogCase{"LinearBetween", GL_LINEAR, 0, 2.5f},
                      FogCase{"LinearAtEnd", GL_LINEAR, 0, 5.0f},
                      FogCase{"LinearBeforeStartIsAboveOne", GL_LINEAR, 0, 0.5f},
                      FogCase{"LinearBeyondEndIsNegative", GL_LINEAR, 0, 7.0f},
                      FogCase{"ExpNear", GL_EXP, 0.5f, 0.25f},
                      FogCase{"ExpMiddle", GL_EXP, 0.5f, 2.0f},
                      FogCase{"ExpFar", GL_EXP, 0.5f, 12.0f},
                      FogCase{"ExpDense", GL_EXP, 3.0f, 1.5f},
                      FogCase{"Exp2Near", GL_EXP2, 0.5f, 0.5f},
                      FogCase{"Exp2Middle", GL_EXP2, 0.5f, 2.0f},
                      FogCase{"Exp2Far", GL_EXP2, 0.5f, 5.0f},
                      FogCase{"Exp2Dense", GL_EXP2, 2.0f, 0.75f}),
    [](const auto& info) { return info.param.name; });

TEST_F(FogTest, LinearFogIsNotClamped) {
  EXPECT_LT(Fog(VO_FogLinearDepth, 7.0f), 0.0f);
  EXPECT_GT(Fog(VO_FogLinearDepth, 0.0f), 255.0f);
}

TEST_F(FogTest, ExponentialFogIsFullAtTheEyeAndExactlyZeroFarAway) {
  // At this density distance 90 gives e^-45, about 2^-64.9, and distance 14 gives e^-49, about
  // 2^-70.7 for exp2; both lie past the cutoff at 2^-64.
  s.fogDensity = 0.5f;
  EXPECT_EQ(Fog(VO_FogExpDepth, 0.0f), 255.0f);
  EXPECT_EQ(Fog(VO_FogExp2Depth, 0.0f), 255.0f);
  // The power of two below -64.
  EXPECT_EQ(Fog(VO_FogExpDepth, 90.0f), 0.0f);
  EXPECT_EQ(Fog(VO_FogExp2Depth, 14.0f), 0.0f);
}

TEST(FastExp2Test, PowersOfTwoAndTheEdges) {
  // Whole powers must be exact; -63 is the lowest one above the cutoff, since -64 itself already
  // gives zero.
  for (int i = -63; i <= 20; ++i) {
    const float x = static_cast<float>(i);
    EXPECT_EQ(VO_FastExp2(x), std::ldexp(1.0f, i)) << i;
  }
  // The ratio is checked because results run from about 2^-64 to 2^20, where one absolute
  // tolerance would hide errors in the small ones.
  for (float x = -63.9f; x < 20.0f; x += 0.37f) {
    EXPECT_NEAR(VO_FastExp2(x) / std::exp2(double{x}), 1.0, 1e-3) << x;
  }
  EXPECT_EQ(VO_FastExp2(-64.0f), 0.0f);
  EXPECT_EQ(VO_FastExp2(-1e30f), 0.0f);
  EXPECT_EQ(VO_FastExp2(-INFINITY), 0.0f);
  // NaN has to come through rather than be caught by the cutoff to zero, and it needs isnan
  // because it never compares equal.
  EXPECT_TRUE(std::isnan(VO_FastExp2(NAN)));
  EXPECT_EQ(VO_FastExp2(1e30f), INFINITY);
}

}  // namespace
