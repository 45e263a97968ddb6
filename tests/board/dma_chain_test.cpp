// The chain reader on chains laid out as the client writes them, and on malformed ones.
#include "board/dma_chain.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "board/chain_builder.h"

namespace {

using board::ChainBuilder;
using board::SlotLayout;
using ::testing::HasSubstr;

// Destination words hold this base plus a register offset. The decoder takes the base off again,
// so the reg of a decoded write is the bare offset.
constexpr uint32_t kAperture = 0xE4000000;
constexpr uint32_t kSets[] = {VO_REG_VERTEX_SET0, VO_REG_VERTEX_SET1, VO_REG_VERTEX_SET2};

// 1024 words are exactly 4096 bytes, so the buffer fills one aligned block and its sizeof is the
// buffer size that limits() hands to the decoder.
struct alignas(4096) DmaBuffer {
  std::array<uint32_t, 1024> words;
};

// Chain words are 32 bits wide, so the pointer is cut to its low half. Word and SetWord turn the
// number back into a pointer, which needs the buffer to lie below 4 GiB.
uint32_t Address(const void* p) { return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(p)); }

uint32_t Word(uint32_t address) { return *reinterpret_cast<const uint32_t*>(uintptr_t{address}); }

void SetWord(uint32_t address, uint32_t value) {
  *reinterpret_cast<uint32_t*>(uintptr_t{address}) = value;
}

class ChainTest : public ::testing::Test {
 protected:
  // As a control word this fill has type 0xC, which the decoder rejects, so a reader that strays
  // onto an unwritten header fails instead of passing by luck.
  ChainTest() { buffer_->words.fill(0xCCCCCCCC); }  // stale contents, as in a reused buffer

  uint32_t base() const { return Address(buffer_->words.data()); }
  board::ChainLimits limits(uint32_t bias = 0) const {
    return {base(), sizeof(DmaBuffer), kAperture, bias};
  }
  // Vertex words k*100 + i, so each set's packet is told apart.
  static std::vector<uint32_t> Words(uint32_t set, uint32_t count) {
    // Set 1 with 8 words gives 100 to 107. Counts stay below 100, so no value turns up in two
    // sets.
    std::vector<uint32_t> words(count);
    for (uint32_t i = 0; i < count; ++i) words[i] = set * 100 + i;
    return words;
  }

  std::unique_ptr<DmaBuffer> buffer_ = std::make_unique<DmaBuffer>();
};

// In each case firstReg + 4 * (words - 1) is 0x3C: a longer layout starts at a lower register, and
// the last word still lands on the kick.
struct LayoutCase {
  SlotLayout layout;
  uint32_t words;
  uint32_t firstReg;
  int32_t chainOffset;  // chain start - batch start
};

class ChainLayoutTest : public ChainTest, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(ChainLayoutTest, ThreeVertexPacketsBecomeTheirRegisterWrites) {
  const LayoutCase& c = GetParam();
  ChainBuilder builder(base(), kAperture, c.layout);
  for (uint32_t set = 0; set < 3; ++set) builder.Vertex(kSets[set], Words(set, c.words));
  const board::Batch batch = builder.Close();
  // The chain starts below the batch start, so the unsigned difference wraps: 28 bytes below gives
  // 0xFFFFFFE4, which the cast turns into -28.
  EXPECT_EQ(static_cast<int32_t>(batch.chainStart - builder.batchStart()), c.chainOffset);

  const board::DecodedChain chain = board::DecodeChain(batch.chainStart, batch.length, limits());
  ASSERT_TRUE(chain.ok) << chain.error;
  ASSERT_EQ(chain.packets.size(), 3u);
  EXPECT_EQ(chain.packets[0].header, batch.chainStart);
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(chain.packets[i].count, c.words);
    EXPECT_EQ(chain.packets[i].dest, kAperture + kSets[i] + c.firstReg);
    // The top four bits are the packet type: 0xB says that another header follows, 0xD closes the
    // chain. Close() has to leave the closing type on the last vertex packet.
    EXPECT_EQ(chain.packets[i].control >> 28, i == 2 ? 0xDu : 0xBu);
    if (i > 0) {  // each header follows the previous packet's last data word
      // Headers are not linked by a pointer; the next one is found from the data address and
      // count. With 8 words it lies 32 bytes after the start of the data.
      EXPECT_EQ(chain.packets[i].header, chain.packets[i - 1].data + 4 * c.words);
    }
  }
  ASSERT_EQ(chain.writes.size(), 3u * c.words);
  for (uint32_t set = 0; set < 3; ++set)
    for (uint32_t i = 0; i < c.words; ++i) {
      // Writes form one flat list in packet order. In the plain layout, set 1 and i = 2 give index
      // 10: value 102 at offset 0x28 of set 1.
      const board::RegisterWrite& write = chain.writes[set * c.words + i];
      EXPECT_EQ(write.reg, kSets[set] + c.firstReg + 4 * i);
      EXPECT_EQ(write.value, set * 100 + i);
    }
  // The kick is the last register of each packet.
  EXPECT_EQ(chain.writes.back().reg, VO_REG_VERTEX_SET2 + VO_VTX_KICK);
}

INSTANTIATE_TEST_SUITE_P(Layouts, ChainLayoutTest,
                         ::testing::Values(LayoutCase{SlotLayout::Plain, 8, 0x20, -28},
                                           LayoutCase{SlotLayout::Fogged, 9, 0x1C, -24},
                                           LayoutCase{SlotLayout::Textured, 15, 0x04, -32}));

TEST_F(ChainTest, EmptyBatchIsNotRead) {
  ChainBuilder builder(base(), kAperture, SlotLayout::Plain);
  const board::Batch batch = builder.Close();
  EXPECT_EQ(batch.length, 0u);
  // The control word is the third word of a header, hence + 8. With no packet added, Close() still
  // writes one, of the closing type and with count 0.
  EXPECT_EQ(Word(batch.chainStart + 8), 0xD0000000u);
  // Not even a chain start outside every buffer is looked at.
  const board::DecodedChain chain = board::DecodeChain(0xFFFFFFF0, 0, limits());
  // A zero length is settled before the start address is checked, and it counts as success, not as
  // an error.
  EXPECT_TRUE(chain.ok);
  EXPECT_TRUE(chain.packets.empty());
  EXPECT_TRUE(chain.writes.empty());
}

TEST_F(ChainTest, ClosingHeaderWithoutDataEndsTheChain) {
  // The source and destination words of a lone closing header are never written: stale.
  const uint32_t start = base() + 64;
  // Closing type with count 0. The other two header words still hold the 0xCCCCCCCC fill, so the
  // decoder must not check them when there is no data.
  SetWord(start + 8, VO_DMA_LAST);
  // 12 bytes are exactly the three header words, the shortest batch that holds a packet.
  const board::DecodedChain chain = board::DecodeChain(start, 12, limits());
  ASSERT_TRUE(chain.ok) << chain.error;
  EXPECT_EQ(chain.packets.size(), 1u);
  EXPECT_TRUE(chain.writes.empty());
}

TEST_F(ChainTest, SourcesCarryTheBufferBias) {
  constexpr uint32_t kBias = 0x10000000;
  ChainBuilder builder(base(), kAperture, SlotLayout::Plain, kBias);
  builder.Vertex(VO_REG_VERTEX_SET1, Words(1, 8));
  const board::Batch batch = builder.Close();
  // Without the bias the source addresses point 0x10000000 away from a 4096-byte buffer. The chain
  // start itself carries no bias, so the same start works in both calls.
  EXPECT_FALSE(board::DecodeChain(batch.chainStart, batch.length, limits()).ok);
  const board::DecodedChain chain =
      board::DecodeChain(batch.chainStart, batch.length, limits(kBias));
  ASSERT_TRUE(chain.ok) << chain.error;
  // 100 is the first word of set 1, which shows that the data was fetched from the right place and
  // not merely accepted.
  EXPECT_EQ(chain.writes.front().value, 100u);
}

// A valid plain chain of three packets, broken in one way.
struct Breakage {
  // Used as the suffix of the test name, so it must be unique and hold nothing but letters, digits
  // and underscores.
  const char* name;
  // (builder's batch, headers of the three packets) -> new length
  std::function<uint32_t(const board::Batch&, const std::array<uint32_t, 3>&)> breakIt;
  const char* reason;
};

class MalformedChainTest : public ChainTest, public ::testing::WithParamInterface<Breakage> {};

TEST_P(MalformedChainTest, IsRejectedWithItsReasonAndNoWrites) {
  ChainBuilder builder(base(), kAperture, SlotLayout::Plain);
  std::array<uint32_t, 3> headers{};
  // Vertex() returns the address of the header it wrote, which gives the breakages their handle on
  // each packet.
  for (uint32_t set = 0; set < 3; ++set) headers[set] = builder.Vertex(kSets[set], Words(set, 8));
  const board::Batch batch = builder.Close();
  // The breakage has to come after Close(), which writes the closing control word that some cases
  // overwrite. It edits the chain in place and returns the length to decode with.
  const uint32_t length = GetParam().breakIt(batch, headers);

  const board::DecodedChain chain = board::DecodeChain(batch.chainStart, length, limits());
  EXPECT_FALSE(chain.ok);
  EXPECT_THAT(chain.error, HasSubstr(GetParam().reason));
  // Decoding is all or nothing: packets before the broken one are valid in several cases, yet
  // their writes must not be handed out.
  EXPECT_TRUE(chain.writes.empty());
}

uint32_t Control(uint32_t header) { return header + 8; }

const Breakage kBreakages[] = {
    {"MissingClosingPacket",
     [](const board::Batch& b, const std::array<uint32_t, 3>& h) {
       SetWord(Control(h[2]), VO_DMA_HEADER | 8);
       // The batch ends right after the last data word: the next header would lie outside.
       return Word(h[2]) + 32 - b.chainStart;
     },
     "missing closing packet"},
    {"HeaderOutsideTheBatch",
     [](const board::Batch& b, const std::array<uint32_t, 3>& h) {
       // Keeps the source and destination words of the 12-byte header and leaves its control word
       // outside.
       return h[2] + 8 - b.chainStart;  // cuts the third header in two
     },
     "runs past the end of the batch"},
    {"DataOutsideTheBuffer",
     [](const board::Batch& b, const std::array<uint32_t, 3>& h) {
       // 1 MiB further on is far past a 4096-byte buffer.
       SetWord(h[1], Word(h[1]) + 0x100000);
       return b.length;
     },
     "outside the DMA buffer"},
    {"DataOutsideTheBatch",
     [](const board::Batch& b, const std::array<uint32_t, 3>& h) {
       // Just 64 bytes past the end of the batch the address is still in the buffer, so the
       // narrower check against the batch has to catch it.
       SetWord(h[1], b.chainStart + b.length + 64);
       return b.length;
     },
     "does not lie in the batch after its header"},
    {"DataBeforeItsHeader",
     [](const board::Batch& b, const std::array<uint32_t, 3>& h) {
       // The data of the first packet lies inside the batch, but before the third header.
       SetWord(h[2], Word(h[0]));
       return b.length;
     },
     "does not lie in the batch after its header"},
    {"BadType",
     [](const board::Batch& b, const std::array<uint32_t, 3>& h) {
       // The count of 8 stays valid, so the type alone is at fault.
       SetWord(Control(h[1]), 0xC0000008);
       return b.length;
     },
     "bad packet type 0xc"},
    {"ReservedBits",
     [](const board::Batch& b, const std::array<uint32_t, 3>& h) {
       // 0x40000 is bit 18, the lowest of the reserved bits.
       SetWord(Control(h[1]), VO_DMA_HEADER | 0x40000 | 8);
       return b.length;
     },
     "bits 18-27 set"},
    {"ClosingPacketNotLast",
     [](const board::Batch& b, const std::array<uint32_t, 3>& h) {
       SetWord(Control(h[0]), VO_DMA_LAST | 8);
       return b.length;
     },
     "is not the last"},
    {"EmptyPacketNotLast",
     [](const board::Batch& b, const std::array<uint32_t, 3>& h) {
       // Count 0 is accepted in a closing packet, as the lone header above shows, but not in one
       // that promises a successor.
       SetWord(Control(h[1]), VO_DMA_HEADER);
       return b.length;
     },
     "empty packet that is not the last"},
    {"DestinationOutsideTheRegisterMap",
     [](const board::Batch& b, const std::array<uint32_t, 3>& h) {
       SetWord(h[1] + 4, kAperture + 0x1000000);
       return b.length;
     },
     "outside the register map"},
    {"BatchOutsideTheBuffer",
     [](const board::Batch& b, const std::array<uint32_t, 3>&) {
       // Adding the whole buffer size puts the end outside wherever in the buffer the chain
       // starts.
       return b.length + sizeof(DmaBuffer);
     },
     "outside the DMA buffer"},
};

INSTANTIATE_TEST_SUITE_P(Breakages, MalformedChainTest, ::testing::ValuesIn(kBreakages),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
