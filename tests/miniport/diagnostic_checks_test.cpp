// What every diagnostic request refuses before it touches the board: buffers one short, window
// offsets that are unaligned, past the window's last word or in texture memory (the kernel maps
// the window alone), repeat counts above the cap, and codes of no request.
#include <functional>

#include "support/diagnostics.h"

namespace {

using miniport_test::Diagnostic;
using DiagnosticTest = miniport_test::DiagnosticFixture;

// The one status expected for every refusal here, waits that time out included.
constexpr VP_STATUS kRefused = ERROR_INVALID_PARAMETER;

// The input and output sizes are in bytes, and 0 means that the request needs no such buffer.
struct SizeCase {
  const char* name;
  ULONG code;
  ULONG input;
  ULONG output;
};

// The smallest buffers each request is served with.
const SizeCase kSizes[] = {
    {"board_config", IOCTL_TARVEL_QUERY_BOARD_CONFIG, 0, 36},
    {"read_frame_buffer", IOCTL_TARVEL_READ_FRAME_BUFFER, 12, 4},
    {"read_register", IOCTL_TARVEL_READ_REGISTER, 8, 4},
    {"write_register", IOCTL_TARVEL_WRITE_REGISTER, 8, 0},
    {"write_pci_config", IOCTL_TARVEL_WRITE_PCI_CONFIG, 16, 0},
    {"read_pci_config", IOCTL_TARVEL_READ_PCI_CONFIG, 16, 4},
    {"display_enable", IOCTL_TARVEL_DIAG_DISPLAY_ENABLE, 4, 0},
    {"time_blocks", IOCTL_TARVEL_TIME_REGISTER_BLOCKS, 4, 24},
    {"start_dma", IOCTL_TARVEL_START_DMA, 12, 0},
    {"script", IOCTL_TARVEL_RUN_REGISTER_SCRIPT, 4, 0},
    {"repeat_config_write", IOCTL_TARVEL_REPEAT_PCI_CONFIG_WRITE, 24, 0},
    {"repeat_config_read", IOCTL_TARVEL_REPEAT_PCI_CONFIG_READ, 24, 4},
    {"delayed_write", IOCTL_TARVEL_DELAYED_WRITE_REGISTER, 12, 0},
    {"repeat_read", IOCTL_TARVEL_REPEAT_READ_REGISTER, 12, 4},
    {"register_array", IOCTL_TARVEL_READ_REGISTER_ARRAY, 12, 4},
    {"pattern", IOCTL_TARVEL_TEST_REGISTER_PATTERN, 4, 0},
    {"fill", IOCTL_TARVEL_FILL_REGISTER, 12, 0},
};

// The fixture is already a gtest Test, so the parameter comes from WithParamInterface.
// TestWithParam would add a second Test base.
class SizeTest : public miniport_test::DiagnosticFixture,
                 public ::testing::WithParamInterface<SizeCase> {};

// The input words are those of a request that would act: register 0x2000010, one of everything.
TEST_P(SizeTest, OneByteShortIsRefusedWithNothingDone) {
  const SizeCase& c = GetParam();
  // Six words are 24 bytes, the largest input any row needs, so one list serves them all and the
  // size passed decides how much of it counts.
  const std::vector<ULONG> words = {0x2000010, 0x2000010, 0x2000010, 1, 4, 1};
  if (c.input > 0) {
    // One buffer is short while the other has its full size, so the refusal can only come from the
    // short one. Sizes of 0 are skipped, since 0 minus 1 would wrap to a huge size.
    const auto r = Diagnostic(c.code, words, c.output, c.input - 1);
    EXPECT_EQ(r.status, kRefused);
    EXPECT_EQ(r.information, 0u);
  }
  if (c.output > 0) {
    const auto r = Diagnostic(c.code, words, c.output - 1, c.input);
    EXPECT_EQ(r.status, kRefused);
    EXPECT_EQ(r.information, 0u);
  }
  EXPECT_TRUE(Untouched());
}

INSTANTIATE_TEST_SUITE_P(, SizeTest, ::testing::ValuesIn(kSizes),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DiagnosticTest, BlocksAboveFourThousandBytesAndUnknownCodesAreRefused) {
  // 1001 words are 4004 bytes, enough for both calls. The zeros describe blocks of no words, which
  // leaves the size as the only difference between them.
  std::vector<ULONG> blocks(1001, 0);
  EXPECT_EQ(Diagnostic(IOCTL_TARVEL_WRITE_REGISTER_BLOCKS, blocks, 0, 4000).status, NO_ERROR);
  EXPECT_EQ(Diagnostic(IOCTL_TARVEL_WRITE_REGISTER_BLOCKS, blocks, 0, 4004).status, kRefused);
  EXPECT_EQ(Diagnostic(TarvelRequestCode(0x972), {0, 0, 0, 0}, 64).status, kRefused);
  EXPECT_EQ(Diagnostic(TarvelRequestCode(0x95F), {0, 0, 0, 0}, 64).status, kRefused);
}

// A request whose input is built from one word: the window offset, or the repeat count.
struct BuiltRequest {
  // input puts the word under test among arguments that are otherwise good, so a refusal can be
  // put down to that word.
  const char* name;
  ULONG code;
  std::function<std::vector<ULONG>(ULONG)> input;
  ULONG output;
};

// A block is a leading word, an offset, a count and that many values: 0, 0x2000010, 1, 5 writes 5
// to one register. In a timed request the first leading word is the repeat count. An array request
// gives its count, offset and stride.
const BuiltRequest kOffsetRequests[] = {
    {"read_register", IOCTL_TARVEL_READ_REGISTER, [](ULONG o) { return std::vector<ULONG>{o, 0}; }, 4},
    {"write_register", IOCTL_TARVEL_WRITE_REGISTER, [](ULONG o) { return std::vector<ULONG>{o, 7}; }, 0},
    {"delayed_write", IOCTL_TARVEL_DELAYED_WRITE_REGISTER, [](ULONG o) { return std::vector<ULONG>{o, 7, 2}; }, 0},
    {"repeat_read", IOCTL_TARVEL_REPEAT_READ_REGISTER, [](ULONG o) { return std::vector<ULONG>{o, 0, 2}; }, 4},
    {"register_array", IOCTL_TARVEL_READ_REGISTER_ARRAY, [](ULONG o) { return std::vector<ULONG>{1, o, 4}; }, 4},
    {"fill", IOCTL_TARVEL_FILL_REGISTER, [](ULONG o) { return std::vector<ULONG>{o, 7, 2}; }, 0},
    // A good block first: a bad one later refuses the request before the first write.
    {"blocks", IOCTL_TARVEL_WRITE_REGISTER_BLOCKS,
     [](ULONG o) { return std::vector<ULONG>{0, 0x2000010, 1, 5, 0, o, 1, 6}; }, 0},
    {"time_blocks", IOCTL_TARVEL_TIME_REGISTER_BLOCKS,
     [](ULONG o) { return std::vector<ULONG>{1, 0x2000010, 1, 5, 0, o, 1, 6}; }, 24},
    {"script", IOCTL_TARVEL_RUN_REGISTER_SCRIPT,
     [](ULONG o) { return std::vector<ULONG>{6, 1, 0x2000010, 5, 0, o}; }, 0},
};

// An offset to try, and whether a request naming it is to be carried out.
struct Offset {
  const char* name;
  ULONG offset;
  bool served;
};

// The window is 0x4000000 bytes, so its last word starts at 0x3FFFFFC. 0x2000016 is two bytes off
// a word boundary, and 0xFFFFFFFC plus a word's 4 bytes wraps to 0 in 32 bits.
const Offset kOffsets[] = {
    {"chip_register", 0x2000014, true},
    {"last_window_word", 0x3FFFFFC, true},
    {"unaligned", 0x2000016, false},
    {"past_the_window", 0x4000000, false},
    {"texture_memory", 0x4000100, false},
    {"wrapping", 0xFFFFFFFC, false},
};

// Pairs each of the nine requests with each of the six offsets, 54 tests in all.
class OffsetTest : public miniport_test::DiagnosticFixture,
                   public ::testing::WithParamInterface<std::tuple<BuiltRequest, Offset>> {};

TEST_P(OffsetTest, OnlyWordsInsideTheKernelsWindowAreReached) {
  const auto& [request, offset] = GetParam();
  const auto r = Diagnostic(request.code, request.input(offset.offset), request.output);
  // Untouched also covers the requests that name a good register first: one write to it before the
  // bad offset is noticed would fail the test.
  if (!offset.served) {
    EXPECT_EQ(r.status, kRefused);
    EXPECT_EQ(r.information, 0u);
    EXPECT_TRUE(Untouched());
    return;
  }
  EXPECT_EQ(r.status, NO_ERROR);
  bool reached = false;
  // One access at the offset is enough, read or write, as some requests touch other words too or
  // repeat the access.
  for (const auto& a : boot_.machine().WindowAccesses()) reached |= a.address == offset.offset;
  EXPECT_TRUE(reached);
}

INSTANTIATE_TEST_SUITE_P(, OffsetTest,
                         ::testing::Combine(::testing::ValuesIn(kOffsetRequests), ::testing::ValuesIn(kOffsets)),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
                         });

// A block's words all lie in the window, counted in 64 bits.
TEST_F(DiagnosticTest, ABlockRunningPastTheWindowIsRefusedWhole) {
  // The largest block that fits here: two words from 0x3FFFFF8 end at 0x4000000, exactly the
  // window's end.
  EXPECT_EQ(Diagnostic(IOCTL_TARVEL_WRITE_REGISTER_BLOCKS, {0, 0x3FFFFF8, 2, 1, 2}).status, NO_ERROR);
  // The request above was served and did write, so its accesses must go before Untouched can speak
  // for the rest.
  ClearLog();
  // This block starts on the window's last word and runs one word past it, so checking the start
  // alone is not enough.
  EXPECT_EQ(Diagnostic(IOCTL_TARVEL_WRITE_REGISTER_BLOCKS, {0, 0x3FFFFFC, 2, 1, 2}).status, kRefused);
  // 0xFFFFFFF8 plus 8 bytes is 0 in 32 bits and would seem to end inside the window. In 64 bits it
  // is 0x100000000 and is refused.
  EXPECT_EQ(Diagnostic(IOCTL_TARVEL_WRITE_REGISTER_BLOCKS, {0, 0xFFFFFFF8, 2, 1, 2}).status, kRefused);
  // A block naming more words than the input holds is cut, not checked.
  EXPECT_EQ(Diagnostic(IOCTL_TARVEL_WRITE_REGISTER_BLOCKS, {0, 0xFFFFFFFC, 0xFFFF, 1}).status, NO_ERROR);
  EXPECT_TRUE(Untouched());
}

// The array's count is bounded by the output, its stride is whole words, and its last element
// must lie in the window.
TEST_F(DiagnosticTest, AnArrayIsCheckedWholeBeforeTheFirstRead) {
  // 0x40000001 elements of 4 bytes come to 0x100000004, which is 4 when cut to 32 bits and would
  // seem to fit the 4 byte output.
  EXPECT_EQ(Diagnostic(IOCTL_TARVEL_READ_REGISTER_ARRAY, {0x40000001, 0x2000010, 4}, 4).status, kRefused);
  EXPECT_EQ(Diagnostic(IOCTL_TARVEL_READ_REGISTER_ARRAY, {2, 0x2000010, 4}, 7).status, kRefused);
  EXPECT_EQ(Diagnostic(IOCTL_TARVEL_READ_REGISTER_ARRAY, {2, 0x2000010, 2}, 8).status, kRefused);
  // The first two elements lie inside, at 0x3FFFFF8 and 0x3FFFFFC, but the third would be at
  // 0x4000000.
  EXPECT_EQ(Diagnostic(IOCTL_TARVEL_READ_REGISTER_ARRAY, {3, 0x3FFFFF8, 4}, 12).status, kRefused);
  // The stride is whole words and the output is large enough. Only the second element, at
  // 0x42000010, is out of reach.
  EXPECT_EQ(Diagnostic(IOCTL_TARVEL_READ_REGISTER_ARRAY, {2, 0x2000010, 0x40000000}, 8).status, kRefused);
  EXPECT_TRUE(Untouched());
}

const BuiltRequest kRepeats[] = {
    {"time_blocks", IOCTL_TARVEL_TIME_REGISTER_BLOCKS, [](ULONG n) { return std::vector<ULONG>{n, 0x2000010, 0}; }, 24},
    {"repeat_config_write", IOCTL_TARVEL_REPEAT_PCI_CONFIG_WRITE,
     [](ULONG n) { return std::vector<ULONG>{0, 5, 0x40, 1, 3, n}; }, 0},
    {"repeat_config_read", IOCTL_TARVEL_REPEAT_PCI_CONFIG_READ,
     [](ULONG n) { return std::vector<ULONG>{0, 5, 0x40, 1, 3, n}; }, 4},
    {"delayed_write", IOCTL_TARVEL_DELAYED_WRITE_REGISTER, [](ULONG n) { return std::vector<ULONG>{0x2000010, 1, n}; }, 0},
    {"repeat_read", IOCTL_TARVEL_REPEAT_READ_REGISTER, [](ULONG n) { return std::vector<ULONG>{0x2000010, 0, n}; }, 4},
    {"pattern", IOCTL_TARVEL_TEST_REGISTER_PATTERN, [](ULONG n) { return std::vector<ULONG>{n}; }, 0},
    {"fill", IOCTL_TARVEL_FILL_REGISTER, [](ULONG n) { return std::vector<ULONG>{0x2000010, 1, n}; }, 0},
};

// Gives each request a count that is too high and then a small one, with the other arguments
// unchanged.
class RepeatTest : public miniport_test::DiagnosticFixture,
                   public ::testing::WithParamInterface<BuiltRequest> {};

TEST_P(RepeatTest, CountsAboveTheCapAreRefusedWithNothingDone) {
  const BuiltRequest& c = GetParam();
  const auto r = Diagnostic(c.code, c.input(0x10001), c.output);
  EXPECT_EQ(r.status, kRefused);
  EXPECT_TRUE(Untouched());
  // The two configuration requests act on configuration space, so that is looked at as well.
  EXPECT_TRUE(boot_.machine().ConfigAccesses(3).empty());
  // The same request with a count of 2 is served, which shows that the count alone was refused
  // above.
  EXPECT_EQ(Diagnostic(c.code, c.input(2), c.output).status, NO_ERROR);
}

INSTANTIATE_TEST_SUITE_P(, RepeatTest, ::testing::ValuesIn(kRepeats),
                         [](const auto& info) { return std::string(info.param.name); });

// The chip's status never clears: each wait ends the request after its bounded reads, with no
// data and nothing written after the wait.
class TimeoutTest : public miniport_test::DiagnosticFixture {
 protected:
  void SetUp() override {
    // The base fixture's setup comes first, so that the board is up when the register is set.
    DiagnosticFixture::SetUp();
    // With all bits set, a wait sees the chip as busy whichever status bits it tests.
    Poke(0x2000420, 0xFFFFFFFF);
  }
  void ExpectTimedOut(const miniport_test::Reply& r) {
    EXPECT_EQ(r.status, kRefused);
    EXPECT_EQ(r.information, 0u);
    const auto reads = ReadOffsets();
    // 0x200000 is 2,097,152 reads of the status, the exact bound of one wait. A request that went
    // on to a second wait would exceed it, and a new bound in the miniport must be matched here.
    EXPECT_EQ(std::count(reads.begin(), reads.end(), 0x2000420u), 0x200000);
  }
};

TEST_F(TimeoutTest, FrameBufferReadLeavesTheModeRegisterAlone) {
  ExpectTimedOut(Diagnostic(IOCTL_TARVEL_READ_FRAME_BUFFER, {1, 1, 1}, 4));
  // The wait comes before the mode register is changed, so a request that gives up has nothing to
  // put back.
  EXPECT_TRUE(Writes().empty());
}

TEST_F(TimeoutTest, ABlockWithAFifoMaskWritesNothing) {
  // The third word carries both values: a count of 1 in the low bits and the mask bit above it,
  // together 0x01000001. The wait the mask asks for comes before the block's value is written.
  ExpectTimedOut(Diagnostic(IOCTL_TARVEL_WRITE_REGISTER_BLOCKS, {0, 0x2000010, 1 | 0x01000000, 5}));
  EXPECT_TRUE(Writes().empty());
}

// This block has no mask and the request still times out, so the failing wait is not one the block
// asked for. No claim is made about writes here.
TEST_F(TimeoutTest, TimedBlocksGiveNoFigures) {
  const auto r = Diagnostic(IOCTL_TARVEL_TIME_REGISTER_BLOCKS, {1, 0x2000010, 1, 5}, 24);
  ExpectTimedOut(r);
  // The first output word keeps its fill pattern: a failed timing leaves no partial figures
  // behind.
  EXPECT_EQ(r.out[0], 0xA5A5A5A5u);
}

}  // namespace
