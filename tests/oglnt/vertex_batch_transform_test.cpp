// The batch path's transform: outcodes of one vertex against the view volume and the user clip
// planes, the perspective divide and its replacement of a zero w, and the reject probe that a
// batch wholly outside one plane installs.
#include <gtest/gtest.h>

#include <limits>
#include <ostream>

#include "geometry/clip_planes.h"
#include "geometry/vertex_batch.h"
#include "geometry/vertex_hooks.h"
#include "vertex_batch_fixture.h"

namespace {

using batch_test::BatchWorld;

class TransformTest : public BatchWorld {
 protected:
  static uint32_t CodeOf(float x, float y, float z, float w = 1.0f) {
    VO_Vertex& v = vo_liveState.vertexSlots[0];
    v.object[0] = x;
    v.object[1] = y;
    v.object[2] = z;
    v.object[3] = w;
    VO_TransformVertex(&v);
    return v.outcodes;
  }
  static void AddPlane(uint32_t index, float a, float b, float c, float d) {
    vo_liveState.activeClipPlanes[index] = {1, {a, b, c, d}};
    vo_liveState.activeClipPlanes[index + 1].marker = 0;
  }
};

struct OutcodeCase {
  const char* name;
  float x, y, z;
  uint32_t code;
};
void PrintTo(const OutcodeCase& c, std::ostream* os) { *os << c.name; }

// Limits: x 0..300, y 0..200, z 0..1. A coordinate on a limit is inside.
const OutcodeCase kAffineCases[] = {
    {"Inside", 150, 100, 0.5f, 0},
    {"OnEveryUpperLimit", 300, 200, 1, 0},
    {"OnEveryLowerLimit", 0, 0, 0, 0},
    {"LeftOfXMin", -1, 100, 0.5f, VO_OUT_XMIN},
    {"RightOfXMax", 301, 100, 0.5f, VO_OUT_XMAX},
    {"AboveYMin", 150, -0.5f, 0.5f, VO_OUT_YMIN},
    {"BelowYMax", 150, 250, 0.5f, VO_OUT_YMAX},
    {"InFrontOfZMin", 150, 100, -0.25f, VO_OUT_ZMIN},
    {"BehindZMax", 150, 100, 2, VO_OUT_ZMAX},
    {"OutsideACorner", -5, 205, 3, VO_OUT_XMIN | VO_OUT_YMAX | VO_OUT_ZMAX},
};

class AffineOutcodeTest : public TransformTest, public ::testing::WithParamInterface<OutcodeCase> {};

TEST_P(AffineOutcodeTest, OutcodesNameThePlanesOutside) {
  const OutcodeCase& c = GetParam();
  EXPECT_EQ(CodeOf(c.x, c.y, c.z), c.code);
  const VO_Vertex& v = vo_liveState.vertexSlots[0];
  EXPECT_EQ(v.chip.window[0], c.x);
  EXPECT_EQ(v.swWindow[1], c.y);
  EXPECT_EQ(v.clip[3], 1.0f);
  EXPECT_EQ(v.invW, 1.0f);
}

INSTANTIATE_TEST_SUITE_P(Planes, AffineOutcodeTest, ::testing::ValuesIn(kAffineCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A NaN object coordinate makes every clip coordinate NaN (0 x NaN is NaN), an infinite one
// its own axis infinite and the others NaN (0 x inf): a NaN lies outside both planes of its
// axis, so such a vertex is outside every plane but at most one, and its primitive never
// reaches the chip directly.
TEST_F(TransformTest, ANonFiniteObjectCoordinateIsOutsideEveryPlane) {
  constexpr uint32_t kEveryPlane = VO_OUT_XMIN | VO_OUT_XMAX | VO_OUT_YMIN | VO_OUT_YMAX |
                                   VO_OUT_ZMIN | VO_OUT_ZMAX;
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  const OutcodeCase cases[] = {
      {"NanX", nan, 100, 0.5f, kEveryPlane},
      {"NanZ", 150, 100, nan, kEveryPlane},
      {"InfiniteY", 150, inf, 0.5f, kEveryPlane & ~VO_OUT_YMIN},
      {"MinusInfiniteX", -inf, 0, 0, kEveryPlane & ~VO_OUT_XMAX},
  };
  for (const OutcodeCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(CodeOf(c.x, c.y, c.z), c.code);
  }
}

// Under perspective the limits scale with w; the window position is divided and the depth is
// linear in w.
TEST_F(TransformTest, PerspectiveDividesAndTestsAgainstLimitsScaledByW) {
  VO_StateBlock& s = vo_liveState;
  s.stateFlags |= VO_SF_PERSPECTIVE;
  s.compositeMatrix[15] = 0.0f;
  s.compositeMatrix[11] = 1.0f;  // clip w = object z
  s.depthScale = 0.5f;
  s.depthOffset = 0.25f;
  EXPECT_EQ(CodeOf(400, 300, 2.0f), 0u);  // window 200, 150 at w = 2
  const VO_Vertex& v = s.vertexSlots[0];
  EXPECT_FLOAT_EQ(v.clip[3], 2.0f);
  EXPECT_FLOAT_EQ(v.invW, 0.5f);
  EXPECT_FLOAT_EQ(v.chip.window[0], 200.0f);
  EXPECT_FLOAT_EQ(v.chip.window[1], 150.0f);
  EXPECT_FLOAT_EQ(v.chip.window[2], 2.0f * 0.5f + 0.25f);
  EXPECT_EQ(CodeOf(700, 300, 2.0f), VO_OUT_XMAX);  // window 350
  EXPECT_EQ(CodeOf(100, 500, 2.0f), VO_OUT_YMAX);  // window 250
  EXPECT_EQ(CodeOf(-100, 300, 2.0f), VO_OUT_XMIN);
}

// Under an affine projection a vertex with w != 1 is divided by its w, depth included, and
// tested against the limits scaled by w; a negative w lies outside.
TEST_F(TransformTest, AFourComponentVertexIsDividedByItsWUnderAnAffineProjection) {
  EXPECT_EQ(CodeOf(300, 100, 1, 2), 0u);
  const VO_Vertex& v = vo_liveState.vertexSlots[0];
  EXPECT_EQ(v.clip[3], 2.0f);
  EXPECT_EQ(v.invW, 0.5f);
  EXPECT_EQ(v.chip.window[0], 150.0f);
  EXPECT_EQ(v.swWindow[1], 50.0f);
  EXPECT_EQ(v.chip.window[2], 0.5f);
  EXPECT_EQ(CodeOf(700, 100, 1, 2), VO_OUT_XMAX);
  EXPECT_EQ(CodeOf(151, 100, 0.6f, 0.5f), VO_OUT_XMAX | VO_OUT_ZMAX);
  EXPECT_NE(CodeOf(150, 100, 0.5f, -1), 0u);
}

TEST_F(TransformTest, AZeroWIsReplacedUnderPerspective) {
  VO_StateBlock& s = vo_liveState;
  s.stateFlags |= VO_SF_PERSPECTIVE;
  s.compositeMatrix[15] = 0.0f;  // clip w = 0 for every vertex
  CodeOf(0.5f, 0.002f, 0.0f);
  const VO_Vertex& v = s.vertexSlots[0];
  EXPECT_FLOAT_EQ(v.clip[3], static_cast<float>(1.0 / (0.5 * static_cast<double>(0.002f) * 1e6)));
  EXPECT_NE(v.clip[3], 0.0f);
}

// The k-th of n planes owns bit 0x40 << (n - 1 - k); the last plane of the list has 0x40.
TEST_F(TransformTest, UserPlaneBitsFollowTheListOrderFromTheTop) {
  AddPlane(0, 1, 0, 0, -100);  // x >= 100
  AddPlane(1, 0, 1, 0, -50);   // y >= 50
  EXPECT_EQ(CodeOf(150, 100, 0.5f), 0u);
  EXPECT_EQ(CodeOf(50, 100, 0.5f), 0x80u);  // outside only the first
  EXPECT_EQ(CodeOf(150, 10, 0.5f), 0x40u);  // outside only the second
  EXPECT_EQ(CodeOf(-10, 10, 0.5f), 0xC0u | VO_OUT_XMIN);
  EXPECT_EQ(CodeOf(100, 50, 0.5f), 0u);  // on both planes
}

TEST_F(TransformTest, UserPlanesUseTheObjectW) {
  AddPlane(0, 0, 0, 0, -1);  // -w >= 0
  EXPECT_EQ(CodeOf(150, 100, 0.5f, 1.0f), 0x40u);
  EXPECT_EQ(CodeOf(150, 100, 0.5f, -1.0f) & 0x40u, 0u);
}

// ---- Reject ----------------------------------------------------------------------------

struct ProbeCase {
  const char* name;
  uint32_t code;
  VO_VertexHook affine, perspective;
};
void PrintTo(const ProbeCase& c, std::ostream* os) { *os << c.name; }

const ProbeCase kProbeCases[] = {
    {"XMin", VO_OUT_XMIN, VO_RejectProbeXMin, VO_RejectProbeXMinPersp},
    {"XMax", VO_OUT_XMAX, VO_RejectProbeXMax, VO_RejectProbeXMaxPersp},
    {"YMin", VO_OUT_YMIN, VO_RejectProbeYMin, VO_RejectProbeYMinPersp},
    {"YMax", VO_OUT_YMAX, VO_RejectProbeYMax, VO_RejectProbeYMaxPersp},
    {"ZNear", VO_OUT_ZMIN, VO_RejectProbeZNear, VO_RejectProbeZNearPersp},
    {"ZFar", VO_OUT_ZMAX, VO_RejectProbeZFar, VO_RejectProbeZFarPersp},
    // The lowest plane bit decides.
    {"YMaxAndZFar", VO_OUT_YMAX | VO_OUT_ZMAX, VO_RejectProbeYMax, VO_RejectProbeYMaxPersp},
    {"PlaneBeforeUserPlanes", VO_OUT_ZMAX | 0x40, VO_RejectProbeZFar, VO_RejectProbeZFarPersp},
};

class RejectTest : public TransformTest, public ::testing::WithParamInterface<ProbeCase> {};

TEST_P(RejectTest, TheProbeOfTheLowestPlaneStandsInBothHooks) {
  const ProbeCase& c = GetParam();
  for (bool perspective : {false, true}) {
    VO_StateBlock& s = vo_liveState;
    s.stateFlags = (s.stateFlags & ~(VO_SF_PERSPECTIVE | VO_SF_REJECTING)) |
                   (perspective ? VO_SF_PERSPECTIVE : 0);
    vo_batchOutcodesAnd = c.code;
    VO_RejectVertexBatch();
    const VO_VertexHook probe = perspective ? c.perspective : c.affine;
    EXPECT_EQ(s.vertexHook, probe) << perspective;
    EXPECT_EQ(s.vertex4Hook, probe) << perspective;
    EXPECT_NE(s.stateFlags & VO_SF_REJECTING, 0u);
  }
}

INSTANTIATE_TEST_SUITE_P(Planes, RejectTest, ::testing::ValuesIn(kProbeCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Among the user planes that reject, the first in list order stays installed.
TEST_F(TransformTest, TheFirstRejectingUserPlaneInListOrderIsProbed) {
  AddPlane(0, 1, 0, 0, -100);
  AddPlane(1, 0, 1, 0, -50);
  AddPlane(2, 0, 0, 1, 0);
  vo_batchOutcodesAnd = 0x40 | 0x80;  // the second and third planes
  VO_RejectVertexBatch();
  EXPECT_EQ(vo_liveState.rejectClipPlane, &vo_liveState.activeClipPlanes[1]);
  EXPECT_EQ(vo_liveState.vertexHook, VO_UserClipProbe);
  EXPECT_EQ(vo_liveState.vertex4Hook, VO_UserClipProbe);
}

}  // namespace
