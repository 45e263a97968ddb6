// What each diagnostic request does on the board: the frame-buffer read of each access kind,
// direct and indirect; register reads, writes, delays, repeats, arrays and fills; PCI
// configuration by slot; register blocks cut at the input's end, with their FIFO wait and their
// timing; the register script; the pattern test; and one raw DMA chain with its checks.
#include "support/diagnostics.h"

namespace {

using miniport_test::Diagnostic;
using miniport_test::DiagnosticFixture;
using DiagnosticTest = miniport_test::DiagnosticFixture;
using miniport_test::Write;
namespace kernel = platform::kernel;

constexpr VP_STATUS kRefused = ERROR_INVALID_PARAMETER;

struct KindCase {
  ULONG kind;
  ULONG modeBit;
};

class FrameBufferIndirectTest : public DiagnosticFixture, public ::testing::WithParamInterface<KindCase> {};

// Revision 1 reads through the indirect port; the mode register gets the kind's bit for the
// read and its old value back.
TEST_P(FrameBufferIndirectTest, SelectsTheKindReadsThroughThePortAndRestoresTheMode) {
  Poke(0x2000600, 0x1F5);
  Poke(0x20006C0, 0x12345678);
  const auto r = Diagnostic(IOCTL_TARVEL_READ_FRAME_BUFFER, {5, 9, GetParam().kind}, 4);
  ASSERT_EQ(r.status, NO_ERROR);
  EXPECT_EQ(r.information, 4u);
  EXPECT_EQ(r.out[0], 0x12345678u);
  const std::vector<Write> expected = {{0x2000600, 0x115 | GetParam().modeBit}, {0x2000628, 0},
                                       {0x2000624, 5 | 9 << 11}, {0x2000634, 0x52}, {0x2000600, 0x1F5}};
  EXPECT_EQ(Writes(), expected);
}

INSTANTIATE_TEST_SUITE_P(, FrameBufferIndirectTest,
                         ::testing::Values(KindCase{1, 0x40}, KindCase{2, 0x80}, KindCase{4, 0x20}),
                         [](const auto& info) { return "kind_" + std::to_string(info.param.kind); });

TEST_F(DiagnosticTest, FrameBufferKindsAndCoordinatesOutsideTheBufferAreRefusedUntouched) {
  for (const std::vector<ULONG>& in : std::vector<std::vector<ULONG>>{
           {1, 1, 3}, {1, 1, 0}, {1, 1, 8}, {2048, 0, 1}, {0, 2048, 1}, {0xFFFFFFFF, 0, 1}}) {
    EXPECT_EQ(Diagnostic(IOCTL_TARVEL_READ_FRAME_BUFFER, in, 4).status, kRefused);
  }
  EXPECT_TRUE(Untouched());
}

class FrameBufferDirectTest : public DiagnosticFixture {
 protected:
  FrameBufferDirectTest() : DiagnosticFixture("pemto2_6chip") {}
};

TEST_F(FrameBufferDirectTest, RevisionTwoReadsTheWordInTheWindow) {
  const ULONG word = 0x3000000 + 8192 * 2047 + 4 * 2047;
  Poke(word, 0xCAFE);
  const auto r = Diagnostic(IOCTL_TARVEL_READ_FRAME_BUFFER, {2047, 2047, 2}, 4);
  ASSERT_EQ(r.status, NO_ERROR);
  EXPECT_EQ(r.out[0], 0xCAFEu);
  const std::vector<Write> expected = {{0x2000600, 0x80}, {0x2000600, 0}};
  EXPECT_EQ(Writes(), expected);
  const auto reads = ReadOffsets();
  EXPECT_NE(std::find(reads.begin(), reads.end(), word), reads.end());
}

TEST_F(DiagnosticTest, RegisterReadWriteDelayRepeatAndFill) {
  Poke(0x2000100, 0x77);
  auto r = Diagnostic(IOCTL_TARVEL_READ_REGISTER, {0x2000100, 0}, 4);
  EXPECT_EQ(r.out[0], 0x77u);
  EXPECT_EQ(r.information, 4u);

  uint64_t delays = kernel::DelayCallCount();
  EXPECT_EQ(Diagnostic(IOCTL_TARVEL_WRITE_REGISTER, {0x2000104, 0x55}).status, NO_ERROR);
  EXPECT_EQ(kernel::DelayCallCount(), delays + 1);
  EXPECT_EQ(board().Peek(0x2000104), 0x55u);

  delays = kernel::DelayCallCount();
  ClearLog();
  EXPECT_EQ(Diagnostic(IOCTL_TARVEL_DELAYED_WRITE_REGISTER, {0x2000108, 0x66, 7}).status, NO_ERROR);
  EXPECT_EQ(kernel::DelayCallCount(), delays + 7);
  EXPECT_EQ(Writes(), (std::vector<Write>{{0x2000108, 0x66}}));

  ClearLog();
  r = Diagnostic(IOCTL_TARVEL_REPEAT_READ_REGISTER, {0x2000100, 0, 3}, 4);
  EXPECT_EQ(r.out[0], 0x77u);
  EXPECT_EQ(ReadOffsets(), (std::vector<ULONG>{0x2000100, 0x2000100, 0x2000100}));
  // No reads: the output word is 0, not the input's first word that shares the buffer.
  r = Diagnostic(IOCTL_TARVEL_REPEAT_READ_REGISTER, {0x2000100, 0, 0}, 4);
  EXPECT_EQ(r.status, NO_ERROR);
  EXPECT_EQ(r.out[0], 0u);

  delays = kernel::DelayCallCount();
  ClearLog();
  EXPECT_EQ(Diagnostic(IOCTL_TARVEL_FILL_REGISTER, {0x200010C, 9, 4}).status, NO_ERROR);
  EXPECT_EQ(Writes(), std::vector<Write>(4, Write{0x200010C, 9}));
  EXPECT_EQ(kernel::DelayCallCount(), delays);
}

TEST_F(DiagnosticTest, RegisterArrayReadsByStride) {
  Poke(0x2000200, 1);
  Poke(0x2000208, 2);
  Poke(0x2000210, 3);
  auto r = Diagnostic(IOCTL_TARVEL_READ_REGISTER_ARRAY, {3, 0x2000200, 8}, 12);
  ASSERT_EQ(r.status, NO_ERROR);
  EXPECT_EQ(r.information, 12u);
  EXPECT_EQ(r.out, (std::vector<ULONG>{1, 2, 3}));
  r = Diagnostic(IOCTL_TARVEL_READ_REGISTER_ARRAY, {0, 0x2000200, 8}, 4);
  EXPECT_EQ(r.status, NO_ERROR);
  EXPECT_EQ(r.information, 0u);
}

// The chip's function 4 on the board's device 5: by slot, and by device and function.
TEST_F(DiagnosticTest, PciConfigurationBySlot) {
  const ULONG chipSlot = 5 | 4 << 5;
  auto r = Diagnostic(IOCTL_TARVEL_READ_PCI_CONFIG, {0, chipSlot, 0, 0}, 4);
  ASSERT_EQ(r.status, NO_ERROR);
  EXPECT_EQ(r.out[0], 0x030010BAu);
  EXPECT_EQ(Diagnostic(IOCTL_TARVEL_WRITE_PCI_CONFIG, {0, 5 | 3 << 5, 0x44, 0xABCD}).status, NO_ERROR);
  EXPECT_EQ(board().Third()->Dword(0x44), 0xABCDu);

  const size_t before = boot_.machine().ConfigAccesses(3).size();
  EXPECT_EQ(Diagnostic(IOCTL_TARVEL_REPEAT_PCI_CONFIG_WRITE, {0, 0x25, 0x48, 0x1234, 0x13, 3}).status, NO_ERROR);
  EXPECT_EQ(board().Third()->Dword(0x48), 0x1234u);  // device 0x25 & 0x1F = 5, function 0x13 << 5 & 0xE0 = 3
  EXPECT_GT(boot_.machine().ConfigAccesses(3).size(), before);
  r = Diagnostic(IOCTL_TARVEL_REPEAT_PCI_CONFIG_READ, {0, 5, 0x48, 0, 3, 2}, 4);
  EXPECT_EQ(r.out[0], 0x1234u);
  r = Diagnostic(IOCTL_TARVEL_REPEAT_PCI_CONFIG_READ, {0x99, 5, 0x48, 0, 3, 0}, 4);
  EXPECT_EQ(r.status, NO_ERROR);
  EXPECT_EQ(r.out[0], 0u);

  // Outside the configuration space: refused, not spilled into another function's fields.
  EXPECT_EQ(Diagnostic(IOCTL_TARVEL_WRITE_PCI_CONFIG, {0, 5, 0x100, 1}).status, kRefused);
  EXPECT_EQ(Diagnostic(IOCTL_TARVEL_READ_PCI_CONFIG, {0, 5, 0x1FC, 0}, 4).status, kRefused);
  EXPECT_EQ(Diagnostic(IOCTL_TARVEL_REPEAT_PCI_CONFIG_WRITE, {0, 5, 0x102, 1, 3, 1}).status, kRefused);
}

TEST_F(DiagnosticTest, DisplayEnableTakesTheLowByte) {
  EXPECT_EQ(Diagnostic(IOCTL_TARVEL_DIAG_DISPLAY_ENABLE, {0x100}).status, NO_ERROR);
  EXPECT_EQ(board().Peek(0x2000C00) & 0x200, 0u);
  EXPECT_EQ(Diagnostic(IOCTL_TARVEL_DIAG_DISPLAY_ENABLE, {1}).status, NO_ERROR);
  EXPECT_EQ(board().Peek(0x2000C00) & 0x200, 0x200u);
}

// A block naming more data words than remain ends the walk unwritten; the blocks before it
// are written in order, each after its FIFO wait.
TEST_F(DiagnosticTest, BlocksAreWrittenInOrderAndCutAtTheInputsEnd) {
  const uint64_t delays = kernel::DelayCallCount();
  const auto r = Diagnostic(IOCTL_TARVEL_WRITE_REGISTER_BLOCKS,
                            {0xAA, 0x2000300, 2 | 0x01000000, 1, 2, 0xBB, 0x2000400, 1, 3, 0xCC, 0x2000500, 3, 4, 5});
  EXPECT_EQ(r.status, NO_ERROR);
  EXPECT_EQ(Writes(), (std::vector<Write>{{0x2000300, 1}, {0x2000304, 2}, {0x2000400, 3}}));
  EXPECT_EQ(kernel::DelayCallCount(), delays + 3);
  const auto reads = ReadOffsets();
  ASSERT_FALSE(reads.empty());
  EXPECT_EQ(reads[0], 0x2000420u);  // the first block's FIFO wait
}

TEST_F(DiagnosticTest, TimedBlocksRepeatByTheFirstWordAndReportTheCounter) {
  const uint64_t delays = kernel::DelayCallCount();
  const int64_t before = kernel::SimulatedTime();
  const auto r = Diagnostic(IOCTL_TARVEL_TIME_REGISTER_BLOCKS,
                            {3, 0x2000600, 20, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20}, 24);
  ASSERT_EQ(r.status, NO_ERROR);
  EXPECT_EQ(r.information, 24u);
  EXPECT_EQ(kernel::DelayCallCount(), delays);
  const auto writes = Writes();
  ASSERT_EQ(writes.size(), 60u);
  for (size_t i = 0; i < writes.size(); ++i) {
    EXPECT_EQ(writes[i], (Write{0x2000600 + 4 * static_cast<ULONG>(i % 20), static_cast<ULONG>(i % 20 + 1)}));
  }
  const auto counter = [&](size_t k) { return int64_t{r.out[k]} << 32 | r.out[k + 1]; };
  EXPECT_GE(counter(0), before);
  EXPECT_GT(counter(2), counter(0));
  EXPECT_EQ(counter(4), kernel::kPerformanceFrequency);
}

TEST_F(DiagnosticTest, TheScriptRunsWhatFitsItsCountAndTheInput) {
  Poke(0x2000700, 0x42);
  // Word 0 = 1: nothing.
  EXPECT_EQ(Diagnostic(IOCTL_TARVEL_RUN_REGISTER_SCRIPT, {1, 1, 0x2000704, 9}).status, NO_ERROR);
  EXPECT_TRUE(Untouched());
  // A read, a write; the count ends the script inside the next write.
  EXPECT_EQ(Diagnostic(IOCTL_TARVEL_RUN_REGISTER_SCRIPT, {7, 0, 0x2000700, 1, 0x2000704, 9, 1, 0x2000708, 3}).status,
            NO_ERROR);
  EXPECT_EQ(ReadOffsets(), (std::vector<ULONG>{0x2000700}));
  EXPECT_EQ(Writes(), (std::vector<Write>{{0x2000704, 9}}));
  ClearLog();
  // An unknown operation ends it; so does the input's end.
  EXPECT_EQ(Diagnostic(IOCTL_TARVEL_RUN_REGISTER_SCRIPT, {9, 1, 0x2000704, 1, 2, 0x2000708, 1}).status, NO_ERROR);
  EXPECT_EQ(Diagnostic(IOCTL_TARVEL_RUN_REGISTER_SCRIPT, {100, 1, 0x2000704, 2, 1, 0x2000708}).status, NO_ERROR);
  EXPECT_EQ(Writes(), (std::vector<Write>{{0x2000704, 1}, {0x2000704, 2}}));
}

TEST_F(DiagnosticTest, ThePatternTestWritesAndReadsTheNineRegisters) {
  ASSERT_EQ(Diagnostic(IOCTL_TARVEL_TEST_REGISTER_PATTERN, {2}).status, NO_ERROR);
  const ULONG values[] = {7, 8, 9, 10, 11, 0xC, 0xD, 0xE000E, 0xC};
  std::vector<Write> round;
  std::vector<ULONG> reads;
  for (ULONG k = 0; k < 9; ++k) {
    round.push_back({0x200001C + 4 * k, values[k]});
    reads.push_back(0x200001C + 4 * k);
  }
  auto expected = round;
  expected.insert(expected.end(), round.begin(), round.end());
  EXPECT_EQ(Writes(), expected);
  auto expectedReads = reads;
  expectedReads.insert(expectedReads.end(), reads.begin(), reads.end());
  EXPECT_EQ(ReadOffsets(), expectedReads);
}

// A chain of one transfer from a buffer the driver handed out into the chip's block: the wait
// for the bridge, the completion word cleared, source, destination and control in order, and the
// completion the engine writes.
class StartDmaTest : public DiagnosticFixture {
 protected:
  void SetUp() override {
    DiagnosticFixture::SetUp();
    buffer_ = miniport_test::AllocateBuffer(4096).buffer;
    ASSERT_NE(buffer_.size, 0u);
    words_ = reinterpret_cast<ULONG*>(static_cast<uintptr_t>(buffer_.address));
    words_[0] = 0x11;
    words_[1] = 0x22;
    ClearLog();
  }
  ULONG Window() { return board().WindowBusBase(); }

  DmaBufferDescriptor buffer_{};
  ULONG* words_ = nullptr;
};

TEST_F(StartDmaTest, RunsOneChainAndWaitsForItsCompletion) {
  auto* completion = reinterpret_cast<ULONG*>(static_cast<uintptr_t>(ext()->driverDmaBuffer.address));
  *completion = 0x99;
  const ULONG destination = Window() + 0x2000800 - 0x700;
  const auto r = Diagnostic(IOCTL_TARVEL_START_DMA, {buffer_.busAddress, destination, 0xD0000002});
  ASSERT_EQ(r.status, NO_ERROR);
  EXPECT_EQ(Writes(), (std::vector<Write>{{0x64, buffer_.busAddress}, {0x68, destination}, {0x6C, 0xD0000002}}));
  EXPECT_EQ(ReadOffsets().at(0), 0u);  // the bridge's status first
  EXPECT_EQ(*completion, 1u);
  EXPECT_EQ(board().Peek(0x2000100), 0x11u);
  EXPECT_EQ(board().Peek(0x2000104), 0x22u);
}

TEST_F(StartDmaTest, SourcesOutsideHandedOutBuffersAndDestinationsOutsideTheChipAreRefused) {
  const ULONG chip = Window() + 0x2000100;
  const std::vector<std::vector<ULONG>> refused = {
      {buffer_.busAddress + 4096, chip, 0xD0000001},      // past the buffer
      {buffer_.busAddress + 4092, chip, 0xD0000002},      // the transfer runs past it
      {buffer_.busAddress + 2, chip, 0xD0000001},         // unaligned
      {0x00001000, chip, 0xD0000001},                     // memory nobody handed out
      {buffer_.busAddress, Window() + 0x60, 0xD0000001},  // the bridge's own registers
      {buffer_.busAddress, Window() + 0x3FFFFFC, 0xD0000002},  // past the window
      {buffer_.busAddress, Window() + 0x4000000, 0xD0000001},  // texture memory
  };
  for (const auto& in : refused) {
    EXPECT_EQ(Diagnostic(IOCTL_TARVEL_START_DMA, in).status, kRefused) << std::hex << in[0] << ' ' << in[1];
  }
  EXPECT_TRUE(Untouched());
  // The driver's own buffer is a source too.
  EXPECT_EQ(Diagnostic(IOCTL_TARVEL_START_DMA, {ext()->driverDmaBuffer.busAddress + 64, chip, 0xD0000001}).status,
            NO_ERROR);
}

TEST_F(StartDmaTest, ABusyBridgeEndsTheRequestBeforeAnyWrite) {
  board().dma().SetStalled(true);
  Poke(0x6C, 0xD0000000);  // a start that never finishes
  const auto r = Diagnostic(IOCTL_TARVEL_START_DMA, {buffer_.busAddress, Window() + 0x2000100, 0xD0000001});
  EXPECT_EQ(r.status, kRefused);
  EXPECT_TRUE(Writes().empty());
  const auto reads = ReadOffsets();
  EXPECT_EQ(std::count(reads.begin(), reads.end(), 0u), 0x200000);
}

TEST_F(StartDmaTest, AChainThatNeverCompletesTimesOut) {
  board().dma().SetStalled(true);
  const auto r = Diagnostic(IOCTL_TARVEL_START_DMA, {buffer_.busAddress, Window() + 0x2000100, 0xD0000001});
  EXPECT_EQ(r.status, kRefused);
  EXPECT_EQ(Writes().size(), 3u);
  EXPECT_EQ(*reinterpret_cast<ULONG*>(static_cast<uintptr_t>(ext()->driverDmaBuffer.address)), 0u);
}

// Without the driver's buffer there is no completion word: refused before anything is done.
TEST(StartDmaWithoutDriverBufferTest, IsRefused) {
  miniport_test::RegistryFile registry;
  miniport_test::Boot boot;
  static bool failing;
  failing = true;
  kernel::InjectMemoryFault(
      [](kernel::MemoryService s, uint32_t) { return failing && s == kernel::MemoryService::AllocateContiguous; });
  ASSERT_EQ(boot.Start(), STATUS_SUCCESS);
  ASSERT_EQ(boot.extension()->driverDmaBuffer.size, 0u);
  ASSERT_EQ(miniport_test::SetDisplay(1), NO_ERROR);
  failing = false;
  const auto buffer = miniport_test::AllocateBuffer(4096).buffer;
  boot.machine().host().ClearLog();
  const auto r = Diagnostic(IOCTL_TARVEL_START_DMA, {buffer.busAddress, boot.board().WindowBusBase() + 0x2000100, 0xD0000001});
  EXPECT_EQ(r.status, kRefused);
  EXPECT_TRUE(boot.machine().WindowAccesses().empty());
}

}  // namespace
