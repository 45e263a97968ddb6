// Command-buffer submission: buffers A and B in turn, the soft and hard limits that submit a
// full buffer in the middle of a primitive without losing a vertex, the per-buffer words, the
// hold bracket, the yield counter, the marked escape, a window move reported in the shared
// block, a refused batch, and the slot layout the hardware flush sets.
#include <gtest/gtest.h>

#include <climits>

#include <string>
#include <vector>

#include "geometry/vertex_packets.h"
#include "kernel32.h"
#include "support/primitive_world.h"

namespace {

using board::BufferId;
using primitive_test::Address;
using primitive_test::FloatOf;
using primitive_test::PrimitiveWorld;

class SubmitTest : public PrimitiveWorld {
 protected:
  void DrawPoint(float x) { Draw(GL_POINTS, {{x, 10}}); }
};

TEST_F(SubmitTest, TwoSubmissionsAlternateBuffersAAndB) {
  const BufferId order[] = {BufferId::A, BufferId::B, BufferId::A};
  for (int i = 0; i < 3; ++i) {
    DrawPoint(10.0f * (i + 1));
    VO_Flush();
  }
  ASSERT_EQ(Submits().size(), 3u);
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const board::SubmitRecord& submit = Submits()[i];
    EXPECT_TRUE(submit.ok) << submit.error;
    EXPECT_EQ(submit.buffer, order[i]);
    EXPECT_EQ(submit.command, VO_ESC_SUBMIT);
    const uint32_t base = order[i] == BufferId::A ? channel.bufferA : channel.bufferB;
    EXPECT_EQ(submit.chainStart,
              BatchStart(base) + 4 * (VO_SLOT_PLAIN_KICK - VO_SLOT_PLAIN_STRIDE) + 4);
    EXPECT_EQ(submit.chainSecond, submit.chainStart + 4);
    EXPECT_EQ(submit.sharedInfo, channel.sharedInfo);
  }
  EXPECT_EQ(Draws().size(), 3u);
  // The next batch waits in buffer B.
  EXPECT_EQ(vo_liveState.cmdToggle, 1u);
  EXPECT_EQ(Address(vo_liveState.cmdWrite), BatchStart(channel.bufferB));
}

// A refused batch is lost; the next one starts in the other buffer as usual.
TEST_F(SubmitTest, ARefusedBatchIsLostAndTheBuffersStillAlternate) {
  core_test::Board().ForceResult(VO_ESC_SUBMIT, 0);
  DrawPoint(10);
  VO_Flush();
  core_test::Board().ClearForcedResult(VO_ESC_SUBMIT);
  DrawPoint(20);
  VO_Flush();
  ASSERT_EQ(Submits().size(), 1u);
  EXPECT_EQ(Submits()[0].buffer, BufferId::B);
  ASSERT_EQ(Draws().size(), 1u);
  EXPECT_EQ(FloatOf(Draws()[0].vertices[0].x), 20.0f);
}

TEST_F(SubmitTest, TheHoldBracketsTheSubmissionWhenAsked) {
  for (bool holds : {false, true}) {
    SCOPED_TRACE(holds ? "holding" : "not holding");
    vo_liveState.rasterFlags = holds ? VO_RF_HOLD_DEVICE : 0;
    board::SetSharedWord(channel.sharedInfo, VO_SI_HOLD, 1);  // released whatever took it
    DrawPoint(10);
    board::SetSharedWord(channel.sharedInfo, VO_SI_HOLD, 0);
    VO_SubmitCommandBuffer();
    EXPECT_EQ(Submits().back().hold, holds ? 1u : 0u);
    EXPECT_EQ(Shared(VO_SI_HOLD), 0u);
  }
}

// Every call counts a quarter of the buffer and the bytes of its batch, sent or not; past
// 640,000 counted bytes the processor is yielded once and the count starts over.
TEST_F(SubmitTest, TheProcessorIsYieldedOncePerSixHundredFortyThousandBytes) {
  platform::ResetSleepCalls();
  const uint32_t quarter = channel.bufferSize / 4;
  const uint32_t calls = VO_CMD_YIELD_BYTES / quarter;  // still not beyond
  for (uint32_t i = 0; i < calls; ++i) VO_SubmitCommandBuffer();
  EXPECT_EQ(platform::SleepCalls(), 0u);
  EXPECT_EQ(vo_liveState.cmdBytesSinceYield, calls * quarter);
  DrawPoint(10);  // one vertex slot more
  VO_SubmitCommandBuffer();
  EXPECT_EQ(platform::SleepCalls(), 1u);
  EXPECT_EQ(vo_liveState.cmdBytesSinceYield, 0u);
}

// The marked escape follows from the state at the previous submission.
TEST_F(SubmitTest, StippleTextureUnderPerspectiveMarksTheNextSubmission) {
  vo_liveState.frameFlags |= VO_FF_STIPPLE_TEXTURE;
  vo_liveState.stateFlags |= VO_SF_PERSPECTIVE;
  VO_SubmitCommandBuffer();  // nothing sent; the mark is set for the next one
  DrawPoint(10);
  VO_Flush();
  vo_liveState.stateFlags &= ~VO_SF_PERSPECTIVE;
  DrawPoint(20);
  VO_Flush();
  ASSERT_EQ(Submits().size(), 2u);
  EXPECT_EQ(Submits()[0].command, VO_ESC_SUBMIT_MARKED);
  EXPECT_EQ(Submits()[1].command, VO_ESC_SUBMIT_MARKED);
  DrawPoint(30);
  VO_Flush();
  EXPECT_EQ(Submits()[2].command, VO_ESC_SUBMIT);
}

TEST_F(SubmitTest, AnImpossibleWindowMoveIsNotApplied) {
  const VO_ScreenRect before = context->device->window;
  core_test::Board().ReportWindowMove({INT32_MIN, 0, INT32_MAX, 100});
  DrawPoint(10);
  VO_Flush();
  ASSERT_TRUE(Submits()[0].moveReported);
  EXPECT_EQ(context->device->window.left, before.left);
  EXPECT_EQ(context->device->window.right, before.right);
  EXPECT_EQ(Shared(VO_SI_STATUS) & VO_SI_STATUS_WINDOW_MOVED, 0u) << "the report is taken";
}

TEST_F(SubmitTest, AWindowMoveIsAppliedOnceAfterTheSubmission) {
  const platform::Rect moved = {200, 150, 600, 450};
  core_test::Board().ReportWindowMove(moved);
  DrawPoint(10);
  VO_Flush();
  ASSERT_TRUE(Submits()[0].moveReported);
  const VO_ScreenRect& window = context->device->window;
  EXPECT_EQ(window.left, 200);
  EXPECT_EQ(window.top, 150);
  EXPECT_EQ(window.right, 600);
  EXPECT_EQ(window.bottom, 450);
  EXPECT_EQ(Shared(VO_SI_STATUS) & VO_SI_STATUS_WINDOW_MOVED, 0u);
  // Nothing new is reported: the next submission leaves the rectangle alone.
  VO_DeviceSetWindowRect(context->device, {1, 2, 3, 4});
  DrawPoint(20);
  VO_Flush();
  EXPECT_FALSE(Submits()[1].moveReported);
  EXPECT_EQ(context->device->window.left, 1);
}

// Buffer words other than 0 bias every header source and the submission's second address.
class BiasedSubmitTest : public SubmitTest {
 protected:
  board::BoardConfig Config() const override {
    board::BoardConfig config = board::DefaultBoardConfig();
    config.bufferAWord = 0x40;
    config.bufferBWord = 0x80;
    return config;
  }
};

TEST_F(BiasedSubmitTest, HeadersCarryTheBufferWordAndTheBoardReadsThem) {
  for (int i = 0; i < 2; ++i) {
    Draw(GL_LINES, {{10, 10}, {20, 20}});
    VO_Flush();
  }
  ASSERT_EQ(Submits().size(), 2u);
  const uint32_t words[] = {0x40, 0x80};
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    const board::SubmitRecord& submit = Submits()[i];
    EXPECT_TRUE(submit.ok) << submit.error;
    EXPECT_EQ(submit.chainSecond, submit.chainStart + 4 * words[i] + 4);
    for (const board::ChainPacket& packet : submit.packets) {
      EXPECT_EQ(packet.source, packet.data + words[i]);
    }
  }
  EXPECT_EQ(Draws().size(), 2u);
}

// ---- The limits ---------------------------------------------------------------------------

class LimitTest : public SubmitTest {
 protected:
  board::BoardConfig Config() const override {
    board::BoardConfig config = board::DefaultBoardConfig();
    config.dmaBufferSize = 8192;
    return config;
  }
};

// Past the soft limit a vertex first takes the room up to the hard limit and marks output
// pending; past it again the buffer is submitted and the vertex goes into the next one.
TEST_F(LimitTest, TheSoftLimitIsRaisedOnceThenTheBufferIsSubmitted) {
  VO_StateBlock& s = vo_liveState;
  uint32_t* const hard = s.cmdHardLimit;
  EXPECT_EQ(Address(s.cmdSoftLimit), Address(s.cmdBatchStart) + 8192 * 7 / 8 - 320);
  EXPECT_EQ(Address(hard), Address(s.cmdBatchStart) + 8192 - 832);
  Begin(GL_POINTS);
  int vertices = 0;
  while (s.cmdWrite <= s.cmdSoftLimit) {
    VO_FastVertex2f(1, 1);
    ++vertices;
  }
  VO_FastVertex2f(1, 1);
  EXPECT_EQ(s.cmdSoftLimit, hard);
  EXPECT_NE(s.dirtyFlags & VO_DIRTY_PENDING_OUTPUT, 0u);
  EXPECT_TRUE(Submits().empty());
  while (Submits().empty()) VO_FastVertex2f(1, 1);
  EXPECT_EQ(s.dirtyFlags & VO_DIRTY_PENDING_OUTPUT, 0u);
  EXPECT_EQ(s.cmdToggle, 1u);
  // The vertex that found the buffer full is the first of the new batch.
  EXPECT_EQ(s.cmdWrite, s.cmdBatchStart + VO_SLOT_PLAIN_STRIDE);
  EXPECT_LT(s.cmdSoftLimit, s.cmdHardLimit);
  VO_End();
  EXPECT_GT(vertices, 100);
}

// A strip far longer than one buffer: every triangle reaches the board whole, across the
// submissions made in the middle of the primitive.
TEST_F(LimitTest, ALongStripLosesNoVertexAcrossSubmissions) {
  constexpr int kVertices = 700;
  vo_liveState.clipLimits[1] = static_cast<float>(kVertices);  // the whole strip is inside
  Begin(GL_TRIANGLE_STRIP);
  for (int i = 0; i < kVertices; ++i) VO_FastVertex2f(static_cast<float>(i), (i % 2) * 10.0f);
  VO_End();
  VO_Flush();
  EXPECT_GE(Submits().size(), 4u);
  for (const board::SubmitRecord& submit : Submits()) EXPECT_TRUE(submit.ok) << submit.error;
  ASSERT_EQ(Draws().size(), static_cast<size_t>(kVertices - 2));
  for (int t = 0; t < kVertices - 2; ++t) {
    std::vector<float> xs;
    for (const board::VertexSnapshot& v : Draws()[t].vertices) xs.push_back(FloatOf(v.x));
    std::sort(xs.begin(), xs.end());
    const std::vector<float> expected = {static_cast<float>(t), static_cast<float>(t + 1),
                                         static_cast<float>(t + 2)};
    ASSERT_EQ(xs, expected) << "triangle " << t;
  }
}

// ---- The hardware flush ------------------------------------------------------------------

struct LayoutCase {
  const char* name;
  uint32_t stateFlags;
  uint32_t stride, kick;
  uint32_t headerBytes;  // the first header's word before lies this far before the write pointer
};

void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.name; }

class FlushLayoutTest : public SubmitTest, public ::testing::WithParamInterface<LayoutCase> {
 protected:
  void SetUp() override {
    SubmitTest::SetUp();
    vo_liveState.fogHook = [](VO_Vertex*) {};
  }
};

TEST_P(FlushLayoutTest, TheFlushSetsTheLayoutOfTheTexturingAndFogState) {
  const LayoutCase& c = GetParam();
  DrawPoint(10);
  vo_liveState.stateFlags |= c.stateFlags;
  VO_DeviceSetFogColor(context->device, 255, 0, 0, 0);
  VO_FlushHardware();
  const VO_StateBlock& s = vo_liveState;
  EXPECT_EQ(Submits().size(), 1u);
  EXPECT_EQ(s.vertexStride, c.stride);
  EXPECT_EQ(s.vertexKickIndex, c.kick);
  EXPECT_EQ(Address(s.pendingHeader), Address(s.cmdWrite) - c.headerBytes);
  // The register image holds the device's state.
  EXPECT_NE(Shared(VO_RI_FOG_COLOR), 0u);
  // The next batch's first header is where the board looks for it.
  VO_Vertex point{};
  VO_EmitHwVertex(RegisterSet(0), &point, VO_KICK_POINT);
  VO_SubmitCommandBuffer();
  ASSERT_EQ(Submits().size(), 2u);
  EXPECT_TRUE(Submits()[1].ok) << Submits()[1].error;
  EXPECT_EQ(Submits()[1].packets[0].count, c.kick);
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, FlushLayoutTest,
    ::testing::Values(LayoutCase{"Plain", 0, 16, 8, 32},
                      LayoutCase{"Fogged", VO_SF_FOG, 16, 9, 28},
                      LayoutCase{"Textured", VO_SF_TEXTURING, 24, 15, 36},
                      LayoutCase{"TexturedAndFogged", VO_SF_TEXTURING | VO_SF_FOG, 24, 15, 36}),
    [](const auto& info) { return std::string(info.param.name); });

// The submission places the next batch's first header by the layout in force: 4 x (15 - 24)
// bytes before the write pointer for the textured one.
TEST_F(SubmitTest, TheSubmissionPlacesTheFirstHeaderByTheLayout) {
  VO_SetSlotLayout(VO_SLOT_TEX_STRIDE, VO_SLOT_TEX_KICK);
  vo_liveState.dirtyFlags |= VO_DIRTY_PENDING_OUTPUT;
  VO_SubmitCommandBuffer();
  EXPECT_EQ(Address(vo_liveState.pendingHeader), Address(vo_liveState.cmdWrite) - 36);
}

// The batch is the process's current context's: nothing is sent without a current context or
// device, and the calling thread's record does not decide.
TEST_F(SubmitTest, WithoutACurrentContextOrDeviceNothingIsSent) {
  DrawPoint(10);
  uint32_t* write = vo_liveState.cmdWrite;
  for (bool noContext : {true, false}) {
    if (noContext) vo_currentContext = nullptr;
    else vo_currentDevice = nullptr;
    VO_SubmitCommandBuffer();
    EXPECT_EQ(NewEscapes(), 0u);
    EXPECT_EQ(vo_liveState.cmdWrite, write);
    vo_currentContext = context.get();
    vo_currentDevice = context->device;
  }
  info->currentContext = nullptr;
  VO_SubmitCommandBuffer();
  EXPECT_EQ(Submits().size(), 1u);
  info->currentContext = context.get();
}

// The first header kept when the batch was placed must be where the slot layout puts it; a
// layout changed inside a batch is caught in builds that keep the driver's checks.
TEST_F(SubmitTest, ALayoutChangedInsideABatchIsCaught) {
#ifdef NDEBUG
  GTEST_SKIP() << "the driver's checks are compiled out in this build";
#else
  DrawPoint(10);
  VO_SetSlotLayout(VO_SLOT_TEX_STRIDE, VO_SLOT_TEX_KICK);
  EXPECT_DEATH(VO_SubmitCommandBuffer(), "FirstPendingHeader");
#endif
}

}  // namespace
