// Apply: the values written, the restart prompt and each step of the restart, a save that fails,
// and pages of two sheets side by side.
#include <gtest/gtest.h>

#include "registry.h"
#include "support/page_fixture.h"

namespace {

using settings_test::PageTest;
using Calls = std::vector<std::string>;

// The recorded calls of a restart that succeeds, in order. The failure cases below pick their
// expected calls out of this list by index, so inserting or moving an entry changes what those
// cases demand. Index 3, closing the token, comes before the exit call at index 4.
const Calls kRestartCalls = {"OpenProcessToken 0x20", "LookupPrivilegeValueA SeShutdownPrivilege",
                             "AdjustTokenPrivileges SeShutdownPrivilege 0x2", "CloseHandle token",
                             "ExitWindowsEx 0x2"};

// The whole text is compared, line break included, so any change to the prompt's wording has to be
// made here too.
constexpr char kPrompt[] = "You must reboot system to ensure updated settings will be applied.\nReboot NOW?";

TEST_F(PageTest, ApplyWritesEveryValueInOrderThenOffersTheRestart) {
  ASSERT_NE(OpenPage(), nullptr);
  // Clears the write log after the page is open, so that the order compared below holds nothing
  // but what Apply itself writes.
  platform::registry::ClearValuesWritten();
  // Starts as FALSE so that a TRUE afterwards must have come from the call.
  BOOL handled = FALSE;
  EXPECT_EQ(sheet->Apply(&handled), PSNRET_NOERROR);
  EXPECT_TRUE(handled);
  const Calls order = {"DoubleBuffer", "DoGammaCorrection", "DepthBuffer", "SwapSync", "PixelPerfect",
                       "ForceHwCursor", "ColorDepth", "AlphaPlanes", "StencilPlanes", "OverlayPlanes",
                       "Overlay8Planes", "UserConfigurationMask", "Default32BitTexels", "SoftimageSupport",
                       "PciBusSpeed"};
  EXPECT_EQ(platform::registry::ValuesWritten(), order);
  // The names alone do not prove the form, so each value is read back from the device key and must
  // be a REG_DWORD. The assertion on the value guards the dereference after it.
  for (const std::string& name : order) {
    const auto value = platform::registry::GetValue(miniport_test::DeviceKey(), name);
    ASSERT_TRUE(value) << name;
    EXPECT_EQ(value->type, static_cast<DWORD>(REG_DWORD)) << name;
  }
  // The miniport's own values are not the page's to write.
  EXPECT_FALSE(Stored("Num3DRamChips"));
  EXPECT_FALSE(Stored("TextureMemoryMegs"));

  const auto boxes = platform::ui::MessageBoxes();
  // An assertion rather than an expectation, because boxes[0] is read next and an empty list must
  // end the test here.
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, kPrompt);
  EXPECT_EQ(boxes[0].caption, "Restarting");
  EXPECT_EQ(boxes[0].type, 0x14u);
  // Answered No: nothing restarts.
  EXPECT_TRUE(platform::security::Calls().empty());
}

TEST_F(PageTest, YesEnablesTheShutdownPrivilegeAndRestarts) {
  ASSERT_NE(OpenPage(), nullptr);
  // The answer has to be queued before Apply, since the prompt opens and is answered inside that
  // call.
  platform::ui::AnswerNextMessageBox(IDYES);
  EXPECT_EQ(sheet->Apply(), PSNRET_NOERROR);
  EXPECT_EQ(platform::security::Calls(), kRestartCalls);
  EXPECT_EQ(platform::ui::MessageBoxes().size(), 1u);
}

// One way for the restart to fail, with the exact security calls expected up to the point where it
// gives up.
struct RestartCase {
  const char* what;
  const char* failing;  // null: the privilege is not held
  Calls calls;
  // Makes the test framework print the case's name instead of the raw bytes of the struct.
  friend void PrintTo(const RestartCase& c, std::ostream* os) { *os << c.what; }
};

class RestartFailureTest : public PageTest, public ::testing::WithParamInterface<RestartCase> {};

// A step that fails stops the restart, closes only what was opened and asks for a restart by hand.
TEST_P(RestartFailureTest, AFailedStepAsksForAManualRestart) {
  const RestartCase& c = GetParam();
  // Two different setups: a named call that fails outright, or an account that lacks the
  // privilege. They are set before the page opens and take effect when Apply reaches the restart.
  if (c.failing != nullptr) {
    platform::security::Fail(c.failing);
  } else {
    // Windows can report success from AdjustTokenPrivileges although the privilege was not
    // assigned. This case therefore expects the same four calls as a failed adjustment, and no
    // exit call.
    platform::security::WithoutPrivileges();
  }
  ASSERT_NE(OpenPage(), nullptr);
  platform::ui::AnswerNextMessageBox(IDYES);
  // The values are already saved when the restart fails, so Apply still reports success to the
  // sheet.
  EXPECT_EQ(sheet->Apply(), PSNRET_NOERROR);
  EXPECT_EQ(platform::security::Calls(), c.calls);
  const auto boxes = platform::ui::MessageBoxes();
  // Box 0 is the restart question answered Yes, and box 1 is the request to restart by hand.
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[1].caption, "Restarting");
  EXPECT_EQ(boxes[1].type, static_cast<UINT>(MB_OK | MB_ICONEXCLAMATION));
  EXPECT_NE(boxes[1].text.find("restart it yourself"), std::string::npos);
}

// With no token there is nothing to close, so the first case expects call 0 alone. A failed name
// lookup skips the adjustment but still closes the token: calls 0, 1 and 3. When the exit itself
// is refused the token is already closed, so the full list is expected.
INSTANTIATE_TEST_SUITE_P(
    Steps, RestartFailureTest,
    ::testing::Values(RestartCase{"no_token", "OpenProcessToken", {kRestartCalls[0]}},
                      RestartCase{"no_privilege_name", "LookupPrivilegeValueA",
                                  {kRestartCalls[0], kRestartCalls[1], kRestartCalls[3]}},
                      RestartCase{"adjust_fails", "AdjustTokenPrivileges",
                                  {kRestartCalls[0], kRestartCalls[1], kRestartCalls[2], kRestartCalls[3]}},
                      RestartCase{"privilege_not_held", nullptr,
                                  {kRestartCalls[0], kRestartCalls[1], kRestartCalls[2], kRestartCalls[3]}},
                      RestartCase{"exit_refused", "ExitWindowsEx", kRestartCalls}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(PageTest, AFailedSaveShowsAnErrorAndOffersNoRestart) {
  ASSERT_NE(OpenPage(), nullptr);
  // Stencil planes start checked, so the click leaves a pending change that the failed save must
  // not let through to the registry.
  ASSERT_TRUE(sheet->Click(IDC_STENCIL_PLANES));
  // Protection goes on after the page has opened its key, so it is the writing that fails and not
  // the opening.
  platform::registry::SetWriteProtected(true);
  BOOL handled = FALSE;
  // This result tells the property sheet that the page refuses the change, which keeps the sheet
  // on this page.
  EXPECT_EQ(sheet->Apply(&handled), PSNRET_INVALID_NOCHANGEPAGE);
  platform::registry::SetWriteProtected(false);
  EXPECT_TRUE(handled);
  const auto boxes = platform::ui::MessageBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "The settings could not be saved.");
  EXPECT_EQ(boxes[0].caption, "ERROR");
  EXPECT_EQ(boxes[0].type, static_cast<UINT>(MB_ICONERROR));
  EXPECT_TRUE(platform::security::Calls().empty());
  EXPECT_FALSE(Stored("StencilPlanes"));
}

TEST_F(PageTest, ApplyWithTheKeyClosedWritesNothing) {
  HWND page = OpenPage();
  ASSERT_NE(page, nullptr);
  // Sending the message directly runs the page's cleanup without destroying the window, so the
  // sheet can still deliver an Apply to a page whose key is closed.
  SendMessageA(page, WM_DESTROY, 0, 0);
  EXPECT_EQ(platform::registry::OpenKeys(), 0u);
  platform::registry::ClearValuesWritten();
  BOOL handled = FALSE;
  // A closed key counts as nothing to do rather than as a failure: the notification is handled and
  // no value is written.
  EXPECT_EQ(sheet->Apply(&handled), PSNRET_NOERROR);
  EXPECT_TRUE(handled);
  EXPECT_TRUE(platform::registry::ValuesWritten().empty());
  EXPECT_TRUE(platform::registry::ValueNames(miniport_test::DeviceKey()).empty());
}

TEST_F(PageTest, ClosingOneSheetLeavesTheOtherSheetsPageItsKey) {
  ASSERT_NE(OpenPage(), nullptr);
  // The fixture's helpers work on the sheet member, so the first sheet is moved aside and a fresh
  // one takes its place before the second page opens.
  auto first = std::move(sheet);
  sheet = std::make_unique<platform::shell::PropertySheet>();
  ASSERT_NE(OpenPage(), nullptr);
  EXPECT_EQ(platform::registry::OpenKeys(), 2u);

  // Two open keys become one. If the pages shared a single key or state, this close would also cut
  // off the second page.
  first->Close();
  EXPECT_EQ(platform::registry::OpenKeys(), 1u);
  ASSERT_TRUE(sheet->Click(IDC_MINIMIZE_FLICKER));
  // The second page must still be able to write: its flicker box starts checked, so one click and
  // an Apply store SwapSync as 0.
  sheet->Apply();
  EXPECT_EQ(Stored("SwapSync"), 0u);
}

}  // namespace
