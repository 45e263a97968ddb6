// Stippled lines on the chip: the pattern cut into dashes (two vertex packets each, one point
// packet for a one-pixel dash), carried across the segments of a strip and restarted for each
// segment of GL_LINES; loops and outlines assembled the same way with hidden edges skipped;
// and the stipple-texture form.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "assembly_fixture.h"
#include "geometry/begin_end.h"
#include "geometry/hw_lines.h"
#include "geometry/primitive_assembly.h"

namespace {

using assembly_test::AssemblyWorld;
using primitive_test::FloatOf;
using primitive_test::ReadWord;
using Lines = std::vector<std::pair<float, float>>;

class StippleTest : public AssemblyWorld {
 protected:
  void SetUp() override {
    AssemblyWorld::SetUp();
    if (HasFatalFailure()) return;
    VO_StateBlock& s = vo_liveState;
    s.stateFlags = (s.stateFlags | VO_SF_LINE_STIPPLE | VO_SF_ASSEMBLY) & ~VO_SF_HW_VERTICES;
    s.primitiveHook = VO_AssemblePrimitiveHw;
    Pattern(0xFFFF, 1);
  }
  static void Pattern(uint32_t pattern, int32_t factor) {
    vo_liveState.lineStipplePattern = pattern;
    vo_liveState.lineStippleFactor = factor;
  }
  // A primitive along y = 20 through the given x positions.
  void Along(GLenum mode, std::initializer_list<float> xs, VO_EndPrimitiveHook end = VO_EndPrimitive) {
    Begin(mode, end);
    for (float x : xs) Vertex(x, 20.0f);
    VO_End();
  }
  // Data-word counts of the packets of the first submission.
  std::vector<uint32_t> PacketCounts() {
    VO_Flush();
    std::vector<uint32_t> counts;
    for (const board::ChainPacket& p : Submits().at(0).packets) {
      if (p.count > 0) counts.push_back(p.count);
    }
    return counts;
  }
};

TEST_F(StippleTest, APatternOfEightOnEightOffDrawsTwoDashesOverThirtyTwoPixels) {
  Pattern(0x00FF, 1);
  Along(GL_LINES, {10, 42});
  EXPECT_EQ(LineXs(), (Lines{{10, 18}, {26, 34}}));
  EXPECT_EQ(PacketCounts(), (std::vector<uint32_t>{8, 8, 8, 8})) << "two vertex packets a dash";
}

TEST_F(StippleTest, AOnePixelDashIsOnePointPacket) {
  Pattern(0x0001, 1);
  Along(GL_LINES, {10, 26});
  const std::vector<board::DrawEvent>& draws = Drawn();
  ASSERT_EQ(draws.size(), 1u);
  EXPECT_EQ(draws[0].primitive, board::Primitive::Point);
  EXPECT_EQ(draws[0].kick, primitive_test::kControlWords[1]) << "a point of register set 0";
  EXPECT_EQ(FloatOf(draws[0].vertices[0].x), 10.0f);
}

TEST_F(StippleTest, TheFactorStretchesEveryBit) {
  Pattern(0x0F0F, 2);
  Along(GL_LINES, {10, 42});
  EXPECT_EQ(LineXs(), (Lines{{10, 18}, {26, 34}}));
}

TEST_F(StippleTest, EachSegmentOfLinesStartsThePatternAfresh) {
  Pattern(0x00FF, 1);
  Along(GL_LINES, {10, 22, 22, 42});
  EXPECT_EQ(LineXs(), (Lines{{10, 18}, {22, 30}, {38, 42}}));
}

TEST_F(StippleTest, AStripCarriesThePatternAcrossItsSegments) {
  Pattern(0x00FF, 1);
  Along(GL_LINE_STRIP, {10, 22, 42});
  EXPECT_EQ(LineXs(), (Lines{{10, 18}, {26, 34}}));
}

// A segment that ends inside a bit leaves the rest of that bit to the next segment: the dash
// of eight pixels is three plus five.
TEST_F(StippleTest, ASegmentEndingInsideABitLeavesItsRestToTheNext) {
  Pattern(0x00FF, 1);
  Along(GL_LINE_STRIP, {10, 13, 23});
  EXPECT_EQ(LineXs(), (Lines{{10, 13}, {13, 18}}));
  Pattern(0x00FF, 4);
  Along(GL_LINE_STRIP, {10, 16, 18, 62});
  // Six pixels, then two, then the rest of the 32 lit pixels of the pattern.
  EXPECT_EQ(LineXs().back(), (std::pair<float, float>{18, 42}));
}

TEST_F(StippleTest, ALineWithinOnePixelDrawsNothing) {
  Along(GL_LINES, {10.2f, 10.9f});
  EXPECT_TRUE(Drawn().empty());
}

// The loop's segments come from the assembly, its closing one from glEnd.
TEST_F(StippleTest, ALineLoopDrawsEverySegmentAndTheClosingOne) {
  Along(GL_LINE_LOOP, {10, 20, 30}, VO_EndLineLoopGeneral);
  EXPECT_EQ(LineXs(), (Lines{{10, 20}, {20, 30}, {10, 30}}));
}

// A polygon drawn as lines with stipple: edges whose flag is off are not drawn.
TEST_F(StippleTest, EdgeFlagsHideOutlineEdges) {
  Face(0);
  Begin(GL_TRIANGLES);
  Vertex(10, 10, 1);
  Vertex(50, 10, 1);
  Vertex(30, 40, 0);
  VO_End();
  EXPECT_EQ(LineXs(), (Lines{{10, 50}, {30, 50}}));
  EXPECT_NE(vo_liveState.stateFlags & VO_SF_RESTART_STIPPLE, 0u) << "a hidden edge restarts";
}

TEST_F(StippleTest, AQuadStripOutlineDrawsItsQuadsEdges) {
  Face(0);
  Begin(GL_QUAD_STRIP, VO_EndQuads);
  Vertex(10, 10);
  Vertex(10, 40);
  Vertex(50, 10);
  Vertex(50, 40);
  VO_End();
  // c -> a, a -> b, b -> d, d -> c: (50,10)-(10,10), (10,10)-(10,40), (10,40)-(50,40), back.
  EXPECT_EQ(LineXs(), (Lines{{10, 50}, {10, 10}, {10, 50}, {50, 50}}));
}

TEST_F(StippleTest, ASoftwareLineWriterLeavesTheChipAlone) {
  VO_StateBlock& s = vo_liveState;
  s.lineRasterHook = [](VO_Vertex*, VO_Vertex*) {};
  Along(GL_LINES, {10, 42});
  EXPECT_TRUE(Drawn().empty());
}

// The stipple texture carries the pattern: one line of two textured packets, s from 0 to n/16.
TEST_F(StippleTest, TheStippleTextureFormSendsTheLineInOnePiece) {
  VO_StateBlock& s = vo_liveState;
  s.frameFlags |= VO_FF_STIPPLE_TEXTURE;
  Along(GL_LINES, {10.7f, 42.2f});
  VO_Flush();
  std::vector<board::ChainPacket> packets;
  for (const board::ChainPacket& p : Submits().at(0).packets) {
    if (p.count > 0) packets.push_back(p);
  }
  ASSERT_EQ(packets.size(), 2u);
  EXPECT_EQ(packets[0].dest, channel.aperture + 0x2000204);
  EXPECT_EQ(packets[1].dest, channel.aperture + 0x2000244);
  for (const board::ChainPacket& p : packets) EXPECT_EQ(p.count, 15u);
  EXPECT_EQ(FloatOf(ReadWord(packets[1].data)), 32.0f / 16.0f) << "s at the far end";
  EXPECT_EQ(ReadWord(packets[1].data + 8), 7u) << "level-of-detail word";
  EXPECT_EQ(FloatOf(ReadWord(packets[0].data + 28)), 255.0f) << "alpha without blending";
  EXPECT_EQ(FloatOf(ReadWord(packets[0].data + 44)), 10.0f) << "x snapped to the pixel";
  const std::vector<board::DrawEvent>& draws = Drawn();
  ASSERT_EQ(draws.size(), 1u);
  EXPECT_EQ(draws[0].kick, primitive_test::kControlWords[4]);
}

}  // namespace
