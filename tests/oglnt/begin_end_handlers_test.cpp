// The end-of-primitive handlers beyond the closing packets the draw tests see: the batch path
// when a flat primitive's first vertex is stale or a vertex went through it, stippled closing
// lines, the software path's line writer, culled outlines, and parking on the idle descriptor.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "geometry/clip_planes.h"
#include "geometry/primitive_assembly.h"
#include "geometry/primitive_rings.h"
#include "support/primitive_world.h"

namespace {

using primitive_test::PrimitiveWorld;

struct Line {
  VO_Vertex* a;
  VO_Vertex* b;
};
std::vector<Line> rasterLines;
void NoteLine(VO_Vertex* a, VO_Vertex* b) { rasterLines.push_back({a, b}); }
void OtherHook() {}

class HandlerTest : public PrimitiveWorld {
 protected:
  void SetUp() override {
    PrimitiveWorld::SetUp();
    rasterLines.clear();
    vo_liveState.lineRasterHook = NoteLine;
    const float limits[6] = {0.0f, 1000.0f, 0.0f, 1000.0f, 0.0f, 1.0f};
    std::copy_n(limits, 6, vo_liveState.clipLimits);
  }
  // The last thing drawn is the line from window x `fromX` to `toX`, kicked by a vertex
  // packet of the batch path, not by a closing packet.
  void ExpectLastLineFromBatch(float fromX, float toX) {
    VO_Flush();
    ASSERT_FALSE(Draws().empty());
    const board::DrawEvent& line = Draws().back();
    EXPECT_EQ(line.primitive, board::Primitive::Line);
    EXPECT_NE(line.kickRegister, VO_REG_PRIMITIVE_CONTROL);
    EXPECT_EQ(primitive_test::FloatOf(line.vertices[0].x), fromX);
    EXPECT_EQ(primitive_test::FloatOf(line.vertices[1].x), toX);
  }
  // The batch path drew the closing segment of a loop from slot `from` to slot `to`.
  void ExpectClosingLineInBatch(uint32_t from, uint32_t to) {
    EXPECT_EQ(vo_liveState.rasterFlags & VO_RF_CLOSING_EDGE, 0u);
    ExpectLastLineFromBatch(Slot(from)->object[0], Slot(to)->object[0]);
  }
  // Vertices at x = 10, 20, ... of a primitive left open.
  void Open(GLenum mode, int vertices, VO_EndPrimitiveHook end) {
    Begin(mode, end);
    for (int i = 0; i < vertices; ++i) VO_FastVertex2f(10.0f * (i + 1), 10);
  }
  // Control packets appended since `write`.
  size_t ClosingPackets(const uint32_t* write) const {
    return static_cast<size_t>(vo_liveState.cmdWrite - write) / vo_liveState.vertexStride;
  }
  VO_Vertex* Slot(uint32_t i) { return &vo_liveState.vertexSlots[i]; }
  static constexpr uint32_t Lane(uint32_t slot, uint32_t bits) {
    return bits & (0xFFu << 8 * slot);
  }
};

TEST_F(HandlerTest, AFlatLoopWithAStaleFirstVertexClosesInTheBatchPath) {
  vo_liveState.stateFlags |= VO_SF_FLAT;
  vo_liveState.stateFlags |= VO_SF_BATCH_LOOP;
  Open(GL_LINE_LOOP, 3, VO_EndLineLoopFlat);
  vo_liveState.attribStaleMask = Lane(2, VO_ATTRIB_COLOR);
  VO_End();
  EXPECT_EQ(vo_liveState.stateFlags & VO_SF_BATCH_LOOP, 0u);
  EXPECT_EQ(vo_liveState.currentDescriptor, &vo_liveState.idleSlotDescriptor);
  ExpectClosingLineInBatch(0, 2);
}

TEST_F(HandlerTest, AFlatLoopWhoseFirstVertexIsCurrentSendsTheClosingPacket) {
  vo_liveState.stateFlags |= VO_SF_FLAT;
  Open(GL_LINE_LOOP, 3, VO_EndLineLoopFlat);
  vo_liveState.attribStaleMask = Lane(1, VO_ATTRIB_COLOR);  // another slot's lane
  const uint32_t* write = vo_liveState.cmdWrite;
  VO_End();
  EXPECT_EQ(ClosingPackets(write), 1u);
}

// Once a vertex left the fast hooks the register sets no longer hold the loop.
TEST_F(HandlerTest, OffTheFastPathNoClosingPacketIsSent) {
  Open(GL_LINE_LOOP, 3, VO_EndLineLoopSmooth);
  vo_liveState.vertex4Hook = OtherHook;
  const uint32_t* write = vo_liveState.cmdWrite;
  VO_End();
  EXPECT_EQ(ClosingPackets(write), 0u);
}

TEST_F(HandlerTest, TheUserClipHookCountsAsTheFastPath) {
  Open(GL_LINE_LOOP, 3, VO_EndLineLoopSmooth);
  vo_liveState.vertex4Hook = VO_UserClipTest4;
  const uint32_t* write = vo_liveState.cmdWrite;
  VO_End();
  EXPECT_EQ(ClosingPackets(write), 1u);
}

TEST_F(HandlerTest, ACulledOutlineIsNotClosed) {
  vo_liveState.stateFlags &= ~VO_SF_FACE_FILL;
  vo_liveState.stateFlags |= VO_SF_FACE_CULLED;
  Open(GL_POLYGON, 4, VO_EndPolygon);
  const uint32_t* write = vo_liveState.cmdWrite;
  VO_End();
  EXPECT_EQ(ClosingPackets(write), 0u);
}

// The last triangle of the outline's fan goes to the clipper with only its closing edge shown:
// from the last vertex (slot 1, x 40) back to the first (x 10).
TEST_F(HandlerTest, AFlatOutlineWithAStaleFirstVertexClosesInTheBatchPath) {
  vo_liveState.stateFlags &= ~VO_SF_FACE_FILL;
  vo_liveState.stateFlags |= VO_SF_FLAT;
  Open(GL_POLYGON, 4, VO_EndPolygon);
  vo_liveState.attribStaleMask = Lane(0, VO_ATTRIB_NORMAL);
  VO_End();
  EXPECT_EQ(vo_liveState.clipPolygonMode, static_cast<GLenum>(GL_LINE));
  EXPECT_EQ(Slot(0)->edgeFlag, 1u);  // the records keep their own flags
  EXPECT_EQ(Slot(2)->edgeFlag, 1u);
  EXPECT_EQ(vo_liveState.skipFacingOnce, 0u);
  ExpectLastLineFromBatch(40.0f, 10.0f);
}

// ---- The general and software handlers --------------------------------------------------

struct GeneralCase {
  const char* name;
  GLenum mode;
  int vertices;
  uint32_t from, to;  // slots of the closing edge
  uint32_t controlWord;
};

void PrintTo(const GeneralCase& c, std::ostream* os) { *os << c.name; }

const GeneralCase kGeneralCases[] = {
    {"LoopEndingInSlotZero", GL_LINE_LOOP, 3, 0, 2, 6},
    {"LoopEndingInSlotOne", GL_LINE_LOOP, 4, 1, 2, 5},
    {"OutlineEndingInSlotTwo", GL_POLYGON, 3, 2, 0, 6},
    {"OutlineEndingInSlotOne", GL_POLYGON, 4, 1, 0, 4},
};

class GeneralHandlerTest : public HandlerTest, public ::testing::WithParamInterface<GeneralCase> {
 protected:
  void SetUp() override {
    HandlerTest::SetUp();
    vo_liveState.stateFlags &= ~VO_SF_FACE_FILL;  // polygons drawn as lines
  }
};

// With line stipple the closing edge is a stippled hardware line between the two records: a
// dash kicked by a vertex packet, its ends loaded into the register sets of the two slots.
TEST_P(GeneralHandlerTest, WithStippleTheClosingEdgeIsAHardwareLine) {
  const GeneralCase& c = GetParam();
  VO_StateBlock& s = vo_liveState;
  s.stateFlags |= VO_SF_LINE_STIPPLE;
  s.lineRasterHook = nullptr;
  s.lineStipplePattern = 0xFFFF;
  s.lineStippleFactor = 1;
  s.primitiveHook = VO_AssemblePrimitiveHw;
  Open(c.mode, c.vertices, VO_EndLineLoopGeneral);
  VO_End();
  VO_Flush();
  ASSERT_FALSE(Draws().empty());
  const board::DrawEvent& line = Draws().back();
  EXPECT_EQ(line.primitive, board::Primitive::Line);
  EXPECT_EQ(line.kick, primitive_test::kControlWords[c.controlWord]);
  // The kick came with the far end's vertex packet.
  const std::vector<board::ChainPacket>& packets = Submits().back().packets;
  const auto last = std::find_if(packets.rbegin(), packets.rend(),
                                 [](const board::ChainPacket& p) { return p.count > 0; });
  ASSERT_NE(last, packets.rend());
  EXPECT_EQ(last->count, VO_SLOT_PLAIN_WORDS);
  EXPECT_EQ(last->dest, RegisterSet(c.to) + VO_SLOT_PLAIN_FIRST);
  for (const board::VertexSnapshot& v : {line.vertices[0], line.vertices[1]}) {
    const uint32_t slot = v.set == c.from ? c.from : c.to;
    EXPECT_EQ(primitive_test::FloatOf(v.x), Slot(slot)->object[0]) << "set " << v.set;
  }
}

TEST_P(GeneralHandlerTest, WithoutStippleTheClosingEdgeIsAClosingPacket) {
  const GeneralCase& c = GetParam();
  Open(c.mode, c.vertices, VO_EndLineLoopGeneral);
  VO_End();
  VO_Flush();
  ASSERT_FALSE(Draws().empty());
  EXPECT_EQ(Draws().back().kickRegister, VO_REG_PRIMITIVE_CONTROL);
  EXPECT_EQ(Draws().back().kick, primitive_test::kControlWords[c.controlWord]);
}

TEST_P(GeneralHandlerTest, TheSoftwarePathHandsTheClosingEdgeToTheLineWriter) {
  const GeneralCase& c = GetParam();
  Open(c.mode, c.vertices, VO_EndPrimitiveSw);
  const uint32_t* write = vo_liveState.cmdWrite;
  VO_End();
  ASSERT_EQ(rasterLines.size(), 1u);
  EXPECT_EQ(rasterLines[0].a, Slot(c.from));
  EXPECT_EQ(rasterLines[0].b, Slot(c.to));
  EXPECT_EQ(ClosingPackets(write), 0u);
}

INSTANTIATE_TEST_SUITE_P(Edges, GeneralHandlerTest, ::testing::ValuesIn(kGeneralCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A vertex that went through the batch path leaves the closing edge to it, and the handler of
// the mode is chosen again.
TEST_F(HandlerTest, AfterTheBatchPathTheGeneralHandlerClosesThereAndIsChosenAgain) {
  Open(GL_LINE_LOOP, 3, VO_EndLineLoopGeneral);
  vo_liveState.stateFlags |= VO_SF_BATCH_LOOP;
  VO_End();
  ExpectClosingLineInBatch(0, 2);
  EXPECT_EQ(vo_liveState.stateFlags & VO_SF_BATCH_LOOP, 0u);
  EXPECT_EQ(vo_liveState.endPrimitiveHook, &VO_EndLineLoopSmooth);
}

// A loop or outline of fewer than two vertices has nothing to close.
TEST_F(HandlerTest, TheGeneralHandlersCloseNothingBeforeTheSecondVertex) {
  vo_liveState.stateFlags &= ~VO_SF_FACE_FILL;
  for (GLenum mode : {GL_LINE_LOOP, GL_POLYGON}) {
    for (int vertices : {0, 1}) {
      Open(mode, vertices, VO_EndPrimitiveSw);
      VO_End();
      Open(mode, vertices, VO_EndLineLoopGeneral);
      VO_End();
    }
  }
  VO_Flush();
  EXPECT_TRUE(rasterLines.empty());
  EXPECT_TRUE(Draws().empty());
}

}  // namespace
