// The board queries of the private requests, and the display switch: bridge access open while
// the display is on, closed when it goes off, and a failed open that touches no register.
#include <gtest/gtest.h>

#include "miniport/event_ids.h"
#include "support/extension_fixture.h"
#include "support/harness.h"
#include "support/requests.h"

namespace {

using miniport_test::KernelCall;
using miniport_test::SetDisplay;

template <typename T>
T Query(ULONG code, ULONG* information = nullptr) {
  T value{};
  const auto r = KernelCall(code, nullptr, 0, &value, sizeof value);
  EXPECT_EQ(r.status, NO_ERROR);
  if (information != nullptr) *information = r.information;
  return value;
}

TEST(BoardQueryTest, AnswerFromWhatTheStartFound) {
  miniport_test::RegistryFile registry;
  miniport_test::SeedDword("FilterSelect", 3);
  miniport_test::SeedDword("FilterWidth", 9);
  miniport_test::Boot boot("pemto3_4chip");
  ASSERT_EQ(boot.Start(), STATUS_SUCCESS);
  ULONG information = 0;

  EXPECT_EQ(Query<ULONG>(IOCTL_TARVEL_QUERY_TEXTURE_MEMORY, &information), 4u << 20);
  EXPECT_EQ(information, 4u);

  const auto filter = Query<FilterSettings>(IOCTL_TARVEL_QUERY_FILTER, &information);
  EXPECT_EQ(information, 8u);
  EXPECT_EQ(filter.filterSelect, 3u);
  EXPECT_EQ(filter.filterWidth, 9u);

  const auto summary = Query<ChipSummary>(IOCTL_TARVEL_QUERY_CHIP_SUMMARY, &information);
  EXPECT_EQ(information, 24u);
  EXPECT_EQ(summary.dacKind, 6u);
  EXPECT_EQ(summary.chipDeviceId, 0x0300u);
  EXPECT_EQ(summary.chipRevision, 0u);
  EXPECT_EQ(summary.bridgeDeviceId, 0x0301u);
  EXPECT_EQ(summary.bridgeRevision, 2u);
  EXPECT_EQ(summary.ramChipCount, 4u);

  const auto own = Query<DmaBufferDescriptor>(IOCTL_TARVEL_QUERY_DRIVER_DMA_BUFFER, &information);
  EXPECT_EQ(information, 20u);
  EXPECT_EQ(own.requested, 0x8000u);
  EXPECT_EQ(own.size, 0x8000u);
  EXPECT_EQ(own.busAddress, boot.board().Peek(0x60));
  EXPECT_EQ(own.address, platform::kernel::ContiguousBlocks().at(0).kernelAddress);
}

class DisplayEnableTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(boot_.Start(), STATUS_SUCCESS); }
  board::MiniportBoard& board() { return boot_.board(); }
  // The display control register, written as the display driver's diagnostics might.
  void PokeDisplayControl(ULONG value) {
    auto* reg = static_cast<PUCHAR>(boot_.extension()->windowBase) + 0x2000C00;
    VideoPortWriteRegisterUlong(reinterpret_cast<PULONG>(reg), value);
  }

  miniport_test::RegistryFile registry_;
  miniport_test::Boot boot_;
};

TEST_F(DisplayEnableTest, OnLeavesBridgeAccessOpenOffClosesIt) {
  ASSERT_EQ(SetDisplay(1), NO_ERROR);
  EXPECT_EQ(board().Peek(0x28), 1u);
  EXPECT_TRUE(board().ChipAccessOpen());
  EXPECT_EQ(board().Peek(0x2000C00), 0x200u);

  PokeDisplayControl(0x1000 | 0x200 | 0x5);
  ASSERT_EQ(SetDisplay(0x100), NO_ERROR);  // only the low byte counts: off
  EXPECT_EQ(board().Peek(0x28), 0u);
  EXPECT_FALSE(board().ChipAccessOpen());
  EXPECT_EQ(board().Peek(0x2000C00), 0x5u);
  EXPECT_EQ(board().Bridge().Command(), board().variant().bridgeCommand);
}

TEST_F(DisplayEnableTest, TheSystemsResetOfTheDisplayTurnsItOff) {
  ASSERT_EQ(SetDisplay(1), NO_ERROR);
  EXPECT_TRUE(platform::videoport::ResetDeviceHardware(miniport_test::kDisplay));
  EXPECT_EQ(board().Peek(0x2000C00) & 0x200, 0u);
  EXPECT_FALSE(board().ChipAccessOpen());
}

ULONG APIENTRY MovesNothing(PVOID, BUS_DATA_TYPE, ULONG, PVOID, ULONG, ULONG) { return 0; }

// Without access the chip does not answer: the switch logs the failed open and leaves the
// registers alone, and still reports success to the system's reset.
TEST(DisplayEnableOpenFailureTest, TouchesNoRegister) {
  miniport_test::ExtensionFixture f("pemto1_12chip");
  ASSERT_TRUE(f.FindAndMap());
  f.ext()->setConfigData = MovesNothing;
  f.host().ClearLog();
  EXPECT_TRUE(SetDisplayEnable(f.ext(), 1));
  EXPECT_TRUE(f.machine().WindowAccesses().empty());
  ASSERT_EQ(platform::videoport::ErrorLog().size(), 1u);
  EXPECT_EQ(platform::videoport::ErrorLog()[0].uniqueId, static_cast<ULONG>(EventOpenFunc3CommandFailed));
}

}  // namespace
