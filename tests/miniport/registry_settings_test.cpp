// The user's configuration values as the miniport reads them at its start: defaults for what is
// absent or too short, the first word of longer values, and the ModeFlags bits they set.
#include <gtest/gtest.h>

#include "miniport/registry_values.h"
#include "support/extension_fixture.h"
#include "support/harness.h"

namespace {

using miniport_test::SeedValue;

// Holds raw bytes rather than a number, so a row can seed a value of the wrong length or type.
struct Seed {
  const char* name;
  DWORD type;
  std::vector<uint8_t> data;
};

struct Settings {
  const char* label;
  std::vector<Seed> seeds;
  ULONG pciBusSpeed, swapSync, filterSelect, filterWidth, mask;
  ULONG modeFlags;  // after the start on the default board: IBM640, 12 chips, planes by the mask
};

// GoogleTest finds this by argument-dependent lookup and prints the label in failures instead of a
// dump of the struct's bytes.
void PrintTo(const Settings& s, std::ostream* os) { *os << s.label; }

// Least significant byte first, as a REG_DWORD is stored: Word(0x9C) is {0x9C, 0, 0, 0}.
std::vector<uint8_t> Word(ULONG v) {
  return {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v >> 16),
          static_cast<uint8_t>(v >> 24)};
}

// Each modeFlags differs from the default 0x1F0004 by what its row seeds: SwapSync 0 clears
// 0x10000, PixelPerfect adds 0x10, and ForceHwCursor adds the single bit 0x20 though its value is
// 5. The type is not enforced, only the length: three bytes fall back to the default, five bytes
// give their first four, and the text '0' gives its character code 0x30, not the number 0.
const Settings kSettings[] = {
    {"defaults", {}, 30, 1, 0, 0, 141, 0x1F0004},
    {"swap_sync_off", {{"SwapSync", REG_DWORD, Word(0)}}, 30, 0, 0, 0, 141, 0x1E0004},
    {"pixel_perfect", {{"PixelPerfect", REG_DWORD, Word(1)}}, 30, 1, 0, 0, 141, 0x1F0014},
    {"hw_cursor", {{"ForceHwCursor", REG_DWORD, Word(5)}}, 30, 1, 0, 0, 141, 0x1F0024},
    {"texels_32", {{"Default32BitTexels", REG_DWORD, Word(1)}}, 30, 1, 0, 0, 141, 0x9F0004},
    {"softimage", {{"SoftimageSupport", REG_BINARY, Word(1)}}, 30, 1, 0, 0, 141, 0x11F0004},
    {"page_values",
     {{"PciBusSpeed", REG_DWORD, Word(33)},
      {"FilterSelect", REG_DWORD, Word(3)},
      {"FilterWidth", REG_BINARY, Word(9)},
      {"USERCONFIGURATIONMASK", REG_DWORD, Word(0x9C)}},
     33, 1, 3, 9, 0x9C, 0x3F0004},
    {"too_short", {{"PciBusSpeed", REG_BINARY, {33, 0, 0}}, {"SwapSync", REG_BINARY, {}}}, 30, 1, 0, 0, 141,
     0x1F0004},
    {"longer_gives_first_word", {{"SwapSync", REG_BINARY, {0, 0, 0, 0, 1}}}, 30, 0, 0, 0, 141, 0x1E0004},
    {"text_gives_its_bytes", {{"UserConfigurationMask", REG_SZ, {'0', 0, 0, 0}}}, 30, 1, 0, 0, 0x30,
     0x270004},
};

class RegistrySettingsTest : public ::testing::TestWithParam<Settings> {};

TEST_P(RegistrySettingsTest, StartReadsThemWithTheirDefaults) {
  miniport_test::RegistryFile registry;
  // The seeds must be stored before Start, which is when the settings are read.
  for (const Seed& s : GetParam().seeds) SeedValue(s.name, s.type, s.data);
  miniport_test::Boot boot;
  ASSERT_EQ(boot.Start(), STATUS_SUCCESS);
  const DeviceExtension* ext = boot.extension();
  EXPECT_EQ(ext->pciBusSpeed, GetParam().pciBusSpeed);
  EXPECT_EQ(ext->swapSync, GetParam().swapSync);
  EXPECT_EQ(ext->filterSelect, GetParam().filterSelect);
  EXPECT_EQ(ext->filterWidth, GetParam().filterWidth);
  EXPECT_EQ(ext->userConfigurationMask, GetParam().mask);
  EXPECT_EQ(ext->modeFlags, GetParam().modeFlags);
}

// The label becomes part of the test's name, so it must be unique and use only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(, RegistrySettingsTest, ::testing::ValuesIn(kSettings),
                         [](const auto& info) { return std::string(info.param.label); });

// A value removed since the last read falls back to its default on the next one.
TEST(RegistryRereadTest, ARemovedValueFallsBackToItsDefault) {
  miniport_test::ExtensionFixture f("pemto1_12chip");
  const std::string key = miniport_test::DeviceKey();
  ASSERT_TRUE(platform::registry::SetDword(key, "PixelPerfect", 1));
  // A stored 0 must be kept as 0 and not taken for an absent value, whose default is 141.
  ASSERT_TRUE(platform::registry::SetDword(key, "UserConfigurationMask", 0));
  DeviceExtension* ext = f.ext();
  ReadRegistrySettings(ext);
  EXPECT_EQ(ext->pixelPerfect, 1u);
  EXPECT_EQ(ext->userConfigurationMask, 0u);

  ASSERT_TRUE(platform::registry::DeleteValue(key, "PixelPerfect"));
  ASSERT_TRUE(platform::registry::DeleteValue(key, "UserConfigurationMask"));
  // Cleared so that the bits checked below can come only from the second read.
  ext->modeFlags = 0;
  ReadRegistrySettings(ext);
  EXPECT_EQ(ext->pixelPerfect, 0u);
  EXPECT_EQ(ext->userConfigurationMask, 141u);
  // Only the bit of the default SwapSync is left; PixelPerfect's 0x10 is gone. The other bits seen
  // after a full start are missing because ReadRegistrySettings runs here on its own.
  EXPECT_EQ(ext->modeFlags, 0x10000u);
}

}  // namespace
