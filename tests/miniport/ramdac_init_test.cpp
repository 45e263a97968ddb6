// The board's set-up at the start, as the simulated board records it: the chip's reset, the
// RAMDAC's registers, clock, tables and colour look-up table (every run of data bytes after its
// index), and the DMA engine's set-up after them.
#include <gtest/gtest.h>

#include "miniport/event_ids.h"
#include "support/extension_fixture.h"
#include "support/harness.h"
#include "support/writes.h"

namespace {

using board::RamdacRun;
using board::VideoWriteKind;
using miniport_test::WindowWrites;
using miniport_test::Write;
namespace vp = platform::videoport;

// A row of the set-up table: each index of first..last gets its own index write and one byte,
// or (a run) the first index is written once and then every byte.
struct Row {
  // A row that is not a run stands for one run per index, each carrying all of data: {0x22, 0x23,
  // {0x00}} becomes two one-byte runs, at 0x22 and at 0x23.
  uint16_t first, last;
  std::vector<uint8_t> data;
  bool run = false;
};

// The order of the rows is part of the expectation, since the tests compare run by run and write
// by write. Moving a row without the same move in the driver's set-up makes both comparisons fail.
const Row kInitRows[] = {
    {0x0B, 0x0B, {0x01}}, {0x0E, 0x0E, {0x01}}, {0x13, 0x13, {0x05}}, {0x11, 0x11, {0x2B}},
    {0x10, 0x10, {0x04}}, {0x12, 0x12, {0x02}}, {0x02, 0x02, {0x30}}, {0x03, 0x03, {0x32}},
    {0x04, 0x04, {0x31}}, {0x05, 0x05, {0x33}}, {0x06, 0x06, {0x10}}, {0x07, 0x07, {0x11}},
    {0x08, 0x08, {0x00}}, {0x09, 0x09, {0x00}}, {0x0A, 0x0A, {0x47}}, {0x0D, 0x0D, {0x04}},
    {0x0F, 0x0F, {0x01}}, {0x20, 0x20, {0x00}}, {0x21, 0x21, {0x0F}}, {0x22, 0x23, {0x00}},
    {0x30, 0x32, {0x00}}, {0x40, 0x43, {0xFF}}, {0x44, 0x44, {0x3F}}, {0x45, 0x45, {0x3F}},
    {0x4B, 0x4B, {0x08}}, {0x50, 0x58, {0x00}}, {0x70, 0x70, {0x1C}}, {0x71, 0x71, {0x1B}},
    {0x72, 0x72, {0xC5}}, {0x73, 0x73, {0x38}}, {0xF0, 0xF0, {0xFF, 0xFF, 0x0F}, true},
    {0xFA, 0xFA, {0x00}},
    {0x4800, 0x4800, {0x00, 0x00, 0x00}, true}, {0x4801, 0x4801, {0x00, 0x00, 0x00}, true},
    {0x4802, 0x4802, {0xFF, 0xFF, 0xFF}, true}, {0x4803, 0x4803, {0xFF, 0x00, 0x00}, true},
    {0x4804, 0x4804, {0x11, 0x33, 0x55}, true}, {0x4805, 0x4805, {0x77, 0x99, 0xBB}, true},
    {0x4806, 0x4806, {0xDD, 0xEE, 0x00}, true}, {0x4807, 0x4807, {0xFF, 0xFF, 0xFF}, true},
    // The clock.
    {0x14, 0x14, {0x16}}, {0x15, 0x15, {0x5D}}, {0x16, 0x16, {0x02}}, {0x17, 0x17, {0x06}},
};

// Returns pattern.size() * times bytes; Repeat({0x09, 0x00, 0x00, 0x00}, 16) gives 64. A count of
// zero gives an empty vector.
std::vector<uint8_t> Repeat(std::vector<uint8_t> pattern, int times) {
  std::vector<uint8_t> out;
  for (int i = 0; i < times; ++i) out.insert(out.end(), pattern.begin(), pattern.end());
  return out;
}

// Everything the start writes to the RAMDAC, run by run.
std::vector<RamdacRun> ExpectedRuns() {
  std::vector<RamdacRun> runs;
  for (const Row& r : kInitRows) {
    if (r.run) {
      runs.push_back({r.first, r.data});
      continue;
    }
    // The counter is an int so that it can pass last even if last were 0xFFFF, where a uint16_t
    // would wrap and never end the loop. The cast is then needed because braces refuse the
    // narrowing.
    for (int index = r.first; index <= r.last; ++index) {
      runs.push_back({static_cast<uint16_t>(index), r.data});
    }
  }
  runs.push_back({0x0100, Repeat({0x09, 0x00, 0x00, 0x00}, 16)});
  runs.push_back({0x0200, Repeat({0x00, 0x00, 0x01, 0x48}, 16)});
  std::vector<uint8_t> lut;
  // The first 16 entries are three equal bytes each, cycling through four levels: entry 5 has 5 %
  // 4 = 1 and so holds 85, 85, 85. With the 1009 * 3 bytes of 0xFF after them the run is 48 + 3027
  // = 3075 bytes, all behind a single index of 0x4000.
  for (int i = 0; i < 16; ++i) {
    const auto level = static_cast<uint8_t>(std::vector<int>{0, 85, 170, 255}[i % 4]);
    lut.insert(lut.end(), 3, level);
  }
  lut.insert(lut.end(), 1009 * 3, 0xFF);
  runs.push_back({0x4000, lut});
  return runs;
}

// Flattens runs into the single register writes they cause, in order. The index takes writes of
// its own, so the result is longer than the data bytes; the order test uses its length to find
// where the DMA engine's set-up begins.
std::vector<Write> RamdacWrites(const std::vector<RamdacRun>& runs) {
  std::vector<Write> out;
  for (const RamdacRun& r : runs) miniport_test::AppendRamdacRun(out, r.index, r.data);
  return out;
}

class RamdacInitTest : public ::testing::Test {
 protected:
  // Declared before boot_ because members are built in order and destroyed in reverse: the
  // registry file is in place before the boot object exists and outlasts it.
  miniport_test::RegistryFile registry_;
  miniport_test::Boot boot_;
};

TEST_F(RamdacInitTest, StartWritesTheWholeRamdacSetUpRunByRun) {
  ASSERT_EQ(boot_.Start(), STATUS_SUCCESS);
  const auto runs = boot_.board().videoWrites().Runs();
  const auto expected = ExpectedRuns();
  // Fatal on purpose: the loop below indexes both lists with the same i.
  ASSERT_EQ(runs.size(), expected.size());
  for (size_t i = 0; i < runs.size(); ++i) {
    EXPECT_EQ(runs[i].index, expected[i].index) << "run " << i;
    EXPECT_EQ(runs[i].data, expected[i].data) << "run " << i << " at index 0x" << std::hex << runs[i].index;
  }
}

// Walks one list of window writes from the reset onwards: four reset writes, then the RAMDAC's,
// then four for the DMA engine. The blocks must touch each other, so a stray write between them
// shifts what follows and fails the test.
TEST_F(RamdacInitTest, ResetComesFirstThenEveryRamdacWriteThenTheDmaEngine) {
  ASSERT_EQ(boot_.Start(), STATUS_SUCCESS);
  const auto writes = WindowWrites(boot_.machine());
  // Anchors on the first write of 0 to 0x200041C, so whatever the start wrote before the reset is
  // left out of the comparison.
  const auto reset = std::find(writes.begin(), writes.end(), Write{0x200041C, 0});
  ASSERT_NE(reset, writes.end());
  const std::vector<Write> expectedReset = {
      {0x200041C, 0}, {0x200041C, 0xFFFFFFFF}, {0x2000424, 0}, {0x200042C, 0x80000000}};
  ASSERT_GE(writes.end() - reset, 4);
  EXPECT_EQ(std::vector<Write>(reset, reset + 4), expectedReset);

  // Nothing else reaches the board between the reset and the DMA engine's set-up.
  const auto ramdac = RamdacWrites(ExpectedRuns());
  // Guards the iterator arithmetic below: 4 for the reset, the RAMDAC's writes, and 4 for the DMA
  // engine must all be there before ranges are built from them.
  ASSERT_GE(static_cast<size_t>(writes.end() - reset), 4 + ramdac.size() + 4);
  const std::vector<Write> written(reset + 4, reset + 4 + ramdac.size());
  // Comparing by mismatch reports the position of the first wrong write instead of printing two
  // lists of thousands. The two ranges have the same length, which this three-iterator form relies
  // on.
  const auto mismatch = std::mismatch(written.begin(), written.end(), ramdac.begin());
  EXPECT_EQ(mismatch.first, written.end()) << "first difference at write " << (mismatch.first - written.begin());

  // The bus address is only known at run time, so it is taken from the extension. The check that
  // it is not zero, further down, keeps an unset buffer from matching a write of 0 to 0x60.
  const uint32_t buffer = boot_.extension()->driverDmaBuffer.busAddress;
  const std::vector<Write> dma = {{0x18, 0x600}, {0x28, 1}, {0x04, 0x601}, {0x60, buffer}};
  const auto after = reset + 4 + ramdac.size();
  EXPECT_EQ(std::vector<Write>(after, after + 4), dma);
  EXPECT_NE(buffer, 0u);
}

TEST_F(RamdacInitTest, ADriverBufferThatCannotBeHadIsLoggedAndTheBoardStillServed) {
  // With no contiguous memory to be had, the driver's buffer cannot be allocated. The start must
  // still succeed, log exactly one event, leave the descriptor zeroed and never write a buffer
  // address to 0x60.
  platform::kernel::SetLargestContiguousBlock(0);
  ASSERT_EQ(boot_.Start(), STATUS_SUCCESS);
  ASSERT_EQ(vp::ErrorLog().size(), 1u);
  EXPECT_EQ(vp::ErrorLog()[0].uniqueId, static_cast<ULONG>(EventDriverDmaBufferFailed));
  const DmaBufferDescriptor& d = boot_.extension()->driverDmaBuffer;
  EXPECT_EQ(d.size, 0u);
  EXPECT_EQ(d.address, 0u);
  const auto writes = WindowWrites(boot_.machine());
  EXPECT_EQ(std::count_if(writes.begin(), writes.end(), [](const Write& w) { return w.offset == 0x60; }), 0);
  // All of the RAMDAC was still set up.
  EXPECT_EQ(boot_.board().videoWrites().Runs().size(), ExpectedRuns().size());
}

// Every RAMDAC write is spaced by ShortDelay twice before and once after, and only its low byte
// reaches the register.
TEST(RamdacRegisterTest, WritesTheLowByteBetweenDelays) {
  miniport_test::ExtensionFixture f("pemto1_12chip");
  ASSERT_TRUE(f.FindAndMap());
  ASSERT_TRUE(SetBridgeAccess(f.ext(), TRUE));
  // Drops what mapping and bridge access may have recorded, so the log holds only the write under
  // test.
  f.machine().board()->videoWrites().Clear();
  // The delay count keeps running, so only the difference across the call means anything: two
  // before the write and one after make 3.
  const uint64_t before = platform::kernel::DelayCallCount();
  // The value is wider than a byte on purpose: 0x1A5 must arrive as 0xA5.
  WriteRamdacRegister(f.ext()->windowBase, 7, 0x1A5);
  EXPECT_EQ(platform::kernel::DelayCallCount() - before, 3u);
  const auto& log = f.machine().board()->videoWrites().Writes();
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].kind, VideoWriteKind::RamdacDirect);
  EXPECT_EQ(log[0].offset, 0x2000838u);
  EXPECT_EQ(log[0].value, 0xA5u);
}

TEST(InitBoardTest, WithoutTheBridgeLeavesTheDmaEngineAlone) {
  miniport_test::ExtensionFixture f("pemto1_12chip");
  ASSERT_TRUE(f.FindAndMap());
  ASSERT_TRUE(SetBridgeAccess(f.ext(), TRUE));
  // Cleared only after mapping and bridge access have succeeded, so InitBoard alone sees a board
  // without a bridge. It must then return TRUE, allocate nothing and stay out of the window below
  // 0x2000000, where the DMA registers such as 0x18 and 0x60 lie.
  f.ext()->hasBridge = 0;
  f.host().ClearLog();
  EXPECT_TRUE(InitBoard(f.ext()));
  EXPECT_EQ(f.ext()->driverDmaBuffer.size, 0u);
  EXPECT_TRUE(platform::kernel::ContiguousBlocks().empty());
  for (const board::BusAccess& a : f.machine().WindowAccesses()) {
    EXPECT_GE(a.address, 0x2000000u) << "a bridge register was touched";
  }
}

TEST(InitBoardTest, ItsResultIsTheDmaEnginesWithTheBridge) {
  miniport_test::ExtensionFixture f("pemto1_12chip");
  ASSERT_TRUE(f.FindAndMap());
  ASSERT_TRUE(SetBridgeAccess(f.ext(), TRUE));
  // Only the creation of the MDL fails, so the contiguous memory can already have been obtained by
  // then. InitBoard must give it back, log the event and return FALSE.
  platform::kernel::InjectMemoryFault(
      [](platform::kernel::MemoryService s, uint32_t) { return s == platform::kernel::MemoryService::CreateMdl; });
  EXPECT_FALSE(InitBoard(f.ext()));
  EXPECT_TRUE(platform::kernel::ContiguousBlocks().empty()) << "the memory of a failed buffer was kept";
  ASSERT_EQ(vp::ErrorLog().size(), 1u);
  EXPECT_EQ(vp::ErrorLog()[0].uniqueId, static_cast<ULONG>(EventDriverDmaBufferFailed));
}

}  // namespace
