// The DMA test's chains as they lie in the driver's buffer: the two half records, the descriptor
// counts of each half, the links, destinations and control words, and the zig-zag of positions
// with its wrap at the right edge and its restart at the bottom.
#include <gtest/gtest.h>

#include "miniport/miniport.h"

namespace {

constexpr ULONG kWindow = 0x80000000;
constexpr ULONG kBus = 0x00400000;

uint32_t Address(const void* p) { return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(p)); }

struct Geometry {
  ULONG size;
  ULONG counts[2];
  ULONG drawn[2];
};

void PrintTo(const Geometry& g, std::ostream* os) { *os << g.size << " bytes"; }

// Each half's first run starts with two positions that do not draw, and so does the run after
// the wrap at descriptor 434.
const Geometry kGeometries[] = {
    {0x8000, {574, 577}, {570, 573}},
    {0x1000, {70, 73}, {68, 71}},
};

class DmaChainTest : public ::testing::TestWithParam<Geometry> {
 protected:
  void SetUp() override {
    buffer_.assign(GetParam().size / 4, 0xCCCCCCCC);
    BuildDmaTestChain(kWindow, buffer_.data(), GetParam().size, kBus);
  }
  std::vector<uint32_t> buffer_;
};

TEST_P(DmaChainTest, HalfRecordsNameEachHalfsChain) {
  const Geometry& g = GetParam();
  EXPECT_EQ(buffer_[0], 1u);
  EXPECT_EQ(buffer_[1], kWindow);
  const ULONG starts[2] = {64, g.size / 2};
  for (int k = 0; k < 2; ++k) {
    const uint32_t* r = &buffer_[3 + 7 * k];
    EXPECT_EQ(r[0], g.counts[k]) << "half " << k;
    EXPECT_EQ(r[1], Address(&buffer_[starts[k] / 4]));
    EXPECT_EQ(r[2], kBus + starts[k]);
    EXPECT_EQ(r[3], kWindow + 0x2000030);
    EXPECT_EQ(r[4], 0xB0000004u);
    EXPECT_EQ(r[5], g.drawn[k]);
  }
  EXPECT_EQ(buffer_[2], 0xCCCCCCCCu);  // between the window base and the records
  EXPECT_EQ(buffer_[16], 100u << 4);    // half 1's seventh word: half 0's first payload
}

TEST_P(DmaChainTest, DescriptorsLinkToTheNextAndRotateTheRegisterGroups) {
  const Geometry& g = GetParam();
  const ULONG starts[2] = {64, g.size / 2};
  for (int k = 0; k < 2; ++k) {
    const ULONG count = g.counts[k];
    ASSERT_LE(starts[k] + 28 * count, k == 0 ? g.size / 2 : g.size);
    ULONG drawn = 0;
    for (ULONG i = 0; i < count; ++i) {
      const uint32_t* d = &buffer_[(starts[k] + 28 * i) / 4];
      EXPECT_EQ(d[2], 1u);
      if (d[3] == 3) ++drawn;
      if (i + 1 == count) {
        EXPECT_EQ(d[4] | d[5] | d[6], 0u) << "the last descriptor ends the chain";
        continue;
      }
      EXPECT_EQ(d[4], (kBus + starts[k] + 28 * (i + 1)) | 1) << "descriptor " << i;
      EXPECT_EQ(d[5], kWindow + 0x2000030 + 64 * ((i + 1) % 3)) << "descriptor " << i;
      EXPECT_EQ(d[6], i + 2 == count ? 0xD0000004u : 0xB0000004u) << "descriptor " << i;
    }
    EXPECT_EQ(drawn, g.drawn[k]);
  }
}

INSTANTIATE_TEST_SUITE_P(, DmaChainTest, ::testing::ValuesIn(kGeometries));

struct Payload {
  uint32_t x, y, flag;
  bool operator==(const Payload&) const = default;
};

void PrintTo(const Payload& p, std::ostream* os) { *os << "(" << p.x << ", " << p.y << ", " << p.flag << ")"; }

TEST(DmaPositionsTest, ZigZagInBandsWrapAtTheRightAndRestartBelowTheBottom) {
  constexpr ULONG kCount = 90'000;
  constexpr ULONG kPeriod = 207 * 434;  // 207 bands of 434 positions, from y 924 down to 100
  std::vector<uint32_t> words(kCount * 7);
  const ULONG drawn = FillDmaDescriptors(words.data(), kBus, kCount, kWindow);
  auto at = [&](ULONG i) {
    const uint32_t* d = &words[7 * i];
    EXPECT_EQ(d[2], 1u);
    return Payload{d[0] >> 4, d[1] >> 4, d[3]};
  };
  EXPECT_EQ(at(0), (Payload{100, 924, 0}));
  EXPECT_EQ(at(1), (Payload{100, 920, 0}));
  EXPECT_EQ(at(2), (Payload{105, 924, 3}));
  EXPECT_EQ(at(3), (Payload{105, 920, 3}));
  EXPECT_EQ(at(433), (Payload{1180, 920, 3}));
  EXPECT_EQ(at(434), (Payload{100, 920, 0}));  // the next band, 4 lower
  EXPECT_EQ(at(435), (Payload{100, 916, 0}));
  EXPECT_EQ(at(436), (Payload{105, 920, 3}));
  EXPECT_EQ(at(kPeriod - 2), (Payload{1180, 100, 3}));
  EXPECT_EQ(at(kPeriod - 1), (Payload{1180, 96, 3}));
  EXPECT_EQ(at(kPeriod), (Payload{100, 924, 0}));  // back at the top
  ULONG flagged = 0;
  for (ULONG i = 0; i < kCount; ++i) {
    const Payload p = at(i);
    ASSERT_LE(p.x, 1180u) << i;
    ASSERT_GE(p.y, 96u) << i;
    ASSERT_EQ(p, at(i % kPeriod)) << i;
    if (p.flag == 3) ++flagged;
  }
  EXPECT_EQ(drawn, flagged);
}

}  // namespace
