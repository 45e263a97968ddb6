// The whole road: the miniport starts on the simulated board, the page finds it among the display
// devices, the user changes two options and applies, and the miniport's next start offers what
// those values give.
#include <algorithm>
#include <optional>

#include <gtest/gtest.h>

#include "registry.h"
#include "support/page_fixture.h"
#include "video_port.h"

namespace {

namespace vp = platform::videoport;
using settings_test::DisplayName;
using settings_test::PageTest;

constexpr int kBoardDisplay = 3;

struct Started {
  ULONG modeFlags;
  ULONG userConfigurationMask;
  std::vector<VIDEO_MODE_INFORMATION> modes;
};

// What the display driver sees of a started miniport.
Started Inspect(const miniport_test::Boot& boot) {
  Started s{boot.extension()->modeFlags, boot.extension()->userConfigurationMask, {}};
  VIDEO_NUM_MODES count{};
  vp::KernelRequest(DisplayName(kBoardDisplay), IOCTL_VIDEO_QUERY_NUM_AVAIL_MODES, nullptr, 0, &count, sizeof count);
  s.modes.resize(count.NumModes);
  vp::KernelRequest(DisplayName(kBoardDisplay), IOCTL_VIDEO_QUERY_AVAIL_MODES, nullptr, 0, s.modes.data(),
                    static_cast<ULONG>(s.modes.size() * sizeof(VIDEO_MODE_INFORMATION)));
  return s;
}

class EndToEndTest : public PageTest {
 protected:
  void SetUp() override {
    PageTest::SetUp();
    platform::devices::Detach(DisplayName(1));
  }

  // One start of the miniport, as at boot: the registry is read again from its file.
  Started Start() {
    boot.reset();
    platform::registry::Reload();
    boot.emplace(board::kDefaultMiniportBoard);
    vp::SetDisplayNumber(kBoardDisplay);
    EXPECT_EQ(boot->Start(), STATUS_SUCCESS);
    EXPECT_NE(boot->extension(), nullptr);
    return boot->extension() != nullptr ? Inspect(*boot) : Started{};
  }

  void TearDown() override {
    PageTest::TearDown();
    boot.reset();
  }

  std::optional<miniport_test::Boot> boot;
};

TEST_F(EndToEndTest, ThePagesChoicesReachTheMiniportsNextStart) {
  const Started first = Start();
  EXPECT_EQ(first.modeFlags, 0x1F0004u);
  ASSERT_FALSE(first.modes.empty());

  // The page finds the board through the miniport's board-configuration query.
  ::testing::internal::CaptureStdout();
  ASSERT_NE(OpenPage(), nullptr);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "Opened \\\\.\\Display3\nFound miniport driver: \\\\.\\Display3\n");
  EXPECT_EQ(Text(IDC_FRAME_BUFFER_MEMORY), "15 Meg - Frame Buffer Memory");
  EXPECT_EQ(Text(IDC_TEXTURE_MEMORY), "16 Meg - Texture Memory");
  EXPECT_EQ(Text(IDC_DMA_REVISION), "DMA Rev 1");
  EXPECT_EQ(Text(IDC_CHIP_REVISION), "Kavrix Rev 1");
  EXPECT_EQ(Text(IDC_VIDEO_FORMATTER), "Video Formatter 1/IBM640");
  EXPECT_TRUE(Checked(IDC_MINIMIZE_FLICKER));
  EXPECT_TRUE(Checked(IDC_STENCIL_PLANES));
  EXPECT_FALSE(Enabled(IDC_OVERLAY_PLANES));

  ASSERT_TRUE(sheet->Click(IDC_MINIMIZE_FLICKER));
  ASSERT_TRUE(sheet->Click(IDC_STENCIL_PLANES));
  EXPECT_EQ(sheet->ChangedNotices().size(), 2u);
  platform::ui::AnswerNextMessageBox(IDYES);
  EXPECT_EQ(sheet->Apply(), PSNRET_NOERROR);
  EXPECT_EQ(platform::security::Calls().back(), "ExitWindowsEx 0x2");
  sheet->Close();

  const Started second = Start();
  // No swap sync (0x10000) and no stencil planes (0x80000) any more.
  EXPECT_EQ(second.modeFlags, 0x160004u);
  EXPECT_EQ(second.userConfigurationMask, 0x85u);
  ASSERT_FALSE(second.modes.empty());
  for (const VIDEO_MODE_INFORMATION& m : second.modes) EXPECT_EQ(m.DriverSpecificAttributeFlags, 0x160004u);
  // The same ten modes, now with the new flags.
  EXPECT_EQ(second.modes.size(), first.modes.size());
  for (const VIDEO_MODE_INFORMATION& m : second.modes) {
    EXPECT_TRUE(std::any_of(first.modes.begin(), first.modes.end(), [&](const VIDEO_MODE_INFORMATION& f) {
      return f.VisScreenWidth == m.VisScreenWidth && f.BitsPerPlane == m.BitsPerPlane && f.Frequency == m.Frequency;
    }));
  }
}

// Without a restart the display driver's next mode count already reads the mode values.
TEST_F(EndToEndTest, TheNextModeCountReadsTheValuesWithoutARestart) {
  ASSERT_EQ(Start().modeFlags, 0x1F0004u);
  ASSERT_NE(OpenPage(), nullptr);
  ASSERT_TRUE(sheet->Click(IDC_STENCIL_PLANES));
  EXPECT_EQ(sheet->Apply(), PSNRET_NOERROR);  // the restart prompt answered No
  EXPECT_TRUE(platform::security::Calls().empty());
  const Started now = Inspect(*boot);
  ASSERT_FALSE(now.modes.empty());
  EXPECT_EQ(now.modes[0].DriverSpecificAttributeFlags, 0x170004u);
}

}  // namespace
