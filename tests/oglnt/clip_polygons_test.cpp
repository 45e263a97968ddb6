// Triangles through the clipper, seen on the board: a triangle crossing one plane becomes a
// fan of two, one crossing two planes a fan of three, with the made vertices on the planes;
// one wholly outside is rejected; one with a non-finite vertex is dropped; an outline shows the
// clip boundary and closes on its first vertex; and an exhausted pool stops the primitive.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "geometry/clipper.h"
#include "geometry/current_attributes.h"
#include "geometry/vertex_batch.h"
#include "geometry/vertex_hooks.h"
#include "vertex_batch_fixture.h"

namespace {

using batch_test::BatchWorld;
using primitive_test::FloatOf;

struct XY {
  float x, y;
};

class PolygonClipTest : public BatchWorld {
 protected:
  void Triangle(XY a, XY b, XY c) {
    Begin(GL_TRIANGLES);
    for (XY p : {a, b, c}) V(p.x, p.y);
    VO_End();
  }
  // Vertex i of a drawn triangle, in the kick's set order.
  static void ExpectVertex(const board::DrawEvent& e, uint32_t i, XY p) {
    EXPECT_NEAR(FloatOf(e.vertices[i].x), p.x, 1e-3) << i;
    EXPECT_NEAR(FloatOf(e.vertices[i].y), p.y, 1e-3) << i;
  }
  static void ExpectTriangle(const board::DrawEvent& e, XY a, XY b, XY c) {
    EXPECT_EQ(e.primitive, board::Primitive::Triangle);
    ExpectVertex(e, 0, a);
    ExpectVertex(e, 1, b);
    ExpectVertex(e, 2, c);
  }
};

// Limits: x 0..300, y 0..200. The corner (400, 50) is cut off at x = 300: the quadrilateral
// (100, 50), (300, 50), (300, 83.3), (100, 150) is drawn as the fan 0-1-2, 0-3-2.
TEST_F(PolygonClipTest, ATriangleCrossingOnePlaneIsDrawnAsAFanOfTwo) {
  Triangle({100, 50}, {400, 50}, {100, 150});
  const auto& drawn = Drawn();
  ASSERT_EQ(drawn.size(), 2u);
  ExpectTriangle(drawn[0], {100, 50}, {300, 50}, {300, 250.0f / 3.0f});
  ExpectTriangle(drawn[1], {100, 50}, {100, 150}, {300, 250.0f / 3.0f});
}

// The hypotenuse from (400, 100) to (200, 250) leaves through x max and y max: y max is cut
// first, then x max, and the pentagon is a fan of three from the first vertex.
TEST_F(PolygonClipTest, ATriangleCrossingTwoPlanesIsDrawnAsAFanOfThree) {
  Triangle({200, 100}, {400, 100}, {200, 250});
  const auto& drawn = Drawn();
  ASSERT_EQ(drawn.size(), 3u);
  const XY corner = {800.0f / 3.0f, 200};
  ExpectTriangle(drawn[0], {200, 100}, {300, 100}, {300, 175});
  ExpectTriangle(drawn[1], {200, 100}, corner, {300, 175});
  ExpectTriangle(drawn[2], {200, 100}, corner, {200, 200});
}

TEST_F(PolygonClipTest, ATriangleWhollyOutsideOnePlaneIsRejected) {
  Begin(GL_TRIANGLES);
  V(310, 10);
  V(400, 10);
  V(350, 500);  // outside two planes, but all three only outside x max
  EXPECT_EQ(vo_liveState.vertexHook, VO_RejectProbeXMax);
  VO_End();
  EXPECT_TRUE(Drawn().empty());
}

// A vertex exactly on a limit is inside: the triangle is drawn whole.
TEST_F(PolygonClipTest, AVertexOnALimitIsInside) {
  Triangle({0, 10}, {-5, 20}, {300, 200});  // the middle one is out: through the clipper
  const auto& drawn = Drawn();
  ASSERT_EQ(drawn.size(), 2u);
  EXPECT_EQ(Xs(drawn[0])[0], 0.0f);
}

void ExpectNoNaNWritten(const board::Records& records) {
  for (const auto& w : records.writes) {
    const bool vertexSet = w.reg >= VO_REG_VERTEX_SET0 && w.reg < VO_REG_VERTEX_SET0 + 0x100;
    if (vertexSet) {
      EXPECT_FALSE(std::isnan(FloatOf(w.value))) << std::hex << w.reg;
    }
  }
}

// The batch transform gives a NaN coordinate both outcodes of its axis, so the triangle reaches
// the clipper; a NaN or an infinity would make every vertex made from it NaN.
TEST_F(PolygonClipTest, ATriangleWithANonFiniteVertexIsDropped) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  for (XY bad : {XY{nan, 50}, XY{100, nan}, XY{inf, 50}, XY{-inf, 50}}) {
    Triangle({100, 50}, bad, {100, 150});
    Triangle(bad, {100, 50}, {100, 150});
  }
  EXPECT_TRUE(Drawn().empty());
  Triangle({100, 50}, {400, 50}, {100, 150});  // the clipper works on afterwards
  EXPECT_EQ(Drawn().size(), 2u);
  ExpectNoNaNWritten(Records());
}

// In GL_LINE mode the outline of the clipped quadrilateral: the edge along x max (the made
// vertex where the edge leaves starts a boundary edge) and the closing edge back to the first
// vertex. With the second vertex's flag clear, the part of its edge that re-enters stays hidden.
TEST_F(PolygonClipTest, AClippedOutlineShowsTheBoundaryAndClosesOnItsFirstVertex) {
  vo_liveState.stateFlags &= ~VO_SF_FACE_FILL;
  for (bool secondEdge : {true, false}) {
    Begin(GL_TRIANGLES);
    UseBatchPath();
    V(100, 50);
    VO_EdgeFlag(secondEdge ? GL_TRUE : GL_FALSE);
    V(400, 50);
    VO_EdgeFlag(GL_TRUE);
    V(100, 150);
    VO_End();
  }
  const auto& drawn = Drawn();
  ASSERT_EQ(drawn.size(), 7u);
  for (const auto& e : drawn) EXPECT_EQ(e.primitive, board::Primitive::Line);
  // Output vertices alternate between sets 0 and 1; each line names set 0 first.
  EXPECT_EQ(Xs(drawn[0]), (std::vector<float>{100, 300}));  // along y = 50
  EXPECT_EQ(Xs(drawn[1]), (std::vector<float>{300, 300}));  // the clip boundary
  EXPECT_EQ(Xs(drawn[2]), (std::vector<float>{300, 100}));  // re-entry to (100, 150)
  EXPECT_EQ(Xs(drawn[3]), (std::vector<float>{100, 100}));  // closing: back to (100, 50)
  EXPECT_EQ(FloatOf(drawn[3].vertices[0].y), 50.0f);
  EXPECT_EQ(FloatOf(drawn[3].vertices[1].y), 150.0f);
  EXPECT_EQ(Xs(drawn[5]), (std::vector<float>{300, 300}));  // no re-entry edge the second time
  EXPECT_EQ(Xs(drawn[6]), (std::vector<float>{100, 100}));
}

// Records alternating across x min make a vertex at every crossing; past the pool's size the
// rest of the primitive is dropped instead of running off the pool.
TEST_F(PolygonClipTest, AnExhaustedPoolDropsTheRestOfThePrimitive) {
  VO_StateBlock& s = vo_liveState;
  s.clipPolygonMode = GL_POINT;
  s.beginMode = GL_TRIANGLES;
  VO_ClipVertex records[64] = {};
  const auto feed = [&records](uint32_t count) {
    for (uint32_t i = 0; i < count; ++i) {
      VO_ClipVertex& r = records[i];
      r.clip[0] = i % 2 == 0 ? 10.0f : -10.0f;
      r.clip[1] = 10.0f;
      r.clip[3] = 1.0f;
      r.edgeFlag = 1;
      VO_ClipAgainstPlane(1, static_cast<int32_t>(i), &r);
    }
    VO_Flush();
  };
  VO_Vertex v = s.vertexSlots[0];
  v.clip[0] = 10.0f;
  v.clip[1] = 10.0f;
  v.clip[3] = 1.0f;
  v.outcodes = 0;
  VO_ClipPolygonVertex(VO_OUT_XMIN, 0, &v);  // starts a primitive: the pool is empty
  feed(64);
  const size_t points = Draws().size();
  // Each inside record and the crossings on both sides of it, until the pool is used up.
  EXPECT_GT(points, 1u);
  EXPECT_LE(points, 2u + VO_CLIP_POOL + VO_CLIP_POOL / 2);
  VO_ClipPolygonVertex(VO_OUT_XMIN, 0, &v);  // a new primitive draws again
  VO_Flush();
  EXPECT_EQ(Draws().size(), points + 1);
}

}  // namespace
