// The colour conversions between the colour buffer's units, 0..1 floats and the integer colour
// form, on the float bit patterns where the conversions clamp.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "color_convert.h"
#include "context.h"

namespace {

// The colour conversions run here on a plain VO_Context held in memory, with no board and no
// current context. A test passes four components through one conversion and checks the four
// results, mainly on bit patterns, so that signed zeros count. The only state shared between the
// helpers is the front buffer's scales: SetUp gives every channel 255, and a test that wants other
// units calls SetScales before it converts.
constexpr float kInf = std::numeric_limits<float>::infinity();
const float kNaN = std::numeric_limits<float>::quiet_NaN();
// Only the sign differs from kNaN, and it decides the result: a clamp on the bit pattern sends
// this one to 0 and kNaN to the upper limit.
const float kNegativeNaN = -std::numeric_limits<float>::quiet_NaN();

uint32_t Bits(float value) {
  return std::bit_cast<uint32_t>(value);
}

// A context whose colour buffer has the given scales, the inverses beside them.
class ColorConvertTest : public ::testing::Test {
 protected:
  void SetScales(float red, float green, float blue, float alpha) {
    const float scales[4] = {red, green, blue, alpha};
    for (int c = 0; c < 4; ++c) {
      context->frontBuffer.scale[c] = scales[c];
      // The inverse has to change together with the scale, because unscaling multiplies by it.
      context->frontBuffer.inverseScale[c] = 1.0f / scales[c];
    }
  }
  void SetUp() override { SetScales(255.0f, 255.0f, 255.0f, 255.0f); }

  std::unique_ptr<VO_Context> context = std::make_unique<VO_Context>();
};

// Four components in, four expected out, compared on their bit patterns.
struct FloatRow {
  float in[4];
  float out[4];
};

// Comparing floats directly would accept -0.0 for 0.0 and would never match a NaN.
void ExpectBits(const float* actual, const float* expected) {
  for (int c = 0; c < 4; ++c) {
    EXPECT_EQ(Bits(actual[c]), Bits(expected[c])) << "component " << c << ": " << actual[c]
                                                  << " for " << expected[c];
  }
}

TEST_F(ColorConvertTest, UnscaleTakesEachChannelsInverseScale) {
  SetScales(255.0f, 15.0f, 1.0f, 0.5f);
  const float in[4] = {127.5f, 15.0f, -3.0f, 0.25f};
  float out[4];
  VO_UnscaleColor(context.get(), out, in);
  // Written as a product with the reciprocal, since a division could round differently in the last
  // bit. The -3.0 stays as it is: unscaling does not clamp.
  const float expected[4] = {127.5f * (1.0f / 255.0f), 1.0f, -3.0f, 0.5f};
  ExpectBits(out, expected);
}

TEST_F(ColorConvertTest, UnscaleToIntGivesTheIntegerColourFormWithItsEnds) {
  struct Row {
    float in;
    int32_t out;
  };
  // For -1.0e-7 the scaled value is about -1.0e-7 / 255 x 2^31 = -0.84, which floor takes to -1
  // and truncation would take to 0.
  const Row rows[] = {
      {255.0f, INT32_MAX},           // 1.0
      {510.0f, INT32_MAX},           // above 1.0
      {127.5f, 1073741824},          // 0.5 x 2^31
      {0.0f, 0},
      {-0.0f, 0},
      {-127.5f, -1073741824},
      {-1.0e-7f, -1},                // floor, not truncation
      {-255.0f, INT32_MIN},          // -1.0
      {-1000.0f, INT32_MIN},
      {kInf, INT32_MAX},
      {kNaN, INT32_MIN},             // no comparison holds: the x86 conversion result
  };
  for (const Row& row : rows) {
    const float in[4] = {row.in, row.in, row.in, row.in};
    int32_t out[4];
    VO_UnscaleColorToInt(context.get(), out, in);
    for (int c = 0; c < 4; ++c) EXPECT_EQ(out[c], row.out) << "in " << row.in;
  }
}

TEST_F(ColorConvertTest, ClampColorBitsClampsOnTheBitPattern) {
  const FloatRow rows[] = {
      {{-0.5f, -0.0f, 0.25f, 1.0f}, {0.0f, 0.0f, 0.25f, 1.0f}},
      {{1.0000001f, 7.0f, kInf, kNaN}, {1.0f, 1.0f, 1.0f, 1.0f}},
      {{-kInf, kNegativeNaN, 1.0e-30f, 0.0f}, {0.0f, 0.0f, 1.0e-30f, 0.0f}},
  };
  for (const FloatRow& row : rows) {
    float out[4];
    VO_ClampColorBits(out, row.in);
    ExpectBits(out, row.out);
  }
}

TEST_F(ColorConvertTest, ClampColorBitsMayWorkInPlace) {
  float color[4] = {-1.0f, 0.5f, 2.0f, 1.0f};
  VO_ClampColorBits(color, color);
  const float expected[4] = {0.0f, 0.5f, 1.0f, 1.0f};
  ExpectBits(color, expected);
}

TEST_F(ColorConvertTest, IntColorsComeBackAsClampedFloats) {
  const int32_t in[4] = {INT32_MAX, 0, -1, INT32_MIN};
  float out[4];
  VO_IntColorToClampedFloat(out, in);
  // The values follow (2c + 1) / 2^32: 0 gives 1 / 2^32, INT32_MAX rounds to 1.0, and -1 gives a
  // small negative number that is clamped to 0.
  const float expected[4] = {1.0f, static_cast<float>(1.0 / 4294967296.0), 0.0f, 0.0f};
  ExpectBits(out, expected);
  const int32_t half[4] = {1073741824, 1073741823, 536870912, 1};
  VO_IntColorToClampedFloat(out, half);
  EXPECT_FLOAT_EQ(out[0], 0.5f);
  EXPECT_FLOAT_EQ(out[1], 0.5f);
  EXPECT_FLOAT_EQ(out[2], 0.25f);
  EXPECT_FLOAT_EQ(out[3], static_cast<float>(3.0 / 4294967296.0));
}

TEST_F(ColorConvertTest, ClampToMaxKeepsPositiveValuesWithinEachChannelsScale) {
  SetScales(255.0f, 255.0f, 15.0f, 1.0f);
  // The upper limit is the channel's own scale, so 15.5 in blue becomes 15. A positive NaN becomes
  // the scale too, while -0.0 and the negative NaN become +0.0.
  const FloatRow rows[] = {
      {{100.0f, 300.0f, 15.5f, 0.5f}, {100.0f, 255.0f, 15.0f, 0.5f}},
      {{-1.0f, -0.0f, 0.0f, kNegativeNaN}, {0.0f, 0.0f, 0.0f, 0.0f}},
      {{kInf, kNaN, 1.0e-30f, 1.0f}, {255.0f, 255.0f, 1.0e-30f, 1.0f}},
  };
  for (const FloatRow& row : rows) {
    float out[4];
    VO_ClampColorToMax(context.get(), out, row.in);
    ExpectBits(out, row.out);
  }
}

}  // namespace
