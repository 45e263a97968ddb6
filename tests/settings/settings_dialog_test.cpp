// The page's dialog: its labels from the board's record, the check boxes over the registry
// values, the commands, help and the context menu.
#include <gtest/gtest.h>

#include "support/page_fixture.h"

namespace {

using settings_test::AttachBoardDisplay;
using settings_test::PageTest;

// A board described by its inputs, followed by the five label texts expected for it.
struct LabelCase {
  const char* what;
  // The first four go into the board's record, while the texture size is read from the registry
  // value seeded by the test.
  uint32_t chips, bridgeRevision, chipRevision, dacKind, textureMegs;
  const char* frameBuffer;
  const char* texture;
  const char* dma;
  const char* chip;
  const char* video;
  friend void PrintTo(const LabelCase& c, std::ostream* os) { *os << c.what; }
};

class LabelTest : public PageTest, public ::testing::WithParamInterface<LabelCase> {};

// Everything is set before the page opens, because the labels are filled from the record and the
// registry at that point.
TEST_P(LabelTest, ShowTheBoardsMemoryRevisionsAndFormatter) {
  const LabelCase& c = GetParam();
  board.ramChipCount = c.chips;
  board.bridgeRevision = c.bridgeRevision;
  board.chipRevision = c.chipRevision;
  board.dacKind = c.dacKind;
  AttachBoardDisplay(1, board);
  Seed("TextureMemoryMegs", c.textureMegs);
  ASSERT_NE(OpenPage(), nullptr);
  EXPECT_EQ(Text(IDC_FRAME_BUFFER_MEMORY), c.frameBuffer);
  EXPECT_EQ(Text(IDC_TEXTURE_MEMORY), c.texture);
  EXPECT_EQ(Text(IDC_DMA_REVISION), c.dma);
  EXPECT_EQ(Text(IDC_CHIP_REVISION), c.chip);
  EXPECT_EQ(Text(IDC_VIDEO_FORMATTER), c.video);
}

// The frame buffer sizes fit five quarters of the chip count, rounded down: 4 chips give 5, 6 give
// 7 (from 7.5) and 12 give 15. The revision labels follow the last digit of each revision, so
// 0x03800003 reads as Rev 3. The two cases without a formatter name differ because each template
// has its own placeholder text.
INSTANTIATE_TEST_SUITE_P(
    Boards, LabelTest,
    ::testing::Values(
        LabelCase{"four_chips_ti", 4, 0x06800001, 0x03800001, 2, 4, "5 Meg - Frame Buffer Memory",
                  "4 Meg - Texture Memory", "DMA Rev 1", "Kavrix Rev 1", "FPGA Formatter/TI 3026"},
        LabelCase{"six_chips_pemto1", 6, 0x06800002, 0x03800002, 3, 8, "7 Meg - Frame Buffer Memory",
                  "8 Meg - Texture Memory", "DMA Rev 2", "Kavrix Rev 2", "Video Formatter 1/IBM640"},
        LabelCase{"twelve_chips_brannoc", 12, 0x06800002, 0x03800003, 4, 16, "15 Meg - Frame Buffer Memory",
                  "16 Meg - Texture Memory", "DMA Rev 2", "Kavrix Rev 3", "Brannoc RAMDAC"},
        LabelCase{"pemto2", 12, 0x06800002, 0x03800001, 5, 0, "15 Meg - Frame Buffer Memory",
                  "0 Meg - Texture Memory", "DMA Rev 2", "Kavrix Rev 1", "Video Formatter 2/IBM640"},
        LabelCase{"pemto3", 12, 0x06800001, 0x03800001, 6, 2, "15 Meg - Frame Buffer Memory",
                  "2 Meg - Texture Memory", "DMA Rev 1", "Kavrix Rev 1", "Video Formatter 3/IBM640"},
        // A kind with no name leaves the template's text.
        LabelCase{"no_bridge_kind_first_template", 12, 0x06800001, 0x03800001, 1, 16,
                  "15 Meg - Frame Buffer Memory", "16 Meg - Texture Memory", "DMA Rev 1", "Kavrix Rev 1",
                  "??Video??"},
        LabelCase{"no_bridge_kind", 12, 0x06800003, 0x03800001, 1, 16, "15 Meg - Frame Buffer Memory",
                  "16 Meg - Texture Memory", "DMA Rev 3", "Kavrix Rev 1", "Video??"}),
    [](const auto& info) { return std::string(info.param.what); });

// No option has been stored here, so the boxes show the page's own defaults.
TEST_F(PageTest, AnEmptyKeyShowsTheDefaults) {
  ASSERT_NE(OpenPage(), nullptr);
  EXPECT_TRUE(Checked(IDC_MINIMIZE_FLICKER));
  EXPECT_TRUE(Checked(IDC_GAMMA_CORRECTED));
  EXPECT_TRUE(Checked(IDC_STENCIL_PLANES));
  EXPECT_FALSE(Checked(IDC_OVERLAY_PLANES));
  EXPECT_FALSE(Checked(IDC_TEXEL_32BIT));
  EXPECT_FALSE(Checked(IDC_PIXEL_PERFECT));
  EXPECT_FALSE(Checked(IDC_PCI_BUS_33MHZ));
  // Twelve chips, mask 141: gamma and stencil may change, overlay may not.
  EXPECT_TRUE(Enabled(IDC_GAMMA_CORRECTED));
  EXPECT_TRUE(Enabled(IDC_STENCIL_PLANES));
  EXPECT_FALSE(Enabled(IDC_OVERLAY_PLANES));
  EXPECT_EQ(sheet->Apply(), PSNRET_NOERROR);
  // The mask is built from the options: depth 0x01, alpha 0x04, stencil 0x08 and 0x80 for the
  // default colour depth add up to 0x8D, which is 141.
  EXPECT_EQ(Stored("UserConfigurationMask"), 0x8Du);
}

// Alpha planes and overlay-8 are absent from both templates, so code that reads or sets those
// boxes has to cope with a control that does not exist.
TEST_F(PageTest, TheTwoTemplatesHoldDifferentControls) {
  struct Expect {
    uint32_t bridgeRevision;
    std::vector<int> present, absent;
  };
  for (const Expect& e : {Expect{0x06800001,
                                 {IDC_PIXEL_PERFECT, IDC_PCI_BUS_33MHZ, IDC_TEXEL_32BIT, IDC_BANNER},
                                 {IDC_FORCE_HW_CURSOR, IDC_SOFTIMAGE, IDC_ALPHA_PLANES, IDC_OVERLAY_8_PLANES}},
                          Expect{0x06800002,
                                 {IDC_FORCE_HW_CURSOR, IDC_SOFTIMAGE, IDC_TEXEL_32BIT, IDC_BANNER},
                                 {IDC_PIXEL_PERFECT, IDC_PCI_BUS_33MHZ, IDC_ALPHA_PLANES, IDC_OVERLAY_8_PLANES}}}) {
    board.bridgeRevision = e.bridgeRevision;
    AttachBoardDisplay(1, board);
    ASSERT_NE(OpenPage(), nullptr);
    for (int id : e.present) EXPECT_TRUE(Exists(id)) << id;
    for (int id : e.absent) EXPECT_FALSE(Exists(id)) << id;
    // Closes the page before the next round, so that the lookups there find the controls of the
    // new template and not of the old one.
    sheet->Close();
  }
}

// A click on each check box, and the values the next Apply writes.
struct CommandCase {
  // Names the case in the test's name and in failure messages.
  const char* what;
  int id;
  // Picks the template, which must be the one that holds the box to be clicked.
  uint32_t bridgeRevision;
  // The values to check after Apply. Others are written as well but are not compared, so a case
  // lists just those its click should change.
  std::vector<std::pair<const char*, DWORD>> written;
  // Values stored before the page opens. The empty default lets a case leave them out.
  std::vector<std::pair<const char*, DWORD>> seeded = {};
  friend void PrintTo(const CommandCase& c, std::ostream* os) { *os << c.what; }
};

class CommandTest : public PageTest, public ::testing::WithParamInterface<CommandCase> {};

TEST_P(CommandTest, AClickChangesItsFieldsAndTellsTheSheet) {
  const CommandCase& c = GetParam();
  board.bridgeRevision = c.bridgeRevision;
  AttachBoardDisplay(1, board);
  // With the default twelve chips the overlay box is disabled, so the count is lowered to four for
  // all the cases. It is the registry value that governs the boxes; the chip count in the board's
  // record stays as it was.
  Seed("Num3DRamChips", 4);
  // Must come before the page opens, since that is when the values are read into its fields.
  for (const auto& [name, value] : c.seeded) Seed(name, value);
  HWND page = OpenPage();
  ASSERT_NE(page, nullptr);
  BOOL handled = FALSE;
  ASSERT_TRUE(sheet->Click(c.id, &handled));
  EXPECT_TRUE(handled);
  // Exactly one notice, carrying the page's window handle, which is how the sheet knows which page
  // has changed and can enable its Apply button.
  EXPECT_EQ(sheet->ChangedNotices(), std::vector<WPARAM>{static_cast<WPARAM>(reinterpret_cast<uintptr_t>(page))});
  // A click changes the page's fields; the registry gets the new values when Apply runs.
  sheet->Apply();
  for (const auto& [name, value] : c.written) EXPECT_EQ(Stored(name), value) << name;
}

// The masks start from the default 0x8D. Clearing gamma also clears depth (0x01), giving 0x8C.
// Clearing stencil (0x08) gives 0x85. The overlay case starts with stencil seeded to 0, so from
// 0x85, and adds 0x10 for 0x95. The cursor and Softimage boxes need the template for revision 2,
// the pixel-perfect and bus-speed boxes the one for revision 1.
INSTANTIATE_TEST_SUITE_P(
    CheckBoxes, CommandTest,
    ::testing::Values(
        CommandCase{"flicker", IDC_MINIMIZE_FLICKER, 0x06800002, {{"SwapSync", 0}}},
        // Gamma correction comes with the depth buffer.
        CommandCase{"gamma", IDC_GAMMA_CORRECTED, 0x06800002,
                    {{"DoGammaCorrection", 0}, {"DepthBuffer", 0}, {"UserConfigurationMask", 0x8C}}},
        // Four chips allow overlay planes only without stencil planes.
        CommandCase{"overlay", IDC_OVERLAY_PLANES, 0x06800002, {{"OverlayPlanes", 1}, {"UserConfigurationMask", 0x95}},
                    {{"StencilPlanes", 0}}},
        CommandCase{"stencil", IDC_STENCIL_PLANES, 0x06800002, {{"StencilPlanes", 0}, {"UserConfigurationMask", 0x85}}},
        CommandCase{"texels", IDC_TEXEL_32BIT, 0x06800002, {{"Default32BitTexels", 1}}},
        CommandCase{"cursor", IDC_FORCE_HW_CURSOR, 0x06800002, {{"ForceHwCursor", 1}}},
        CommandCase{"softimage", IDC_SOFTIMAGE, 0x06800002, {{"SoftimageSupport", 1}}},
        CommandCase{"pixel_perfect", IDC_PIXEL_PERFECT, 0x06800001, {{"PixelPerfect", 1}}},
        CommandCase{"bus_speed", IDC_PCI_BUS_33MHZ, 0x06800001, {{"PciBusSpeed", 33}}}),
    [](const auto& info) { return std::string(info.param.what); });

// Double buffer, overlay-8 and alpha planes have no box in either template: only a command for
// their ids (as another template would send) reaches them.
TEST_F(PageTest, CommandsOfBoxesNoTemplateHoldStillSetTheirFields) {
  // The commands are sent straight to the page because there is no control to click.
  HWND page = OpenPage();
  ASSERT_NE(page, nullptr);
  EXPECT_TRUE(SendMessageA(page, WM_COMMAND, MAKEWPARAM(IDC_OVERLAY_8_PLANES, BN_CLICKED), 0));
  EXPECT_TRUE(SendMessageA(page, WM_COMMAND, MAKEWPARAM(IDC_ALPHA_PLANES, BN_CLICKED), 0));
  // Not a check box: not handled, the sheet is not told.
  EXPECT_FALSE(SendMessageA(page, WM_COMMAND, MAKEWPARAM(IDC_FRAME_BUFFER_MEMORY, BN_CLICKED), 0));
  // The two handled commands each told the sheet once; the refused one added nothing.
  EXPECT_EQ(sheet->ChangedNotices().size(), 2u);
  sheet->Apply();
  // A missing box reads as unchecked.
  EXPECT_EQ(Stored("DoubleBuffer"), 0u);
  // One overlay-8 command sets this value and DoubleBuffer together, so both are checked.
  EXPECT_EQ(Stored("Overlay8Planes"), 0u);
  // Alpha planes default to on, as the 0x04 in the default mask shows. A 0 here therefore proves
  // that the command reached the field.
  EXPECT_EQ(Stored("AlphaPlanes"), 0u);
}

TEST_F(PageTest, HelpOpensThePopupOnlyForControls) {
  ASSERT_NE(OpenPage(), nullptr);
  // The last argument is the help context number, which has to arrive unchanged in the help call.
  EXPECT_TRUE(sheet->Help(IDC_STENCIL_PLANES, HELPINFO_WINDOW, 77));
  // Help for a menu item is also reported as handled but opens nothing, which is why a single call
  // is expected below.
  EXPECT_TRUE(sheet->Help(IDC_STENCIL_PLANES, HELPINFO_MENUITEM, 78));
  const auto calls = platform::ui::HelpCalls();
  ASSERT_EQ(calls.size(), 1u);
  // The popup belongs to the control asked about, not to the page window.
  EXPECT_EQ(calls[0].hwnd, GetDlgItem(sheet->page(), IDC_STENCIL_PLANES));
  EXPECT_EQ(calls[0].file, "DRUMEL.HLP");
  EXPECT_EQ(calls[0].command, HELP_CONTEXTPOPUP);
  EXPECT_EQ(calls[0].data, 77u);
}

TEST_F(PageTest, TheContextMenuIsLeftToTheSystemOnlyOnThePageItself) {
  ASSERT_NE(OpenPage(), nullptr);
  // FALSE leaves the message to default processing. On a control the page answers TRUE and deals
  // with it itself.
  EXPECT_FALSE(sheet->ContextMenu(sheet->page()));
  EXPECT_TRUE(sheet->ContextMenu(GetDlgItem(sheet->page(), IDC_GAMMA_CORRECTED)));
}

TEST_F(PageTest, DestroyingThePageClosesItsKey) {
  ASSERT_NE(OpenPage(), nullptr);
  EXPECT_EQ(platform::registry::OpenKeys(), 1u);
  // Counted while the page is open. The later check asks just for fewer windows, so it does not
  // depend on how many controls the template holds.
  const uint32_t windows = platform::ui::LiveWindows();
  sheet->Close();
  EXPECT_EQ(platform::registry::OpenKeys(), 0u);
  EXPECT_LT(platform::ui::LiveWindows(), windows);
  // Closing the sheet has to release the page record as well as its window and key.
  EXPECT_EQ(platform::shell::LivePages(), 0u);
}

}  // namespace
