// The mode records the display driver lists: their contents in list order, the colour masks of
// each chip revision, and ModeFlags rebuilt from the registry whenever the modes are counted.
#include <gtest/gtest.h>

#include "support/harness.h"
#include "support/requests.h"

namespace {

using miniport_test::KernelCall;
using miniport_test::QueryModes;

// Field order matters: the rows below are plain aggregates of numbers, and exchanging two fields
// would still compile.
struct Shape {
  ULONG bits, width, height, stride, hz, index;
};

// The 12-chip list: all 32-bit, four widths at two to four refresh rates.
const Shape k12ChipModes[] = {
    {32, 640, 480, 2560, 60, 0},    {32, 640, 480, 2560, 72, 1},    {32, 800, 600, 3200, 60, 2},
    {32, 800, 600, 3200, 72, 3},    {32, 1024, 768, 4096, 70, 4},   {32, 1024, 768, 4096, 75, 5},
    {32, 1280, 1024, 5120, 60, 6},  {32, 1280, 1024, 5120, 66, 7},  {32, 1280, 1024, 5120, 72, 8},
    {32, 1280, 1024, 5120, 75, 9},
};

// The board is an optional because each test picks its preset, and some must seed the registry
// before the start reads it. registry_ comes first so that it outlives the boot.
class ModeRecordsTest : public ::testing::Test {
 protected:
  void Start(std::string_view preset) {
    // emplace destroys an earlier Boot before it builds the new one, so two boards never exist
    // together here.
    boot_.emplace(preset);
    ASSERT_EQ(boot_->Start(), STATUS_SUCCESS);
  }

  miniport_test::RegistryFile registry_;
  std::optional<miniport_test::Boot> boot_;
};

TEST_F(ModeRecordsTest, ListsEachOfferedEntryWithItsIndexAndRefresh) {
  Start("pemto1_12chip");
  const auto modes = QueryModes();
  // The sizes must agree before the loop, which indexes k12ChipModes by the position in the
  // returned list.
  ASSERT_EQ(modes.size(), std::size(k12ChipModes));
  for (size_t i = 0; i < modes.size(); ++i) {
    const VIDEO_MODE_INFORMATION& m = modes[i];
    const Shape& s = k12ChipModes[i];
    EXPECT_EQ(m.Length, 80u);
    EXPECT_EQ(m.ModeIndex, s.index);
    EXPECT_EQ(m.VisScreenWidth, s.width);
    EXPECT_EQ(m.VisScreenHeight, s.height);
    EXPECT_EQ(m.ScreenStride, s.stride);
    EXPECT_EQ(m.NumberOfPlanes, 1u);
    EXPECT_EQ(m.BitsPerPlane, s.bits);
    EXPECT_EQ(m.Frequency, s.hz);
    EXPECT_EQ(m.XMillimeter, 320u);
    EXPECT_EQ(m.YMillimeter, 240u);
    EXPECT_EQ(m.NumberRedBits + m.NumberGreenBits + m.NumberBlueBits, 24u);
    EXPECT_EQ(m.AttributeFlags, static_cast<ULONG>(VIDEO_MODE_COLOR | VIDEO_MODE_GRAPHICS));
    EXPECT_EQ(m.VideoMemoryBitmapWidth, s.width);
    EXPECT_EQ(m.VideoMemoryBitmapHeight, s.height);
    // These are the flags for the default mask 141: RAMDAC class 0x04, swap sync 0x010000, and
    // 0x1E0000 for the 12-chip board and its planes.
    EXPECT_EQ(m.DriverSpecificAttributeFlags, 0x1F0004u);
  }
}

TEST_F(ModeRecordsTest, FourChipBoardsListTheirOwnEntriesWithTheWideStrideAt640) {
  miniport_test::SeedDword("UserConfigurationMask", 0);  // everything
  Start("pemto3_4chip");
  const auto modes = QueryModes();
  ASSERT_EQ(modes.size(), 12u);
  // The stride is four bytes a pixel at every depth (1280 * 4 = 5120, 800 * 4 = 3200), except that
  // 640 wide at 12 and 16 bits, entries 7 and 11, takes 4096 instead of 2560.
  const ULONG strides[12] = {5120, 4096, 3200, 2560, 5120, 4096, 3200, 4096, 5120, 4096, 3200, 4096};
  const ULONG bits[12] = {32, 32, 32, 32, 12, 12, 12, 12, 16, 16, 16, 16};
  for (ULONG i = 0; i < 12; ++i) {
    EXPECT_EQ(modes[i].ModeIndex, i);
    EXPECT_EQ(modes[i].ScreenStride, strides[i]) << "mode " << i;
    EXPECT_EQ(modes[i].BitsPerPlane, bits[i]) << "mode " << i;
    EXPECT_EQ(modes[i].Frequency, 75u);
    EXPECT_EQ(modes[i].DriverSpecificAttributeFlags, 0x10004u);
  }
}

struct MaskCase {
  const char* preset;
  bool exchanged;  // chip revision byte 0
};

TEST_F(ModeRecordsTest, ChipRevisionZeroExchangesTheRedAndGreenMasks) {
  struct Masks {
    ULONG bits, red, green, blue;
  };
  const Masks standard[] = {{32, 0xFF0000, 0xFF00, 0xFF}, {12, 0xF00, 0xF0, 0xF}, {16, 0xF800, 0x7E0, 0x1F}};
  for (const MaskCase c : {MaskCase{"pemto2_6chip", false}, MaskCase{"pemto3_4chip", true}}) {
    // Mask 0 offers every depth, so each mask row that the board has modes for gets checked.
    miniport_test::SeedDword("UserConfigurationMask", 0);
    Start(c.preset);
    const auto modes = QueryModes();
    ASSERT_FALSE(modes.empty());
    for (const VIDEO_MODE_INFORMATION& m : modes) {
      for (const Masks& s : standard) {
        if (s.bits != m.BitsPerPlane) continue;
        // On the revision-0 board a 16-bit mode reports red 0x7E0 and green 0xF800, the reverse of
        // the usual order; blue stays 0x1F on both.
        EXPECT_EQ(m.RedMask, c.exchanged ? s.green : s.red) << c.preset << " " << s.bits;
        EXPECT_EQ(m.GreenMask, c.exchanged ? s.red : s.green) << c.preset << " " << s.bits;
        EXPECT_EQ(m.BlueMask, s.blue);
      }
    }
    // Ends this board before the next round seeds the registry, so the new seed cannot meet a
    // running miniport.
    boot_.reset();
  }
}

TEST_F(ModeRecordsTest, CountingTheModesRereadsTheRegistryListingAloneDoesNot) {
  Start("pemto1_12chip");
  ASSERT_EQ(QueryModes().size(), 10u);
  const std::string key = miniport_test::DeviceKey();
  ASSERT_TRUE(platform::registry::SetDword(key, "UserConfigurationMask", 0x90));  // overlay, 32-bit
  ASSERT_TRUE(platform::registry::SetDword(key, "PixelPerfect", 1));
  ASSERT_TRUE(platform::registry::SetDword(key, "SwapSync", 0));

  std::vector<VIDEO_MODE_INFORMATION> listed(10);
  // The raw request leaves out the count that QueryModes makes first. 800 bytes hold exactly ten
  // records of 80, and they still show the flags from before the registry changed.
  ASSERT_EQ(KernelCall(IOCTL_VIDEO_QUERY_AVAIL_MODES, nullptr, 0, listed.data(), 800).status, NO_ERROR);
  EXPECT_EQ(listed[0].DriverSpecificAttributeFlags, 0x1F0004u);

  const auto modes = QueryModes();
  ASSERT_EQ(modes.size(), 10u);
  // From 0x1F0004, swap sync (0x010000) and the default planes (0x180000) are gone, and the
  // overlay (0x200000) and pixel-perfect (0x10) bits are new: 0x260014.
  for (const auto& m : modes) EXPECT_EQ(m.DriverSpecificAttributeFlags, 0x260014u);

  // Counting with too small a buffer still rebuilds.
  ASSERT_TRUE(platform::registry::SetDword(key, "UserConfigurationMask", 0x40));
  VIDEO_NUM_MODES count{};
  // Seven bytes are one short of the reply. The request fails, yet the list has already been
  // rebuilt: the 12-chip list has no 16-bit entries, so mask 0x40 leaves none valid.
  EXPECT_EQ(KernelCall(IOCTL_VIDEO_QUERY_NUM_AVAIL_MODES, nullptr, 0, &count, 7).status,
            static_cast<VP_STATUS>(ERROR_INSUFFICIENT_BUFFER));
  EXPECT_EQ(boot_->extension()->numValidModes, 0u);
  const auto r = KernelCall(IOCTL_VIDEO_QUERY_NUM_AVAIL_MODES, nullptr, 0, &count, sizeof count);
  EXPECT_EQ(r.information, 8u);
  EXPECT_EQ(count.NumModes, 0u);
  // The record length is reported even when there is no mode to list.
  EXPECT_EQ(count.ModeInformationLength, 80u);
}

}  // namespace
