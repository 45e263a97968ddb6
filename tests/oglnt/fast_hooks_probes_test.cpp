// The trivial-reject probes: while the vertex stays outside the probe's plane it is dropped
// with nothing written, its attributes latched; the first vertex on or inside the plane goes
// to the batch path.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "fast_hooks_fixture.h"

namespace {

using fast_test::FastHooksWorld;

struct ProbeCase {
  const char* name;
  uint32_t plane;      // limit index: x min, x max, y min, y max, z min, z max
  bool perspective;    // clip w 2, far limit 2
  float outside[3];    // object coordinates of a vertex beyond the plane
  float onPlane[3];
};

void PrintTo(const ProbeCase& c, std::ostream* os) { *os << c.name; }

constexpr float kW = primitive_test::kWindowWidth;
constexpr float kH = primitive_test::kWindowHeight;

const ProbeCase kCases[] = {
    {"XMin", 0, false, {-1, 10, 0}, {0, 10, 0}},
    {"XMax", 1, false, {kW + 1, 10, 0}, {kW, 10, 0}},
    {"YMin", 2, false, {10, -1, 0}, {10, 0, 0}},
    {"YMax", 3, false, {10, kH + 1, 0}, {10, kH, 0}},
    {"ZNear", 4, false, {10, 10, -1}, {10, 10, 0}},
    {"ZFar", 5, false, {10, 10, 5}, {10, 10, primitive_test::kDepthLimit}},
    // Under perspective the limit is scaled by the clip w (2).
    {"XMinPersp", 0, true, {-1, 10, 0}, {0, 10, 0}},
    {"XMaxPersp", 1, true, {2 * kW + 1, 10, 0}, {2 * kW, 10, 0}},
    {"YMinPersp", 2, true, {10, -1, 0}, {10, 0, 0}},
    {"YMaxPersp", 3, true, {10, 2 * kH + 1, 0}, {10, 2 * kH, 0}},
    {"ZNearPersp", 4, true, {10, 10, -1}, {10, 10, 0}},
    {"ZFarPersp", 5, true, {10, 10, 4.5f}, {10, 10, 4}},
};

class ProbeTest : public FastHooksWorld, public ::testing::WithParamInterface<ProbeCase> {};

TEST_P(ProbeTest, OutsideVerticesAreDroppedUntilOneReachesThePlane) {
  const ProbeCase& c = GetParam();
  VO_StateBlock& s = vo_liveState;
  if (c.perspective) UsePerspective(2.0f);
  const VO_VertexHook probe = vo_rejectProbeTable[c.perspective ? 1 : 0][c.plane];
  s.vertexHook = s.vertex4Hook = probe;
  Begin(GL_TRIANGLE_STRIP);
  uint32_t* const write = s.cmdWrite;
  s.rasterFlags &= ~VO_RF_PROBED;
  for (int i = 0; i < 4; ++i) {
    Color(0.5f, 0.5f, 0.5f);
    VO_FastVertex3f(c.outside[0], c.outside[1], c.outside[2]);
    EXPECT_EQ(s.vertexHook, probe);
    EXPECT_EQ(s.attribSetMask, 0u) << "latched";
  }
  EXPECT_NE(s.rasterFlags & VO_RF_PROBED, 0u);
  EXPECT_EQ(s.cmdWrite, write) << "nothing written";
  VO_FastVertex3f(c.onPlane[0], c.onPlane[1], c.onPlane[2]);
  EXPECT_NE(s.vertexHook, probe);
  VO_End();
}

INSTANTIATE_TEST_SUITE_P(Planes, ProbeTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
