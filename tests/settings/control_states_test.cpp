// Which check boxes the page leaves the user for the board's chip count and the configuration the
// registry values give, and how the values are read.
#include <gtest/gtest.h>

#include "support/page_fixture.h"

namespace {

using settings_test::AttachBoardDisplay;
using settings_test::PageTest;

// One option row of the table for one chip count: the words of the four colour columns (no
// colour bit, 12, 16 and 32 bits).
struct RowCase {
  uint32_t chips;
  uint32_t options;
  uint16_t words[4];
  friend void PrintTo(const RowCase& c, std::ostream* os) { *os << c.chips << " chips, options " << c.options; }
};

class EnableTableTest : public PageTest, public ::testing::WithParamInterface<RowCase> {
 protected:
  // Option bits 0x01 depth, 0x02 double buffer, 0x04 alpha, 0x08 stencil, 0x10 overlay.
  void SeedOptions(uint32_t options) {
    Seed("DepthBuffer", (options & 0x01) != 0);
    Seed("DoubleBuffer", (options & 0x02) != 0);
    Seed("AlphaPlanes", (options & 0x04) != 0);
    Seed("StencilPlanes", (options & 0x08) != 0);
    Seed("OverlayPlanes", (options & 0x10) != 0);
  }
};

TEST_P(EnableTableTest, TheMaskChoosesTheEnabledBoxes) {
  const RowCase& c = GetParam();
  constexpr uint32_t kColourBits[] = {0, 0x20, 0x40, 0x80};
  for (uint32_t colorDepth = 0; colorDepth < 4; ++colorDepth) {
    SCOPED_TRACE(::testing::Message() << "ColorDepth " << colorDepth);
    Seed("Num3DRamChips", c.chips);
    Seed("ColorDepth", colorDepth);
    SeedOptions(c.options);
    ASSERT_NE(OpenPage(), nullptr);
    const uint16_t word = c.words[colorDepth];
    EXPECT_EQ(Enabled(IDC_GAMMA_CORRECTED), (word & 0x01) != 0);
    EXPECT_EQ(Enabled(IDC_STENCIL_PLANES), (word & 0x08) != 0);
    EXPECT_EQ(Enabled(IDC_OVERLAY_PLANES), (word & 0x10) != 0);
    sheet->Apply();
    EXPECT_EQ(Stored("UserConfigurationMask"), c.options | kColourBits[colorDepth]);
    sheet->Close();
  }
}

INSTANTIATE_TEST_SUITE_P(
    Samples, EnableTableTest,
    ::testing::Values(RowCase{4, 0x00, {0xFF, 0xFF, 0xFB, 0xFF}}, RowCase{4, 0x08, {0xEF, 0xEF, 0xEF, 0xEF}},
                      RowCase{4, 0x1C, {0xB7, 0xB7, 0xF3, 0xB7}}, RowCase{4, 0x1F, {0xB7, 0xB7, 0xF3, 0xB7}},
                      RowCase{6, 0x00, {0xFF, 0xFF, 0xFB, 0xFD}}, RowCase{6, 0x08, {0xEF, 0xEF, 0xEB, 0xED}},
                      RowCase{6, 0x1C, {0xF3, 0xB7, 0xF3, 0xF1}}, RowCase{6, 0x1F, {0x73, 0x37, 0x73, 0x71}},
                      RowCase{12, 0x00, {0x1F, 0x1F, 0x1F, 0x1F}}, RowCase{12, 0x08, {0x0F, 0x17, 0x17, 0x0F}},
                      RowCase{12, 0x0D, {0x0D, 0x0D, 0x0D, 0x0D}}, RowCase{12, 0x1C, {0x05, 0x05, 0x05, 0x04}},
                      RowCase{12, 0x1F, {0x00, 0x00, 0x00, 0x00}}));

TEST_F(PageTest, AnUnknownChipCountShowsTheErrorAtEveryUpdate) {
  Seed("Num3DRamChips", 5);
  ASSERT_NE(OpenPage(), nullptr);
  auto boxes = platform::ui::MessageBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "ERROR - unknown 3D RAM chip config");
  EXPECT_EQ(boxes[0].caption, "ERROR");
  EXPECT_EQ(boxes[0].type, static_cast<UINT>(MB_ICONERROR));
  EXPECT_EQ(boxes[0].owner, sheet->page());
  // The boxes keep the template's state: all enabled.
  for (int id : {IDC_GAMMA_CORRECTED, IDC_STENCIL_PLANES, IDC_OVERLAY_PLANES}) EXPECT_TRUE(Enabled(id));
  ASSERT_TRUE(sheet->Click(IDC_OVERLAY_PLANES));
  ASSERT_TRUE(sheet->Click(IDC_STENCIL_PLANES));
  EXPECT_EQ(platform::ui::MessageBoxes().size(), 3u);
  for (int id : {IDC_GAMMA_CORRECTED, IDC_STENCIL_PLANES, IDC_OVERLAY_PLANES}) EXPECT_TRUE(Enabled(id));
}

// StencilPlanes (default 1) stored in several forms: only a four-byte word of either word type
// counts; anything else reads as absent.
struct ValueCase {
  const char* what;
  DWORD type;
  std::vector<uint8_t> bytes;
  bool checked;
  friend void PrintTo(const ValueCase& c, std::ostream* os) { *os << c.what; }
};

class ValueFormTest : public PageTest, public ::testing::WithParamInterface<ValueCase> {};

TEST_P(ValueFormTest, OnlyAWholeWordCounts) {
  const ValueCase& c = GetParam();
  SeedBytes("StencilPlanes", c.type, c.bytes);
  ASSERT_NE(OpenPage(), nullptr);
  EXPECT_EQ(Checked(IDC_STENCIL_PLANES), c.checked);
}

INSTANTIATE_TEST_SUITE_P(
    Forms, ValueFormTest,
    ::testing::Values(ValueCase{"dword", REG_DWORD, {0, 0, 0, 0}, false},
                      ValueCase{"binary_word", REG_BINARY, {0, 0, 0, 0}, false},
                      ValueCase{"binary_word_nonzero_high_byte", REG_BINARY, {0, 0, 0, 1}, true},
                      ValueCase{"short_binary", REG_BINARY, {0, 0}, true},
                      ValueCase{"long_binary", REG_BINARY, {0, 0, 0, 0, 0, 0, 0, 0}, true},
                      ValueCase{"text", REG_SZ, {'0', 0, 0, 0}, true}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(PageTest, TheBusSpeedBoxStandsFor33MHzOnly) {
  board.bridgeRevision = 0x06800001;  // the template with the bus-speed box
  AttachBoardDisplay(1, board);
  for (const auto& [stored, checked, written] : {std::tuple{33u, true, 33u}, std::tuple{31u, false, 30u},
                                                 std::tuple{30u, false, 30u}}) {
    Seed("PciBusSpeed", stored);
    ASSERT_NE(OpenPage(), nullptr);
    EXPECT_EQ(Checked(IDC_PCI_BUS_33MHZ), checked) << stored;
    sheet->Apply();
    EXPECT_EQ(Stored("PciBusSpeed"), written) << stored;
    sheet->Close();
  }
}

}  // namespace
