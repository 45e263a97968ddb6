// Lines through the clipper: a segment crossing each plane of the view volume ends exactly on
// it, one wholly outside draws nothing, one with a non-finite end is dropped, and under
// perspective the part behind the eye (w <= 0) never reaches the board.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <ostream>
#include <utility>
#include <vector>

#include "geometry/vertex_batch.h"
#include "vertex_batch_fixture.h"

namespace {

using batch_test::BatchWorld;
using primitive_test::FloatOf;

struct Point3 {
  float x, y, z;
};

struct LineCase {
  const char* plane;
  Point3 a, b;          // object = window coordinates
  Point3 seenA, seenB;  // the drawn segment
};

std::ostream& operator<<(std::ostream& os, const LineCase& c) { return os << c.plane; }

// Limits: x 0..300, y 0..200, z 0..1. Every crossing lies half-way along its segment.
const LineCase kLineCases[] = {
    {"x min", {-100, 50, 0.5f}, {100, 50, 0.5f}, {0, 50, 0.5f}, {100, 50, 0.5f}},
    {"x max", {200, 50, 0.5f}, {400, 150, 0.5f}, {200, 50, 0.5f}, {300, 100, 0.5f}},
    {"y min", {50, -50, 0.5f}, {150, 50, 0.5f}, {100, 0, 0.5f}, {150, 50, 0.5f}},
    {"y max", {50, 150, 0.5f}, {150, 250, 0.5f}, {50, 150, 0.5f}, {100, 200, 0.5f}},
    {"z min", {50, 50, -1}, {150, 50, 1}, {100, 50, 0}, {150, 50, 1}},
    {"z max", {50, 50, 0}, {150, 50, 2}, {50, 50, 0}, {100, 50, 1}},
};

class LineClipTest : public BatchWorld, public testing::WithParamInterface<LineCase> {
 protected:
  static void Line(const Point3& a, const Point3& b) {
    VO_FastVertex3f(a.x, a.y, a.z);
    VO_FastVertex3f(b.x, b.y, b.z);
  }
  static void ExpectAt(const board::VertexSnapshot& v, const Point3& p) {
    EXPECT_EQ(FloatOf(v.x), p.x);
    EXPECT_EQ(FloatOf(v.y), p.y);
    EXPECT_EQ(FloatOf(v.z), p.z);
  }
};

TEST_P(LineClipTest, ALineCrossingAPlaneEndsOnIt) {
  const LineCase& c = GetParam();
  Begin(GL_LINES);
  Line(c.a, c.b);
  Line(c.b, c.a);  // the other way round: the made end comes second
  VO_End();
  const auto& drawn = Drawn();
  ASSERT_EQ(drawn.size(), 2u);
  for (const auto& e : drawn) ASSERT_EQ(e.primitive, board::Primitive::Line);
  ExpectAt(drawn[0].vertices[0], c.seenA);
  ExpectAt(drawn[0].vertices[1], c.seenB);
  ExpectAt(drawn[1].vertices[0], c.seenB);
  ExpectAt(drawn[1].vertices[1], c.seenA);
}

INSTANTIATE_TEST_SUITE_P(EveryPlane, LineClipTest, testing::ValuesIn(kLineCases));

using LineEdgeTest = BatchWorld;

// Two segments each from outside x min to outside y min: the first cuts through the corner
// of the volume, the second passes outside it and draws nothing.
TEST_F(LineEdgeTest, ASegmentPastTheCornerDrawsNothing) {
  Begin(GL_LINES);
  UseBatchPath();
  VO_FastVertex2f(-10, 100);
  VO_FastVertex2f(100, -100);
  VO_FastVertex2f(-100, 10);
  VO_FastVertex2f(10, -100);
  VO_End();
  const auto& drawn = Drawn();
  ASSERT_EQ(drawn.size(), 1u);  // only the first enters the volume
  for (const auto& v : {drawn[0].vertices[0], drawn[0].vertices[1]}) {
    EXPECT_GE(FloatOf(v.x), 0.0f);
    EXPECT_GE(FloatOf(v.y), 0.0f);
  }
}

// The two ends of a drawn segment, whichever register set holds which.
std::vector<std::pair<float, float>> Ends(const board::DrawEvent& e) {
  std::vector<std::pair<float, float>> ends;
  for (uint32_t i = 0; i < 2; ++i) ends.push_back({FloatOf(e.vertices[i].x), FloatOf(e.vertices[i].y)});
  std::sort(ends.begin(), ends.end());
  return ends;
}

// A strip's segments are clipped one by one; the end of each that lies inside is reloaded
// into its register set, so the segment the fast hooks draw next starts where it should.
TEST_F(LineEdgeTest, AStripResumesFromTheReloadedEnd) {
  Begin(GL_LINE_STRIP);
  VO_FastVertex2f(100, 50);
  VO_FastVertex2f(400, 50);  // out: clipped at x max
  VO_FastVertex2f(200, 50);  // back in: clipped again
  VO_FastVertex2f(200, 150);  // inside: the fast hooks come back
  VO_FastVertex2f(250, 150);
  VO_End();
  const auto& drawn = Drawn();
  ASSERT_EQ(drawn.size(), 4u);
  EXPECT_EQ(Xs(drawn[0]), (std::vector<float>{100, 300}));
  EXPECT_EQ(Xs(drawn[1]), (std::vector<float>{300, 200}));
  using Ends2 = std::vector<std::pair<float, float>>;
  EXPECT_EQ(Ends(drawn[2]), (Ends2{{200, 50}, {200, 150}}));
  EXPECT_EQ(Ends(drawn[3]), (Ends2{{200, 150}, {250, 150}}));
}

TEST_F(LineEdgeTest, ALineWithANonFiniteEndIsDropped) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  Begin(GL_LINES);
  UseBatchPath();
  VO_FastVertex2f(100, 50);
  VO_FastVertex2f(nan, 50);
  VO_FastVertex2f(inf, 50);
  VO_FastVertex2f(100, 50);
  VO_FastVertex2f(10, 20);  // a sound segment after them is drawn
  VO_FastVertex2f(30, 40);
  VO_End();
  const auto& drawn = Drawn();
  ASSERT_EQ(drawn.size(), 1u);
  EXPECT_EQ(Xs(drawn[0]), (std::vector<float>{10, 30}));
}

// Perspective with w = object z: the segment from w = 1 to w = -1 is visible while w >= 1/3
// (window x = 100 / w <= 300); its clipped end lies on x max with a positive w.
TEST_F(LineEdgeTest, UnderPerspectiveThePartWithWAtOrBelowZeroIsClippedAway) {
  VO_StateBlock& s = vo_liveState;
  s.stateFlags |= VO_SF_PERSPECTIVE;
  s.compositeMatrix[15] = 0.0f;
  s.compositeMatrix[11] = 1.0f;  // W = z; Z = z too
  s.depthScale = 0.1f;
  s.depthOffset = 0.0f;
  Begin(GL_LINES);
  UseBatchPath();
  VO_FastVertex3f(100, 50, 1);
  VO_FastVertex3f(100, 50, -1);
  VO_FastVertex3f(100, 50, 1);
  VO_FastVertex3f(100, 50, 0);  // w = 0 at one end
  VO_FastVertex3f(100, 50, -1);  // wholly behind the eye
  VO_FastVertex3f(50, 50, -2);
  VO_End();
  const auto& drawn = Drawn();
  ASSERT_EQ(drawn.size(), 2u);
  for (const auto& e : drawn) {
    EXPECT_EQ(FloatOf(e.vertices[0].x), 100.0f);
    EXPECT_EQ(FloatOf(e.vertices[0].y), 50.0f);
    EXPECT_FLOAT_EQ(FloatOf(e.vertices[0].z), 0.1f);
  }
  EXPECT_NEAR(FloatOf(drawn[0].vertices[1].x), 300.0f, 1e-3);
  EXPECT_NEAR(FloatOf(drawn[0].vertices[1].y), 150.0f, 1e-3);
  EXPECT_NEAR(FloatOf(drawn[0].vertices[1].z), 0.1f / 3.0f, 1e-5);  // depth linear in w
  EXPECT_NEAR(FloatOf(drawn[1].vertices[1].x), 300.0f, 1e-3);
}

}  // namespace
