// The mode list for every chip count and configuration mask: which entries are offered, against
// the mode-enable rules and the 4-chip table as written down for the settings page's options.
#include <bit>

#include <gtest/gtest.h>

#include "miniport/modes.h"
#include "support/extension_fixture.h"
#include "support/harness.h"

namespace {

// The 4-chip words for masks with exactly one colour bit, by the option bits (mask & 0x1F), for
// 12-, 16- and 32-bit colour.
constexpr uint8_t kOneColour4Chips[32][3] = {
    {0x3F, 0x2F, 0xFF}, {0x33, 0x23, 0x33}, {0x3F, 0x2F, 0x33}, {0x33, 0x23, 0x31},
    {0x37, 0x2F, 0x33}, {0x33, 0x23, 0x33}, {0x37, 0x2F, 0x31}, {0x33, 0x23, 0x31},
    {0x33, 0x23, 0x33}, {0x33, 0x23, 0x33}, {0x33, 0x23, 0x31}, {0x33, 0x23, 0x31},
    {0x33, 0x23, 0x33}, {0x33, 0x23, 0x33}, {0x33, 0x23, 0x31}, {0x33, 0x23, 0x31},
    {0x33, 0x23, 0x33}, {0x33, 0x23, 0x33}, {0x33, 0x23, 0x31}, {0x33, 0x23, 0x31},
    {0x33, 0x23, 0x33}, {0x33, 0x23, 0x33}, {0x33, 0x23, 0x31}, {0x33, 0x23, 0x31},
    {0x33, 0x23, 0x33}, {0x33, 0x23, 0x33}, {0x33, 0x23, 0x31}, {0x33, 0x23, 0x31},
    {0x33, 0x23, 0xFF}, {0x33, 0x23, 0x33}, {0x33, 0x23, 0x31}, {0x33, 0x23, 0x31},
};

// The widths a mask allows on a board, as bits 640 = 1, 800 = 2, 1024 = 4, 1280 = 8.
uint32_t Widths(ULONG chips, uint32_t mask) {
  // Bits 5 to 7 of the mask choose the colour depths, the low five are options that matter only to
  // 4-chip boards with one depth. Mask 141 (0x8D) on 4 chips has colour 0x80 and options 0x0D; row
  // 13 gives 0x33, whose low four bits allow 640 and 800.
  const uint32_t colours = mask & 0xE0;
  if (chips == 12) return colours == 0x40 ? 0x2F : 0xFF;
  // Only bit 4 of these values stands for a width in the 6-chip list's range, so either way 1024
  // is what the mask allows there.
  if (chips == 6) return colours == 0x40 ? 0x24 : 0x34;
  switch (colours) {
    case 0x20: return kOneColour4Chips[mask & 0x1F][0];
    case 0x40: return kOneColour4Chips[mask & 0x1F][1];
    case 0x80: return kOneColour4Chips[mask & 0x1F][2];
    default: return std::popcount(colours) >= 2 ? 0xFF : 0;  // none: never used, no colour bit
  }
}

// A width outside these four gets no bit, so a nonzero mask can never offer it.
uint32_t WidthBit(ULONG width) {
  return width == 640 ? 1 : width == 800 ? 2 : width == 1024 ? 4 : width == 1280 ? 8 : 0;
}

uint32_t DepthBit(ULONG bits) { return bits == 12 ? 0x20 : bits == 16 ? 0x40 : 0x80; }

struct Board {
  ULONG chips;
  ModeEntry* list;
  const ModeEnableTable* table;
  ULONG entries;
};

// The entry counts are written out here instead of being taken from the driver, so a list that
// gains or loses entries fails the comparison with numModeEntries.
const Board kBoards[] = {
    {4, ModeList4Chips, &ModeEnableTable4Chips, 12},
    {6, ModeList6Chips, &ModeEnableTable6Chips, 3},
    {12, ModeList12Chips, &ModeEnableTable12Chips, 10},
};

class ModeListTest : public ::testing::Test {
 protected:
  // Points one extension at another board's list and table without starting that board. The
  // revision's low byte is 1, not 0, because revision 0 exchanges the red and green masks.
  void Use(const Board& b) {
    ext()->ramChipCount = b.chips;
    ext()->modeList = b.list;
    ext()->modeEnableTable = b.table->data();
    ext()->chipRevision = 0x03800001;
  }
  // The indexes of the entries offered for a mask.
  std::vector<ULONG> Offered(ULONG mask) {
    // BuildModeList takes the mask from the registry, so it must be stored first. The rebuild then
    // marks entries valid in the shared list, which is why the indexes are collected before the
    // next call.
    platform::registry::SetDword(miniport_test::DeviceKey(), "UserConfigurationMask", mask);
    BuildModeList(ext());
    std::vector<ULONG> out;
    for (ULONG i = 0; i < ext()->numModeEntries; ++i) {
      if (ext()->modeList[i].valid != 0) out.push_back(i);
    }
    EXPECT_EQ(out.size(), ext()->numValidModes);
    return out;
  }
  DeviceExtension* ext() { return f_.ext(); }

  miniport_test::RegistryFile registry_;
  miniport_test::ExtensionFixture f_{"pemto1_12chip"};
};

TEST_F(ModeListTest, EveryMaskOffersTheWidthsItsTableAllowsInItsOwnDepths) {
  for (const Board& b : kBoards) {
    Use(b);
    // Going past 255 checks that only the low byte picks the table row, while the test for zero
    // uses the whole mask: 0x100 is not zero, so it filters, finds no colour bit and offers
    // nothing.
    for (ULONG mask = 0; mask < 0x200; ++mask) {
      std::vector<ULONG> expected;
      for (ULONG i = 0; i < b.entries; ++i) {
        const ModeEntry& e = b.list[i];
        // Mask 0 skips both checks and offers everything. Otherwise an entry needs its width in
        // the table's byte and its own depth in the mask, as a row may allow widths for a depth
        // that was not asked for.
        const bool offered = mask == 0 || ((Widths(b.chips, mask & 0xFF) & WidthBit(e.width)) != 0 &&
                                           (mask & DepthBit(e.bitsPerPixel)) != 0);
        if (offered) expected.push_back(i);
      }
      // ASSERT stops at the first mismatch; a wrong rule could otherwise repeat itself over up to
      // 1,536 combinations.
      ASSERT_EQ(Offered(mask), expected) << b.chips << " chips, mask 0x" << std::hex << mask;
      ASSERT_EQ(ext()->numModeEntries, b.entries);
    }
  }
}

TEST_F(ModeListTest, TheTablesHoldTheirRulesWordForWord) {
  for (const Board& b : kBoards) {
    for (uint32_t mask = 0; mask < 256; ++mask) {
      if ((mask & 0xE0) == 0 && b.chips == 4) continue;  // never read: no colour bit
      // Compares whole bytes, including the upper bits that no width uses and that the test above
      // therefore cannot notice.
      EXPECT_EQ((*b.table)[mask], Widths(b.chips, mask)) << b.chips << " chips, mask 0x" << std::hex << mask;
    }
  }
}

struct Example {
  const char* label;
  ULONG chips;
  ULONG mask;
  std::vector<ULONG> offered;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the label in place of the
// struct's raw bytes.
void PrintTo(const Example& e, std::ostream* os) { *os << e.label; }

// Mask 0x9C on 4 chips has colour 0x80 and options 0x1C; row 28 gives 0xFF, every width, and the
// 32-bit depth leaves entries 0 to 3. Mask 0x41 uses row 1, 0x23, which allows 640 and 800 and
// leaves entries 10 and 11.
const Example kExamples[] = {
    {"mask0_12chips_offers_all", 12, 0, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
    {"default_12chips_all_32bit", 12, 141, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
    {"default_4chips_640_800", 4, 141, {2, 3}},
    {"default_6chips_32bit_1024", 6, 141, {0}},
    {"colour16_6chips", 6, 0x40, {2}},
    {"no_colour_bit_offers_none", 4, 0x0D, {}},
    {"no_colour_bit_12chips", 12, 0x0D, {}},
    {"above_255_low_byte_only", 4, 0x18D, {2, 3}},
    {"bit8_alone_filters_with_row0", 12, 0x100, {}},
    {"options_1c_32bit_every_width", 4, 0x9C, {0, 1, 2, 3}},
    {"two_colours_every_width", 4, 0x60, {4, 5, 6, 7, 8, 9, 10, 11}},
    {"colour12_options0", 4, 0x20, {4, 5, 6, 7}},
    {"colour16_options1", 4, 0x41, {10, 11}},
    {"colour16_12chips_has_no_16bit_entries", 12, 0x40, {}},
};

class ModeListExampleTest : public ModeListTest, public ::testing::WithParamInterface<Example> {};

TEST_P(ModeListExampleTest, OffersTheseEntries) {
  // A chip count missing from kBoards would leave the fixture's own board in place, so each
  // example must use 4, 6 or 12.
  for (const Board& b : kBoards) {
    if (b.chips == GetParam().chips) Use(b);
  }
  EXPECT_EQ(Offered(GetParam().mask), GetParam().offered);
}

// With an empty prefix the label alone tells the cases apart, so labels must be unique and hold
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(, ModeListExampleTest, ::testing::ValuesIn(kExamples),
                         [](const auto& info) { return std::string(info.param.label); });

// ModeFlags after the rebuild: the registry's bits again, the RAMDAC class kept, and on 12 chips
// the board's bit and the planes the mask asks for.
struct FlagCase {
  const char* label;
  ULONG chips;
  ULONG mask;
  ULONG before;  // ModeFlags before the rebuild
  ULONG after;
};

void PrintTo(const FlagCase& c, std::ostream* os) { *os << c.label; }

// Swap sync gives 0x010000 on every board, and 12 chips add 0x060000. Mask 141 then adds planes
// worth 0x180000, so 0x04 becomes 0x1F0004, while 0x9F adds 0x780000. The low three bits survive;
// in the stale case 0x1FF0034 shrinks to 0x010004.
const FlagCase kFlags[] = {
    {"default_12chips", 12, 141, 0x04, 0x1F0004},
    {"every_plane_12chips", 12, 0x9F, 0x04, 0x7F0004},
    {"no_planes_12chips", 12, 0x80, 0x04, 0x070004},
    {"planes_ignored_on_4chips", 4, 0x9F, 0x04, 0x010004},
    {"planes_ignored_on_6chips", 6, 0x9F, 0x02, 0x010002},
    {"stale_bits_cleared", 4, 141, 0x1FF0034, 0x010004},
    {"class_bits_kept", 4, 141, 0x07, 0x010007},
};

class ModeFlagsTest : public ModeListTest, public ::testing::WithParamInterface<FlagCase> {};

TEST_P(ModeFlagsTest, AreSetAgainAndReachEveryRecordTheListUses) {
  for (const Board& b : kBoards) {
    if (b.chips == GetParam().chips) Use(b);
  }
  // The old flags must be in place before the rebuild, which keeps some of their bits and replaces
  // the others.
  ext()->modeFlags = GetParam().before;
  Offered(GetParam().mask);
  EXPECT_EQ(ext()->modeFlags, GetParam().after);
  // Runs over all entries, not just the offered ones, so a record whose mode is filtered out must
  // carry the new flags too.
  for (ULONG i = 0; i < ext()->numModeEntries; ++i) {
    const ModeEntry& e = ext()->modeList[i];
    ASSERT_NE(e.modeInfo, nullptr);
    EXPECT_EQ(e.modeInfo->BitsPerPlane, e.bitsPerPixel);
    EXPECT_EQ(e.modeInfo->VisScreenWidth, e.width);
    EXPECT_EQ(e.modeInfo->DriverSpecificAttributeFlags, GetParam().after) << "entry " << i;
    EXPECT_EQ(e.index, i);
  }
}

INSTANTIATE_TEST_SUITE_P(, ModeFlagsTest, ::testing::ValuesIn(kFlags),
                         [](const auto& info) { return std::string(info.param.label); });

}  // namespace
