/*
 * Runs the settings page against simulated platform services. SetUp creates the device key, loads
 * the extension module, makes an empty sheet and attaches Display 1. OpenPage then goes through
 * the COM chain: class factory, extension object, AddPages callback into the sheet, Show. Tests
 * reach the registry through Seed, SeedBytes and Stored, which share the one device key.
 */
#include "support/page_fixture.h"

#include "registry.h"

namespace settings_test {

BoardConfig DefaultBoard() {
  return BoardConfig{0x0300, 0x10BA, kBoardConfigVersion, 0x03800001, 0x0301, 0x10BA, 0x06800001, 3, 12};
}

std::string DisplayName(int number) { return "\\\\.\\Display" + std::to_string(number); }

void AttachBoardDisplay(int number, const BoardConfig& reply, DWORD returned) {
  // The lambda holds its own copy of the reply, so changing the caller's record later has no
  // effect until the display is attached again.
  platform::devices::Attach(DisplayName(number), [reply, returned](DWORD code, const void*, DWORD, void* out,
                                                                   DWORD outLength) -> platform::devices::Reply {
    if (code != IOCTL_TARVEL_QUERY_BOARD_CONFIG || outLength < returned) return {ERROR_INVALID_PARAMETER, 0};
    // The count may differ from the record size: a smaller one truncates the record, while one 4
    // bytes larger copies just the record yet still reports the extra 4.
    std::memcpy(out, &reply, std::min<DWORD>(returned, sizeof reply));
    return {0, returned};
  });
}

void AttachForeignDisplay(int number) {
  platform::devices::Attach(DisplayName(number), [](DWORD, const void*, DWORD, void*, DWORD) {
    return platform::devices::Reply{ERROR_INVALID_FUNCTION, 0};
  });
}

void PageTest::SetUp() {
  platform::registry::CreateKey(miniport_test::DeviceKey());
  std::string error;
  module = platform::shell::ExtensionModule::Load(TARVEL_SETTINGS_PATH, &error);
  // A failed load leaves SetUp here, with no sheet and no display; TearDown still runs and its
  // resets accept null pointers.
  ASSERT_NE(module, nullptr) << error;
  sheet = std::make_unique<platform::shell::PropertySheet>();
  AttachBoardDisplay(1, board);
}

void PageTest::TearDown() {
  // The sheet goes first because its pages come from the module, which must still be loaded.
  sheet.reset();
  module.reset();
  platform::devices::Reset();
  platform::ui::Reset();
  platform::security::Reset();
}

IClassFactory* PageTest::Factory() {
  void* factory = nullptr;
  EXPECT_EQ(module->GetClassObject(CLSID_KavrixSettingsPage, IID_IClassFactory, &factory), S_OK);
  return static_cast<IClassFactory*>(factory);
}

IShellPropSheetExt* PageTest::NewExtension() {
  IClassFactory* factory = Factory();
  if (factory == nullptr) return nullptr;
  void* extension = nullptr;
  EXPECT_EQ(factory->lpVtbl->CreateInstance(factory, nullptr, IID_IShellPropSheetExt, &extension), S_OK);
  // The extension carries its own COM reference, so the factory's can be dropped even when
  // creation failed.
  factory->lpVtbl->Release(factory);
  return static_cast<IShellPropSheetExt*>(extension);
}

HRESULT PageTest::AddPages() {
  IShellPropSheetExt* extension = NewExtension();
  if (extension == nullptr) return E_FAIL;
  const HRESULT result = extension->lpVtbl->AddPages(extension, platform::shell::PropertySheet::AddPageCallback,
                                                     sheet->CallbackParam());
  extension->lpVtbl->Release(extension);
  return result;
}

HWND PageTest::OpenPage() {
  EXPECT_EQ(AddPages(), S_OK);
  HWND page = sheet->Show();
  EXPECT_NE(page, nullptr);
  return page;
}

std::string PageTest::Text(int id) const {
  // Longer text is cut to 127 characters plus the terminator.
  char text[128];
  GetDlgItemTextA(sheet->page(), id, text, sizeof text);
  return text;
}

void PageTest::Seed(const std::string& name, DWORD value) {
  platform::registry::SetDword(miniport_test::DeviceKey(), name, value);
}

void PageTest::SeedBytes(const std::string& name, DWORD type, const std::vector<uint8_t>& bytes) {
  platform::registry::SetValue(miniport_test::DeviceKey(), name, type, bytes.data(),
                               static_cast<uint32_t>(bytes.size()));
}

std::optional<DWORD> PageTest::Stored(const std::string& name) const {
  return platform::registry::GetDword(miniport_test::DeviceKey(), name);
}

}  // namespace settings_test
