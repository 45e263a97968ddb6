// Quads and quad strips on the batch path: a quad is drawn once, as the triangles 0-2-1 and
// 0-2-3 or through the clipper; a quad strip continues on the fast hooks with the register sets
// the ring expects; and a quad ended after three vertices draws nothing, whichever packets
// its vertices took, without touching what an earlier primitive drew.
#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "geometry/primitive_hooks.h"
#include "geometry/vertex_batch.h"
#include "geometry/vertex_hooks.h"
#include "vertex_batch_fixture.h"

namespace {

using batch_test::BatchWorld;

class QuadsTest : public BatchWorld {
 protected:
  // Vertex i at x = 10 (i + 1).
  static void Vertices(int first, int count) {
    for (int i = first; i < first + count; ++i) V(10.0f * static_cast<float>(i + 1), 10);
  }
};

TEST_F(QuadsTest, AQuadInsideIsDrawnAsTwoTrianglesOnTheFirstDiagonal) {
  Begin(GL_QUADS, VO_EndQuads);
  UseBatchPath();
  Vertices(0, 3);
  EXPECT_TRUE(OnBatchPath());
  Vertices(3, 1);
  EXPECT_TRUE(OnFastHooks());
  VO_End();
  const auto& drawn = Drawn();
  ASSERT_EQ(drawn.size(), 2u);
  EXPECT_EQ(Xs(drawn[0]), (std::vector<float>{10, 30, 20}));
  EXPECT_EQ(Xs(drawn[1]), (std::vector<float>{10, 30, 40}));
}

// The fast hooks cancel the half already kicked; the clipper gets the whole quad once: the
// triangle 0-1-2, then 0-2-3 cut at x max into a fan of two.
TEST_F(QuadsTest, AQuadWhoseFourthVertexFailsIsDrawnOnceThroughTheClipper) {
  Begin(GL_QUADS, VO_EndQuads);
  Vertices(0, 3);
  V(500, 10);
  EXPECT_TRUE(OnBatchPath());
  VO_End();
  const auto& drawn = Drawn();
  ASSERT_EQ(drawn.size(), 3u);
  EXPECT_EQ(Xs(drawn[0]), (std::vector<float>{10, 20, 30}));
  EXPECT_TRUE(XsNear(drawn[1], {10, 30, 300}));
  EXPECT_TRUE(XsNear(drawn[2], {10, 300, 300}));
}

TEST_F(QuadsTest, AQuadOutlineGoesToTheClipperAsOnePolygon) {
  vo_liveState.stateFlags &= ~VO_SF_FACE_FILL;
  Begin(GL_QUADS, VO_EndQuads);
  UseBatchPath();
  Vertices(0, 4);
  EXPECT_EQ(vo_liveState.clipPolygonMode, static_cast<GLenum>(GL_LINE));
  VO_End();
  // The four edges in order, the last back to the first vertex.
  const auto& drawn = Drawn();
  ASSERT_EQ(drawn.size(), 4u);
  const std::vector<float> edges[] = {{10, 20}, {30, 20}, {30, 40}, {10, 40}};
  for (uint32_t i = 0; i < 4; ++i) {
    EXPECT_EQ(drawn[i].primitive, board::Primitive::Line) << i;
    EXPECT_EQ(Xs(drawn[i]), edges[i]) << i;
  }
}

// After the quad the batch path drew, the strip's next two vertices take the fast hooks and
// draw with the register sets it reloaded.
TEST_F(QuadsTest, AQuadStripResumesOnTheFastHooksWithTheRegisterSetsInStep) {
  Begin(GL_QUAD_STRIP, VO_EndQuads);
  UseBatchPath();
  Vertices(0, 4);
  EXPECT_TRUE(OnFastHooks());
  Vertices(4, 2);
  VO_End();
  const auto& drawn = Drawn();
  ASSERT_EQ(drawn.size(), 4u);
  EXPECT_EQ(Xs(drawn[0]), (std::vector<float>{30, 20, 10}));
  EXPECT_EQ(Xs(drawn[1]), (std::vector<float>{30, 20, 40}));
  EXPECT_EQ(Xs(drawn[2]), (std::vector<float>{40, 50, 30}));
  EXPECT_EQ(Xs(drawn[3]), (std::vector<float>{40, 50, 60}));
}

TEST_F(QuadsTest, AClippedQuadStripFeedsBothTrianglesOfTheNewQuad) {
  Begin(GL_QUAD_STRIP, VO_EndQuads);
  UseBatchPath();
  Vertices(0, 3);
  V(-40, 10);
  EXPECT_TRUE(OnBatchPath());
  VO_End();
  // 30-10-20 whole, then 30-20-(-40) cut at x min into a fan of two.
  const auto& drawn = Drawn();
  ASSERT_EQ(drawn.size(), 3u);
  EXPECT_EQ(Xs(drawn[0]), (std::vector<float>{30, 10, 20}));
  EXPECT_TRUE(XsNear(drawn[1], {30, 20, 0}));
  EXPECT_TRUE(XsNear(drawn[2], {30, 0, 0}));
}

// ---- A quad ended after three vertices -----------------------------------------------------

struct IncompleteCase {
  const char* name;
  uint32_t setFlags, clearFlags;
  VO_PrimitiveHook primitiveHook;
};
void PrintTo(const IncompleteCase& c, std::ostream* os) { *os << c.name; }

// Flat quads and quads drawn as lines or points write slot packets: the third vertex has
// kicked a filled triangle.
const IncompleteCase kIncomplete[] = {
    {"SmoothFilled", 0, 0, VO_EmitColorSmooth},
    {"FlatFilled", VO_SF_FLAT, VO_SF_NO_SLOT_PACKETS, VO_EmitColorFlat},
    {"Lines", 0, VO_SF_NO_SLOT_PACKETS | VO_SF_FACE_FILL, VO_EmitColorSmooth},
    {"Points", VO_SF_FACE_POINT, VO_SF_NO_SLOT_PACKETS | VO_SF_FACE_FILL, VO_EmitColorSmooth},
};

class IncompleteQuadTest : public QuadsTest,
                           public ::testing::WithParamInterface<IncompleteCase> {};

TEST_P(IncompleteQuadTest, ThreeVerticesDrawNothing) {
  const IncompleteCase& c = GetParam();
  VO_StateBlock& s = vo_liveState;
  s.stateFlags = (s.stateFlags | c.setFlags) & ~c.clearFlags;
  s.primitiveHook = c.primitiveHook;
  if ((s.stateFlags & VO_SF_NO_SLOT_PACKETS) == 0) s.vertexHook = VO_XformVertexAffineSlot;
  Begin(GL_QUADS, VO_EndQuads);
  Vertices(0, 3);
  VO_End();
  EXPECT_TRUE(Drawn().empty());
}

INSTANTIATE_TEST_SUITE_P(Packets, IncompleteQuadTest, ::testing::ValuesIn(kIncomplete),
                         [](const auto& info) { return std::string(info.param.name); });

// Three vertices waiting in the batch path drew nothing, so glEnd must not cancel the last
// triangle written, which belongs to the quad before.
TEST_F(QuadsTest, ThreeVerticesWaitingInTheBatchPathLeaveTheQuadBeforeDrawn) {
  Begin(GL_QUADS, VO_EndQuads);
  UseBatchPath();
  Vertices(0, 4);
  UseBatchPath();  // the next quad fails the clip test at its first vertex
  Vertices(4, 3);
  VO_End();
  ASSERT_EQ(Drawn().size(), 2u);
  EXPECT_EQ(Xs(Draws()[1]), (std::vector<float>{10, 30, 40}));
}

}  // namespace
