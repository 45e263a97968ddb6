// The clip-limit test of the fast hooks: a coordinate equal to a limit passes and the next
// representable float beyond it fails; negative, infinite and NaN coordinates always fail, and
// the general hook rejects a clip w of zero or below.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <string>

#include "fast_hooks_fixture.h"

namespace {

using fast_test::FastHooksWorld;

constexpr float kInf = std::numeric_limits<float>::infinity();
const float kNaN = std::nanf("");

float Beyond(float limit, float direction) { return std::nextafter(limit, direction); }

struct LimitCase {
  const char* name;
  VO_VertexHook hook;
  bool perspective;  // clip w 2: object coordinates are twice the window's
  float x, y, z;     // window x and y, and the object z (affine: the depth)
  float w;           // object w (general hook only; 1 otherwise)
  bool accepted;
};

void PrintTo(const LimitCase& c, std::ostream* os) { *os << c.name; }

constexpr float kW = primitive_test::kWindowWidth;
constexpr float kH = primitive_test::kWindowHeight;
constexpr float kD = primitive_test::kDepthLimit;

const LimitCase kCases[] = {
    {"AffineOnXMax", VO_XformVertexAffine, false, kW, 10, 0, 1, true},
    {"AffineBeyondXMax", VO_XformVertexAffine, false, Beyond(kW, kInf), 10, 0, 1, false},
    {"AffineOnXMin", VO_XformVertexAffine, false, 0.0f, 10, 0, 1, true},
    {"AffineNegativeX", VO_XformVertexAffine, false, -1e-30f, 10, 0, 1, false},
    {"AffineOnYMax", VO_XformVertexAffine, false, 10, kH, 0, 1, true},
    {"AffineBeyondYMax", VO_XformVertexAffine, false, 10, Beyond(kH, kInf), 0, 1, false},
    {"AffineOnZMax", VO_XformVertexAffine, false, 10, 10, kD, 1, true},
    {"AffineBeyondZMax", VO_XformVertexAffine, false, 10, 10, Beyond(kD, kInf), 1, false},
    {"AffineInfiniteX", VO_XformVertexAffine, false, kInf, 10, 0, 1, false},
    {"AffineNegativeInfiniteY", VO_XformVertexAffine, false, 10, -kInf, 0, 1, false},
    {"AffineNaNX", VO_XformVertexAffine, false, kNaN, 10, 0, 1, false},
    {"AffineNegativeNaNY", VO_XformVertexAffine, false, 10, -kNaN, 0, 1, false},
    {"AffineNaNDepth", VO_XformVertexAffine, false, 10, 10, kNaN, 1, false},
    {"EmitAffineOnXMax", VO_XformEmitAffine, false, kW, 10, 0, 1, true},
    {"EmitAffineBeyondXMax", VO_XformEmitAffine, false, Beyond(kW, kInf), 10, 0, 1, false},
    {"EmitAffineNaNX", VO_XformEmitAffine, false, kNaN, 10, 0, 1, false},
    {"PerspOnXMax", VO_XformVertexPersp, true, kW, 10, 0, 1, true},
    {"PerspBeyondXMax", VO_XformVertexPersp, true, Beyond(kW, kInf), 10, 0, 1, false},
    {"PerspNaNY", VO_XformVertexPersp, true, 10, kNaN, 0, 1, false},
    {"EmitPerspInfiniteX", VO_XformEmitPersp, true, kInf, 10, 0, 1, false},
    // Under perspective the depth is not tested.
    {"PerspDepthNotTested", VO_XformVertexPersp, true, 10, 10, 1e30f, 1, true},
    {"GeneralOnXMax", VO_XformVertexGeneral, false, kW, 10, 0, 1, true},
    {"GeneralBeyondXMax", VO_XformVertexGeneral, false, Beyond(kW, kInf), 10, 0, 1, false},
    {"GeneralZeroW", VO_XformVertexGeneral, false, 0, 0, 0, 0, false},
    {"GeneralNegativeW", VO_XformVertexGeneral, false, -10, -10, 0, -1, false},
    {"GeneralTinyW", VO_XformVertexGeneral, false, 0, 0, 0, 1e-7f, false},
    {"GeneralNaNW", VO_XformVertexGeneral, false, 10, 10, 0, kNaN, false},
};

class ClipLimitTest : public FastHooksWorld, public ::testing::WithParamInterface<LimitCase> {};

TEST_P(ClipLimitTest, OnTheLimitPassesAndBeyondItFails) {
  const LimitCase& c = GetParam();
  const float scale = c.perspective ? 2.0f : 1.0f;
  if (c.perspective) UsePerspective(scale);
  UseHook(c.hook);
  vo_liveState.vertex4Hook = c.hook;
  // The vertex opens a triangle: a failing one waits in the batch path for the other two.
  Begin(GL_TRIANGLES);
  // The general hook divides by the object w: give it x w and y w.
  const float w = c.hook == VO_XformVertexGeneral ? c.w : 1.0f;
  VO_FastVertex4f(c.x * scale * w, c.y * scale * w, c.z, w);
  EXPECT_EQ(HandedOver(), !c.accepted);
  if (c.accepted) {
    VO_FastVertex4f(10.0f * scale, 20.0f * scale, 0.0f, 1.0f);
    VO_FastVertex4f(20.0f * scale, 20.0f * scale, 0.0f, 1.0f);
    VO_End();
    VO_Flush();
    ASSERT_EQ(Draws().size(), 1u);
    EXPECT_EQ(primitive_test::FloatOf(Draws()[0].vertices[0].x), c.x);
  }
}

INSTANTIATE_TEST_SUITE_P(Limits, ClipLimitTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The clip w of the perspective hooks is tested against its two limits, inclusive.
TEST_F(FastHooksWorld, ClipWOnItsLimitsPassesAndBeyondThemFails) {
  struct {
    float w;
    bool accepted;
  } const cases[] = {{4.0f, true}, {Beyond(4.0f, kInf), false}, {0.5f, true},
                     {Beyond(0.5f, 0.0f), false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "w " << c.w);
    UsePerspective(c.w);
    vo_liveState.wLimits[0] = 0.5f;
    UseHook(VO_XformVertexPersp);
    Begin(GL_TRIANGLES);
    VO_FastVertex2f(10.0f * c.w, 10.0f * c.w);
    EXPECT_EQ(HandedOver(), !c.accepted);
    VO_End();
    UseHook(VO_XformVertexPersp);
  }
}

// The general hook keeps the window position in the record as well as in the slot.
TEST_F(FastHooksWorld, TheGeneralHookKeepsTheWindowPositionInTheRecord) {
  UseHook(VO_XformVertexGeneral);
  Begin(GL_POINTS);
  VO_Vertex* vertex = vo_liveState.currentVertex;
  VO_FastVertex4f(40.0f, 20.0f, 1.0f, 2.0f);
  EXPECT_EQ(vertex->chip.window[0], 20.0f);
  EXPECT_EQ(vertex->chip.window[1], 10.0f);
  EXPECT_EQ(vertex->chip.window[2], 0.5f);
  VO_End();
  VO_Flush();
  ASSERT_EQ(Draws().size(), 1u);
  EXPECT_EQ(primitive_test::FloatOf(Draws()[0].vertices[0].z), 0.5f);
}

}  // namespace
