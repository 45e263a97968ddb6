// What the board draws for each begin mode: the primitives its decoder turns the kicks into,
// with the register sets and vertices each one uses, the closing packets of loops and polygon
// outlines, incomplete quads, and flat-shaded polygons.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "geometry/primitive_rings.h"
#include "support/primitive_world.h"

namespace {

using board::Primitive;
using primitive_test::FloatOf;
using primitive_test::PrimitiveWorld;

// A drawn primitive: its kick and, set by set in the kick's order, which vertex it used.
struct Expect {
  uint32_t kick;
  std::vector<int> vertices;
};

struct ModeCase {
  const char* name;
  GLenum mode;
  int vertexCount;
  VO_EndPrimitiveHook end;
  std::vector<Expect> draws;
};

// Vertex i lies at x = 10 (i + 1), so the x the board saw names the vertex.
float XOf(int vertex) { return 10.0f * static_cast<float>(vertex + 1); }

const ModeCase kModes[] = {
    {"Points", GL_POINTS, 3, VO_EndPrimitive, {{1, {0}}, {1, {1}}, {1, {2}}}},
    {"Lines", GL_LINES, 5, VO_EndPrimitive, {{2, {0, 1}}, {2, {2, 3}}}},
    {"LineStrip", GL_LINE_STRIP, 4, VO_EndPrimitive, {{2, {0, 1}}, {2, {2, 1}}, {2, {2, 3}}}},
    // The loop's first vertex stays in set 2; the closing packet draws from the last to it.
    {"LineLoop", GL_LINE_LOOP, 4, VO_EndLineLoopSmooth,
     {{6, {1, 0}}, {2, {2, 1}}, {2, {2, 3}}, {6, {3, 0}}}},
    {"LineLoopOfThree", GL_LINE_LOOP, 3, VO_EndLineLoopSmooth,
     {{6, {1, 0}}, {2, {2, 1}}, {10, {0, 2}}}},
    {"LineLoopOfTwoDrawsItsSegmentTwice", GL_LINE_LOOP, 2, VO_EndLineLoopSmooth,
     {{6, {1, 0}}, {6, {1, 0}}}},
    {"LineLoopOfOne", GL_LINE_LOOP, 1, VO_EndLineLoopSmooth, {}},
    {"Triangles", GL_TRIANGLES, 7, VO_EndPrimitive, {{3, {0, 1, 2}}, {3, {3, 4, 5}}}},
    {"TriangleStrip", GL_TRIANGLE_STRIP, 6, VO_EndPrimitive,
     {{3, {0, 1, 2}}, {3, {3, 1, 2}}, {3, {3, 4, 2}}, {3, {3, 4, 5}}}},
    {"TriangleFan", GL_TRIANGLE_FAN, 5, VO_EndPrimitive,
     {{3, {0, 1, 2}}, {3, {0, 3, 2}}, {3, {0, 3, 4}}}},
    {"Quads", GL_QUADS, 8, VO_EndQuads,
     {{3, {0, 1, 2}}, {3, {0, 3, 2}}, {3, {4, 5, 6}}, {3, {4, 7, 6}}}},
    // The first triangle of an incomplete quad is cancelled at glEnd.
    {"QuadsOfThreeDrawNothing", GL_QUADS, 3, VO_EndQuads, {}},
    {"QuadStrip", GL_QUAD_STRIP, 6, VO_EndQuads,
     {{3, {0, 1, 2}}, {3, {3, 1, 2}}, {3, {3, 4, 2}}, {3, {3, 4, 5}}}},
    {"Polygon", GL_POLYGON, 5, VO_EndPrimitive,
     {{3, {0, 1, 2}}, {3, {0, 3, 2}}, {3, {0, 3, 4}}}},
};

void PrintTo(const ModeCase& c, std::ostream* os) { *os << c.name; }

class ModeDrawTest : public PrimitiveWorld, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(ModeDrawTest, TheBoardDrawsEachPrimitiveFromTheRingsRegisterSets) {
  const ModeCase& c = GetParam();
  Begin(c.mode, c.end);
  for (int i = 0; i < c.vertexCount; ++i) VO_FastVertex2f(XOf(i), 20.0f);
  VO_End();
  VO_Flush();

  EXPECT_EQ(vo_liveState.currentDescriptor, &vo_liveState.idleSlotDescriptor);
  const auto& draws = Draws();
  ASSERT_EQ(draws.size(), c.draws.size());
  for (size_t i = 0; i < draws.size(); ++i) {
    SCOPED_TRACE(testing::Message() << "primitive " << i);
    const board::DrawEvent& event = draws[i];
    EXPECT_EQ(event.kick, c.draws[i].kick);
    EXPECT_FALSE(event.perspective);
    ASSERT_EQ(event.vertexCount, c.draws[i].vertices.size());
    for (uint32_t v = 0; v < event.vertexCount; ++v) {
      EXPECT_EQ(FloatOf(event.vertices[v].x), XOf(c.draws[i].vertices[v])) << "vertex " << v;
      EXPECT_EQ(FloatOf(event.vertices[v].y), 20.0f);
      EXPECT_EQ(FloatOf(event.vertices[v].a), 256.0f);
    }
  }
  ASSERT_EQ(Submits().size(), 1u);
  EXPECT_TRUE(Submits()[0].ok) << Submits()[0].error;
}

INSTANTIATE_TEST_SUITE_P(Modes, ModeDrawTest, ::testing::ValuesIn(kModes),
                         [](const auto& info) { return std::string(info.param.name); });

// Closing edges go as control packets to the primitive-control register.
TEST_F(PrimitiveWorld, ClosingPacketsGoToThePrimitiveControlRegister) {
  Draw(GL_LINE_LOOP, {{10, 20}, {20, 20}, {30, 20}}, VO_EndLineLoopSmooth);
  VO_Flush();
  ASSERT_FALSE(Draws().empty());
  const board::DrawEvent& closing = Draws().back();
  EXPECT_EQ(closing.kickRegister, VO_REG_PRIMITIVE_CONTROL);
  EXPECT_EQ(closing.primitive, Primitive::Line);
  const board::ChainPacket& packet = Submits()[0].packets.back();
  EXPECT_EQ(packet.dest, channel.aperture + VO_REG_PRIMITIVE_CONTROL);
  EXPECT_EQ(packet.count, 4u);
  // The three words after the control word are zero.
  for (uint32_t i = 1; i < 4; ++i) EXPECT_EQ(primitive_test::ReadWord(packet.data + 4 * i), 0u);
}

struct OutlineCase {
  int vertexCount;
  uint32_t kick;  // of the closing packet: from set 2 or from set 1 back to set 0
  int last;
};

void PrintTo(const OutlineCase& c, std::ostream* os) { *os << c.vertexCount << " vertices"; }

class PolygonOutlineTest : public PrimitiveWorld,
                           public ::testing::WithParamInterface<OutlineCase> {};

// A polygon drawn as lines closes its outline from the last vertex to the first.
TEST_P(PolygonOutlineTest, TheOutlineClosesAtTheFirstVertex) {
  const OutlineCase& c = GetParam();
  vo_liveState.stateFlags &= ~VO_SF_FACE_FILL;
  Begin(GL_POLYGON, VO_EndPolygon);
  for (int i = 0; i < c.vertexCount; ++i) VO_FastVertex2f(XOf(i), 20.0f);
  VO_End();
  VO_Flush();
  ASSERT_FALSE(Draws().empty());
  const board::DrawEvent& closing = Draws().back();
  EXPECT_EQ(closing.kickRegister, VO_REG_PRIMITIVE_CONTROL);
  EXPECT_EQ(closing.kick, c.kick);
  std::vector<float> xs;
  for (uint32_t v = 0; v < closing.vertexCount; ++v) xs.push_back(FloatOf(closing.vertices[v].x));
  const std::vector<float> expected = c.kick == 10 ? std::vector<float>{XOf(c.last), XOf(0)}
                                                   : std::vector<float>{XOf(0), XOf(c.last)};
  EXPECT_EQ(xs, expected);
}

INSTANTIATE_TEST_SUITE_P(Outlines, PolygonOutlineTest,
                         ::testing::Values(OutlineCase{3, 10, 2}, OutlineCase{4, 2, 3},
                                           OutlineCase{5, 10, 4}));

TEST_F(PrimitiveWorld, APolygonOfOneOrTwoVerticesHasNoClosingEdge) {
  vo_liveState.stateFlags &= ~VO_SF_FACE_FILL;
  for (int count : {1, 2}) {
    Begin(GL_POLYGON, VO_EndPolygon);
    for (int i = 0; i < count; ++i) VO_FastVertex2f(XOf(i), 20.0f);
    VO_End();
  }
  VO_Flush();
  EXPECT_TRUE(Draws().empty());
}

// Under flat shading every packet of a polygon carries its first vertex's colour, to the flat
// alias of the vertex's register set.
TEST_F(PrimitiveWorld, AFlatPolygonSendsTheFirstVertexColourToTheFlatAlias) {
  vo_liveState.stateFlags |= VO_SF_FLAT;
  vo_liveState.primitiveHook = VO_EmitColorFlat;
  Begin(GL_POLYGON);
  const float reds[] = {1.0f, 0.5f, 0.25f, 0.125f};
  for (int i = 0; i < 4; ++i) {
    Color(reds[i], 0.0f, 0.0f);
    VO_FastVertex2f(XOf(i), 20.0f);
  }
  VO_End();
  VO_Flush();
  ASSERT_EQ(Draws().size(), 2u);
  for (const board::DrawEvent& event : Draws()) {
    for (uint32_t v = 0; v < event.vertexCount; ++v) {
      EXPECT_TRUE(event.vertices[v].colorViaAlias);
      EXPECT_EQ(FloatOf(event.vertices[v].r), 256.0f);
    }
  }
  for (const board::ChainPacket& packet : Submits()[0].packets) {
    if (packet.count == VO_SLOT_PLAIN_WORDS) {
      const uint32_t within =
          packet.dest - channel.aperture - VO_REG_VERTEX_SET0 - VO_REG_FLAT_ALIAS;
      EXPECT_EQ(within % VO_REG_SET_BYTES, VO_VTX_A) << std::hex << packet.dest;
    }
  }
}

// Outside a polygon the flat emitter sends each vertex's own colour.
TEST_F(PrimitiveWorld, FlatTrianglesSendEachVertexsOwnColour) {
  vo_liveState.stateFlags |= VO_SF_FLAT;
  vo_liveState.primitiveHook = VO_EmitColorFlat;
  Begin(GL_TRIANGLES);
  const float reds[] = {1.0f, 0.5f, 0.25f};
  for (int i = 0; i < 3; ++i) {
    Color(reds[i], 0.0f, 0.0f);
    VO_FastVertex2f(XOf(i), 20.0f);
  }
  VO_End();
  VO_Flush();
  ASSERT_EQ(Draws().size(), 1u);
  for (uint32_t v = 0; v < 3; ++v) EXPECT_EQ(FloatOf(Draws()[0].vertices[v].r), reds[v] * 256);
}

// With a perspective projection the kicks carry bit 0x10.
TEST_F(PrimitiveWorld, PerspectiveKicksCarryTheirBit) {
  for (uint32_t i = 1; i < VO_SLOT_CONTROL_WORDS; ++i) vo_liveState.slotControlWords[i] |= 0x10;
  Draw(GL_LINE_STRIP, {{10, 20}, {20, 20}, {30, 20}});
  VO_Flush();
  ASSERT_EQ(Draws().size(), 2u);
  for (const board::DrawEvent& event : Draws()) {
    EXPECT_TRUE(event.perspective);
    EXPECT_EQ(event.kick, 0x12u);
  }
}

}  // namespace
