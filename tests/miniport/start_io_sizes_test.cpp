// Every request with a buffer one byte short of what it needs: ERROR_INSUFFICIENT_BUFFER, no
// bytes returned, and nothing done to the board, its memory or the processes.
#include <cstring>

#include <gtest/gtest.h>

#include "support/harness.h"
#include "support/requests.h"

namespace {

using miniport_test::KernelCall;

struct Short {
  const char* label;
  ULONG code;
  ULONG input, output;  // the lengths sent: one of them one byte short
};

void PrintTo(const Short& s, std::ostream* os) { *os << s.label; }

// The default board offers ten modes (800 bytes of records).
const Short kShort[] = {
    {"avail_modes", IOCTL_VIDEO_QUERY_AVAIL_MODES, 0, 799},
    {"num_avail_modes", IOCTL_VIDEO_QUERY_NUM_AVAIL_MODES, 0, 7},
    {"current_mode", IOCTL_VIDEO_QUERY_CURRENT_MODE, 0, 79},
    {"set_mode", IOCTL_VIDEO_SET_CURRENT_MODE, 3, 0},
    {"color_registers_header", IOCTL_VIDEO_SET_COLOR_REGISTERS, 3, 0},
    {"color_registers_entries", IOCTL_VIDEO_SET_COLOR_REGISTERS, 4 + 4 * 16 - 1, 0},
    {"map_output", IOCTL_VIDEO_MAP_VIDEO_MEMORY, 4, 15},
    {"map_input", IOCTL_VIDEO_MAP_VIDEO_MEMORY, 3, 16},
    {"unmap", IOCTL_VIDEO_UNMAP_VIDEO_MEMORY, 3, 0},
    {"texture_memory", IOCTL_TARVEL_QUERY_TEXTURE_MEMORY, 0, 3},
    {"allocate_input", IOCTL_TARVEL_ALLOCATE_DMA_BUFFER, 3, 20},
    {"allocate_output", IOCTL_TARVEL_ALLOCATE_DMA_BUFFER, 4, 19},
    {"free", IOCTL_TARVEL_FREE_DMA_BUFFER, 19, 0},
    {"board_base", IOCTL_TARVEL_QUERY_BOARD_BASE, 0, 3},
    {"display_enable", IOCTL_TARVEL_SET_DISPLAY_ENABLE, 3, 0},
    {"filter", IOCTL_TARVEL_QUERY_FILTER, 0, 7},
    {"driver_dma_buffer", IOCTL_TARVEL_QUERY_DRIVER_DMA_BUFFER, 0, 19},
    {"chip_summary", IOCTL_TARVEL_QUERY_CHIP_SUMMARY, 0, 23},
};

class ShortBufferTest : public ::testing::TestWithParam<Short> {
 protected:
  void SetUp() override {
    ASSERT_EQ(boot_.Start(), STATUS_SUCCESS);
    ASSERT_EQ(miniport_test::SetMode(0), NO_ERROR);
    boot_.machine().host().ClearLog();
  }

  miniport_test::RegistryFile registry_;
  miniport_test::Boot boot_;
};

TEST_P(ShortBufferTest, IsRefusedWithNothingDone) {
  const Short& s = GetParam();
  // Well-formed contents: a settable mode, an enable, sixteen colours, a 4 KB allocation, the
  // driver's own buffer for the free.
  std::vector<uint8_t> buffer(4096);
  const ULONG words[] = {0x1000, 0x10000};
  std::memcpy(buffer.data(), words, sizeof words);
  const auto blocks = platform::kernel::ContiguousBlocks().size();
  const auto views = platform::kernel::ProcessViews().size();
  const ULONG flags = boot_.extension()->modeFlags;
  const auto r = KernelCall(s.code, buffer.data(), s.input, buffer.data(), s.output);
  EXPECT_EQ(r.status, static_cast<VP_STATUS>(ERROR_INSUFFICIENT_BUFFER));
  EXPECT_EQ(r.information, 0u);
  EXPECT_TRUE(boot_.machine().WindowAccesses().empty());
  EXPECT_EQ(platform::kernel::ContiguousBlocks().size(), blocks);
  EXPECT_EQ(platform::kernel::ProcessViews().size(), views);
  EXPECT_EQ(boot_.extension()->modeFlags, flags);
}

INSTANTIATE_TEST_SUITE_P(, ShortBufferTest, ::testing::ValuesIn(kShort),
                         [](const auto& info) { return std::string(info.param.label); });

}  // namespace
