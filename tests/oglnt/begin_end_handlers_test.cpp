// The end-of-primitive handlers beyond the closing packets the draw tests see: the batch path
// when a flat primitive's first vertex is stale or a vertex went through it, stippled closing
// lines, the software path's line writer, culled outlines, and parking on the idle descriptor.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "geometry/placeholder_clipper.h"
#include "geometry/placeholder_packet_writers.h"
#include "geometry/placeholder_user_clip.h"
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
    vo_placeholderClipper = {};
    vo_placeholderLineCalls = 0;
    vo_liveState.lineRasterHook = NoteLine;
    const float limits[6] = {0.0f, 1000.0f, 0.0f, 1000.0f, 0.0f, 1.0f};
    std::copy_n(limits, 6, vo_liveState.clipLimits);
  }
  // What the batch path handed to the clipper.
  uint32_t ClipperCalls() const { return vo_placeholderClipper.count; }
  const VO_PlaceholderClipCall& ClipperCall(uint32_t i) const {
    return vo_placeholderClipper.calls[i];
  }
  // The batch path drew the closing segment of a loop from slot `from` to slot `to`.
  void ExpectClosingLineInBatch(uint32_t from, uint32_t to) {
    ASSERT_EQ(ClipperCalls(), 1u);
    EXPECT_EQ(ClipperCall(0).index, VO_PLACEHOLDER_CLIP_LINE);
    EXPECT_EQ(ClipperCall(0).vertex, Slot(from));
    EXPECT_EQ(ClipperCall(0).second, Slot(to));
    EXPECT_EQ(vo_liveState.rasterFlags & VO_RF_CLOSING_EDGE, 0u);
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
  const uint32_t* write = vo_liveState.cmdWrite;
  VO_End();
  ExpectClosingLineInBatch(0, 2);
  EXPECT_EQ(ClosingPackets(write), 0u);
  EXPECT_EQ(vo_liveState.stateFlags & VO_SF_BATCH_LOOP, 0u);
  EXPECT_EQ(vo_liveState.currentDescriptor, &vo_liveState.idleSlotDescriptor);
}

TEST_F(HandlerTest, AFlatLoopWhoseFirstVertexIsCurrentSendsTheClosingPacket) {
  vo_liveState.stateFlags |= VO_SF_FLAT;
  Open(GL_LINE_LOOP, 3, VO_EndLineLoopFlat);
  vo_liveState.attribStaleMask = Lane(1, VO_ATTRIB_COLOR);  // another slot's lane
  const uint32_t* write = vo_liveState.cmdWrite;
  VO_End();
  EXPECT_EQ(ClipperCalls(), 0u);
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
  vo_liveState.vertex4Hook = VO_Placeholder_UserClipTest4;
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
  EXPECT_EQ(ClipperCalls(), 0u);
}

// The last triangle of the outline's fan goes to the clipper with only its closing edge shown:
// from the last vertex (slot 1) back to the first.
TEST_F(HandlerTest, AFlatOutlineWithAStaleFirstVertexClosesInTheBatchPath) {
  vo_liveState.stateFlags &= ~VO_SF_FACE_FILL;
  vo_liveState.stateFlags |= VO_SF_FLAT;
  Open(GL_POLYGON, 4, VO_EndPolygon);
  vo_liveState.attribStaleMask = Lane(0, VO_ATTRIB_NORMAL);
  VO_End();
  ASSERT_EQ(ClipperCalls(), 4u);
  const VO_Vertex* fed[] = {Slot(0), Slot(2), Slot(1), Slot(0)};
  const uint32_t flags[] = {0, 0, 1, 0};
  for (uint32_t i = 0; i < 4; ++i) {
    EXPECT_EQ(ClipperCall(i).vertex, fed[i]) << i;
    EXPECT_EQ(ClipperCall(i).edgeFlag, flags[i]) << i;
    EXPECT_EQ(ClipperCall(i).polygonMode, static_cast<GLenum>(GL_LINE));
  }
  EXPECT_EQ(Slot(0)->edgeFlag, 1u);  // the records keep their own flags
  EXPECT_EQ(Slot(2)->edgeFlag, 1u);
  EXPECT_EQ(vo_liveState.skipFacingOnce, 0u);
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

// With line stipple the closing edge is a stippled hardware line between the two records.
TEST_P(GeneralHandlerTest, WithStippleTheClosingEdgeIsAHardwareLine) {
  const GeneralCase& c = GetParam();
  vo_liveState.stateFlags |= VO_SF_LINE_STIPPLE;
  Open(c.mode, c.vertices, VO_EndLineLoopGeneral);
  VO_End();
  ASSERT_EQ(vo_placeholderLineCalls, 1u);
  const VO_PlaceholderLine& line = vo_placeholderLastLine;
  EXPECT_EQ(line.a, Slot(c.from));
  EXPECT_EQ(line.b, Slot(c.to));
  EXPECT_EQ(line.controlWord, vo_liveState.slotControlWords[c.controlWord]);
  EXPECT_EQ(line.setA, RegisterSet(c.from));
  EXPECT_EQ(line.setB, RegisterSet(c.to));
}

TEST_P(GeneralHandlerTest, WithoutStippleTheClosingEdgeIsAClosingPacket) {
  const GeneralCase& c = GetParam();
  Open(c.mode, c.vertices, VO_EndLineLoopGeneral);
  VO_End();
  VO_Flush();
  EXPECT_EQ(vo_placeholderLineCalls, 0u);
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
