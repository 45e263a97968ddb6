// The settings page as the shell uses it: the module loaded through the shell stand-in, a fresh
// registry file with the miniport's device key, a headless property sheet, and display devices
// that answer the board-configuration query with a record the test chooses.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "advapi32.h"
#include "device_io.h"
#include "miniport/private_requests.h"
#include "settings/control_ids.h"
#include "settings/settings_class.h"
#include "shell.h"
#include "tests/miniport/support/harness.h"
#include "user32.h"

namespace settings_test {

// A twelve-chip board on the first video formatter, bridge and chip of revision 1.
BoardConfig DefaultBoard();

// "\\.\Display<n>".
std::string DisplayName(int number);

// A display device that answers the configuration query with `reply` and `returned` bytes.
void AttachBoardDisplay(int number, const BoardConfig& reply, DWORD returned = sizeof(BoardConfig));
// A display device of another driver: it opens, and refuses every request.
void AttachForeignDisplay(int number);

class PageTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The module's class factory (a new reference).
  IClassFactory* Factory();
  IShellPropSheetExt* NewExtension();
  // One extension object adds its pages to the sheet, then is released, as the shell does.
  HRESULT AddPages();
  // AddPages, then shows the first page; the dialog.
  HWND OpenPage();

  bool Exists(int id) const { return GetDlgItem(sheet->page(), id) != nullptr; }
  bool Checked(int id) const { return IsDlgButtonChecked(sheet->page(), id) == BST_CHECKED; }
  bool Enabled(int id) const { return IsWindowEnabled(GetDlgItem(sheet->page(), id)) != FALSE; }
  std::string Text(int id) const;

  // Values under the device key.
  void Seed(const std::string& name, DWORD value);
  void SeedBytes(const std::string& name, DWORD type, const std::vector<uint8_t>& bytes);
  std::optional<DWORD> Stored(const std::string& name) const;

  miniport_test::RegistryFile registry;
  std::unique_ptr<platform::shell::ExtensionModule> module;
  std::unique_ptr<platform::shell::PropertySheet> sheet;
  // The board the page finds as Display 1 (attached at SetUp; change it before AddPages with
  // AttachBoardDisplay).
  BoardConfig board = DefaultBoard();
};

}  // namespace settings_test
