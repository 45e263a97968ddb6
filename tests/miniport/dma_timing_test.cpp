// The DMA test run by the simulated board's DMA engine: every chain completes, the payloads
// reach the chip's register groups in turn, the set-up writes come in order, and a board that
// does not answer ends the test as failed after bounded waits.
#include <gtest/gtest.h>

#include "support/harness.h"
#include "support/requests.h"
#include "support/writes.h"

namespace {

using miniport_test::KernelCall;
using miniport_test::SetDisplay;

// A missing DMA buffer, an engine that stalls and a chip that stays silent all report this one
// status, so the tests tell them apart by the accesses the run made.
constexpr VP_STATUS kRefused = ERROR_INVALID_PARAMETER;

// registry_ is declared first, so it is built before boot_ and outlives it. SetUp already starts
// the miniport, so a test that must change something before the start cannot use this fixture.
class DmaTimingTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(boot_.Start(), STATUS_SUCCESS); }
  platform::videoport::RequestResult Run() { return KernelCall(IOCTL_TARVEL_DMA_TIMING_TEST); }
  board::MiniportBoard& board() { return boot_.board(); }
  const DmaBufferDescriptor& buffer() { return boot_.extension()->driverDmaBuffer; }

  miniport_test::RegistryFile registry_;
  miniport_test::Boot boot_;
};

TEST_F(DmaTimingTest, EveryChainCompletesOnTheBoard) {
  ASSERT_EQ(SetDisplay(1), NO_ERROR);
  const auto r = Run();
  EXPECT_EQ(r.status, NO_ERROR);
  EXPECT_EQ(r.information, 0u);
  const board::DmaStats& stats = board().dma().stats();
  EXPECT_EQ(stats.chains, 10'000u);
  EXPECT_EQ(stats.errors, 0u);
  // Half the chains carry 574 transfers and half 577: 2,870,000 + 2,885,000 = 5,755,000 in all, at
  // four words each.
  EXPECT_EQ(stats.transfers, 5'000u * 574 + 5'000u * 577);
  EXPECT_EQ(stats.words, 4 * stats.transfers);

  const uint32_t window = board().WindowBusBase(), bus = buffer().busAddress;
  const auto& t = board().dma().transfers();
  // The checks below index up to 574, so a shorter record must stop the test here.
  ASSERT_GT(t.size(), 580u);
  // Sources advance by 28 bytes, from bus + 64 to bus + 204 at i = 5, while destinations cycle
  // through offsets 0x2000030, 0x2000070 and 0x20000B0 and start over at i = 3.
  for (uint32_t i = 0; i < 6; ++i) {
    EXPECT_EQ(t[i].source, bus + 64 + 28 * i);
    EXPECT_EQ(t[i].destination, window + 0x2000030 + 64 * (i % 3)) << "transfer " << i;
    EXPECT_EQ(t[i].words, 4u);
  }
  EXPECT_EQ(t[0].first, 100u << 4);
  // Transfers 0 to 573 belong to the first chain. The next one reads from 16 KB into the buffer,
  // and the destination cycle begins again at the first group.
  EXPECT_EQ(t[574].source, bus + 0x4000);  // the second chain: half 1
  EXPECT_EQ(t[574].destination, window + 0x2000030);

  // The set-up's last write to each offset is what remains: 0x2000600, for one, passes through
  // 0xEF and 0x2F before it ends at 0x60.
  EXPECT_EQ(board().Peek(0x28), 0x11u);
  EXPECT_EQ(board().Peek(0x2000600), 0x60u);
  EXPECT_EQ(board().Peek(0x2000414), 0x20810u);
  EXPECT_EQ(board().Peek(0x2000618), 0xFF0000u);
  EXPECT_EQ(board().Peek(0x301E000), 0x0FFF0FFFu);
  EXPECT_EQ(board().Peek(0x6C) & 0x80000000, 0u);
}

using miniport_test::Write;

TEST_F(DmaTimingTest, SetsUpTheFrameBufferTheChipAndTheBridgeInOrder) {
  ASSERT_EQ(SetDisplay(1), NO_ERROR);
  // Clearing the log after SetDisplay keeps the writes that switch the display on out of the
  // comparison.
  boot_.machine().host().ClearLog();
  ASSERT_EQ(Run().status, NO_ERROR);
  auto writes = miniport_test::WindowWrites(boot_.machine());
  // The first write to 0x64 ends the set-up, and the log is cut from there. Without such a write
  // find_if returns end() and the erase removes nothing.
  const auto firstChain = std::find_if(writes.begin(), writes.end(), [](const Write& w) { return w.offset == 0x64; });
  writes.erase(firstChain, writes.end());
  const std::vector<Write> expected = {
      // Frame buffer.
      {0x2000600, 0xEF}, {0x301E000, 0xFFFFFFFF}, {0x301E004, 0}, {0x301E008, 0}, {0x301E00C, 0},
      {0x301E010, 0x03030303}, {0x301E014, 0}, {0x2000600, 0x2F}, {0x301E000, 0x0FFF0FFF},
      // Chip.
      {0x2000424, 0}, {0x2000400, 0x4FF0}, {0x2000404, 0x3FF0}, {0x2000408, 0}, {0x200040C, 0},
      {0x2000410, 0}, {0x2000414, 0x20810}, {0x2000418, 0x33}, {0x2000534, 0}, {0x20005C0, 0xFFFFFFFF},
      {0x20005C0, 0}, {0x20005C4, 0}, {0x20005C8, 0x10000000}, {0x20005CC, 0}, {0x20005D0, 0},
      {0x20005D4, 0}, {0x20005D8, 0}, {0x20005DC, 0}, {0x20005E0, 0}, {0x20005E4, 0},
      {0x2000618, 0xFF0000}, {0x200061C, 0}, {0x2000620, 0}, {0x2000624, 0}, {0x2000628, 0},
      {0x200062C, 0}, {0x2000630, 0}, {0x2000634, 0},
      // Bridge.
      {0x2000600, 0x60}, {0x04, 0x601}, {0x18, 0x600}, {0x20, 0}, {0x24, 0}, {0x28, 0x11}, {0x30, 0},
      {0x34, 0}, {0x4C, 0},
  };
  // Vector equality checks order, values and repeats, so the two writes to 0x20005C0, first all
  // ones and then zero, may be neither merged nor swapped.
  EXPECT_EQ(writes, expected);
}

TEST_F(DmaTimingTest, AnEngineThatNeverFinishesEndsTheTestAsFailed) {
  ASSERT_EQ(SetDisplay(1), NO_ERROR);
  board().dma().SetStalled(true);
  boot_.machine().host().ClearLog();
  const auto r = Run();
  EXPECT_EQ(r.status, kRefused);
  size_t starts = 0;
  for (const board::BusAccess& a : boot_.machine().WindowAccesses()) {
    if (a.kind == board::BusAccessKind::MemoryWrite && a.address == 0x6C) ++starts;
  }
  // One start and no completed chain show that the run gives up at the first chain that hangs
  // instead of trying the rest.
  EXPECT_EQ(starts, 1u);
  EXPECT_EQ(board().dma().stats().chains, 0u);
}

TEST_F(DmaTimingTest, WithTheDisplayOffTheChipNeverAnswersAndTheWaitIsBounded) {
  boot_.machine().host().ClearLog();
  EXPECT_EQ(Run().status, kRefused);
  size_t statusReads = 0, starts = 0;
  for (const board::BusAccess& a : boot_.machine().WindowAccesses()) {
    if (a.kind == board::BusAccessKind::MemoryRead && a.address == 0x2000420) ++statusReads;
    if (a.kind == board::BusAccessKind::MemoryWrite && a.address == 0x6C) ++starts;
  }
  // The wait reads 0x2000420 exactly 2,097,152 times and then gives up before any chain is
  // started; a new poll limit in the driver must be matched here.
  EXPECT_EQ(statusReads, 0x200000u);
  EXPECT_EQ(starts, 0u);
}

TEST(DmaTimingWithoutBufferTest, IsRefusedBeforeTheBoardIsTouched) {
  miniport_test::RegistryFile registry;
  miniport_test::Boot boot;
  // This has to precede Start, which is why the fixture is not used. The start still succeeds
  // without the block; only the DMA test is refused.
  platform::kernel::SetLargestContiguousBlock(0);
  ASSERT_EQ(boot.Start(), STATUS_SUCCESS);
  ASSERT_EQ(SetDisplay(1), NO_ERROR);
  boot.machine().host().ClearLog();
  EXPECT_EQ(KernelCall(IOCTL_TARVEL_DMA_TIMING_TEST).status, kRefused);
  EXPECT_TRUE(boot.machine().WindowAccesses().empty());
}

}  // namespace
