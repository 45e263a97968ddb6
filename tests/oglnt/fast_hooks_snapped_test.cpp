// The snapped emitter of perspective line strips: a vertex that rounds to the window position
// of the last one is dropped and what was set for it carries to the next; and the stored-run
// loop, which emits a run in place while it fits below the limits and vertex by vertex
// otherwise.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <vector>

#include "fast_hooks_fixture.h"

namespace {

using fast_test::FastHooksWorld;
using primitive_test::FloatOf;

class SnappedWorld : public FastHooksWorld {
 protected:
  void SetUp() override {
    FastHooksWorld::SetUp();
    if (HasFatalFailure()) return;
    UsePerspective(1.0f);
    UseHook(VO_XformEmitSnapped);
    vo_liveState.snapPosition[0] = vo_liveState.snapPosition[1] = static_cast<int32_t>(VO_POISON);
  }

  // A stored run: 16 bytes a vertex, the count in the first vertex's fourth word.
  static std::vector<float> Run(const std::vector<std::array<float, 2>>& points) {
    std::vector<float> run;
    for (const auto& p : points) run.insert(run.end(), {p[0], p[1], 0.0f, 0.0f});
    const uint32_t count = static_cast<uint32_t>(points.size());
    std::memcpy(&run[3], &count, sizeof count);
    return run;
  }

  // The x of both ends of each line drawn.
  std::vector<std::array<float, 2>> Lines() const {
    std::vector<std::array<float, 2>> lines;
    for (const board::DrawEvent& event : Draws()) {
      EXPECT_EQ(event.primitive, board::Primitive::Line);
      lines.push_back({FloatOf(event.vertices[0].x), FloatOf(event.vertices[1].x)});
    }
    return lines;
  }
};

TEST_F(SnappedWorld, AVertexRoundingToThePreviousPositionIsDroppedAndItsColourCarriesOver) {
  Begin(GL_LINE_STRIP);
  Color(1.0f, 1.0f, 1.0f);
  VO_FastVertex2f(10.2f, 20.0f);
  VO_Vertex* record = vo_liveState.currentVertex;
  Color(0.5f, 0.5f, 0.5f);
  VO_FastVertex2f(10.4f, 19.7f);  // rounds to (10, 20) again
  EXPECT_EQ(vo_liveState.currentVertex, record) << "the ring stays where it was";
  VO_FastVertex2f(30.0f, 20.0f);
  VO_End();
  VO_Flush();
  ASSERT_EQ(Draws().size(), 1u);
  const board::DrawEvent& line = Draws()[0];
  // Line kicks name set 0 then set 1; the second vertex went to set 1.
  EXPECT_EQ(FloatOf(line.vertices[0].x), 10.2f);
  EXPECT_EQ(FloatOf(line.vertices[1].x), 30.0f);
  EXPECT_EQ(FloatOf(line.vertices[1].r), 128.0f);
  EXPECT_EQ(FloatOf(line.vertices[0].r), 256.0f);
}

TEST_F(SnappedWorld, ARunIsEmittedInPlaceWithDuplicatesDropped) {
  Begin(GL_LINE_STRIP);
  Color(1.0f, 0.5f, 0.25f);
  const std::vector<float> run = Run({{10, 20}, {30, 20}, {30.2f, 20}, {50, 20}, {70, 20}});
  VO_EmitSnappedVertexRun(run.data());
  VO_End();
  VO_Flush();
  const std::vector<std::array<float, 2>> expected = {{10, 30}, {50, 30}, {50, 70}};
  EXPECT_EQ(Lines(), expected);
  for (const board::DrawEvent& event : Draws()) {
    for (uint32_t v = 0; v < 2; ++v) EXPECT_EQ(FloatOf(event.vertices[v].g), 128.0f);
  }
  EXPECT_EQ(VertexPacketCounts(0), (std::vector<uint32_t>{8, 8, 4, 4}));
}

// Two dropped duplicates after the first vertex: the fourth vertex of the run is the first to
// reach the other register set, so it carries the run's colour there.
TEST_F(SnappedWorld, EveryRegisterSetReceivesTheRunsColour) {
  Begin(GL_LINE_STRIP);
  Color(1.0f, 0.5f, 0.25f);
  const std::vector<float> run = Run({{10, 20}, {10.1f, 20}, {10.2f, 20}, {40, 20}, {60, 20}});
  VO_EmitSnappedVertexRun(run.data());
  VO_End();
  VO_Flush();
  const std::vector<std::array<float, 2>> expected = {{10, 40}, {60, 40}};
  EXPECT_EQ(Lines(), expected);
  for (const board::DrawEvent& event : Draws()) {
    for (uint32_t v = 0; v < 2; ++v) EXPECT_EQ(FloatOf(event.vertices[v].r), 256.0f);
  }
  EXPECT_EQ(VertexPacketCounts(0), (std::vector<uint32_t>{8, 8, 4}));
}

// A run that does not fit below the soft limit even once it is raised goes vertex by vertex
// through the hook, which submits where it must.
TEST_F(SnappedWorld, ARunThatDoesNotFitGoesVertexByVertex) {
  VO_StateBlock& s = vo_liveState;
  Begin(GL_LINE_STRIP);
  Color(1.0f, 1.0f, 1.0f);
  s.cmdSoftLimit = s.cmdHardLimit = s.cmdWrite + 2 * s.vertexStride;
  const std::vector<float> run = Run({{10, 20}, {20, 20}, {30, 20}, {40, 20}, {50, 20}, {60, 20}});
  VO_EmitSnappedVertexRun(run.data());
  EXPECT_EQ(Submits().size(), 1u) << "a submission within the run";
  VO_End();
  VO_Flush();
  const std::vector<std::array<float, 2>> expected = {
      {10, 20}, {30, 20}, {30, 40}, {50, 40}, {50, 60}};
  EXPECT_EQ(Lines(), expected);
}

// A run that fits once the soft limit is raised marks a flush due and is not split.
TEST_F(SnappedWorld, ARunThatFitsAfterRaisingTheSoftLimitStaysInOneBatch) {
  VO_StateBlock& s = vo_liveState;
  Begin(GL_LINE_STRIP);
  Color(1.0f, 1.0f, 1.0f);
  s.cmdSoftLimit = s.cmdWrite + s.vertexStride;
  const std::vector<float> run = Run({{10, 20}, {20, 20}, {30, 20}});
  VO_EmitSnappedVertexRun(run.data());
  EXPECT_EQ(s.cmdSoftLimit, s.cmdHardLimit);
  EXPECT_NE(s.dirtyFlags & VO_DIRTY_PENDING_OUTPUT, 0u);
  EXPECT_TRUE(Submits().empty());
  VO_End();
  VO_Flush();
  EXPECT_EQ(Draws().size(), 2u);
}

// A vertex of the run outside the limits hands the rest of the strip to the batch path.
TEST_F(SnappedWorld, ARunVertexOutsideTheLimitsHandsOver) {
  Begin(GL_LINE_STRIP);
  Color(1.0f, 1.0f, 1.0f);
  const std::vector<float> run = Run({{10, 20}, {20, 20}, {-5, 20}, {40, 20}});
  VO_EmitSnappedVertexRun(run.data());
  EXPECT_TRUE(HandedOver());
  VO_End();
  VO_Flush();
  ASSERT_GE(Draws().size(), 1u);
  EXPECT_EQ(Lines()[0], (std::array<float, 2>{10, 20}));
}

}  // namespace
