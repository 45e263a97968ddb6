// The per-thread record, white-box: first use on a thread the library never saw attach, the
// escape guards that can veto the channel, and detach with and without the keep-channel word.
#include <gtest/gtest.h>

#include <thread>

#include "escape_guards.h"
#include "state_block.h"
#include "support/board_world.h"
#include "thread_info.h"

namespace {

using core_test::Board;
using core_test::ChannelOpen;
using core_test::EscapeCount;
using core_test::EscapesOf;
using core_test::HandleWord;

class ThreadRecordTest : public core_test::BoardWorld {
 protected:
  void SetUp() override {
    BoardWorld::SetUp();
    vo_liveState = VO_StateBlock{};
    vo_escapeGuards = VO_DEFAULT_ESCAPE_GUARDS;
  }
  void TearDown() override {
    VO_ThreadDetach();
    vo_escapeGuards = VO_DEFAULT_ESCAPE_GUARDS;
    BoardWorld::TearDown();
  }
  void Restart() {
    TearDown();
    SetUp();
  }
};

// Threads that were running before the library was loaded never see a thread attach; their
// first driver call makes the record.
TEST_F(ThreadRecordTest, EnsureThreadInfoAttachesAThreadOnItsFirstUse) {
  std::thread([&] {
    ASSERT_EQ(VO_GetThreadInfo(), nullptr);
    EXPECT_TRUE(VO_EnsureThreadInfo());
    const VO_ThreadInfo* record = VO_GetThreadInfo();
    ASSERT_NE(record, nullptr);
    const auto opens = EscapesOf(VO_ESC_OPEN_CHANNEL);
    ASSERT_EQ(opens.size(), 1u);
    EXPECT_EQ(opens[0].thread, GetCurrentThreadId());
    EXPECT_EQ(opens[0].hdc, HandleWord(record->privateDc));
    EXPECT_TRUE(ChannelOpen(record->channel->channel));

    // Later calls find the record and send nothing.
    EXPECT_TRUE(VO_EnsureThreadInfo());
    EXPECT_EQ(VO_GetThreadInfo(), record);
    EXPECT_EQ(EscapeCount(), 1u);
    VO_ThreadDetach();
  }).join();
  ExpectNothingLeft();
  EXPECT_FALSE(ChannelOpen(1));
}

TEST_F(ThreadRecordTest, AFailedFirstUseIsRetriedByTheNextCall) {
  Board().ForceResult(VO_ESC_OPEN_CHANNEL, 0);
  std::thread([&] {
    EXPECT_FALSE(VO_EnsureThreadInfo());
    EXPECT_EQ(VO_GetThreadInfo(), nullptr);
    EXPECT_EQ(NewDcs(), 0);
    EXPECT_EQ(NewBlocks(), 0u);
    Board().ClearForcedResult(VO_ESC_OPEN_CHANNEL);
    EXPECT_TRUE(VO_EnsureThreadInfo());
    EXPECT_NE(VO_GetThreadInfo(), nullptr);
    EXPECT_EQ(EscapesOf(VO_ESC_OPEN_CHANNEL).size(), 2u);
    VO_ThreadDetach();
  }).join();
  ExpectNothingLeft();
}

TEST_F(ThreadRecordTest, AttachCopiesTheChannelsApertureIntoTheLiveState) {
  ASSERT_TRUE(VO_ThreadAttach());
  EXPECT_EQ(vo_liveState.apertureBase, Board().config().aperture);
  EXPECT_EQ(VO_GetThreadInfo()->channel->aperture, Board().config().aperture);
}

BOOL Refuse(HDC, const VO_OpenChannelPacket*) { return FALSE; }
BOOL RefuseOpened(HDC) { return FALSE; }

TEST_F(ThreadRecordTest, AGuardVetoingTheChannelFailsTheAttachAndLeavesNothing) {
  // Before the escape: nothing is sent.
  vo_escapeGuards.canOpenChannel = Refuse;
  EXPECT_FALSE(VO_ThreadAttach());
  ExpectNothingLeft();
  EXPECT_EQ(EscapeCount(), 0u);

  // After it: the display driver opened a channel, which goes back to it.
  Restart();
  vo_escapeGuards.channelOpened = RefuseOpened;
  EXPECT_FALSE(VO_ThreadAttach());
  ExpectNothingLeft();
  ASSERT_EQ(EscapesOf(VO_ESC_OPEN_CHANNEL).size(), 1u);
  const auto closes = EscapesOf(VO_ESC_CLOSE_CHANNEL);
  ASSERT_EQ(closes.size(), 1u);
  EXPECT_EQ(closes[0].As<VO_CloseChannelPacket>().channel, 1u);
  EXPECT_FALSE(ChannelOpen(1));
}

uint32_t closingCalls = 0;
void CountClosing(const VO_ChannelInfo*) { ++closingCalls; }

// Only the current context's copy of the keep-channel word decides; the detaching thread's
// own channel word does not. Either way the DC, the channel block and the record go.
TEST_F(ThreadRecordTest, DetachClosesTheChannelUnlessTheLiveStateKeepsIt) {
  const struct {
    uint32_t liveWord, channelWord;
    bool closes;
  } cases[] = {{0, 0, true}, {1, 0, false}, {0, 1, true}, {1, 1, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "live " << c.liveWord << " channel " << c.channelWord);
    board::BoardConfig config = board::DefaultBoardConfig();
    config.keepChannel = c.channelWord;
    Restart();
    Board().Reset(config);
    closingCalls = 0;
    vo_escapeGuards.channelClosing = CountClosing;
    ASSERT_TRUE(VO_ThreadAttach());
    const uint32_t handle = VO_GetThreadInfo()->channel->channel;
    const uint32_t privateDc = HandleWord(VO_GetThreadInfo()->privateDc);
    vo_liveState.keepChannel = c.liveWord;

    VO_ThreadDetach();
    ExpectNothingLeft();
    const auto closes = EscapesOf(VO_ESC_CLOSE_CHANNEL);
    EXPECT_EQ(closes.size(), c.closes ? 1u : 0u);
    EXPECT_EQ(closingCalls, c.closes ? 1u : 0u);
    EXPECT_EQ(ChannelOpen(handle), !c.closes);
    if (!closes.empty()) {
      EXPECT_EQ(closes[0].hdc, privateDc);
      EXPECT_EQ(closes[0].As<VO_CloseChannelPacket>().channel, handle);
    }
  }
}

TEST_F(ThreadRecordTest, DetachWithoutARecordDoesNothing) {
  VO_ThreadDetach();
  EXPECT_EQ(EscapeCount(), 0u);
  ExpectNothingLeft();
}

}  // namespace
