// Setting and querying the current mode, resetting the device, and loading colour registers,
// through the display driver's requests.
#include <cstring>

#include <gtest/gtest.h>

#include "miniport/modes.h"
#include "support/harness.h"
#include "support/requests.h"

namespace {

using miniport_test::KernelCall;
using miniport_test::SetDisplay;
using miniport_test::SetMode;

// Expected when the buffers are long enough but the contents, or the moment, are not acceptable; a
// short buffer gets ERROR_INSUFFICIENT_BUFFER instead.
constexpr VP_STATUS kRefused = ERROR_INVALID_PARAMETER;

// The Boot sits in an optional because each test picks its board and seeds the registry before the
// driver loads. registry_ is declared first, so it is destroyed last and the driver unloads while
// the test's registry file still exists.
class CurrentModeTest : public ::testing::Test {
 protected:
  // The mask has to be in the registry before the miniport starts, and the display goes on before
  // a test sets modes or loads colours.
  void Start(std::string_view preset, ULONG mask = 141) {
    miniport_test::SeedDword("UserConfigurationMask", mask);
    boot_.emplace(preset);
    ASSERT_EQ(boot_->Start(), STATUS_SUCCESS);
    ASSERT_EQ(SetDisplay(1), NO_ERROR);
  }
  platform::videoport::RequestResult QueryCurrent(VIDEO_MODE_INFORMATION& m) {
    return KernelCall(IOCTL_VIDEO_QUERY_CURRENT_MODE, nullptr, 0, &m, sizeof m);
  }
  size_t VideoWrites() { return boot_->board().videoWrites().Writes().size(); }

  miniport_test::RegistryFile registry_;
  std::optional<miniport_test::Boot> boot_;
};

TEST_F(CurrentModeTest, IsUnknownUntilAModeIsSetThenCarriesItsRefresh) {
  Start("pemto1_12chip");
  VIDEO_MODE_INFORMATION m{};
  EXPECT_EQ(QueryCurrent(m).status, kRefused);
  ASSERT_EQ(SetMode(7), NO_ERROR);  // 1280 x 1024 at 66 Hz
  const auto r = QueryCurrent(m);
  ASSERT_EQ(r.status, NO_ERROR);
  EXPECT_EQ(r.information, 80u);
  EXPECT_EQ(m.VisScreenWidth, 1280u);
  EXPECT_EQ(m.Frequency, 66u);
  // The current mode's record carries index 0, although mode 7 was set.
  EXPECT_EQ(m.ModeIndex, 0u);
  EXPECT_EQ(m.DriverSpecificAttributeFlags, 0x1F0004u);
}

struct Refusal {
  const char* label;
  const char* preset;
  ULONG mask;
  ULONG index;
};

void PrintTo(const Refusal& r, std::ostream* os) { *os << r.label; }

// 0xFFFFFFFF would slip past a bound check that first adds one to the index, since the sum wraps
// to 0.
const Refusal kRefusals[] = {
    {"past_the_list", "pemto1_12chip", 141, 10},
    {"far_past_the_list", "pemto1_12chip", 141, 0xFFFFFFFF},
    {"not_offered", "pemto1_12chip", 0x40, 0},
    // 4 chips: only (32, 800, 75 Hz, group 3) has a timing record.
    {"4chips_1280_32bit", "pemto3_4chip", 0, 0},
    {"4chips_640_offered_without_timing", "pemto3_4chip", 141, 3},
    {"4chips_12bit", "pemto3_4chip", 0, 6},
    // 6 chips: the 32- and 12-bit entries have none.
    {"6chips_32bit", "pemto2_6chip", 141, 0},
    {"6chips_12bit", "pemto2_6chip", 0, 1},
};

// Adds only the parameter interface; TestWithParam would bring in a second Test base.
class SetModeRefusalTest : public CurrentModeTest, public ::testing::WithParamInterface<Refusal> {};

TEST_P(SetModeRefusalTest, LeavesTheCurrentModeAndTheBoardAlone) {
  Start(GetParam().preset, GetParam().mask);
  // A mode set before, where the board has one that can be set.
  const ModeEntry* list = boot_->extension()->modeList;
  // Stops at the first mode that can be set, or at the entry with bitsPerPixel 0 that ends the
  // list. If none can be set, hadMode below holds the refusal.
  for (ULONG i = 0; list[i].bitsPerPixel != 0 && SetMode(i) != NO_ERROR; ++i) {
  }
  VIDEO_MODE_INFORMATION before{};
  const VP_STATUS hadMode = QueryCurrent(before).status;
  // Leaves only the writes of the refused request to be counted.
  boot_->board().videoWrites().Clear();

  const auto r = KernelCall(IOCTL_VIDEO_SET_CURRENT_MODE, &GetParam().index, 4);
  EXPECT_EQ(r.status, kRefused);
  EXPECT_EQ(VideoWrites(), 0u);
  VIDEO_MODE_INFORMATION after{};
  ASSERT_EQ(QueryCurrent(after).status, hadMode);
  // Both records start zeroed, so they also compare equal when neither query filled one in.
  EXPECT_EQ(std::memcmp(&before, &after, sizeof before), 0);
}

INSTANTIATE_TEST_SUITE_P(, SetModeRefusalTest, ::testing::ValuesIn(kRefusals),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(CurrentModeTest, AResetOfTheDeviceDoesNothing) {
  Start("pemto1_12chip");
  boot_->machine().host().ClearLog();
  const auto r = KernelCall(IOCTL_VIDEO_RESET_DEVICE);
  EXPECT_EQ(r.status, NO_ERROR);
  EXPECT_TRUE(boot_->machine().WindowAccesses().empty());
}

// VIDEO_CLUT: the header, then the entries.
std::vector<uint8_t> Clut(USHORT first, USHORT count, size_t entries) {
  // The header holds the count, then the first index, the reverse of the parameters. The count is
  // independent of `entries`, so a buffer can claim more than it carries: 16 counted with 15 sent
  // gives 64 bytes where 68 are needed.
  std::vector<uint8_t> bytes(4 + 4 * entries);
  std::memcpy(bytes.data(), &count, 2);
  std::memcpy(bytes.data() + 2, &first, 2);
  for (size_t i = 0; i < entries; ++i) {
    bytes[4 + 4 * i] = static_cast<uint8_t>(0x10 + i);
    bytes[5 + 4 * i] = static_cast<uint8_t>(0x40 + i);
    bytes[6 + 4 * i] = static_cast<uint8_t>(0x80 + i);
    bytes[7 + 4 * i] = 0xEE;  // not a colour
  }
  return bytes;
}

struct ClutCase {
  const char* label;
  USHORT first, count;
  size_t entries;  // sent
  VP_STATUS status;
};

void PrintTo(const ClutCase& c, std::ostream* os) { *os << c.label; }

// The palette has 256 entries: 250 + 6 = 256 just fits, 250 + 7 = 257 does not.
const ClutCase kCluts[] = {
    {"header_only_short", 0, 1, 0, ERROR_INSUFFICIENT_BUFFER},
    {"fewer_entries_than_counted", 0, 16, 15, ERROR_INSUFFICIENT_BUFFER},
    {"no_entries", 0, 0, 0, kRefused},
    {"first_past_the_palette", 256, 1, 1, kRefused},
    {"runs_past_the_palette", 250, 7, 7, kRefused},
    {"ends_at_the_palette", 250, 6, 6, NO_ERROR},
    {"whole_palette", 0, 256, 256, NO_ERROR},
};

class ColorRegistersTest : public CurrentModeTest, public ::testing::WithParamInterface<ClutCase> {};

TEST_P(ColorRegistersTest, LoadsEntriesFromTheirPaletteIndexOrTouchesNothing) {
  const ClutCase& c = GetParam();
  Start("pemto1_12chip");
  boot_->board().videoWrites().Clear();
  const auto clut = Clut(c.first, c.count, c.entries);
  // Only header_only_short is cut to 3 bytes, one less than the header; no_entries sends all 4 and
  // is refused for its zero count.
  const ULONG length = c.entries == 0 && c.count == 1 ? 3 : static_cast<ULONG>(clut.size());
  const auto r = KernelCall(IOCTL_VIDEO_SET_COLOR_REGISTERS, clut.data(), length);
  EXPECT_EQ(r.status, c.status);
  EXPECT_EQ(r.information, 0u);
  const auto runs = boot_->board().videoWrites().Runs();
  if (c.status != NO_ERROR) {
    EXPECT_TRUE(boot_->board().videoWrites().Writes().empty());
    return;
  }
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0].index, 0x4000 + c.first);
  std::vector<uint8_t> expected;
  // Three bytes per entry reach the palette and the 0xEE byte is dropped, so 6 entries make one
  // run of 18 bytes.
  for (size_t i = 0; i < c.count; ++i) {
    expected.insert(expected.end(), {clut[4 + 4 * i], clut[5 + 4 * i], clut[6 + 4 * i]});
  }
  EXPECT_EQ(runs[0].data, expected);
}

INSTANTIATE_TEST_SUITE_P(, ColorRegistersTest, ::testing::ValuesIn(kCluts),
                         [](const auto& info) { return std::string(info.param.label); });

}  // namespace
