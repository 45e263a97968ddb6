// What the ring packet writers make the board draw when polygons are drawn as points or lines:
// each triangle kick is cancelled and control packets draw the points or edges the edge flags
// leave; a quad's fourth vertex packet moves between its two halves; culled quads draw
// nothing; and a flat filled quad shows its fourth vertex's colour in both triangles.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "assembly_fixture.h"
#include "geometry/begin_end.h"
#include "geometry/primitive_hooks.h"
#include "geometry/vertex_hooks.h"

namespace {

using assembly_test::AssemblyWorld;
using primitive_test::FloatOf;

class WriterTest : public AssemblyWorld {
 protected:
  void SetUp() override {
    AssemblyWorld::SetUp();
    if (HasFatalFailure()) return;
    VO_StateBlock& s = vo_liveState;
    s.stateFlags &= ~VO_SF_NO_SLOT_PACKETS;
    s.vertexHook = s.savedVertexHook = VO_XformVertexAffineSlot;
  }
  // The quad (10, 10), (50, 10), (50, 60), (10, 60), all edges shown.
  void DrawQuad() {
    Begin(GL_QUADS, VO_EndQuads);
    Vertex(10, 10);
    Vertex(50, 10);
    Vertex(50, 60);
    Vertex(10, 60);
    VO_End();
  }
};

struct WriterCase {
  const char* name;
  GLenum mode;
  uint32_t face;  // VO_SF_FACE_POINT, or 0 for lines
  std::vector<uint32_t> edgeFlags;  // one per vertex
  VO_EndPrimitiveHook end;
  std::vector<uint32_t> kicks;  // of the draws, in order
};

void PrintTo(const WriterCase& c, std::ostream* os) { *os << c.name; }

constexpr uint32_t P0 = 1, P1 = 5, P2 = 9, L01 = 2, L12 = 6, L20 = 10;

const WriterCase kWriterCases[] = {
    {"TriangleEdgesByFlag", GL_TRIANGLES, 0, {1, 0, 1}, VO_EndPrimitive, {L01, L20}},
    {"TrianglePointsByFlag", GL_TRIANGLES, VO_SF_FACE_POINT, {1, 0, 1}, VO_EndPrimitive, {P0, P2}},
    {"StripIgnoresFlags", GL_TRIANGLE_STRIP, 0, {0, 0, 0, 0}, VO_EndPrimitive,
     {L01, L12, L20, L01, L12, L20}},
    {"FanPoints", GL_TRIANGLE_FAN, VO_SF_FACE_POINT, {1, 1, 1}, VO_EndPrimitive, {P0, P1, P2}},
    // The closing edge comes from glEnd.
    {"PolygonOutline", GL_POLYGON, 0, {1, 1, 1, 1}, VO_EndPolygon, {L01, L12, L12, L01}},
    {"PolygonOutlineHiddenEdges", GL_POLYGON, 0, {1, 0, 0, 1}, VO_EndPolygon, {L01, L01}},
    {"PolygonPoints", GL_POLYGON, VO_SF_FACE_POINT, {1, 1, 1, 0, 1}, VO_EndPrimitive,
     {P0, P1, P2, P2}},
    {"QuadOutline", GL_QUADS, 0, {1, 1, 1, 1}, VO_EndQuads, {L01, L12, L12, L01}},
    {"QuadOutlineHiddenEdges", GL_QUADS, 0, {0, 1, 0, 1}, VO_EndQuads, {L12, L01}},
    {"QuadPoints", GL_QUADS, VO_SF_FACE_POINT, {1, 1, 1, 1}, VO_EndQuads, {P0, P1, P2, P1}},
    {"QuadStripOutline", GL_QUAD_STRIP, 0, {0, 0, 0, 0, 0, 0}, VO_EndQuads,
     {L20, L01, L01, L20, L12, L20, L20, L12}},
    {"QuadStripPoints", GL_QUAD_STRIP, VO_SF_FACE_POINT, {1, 1, 1, 1}, VO_EndQuads,
     {P2, P0, P1, P0}},
};

class WriterKickTest : public WriterTest, public ::testing::WithParamInterface<WriterCase> {};

// Nothing is drawn as a triangle; the points and edges come in the writers' order.
TEST_P(WriterKickTest, ControlPacketsDrawWhatTheFaceModeAndFlagsLeave) {
  const WriterCase& c = GetParam();
  Face(c.face);
  Begin(c.mode, c.end);
  for (size_t i = 0; i < c.edgeFlags.size(); ++i) {
    Vertex(10.0f + 20.0f * static_cast<float>(i), i % 2 == 0 ? 10.0f : 40.0f, c.edgeFlags[i]);
  }
  VO_End();
  EXPECT_EQ(Kicks(), c.kicks);
}

INSTANTIATE_TEST_SUITE_P(Modes, WriterKickTest, ::testing::ValuesIn(kWriterCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The first half draws the quad's first two edges from the first three vertices; the fourth
// vertex then enters register set 1 and the last two edges start from the third and fourth.
TEST_F(WriterTest, AQuadOutlineDrawsItsFourEdgesAroundTheFourthPacket) {
  Face(0);
  DrawQuad();
  const std::vector<std::pair<float, float>> expected = {{10, 50}, {50, 50}, {10, 50}, {10, 10}};
  EXPECT_EQ(LineXs(), expected);
  const std::vector<board::DrawEvent>& draws = Drawn();
  ASSERT_EQ(draws.size(), 4u);
  EXPECT_EQ(FloatOf(draws[2].vertices[0].y), 60.0f) << "line(1,2): set 1 holds the fourth vertex";
  EXPECT_EQ(FloatOf(draws[2].vertices[0].x), 10.0f);
  for (const board::DrawEvent& e : draws) EXPECT_EQ(e.kickRegister, VO_REG_PRIMITIVE_CONTROL);
}

TEST_F(WriterTest, ACulledQuadSendsItsPacketsWithBothKicksCleared) {
  Face(VO_SF_FACE_CULLED);
  DrawQuad();
  EXPECT_TRUE(Drawn().empty());
  ASSERT_EQ(Submits().size(), 1u);
  size_t vertexPackets = 0;
  for (const board::ChainPacket& p : Submits()[0].packets) vertexPackets += p.count > 0 ? 1 : 0;
  EXPECT_EQ(vertexPackets, 4u);
}

TEST_F(WriterTest, AFlatFilledQuadShowsTheFourthColourInBothTriangles) {
  VO_StateBlock& s = vo_liveState;
  Face(VO_SF_FACE_FILL);
  s.stateFlags |= VO_SF_FLAT;
  s.primitiveHook = VO_EmitColorFlat;
  Begin(GL_QUADS, VO_EndQuads);
  Vertex(10, 10, 1, 0.25f);
  Vertex(50, 10, 1, 0.25f);
  Vertex(50, 60, 1, 0.25f);
  Vertex(10, 60, 1, 0.75f);
  VO_End();
  const std::vector<board::DrawEvent>& draws = Drawn();
  ASSERT_EQ(draws.size(), 2u);
  for (const board::DrawEvent& e : draws) {
    EXPECT_EQ(e.primitive, board::Primitive::Triangle);
    EXPECT_EQ(FloatOf(e.vertices[2].r), 0.75f * 256.0f) << "the provoking colour in set 2";
  }
}

}  // namespace
