// Demo section: the settings page on the demo's board. The miniport starts, the shell loads the
// page, which finds the board among the display devices; the page's labels and check boxes are
// shown, two options changed and applied (the restart answered Yes, and recorded), and the
// miniport's next start reads the new values. The section keeps a registry file of its own, so
// the demo's other sections and its next run see the values they always see.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "advapi32.h"
#include "board/miniport_board.h"
#include "demo.h"
#include "device_io.h"
#include "miniport/device_extension.h"
#include "registry.h"
#include "resources.h"
#include "settings/control_ids.h"
#include "settings/settings_class.h"
#include "shell.h"
#include "video_port.h"

namespace {

namespace vp = platform::videoport;
namespace reg = platform::registry;

// TARVEL_REGISTRY names a fresh file while this lives.
class SectionRegistry {
 public:
  SectionRegistry() {
    const char* tmp = std::getenv("TMPDIR");
    path_ = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/tarvel-settings-demo-XXXXXX";
    const int fd = mkstemp(path_.data());
    if (fd >= 0) close(fd);
    if (const char* previous = std::getenv("TARVEL_REGISTRY")) previous_ = previous;
    setenv("TARVEL_REGISTRY", path_.c_str(), 1);
    reg::Reload();
  }
  ~SectionRegistry() {
    std::remove(path_.c_str());
    if (previous_) {
      setenv("TARVEL_REGISTRY", previous_->c_str(), 1);
    } else {
      unsetenv("TARVEL_REGISTRY");
    }
    reg::Reload();
  }

 private:
  std::string path_;
  std::optional<std::string> previous_;
};

// Starts the miniport on a freshly powered board and prints what the display driver is offered.
bool StartMiniport(board::MiniportMachine& machine) {
  vp::UnloadMiniport();
  vp::Reset();
  vp::InstallHardware(&machine.host());
  reg::Reload();
  if (vp::LoadMiniport(TARVEL_MINIPORT_PATH, "tarvel") != STATUS_SUCCESS || !vp::StartedAdapter()) return false;
  const auto& ext = *static_cast<const DeviceExtension*>(vp::StartedAdapter()->extension);
  VIDEO_NUM_MODES count{};
  vp::KernelRequest(vp::StartedAdapter()->deviceName, IOCTL_VIDEO_QUERY_NUM_AVAIL_MODES, nullptr, 0, &count,
                    sizeof count);
  std::printf("miniport started: %u modes, mode flags 0x%08X, user configuration mask 0x%02X, swap sync %u\n",
              static_cast<unsigned>(count.NumModes), static_cast<unsigned>(ext.modeFlags),
              static_cast<unsigned>(ext.userConfigurationMask), static_cast<unsigned>(ext.swapSync));
  return true;
}

void PrintPage(HWND page, const DialogTemplate& dialog) {
  char text[128];
  for (const DialogItem& item : dialog.items) {
    if (item.id == IDC_STATIC || item.kind == DialogItemKind::Bitmap) continue;
    GetDlgItemTextA(page, item.id, text, sizeof text);
    if (item.kind == DialogItemKind::AutoCheckBox) {
      std::printf("  %4d [%c] %-32s %s\n", item.id, IsDlgButtonChecked(page, item.id) == BST_CHECKED ? 'x' : ' ',
                  text, IsWindowEnabled(GetDlgItem(page, item.id)) ? "enabled" : "disabled");
    } else {
      std::printf("  %4d     %s\n", item.id, text);
    }
  }
}

// The shell's part: the class object, one extension, its page in a sheet; then the user's.
bool UseThePage(const platform::shell::ExtensionModule& module) {
  void* object = nullptr;
  if (module.GetClassObject(CLSID_KavrixSettingsPage, IID_IClassFactory, &object) != S_OK) return false;
  auto* factory = static_cast<IClassFactory*>(object);
  void* made = nullptr;
  const HRESULT created = factory->lpVtbl->CreateInstance(factory, nullptr, IID_IShellPropSheetExt, &made);
  factory->lpVtbl->Release(factory);
  if (created != S_OK) return false;
  auto* extension = static_cast<IShellPropSheetExt*>(made);

  platform::shell::PropertySheet sheet;
  const HRESULT added =
      extension->lpVtbl->AddPages(extension, platform::shell::PropertySheet::AddPageCallback, sheet.CallbackParam());
  extension->lpVtbl->Release(extension);
  if (added != S_OK) return false;
  const PROPSHEETPAGEA* record = platform::shell::PageRecord(sheet.pages()[0]);
  const WORD templateId = static_cast<WORD>(reinterpret_cast<uintptr_t>(record->pszTemplate));
  HWND page = sheet.Show();
  const DialogTemplate* dialog = platform::resources::FindDialog(module.instance(), templateId);
  if (page == nullptr || dialog == nullptr) return false;
  std::printf("page \"%s\", template %u:\n", record->pszTitle, static_cast<unsigned>(templateId));
  PrintPage(page, *dialog);

  std::printf("unchecking Minimize Flicker and Stencil Planes, then Apply (restart: Yes)\n");
  if (!sheet.Click(IDC_MINIMIZE_FLICKER) || !sheet.Click(IDC_STENCIL_PLANES)) return false;
  platform::ui::AnswerNextMessageBox(IDYES);
  const LONG result = sheet.Apply();
  for (const platform::ui::MessageBoxCall& box : platform::ui::MessageBoxes()) {
    std::printf("message box \"%s\": %s\n", box.caption.c_str(), box.text.c_str());
  }
  for (const std::string& call : platform::security::Calls()) std::printf("recorded: %s\n", call.c_str());
  sheet.Close();
  std::printf("apply result %d; the module %s be unloaded\n", static_cast<int>(result),
              module.CanUnloadNow() == S_OK ? "may" : "may not");
  return result == PSNRET_NOERROR;
}

}  // namespace

int RunSettingsDemo() {
  SectionRegistry registry;
  std::optional<board::MiniportMachine> machine(*board::FindMiniportBoardPreset(board::kDefaultMiniportBoard));
  bool ok = StartMiniport(*machine);
  std::string error;
  auto module = platform::shell::ExtensionModule::Load(TARVEL_SETTINGS_PATH, &error);
  if (module == nullptr) std::printf("%s\n", error.c_str());
  ok = ok && module != nullptr && UseThePage(*module);
  module.reset();

  // The restart: the board powered again, the miniport started again over the same registry.
  const std::string key = vp::DeviceKey("tarvel", 0);
  std::printf("after the restart the miniport reads SwapSync %u, StencilPlanes %u, UserConfigurationMask 0x%02X\n",
              static_cast<unsigned>(reg::GetDword(key, "SwapSync").value_or(1)),
              static_cast<unsigned>(reg::GetDword(key, "StencilPlanes").value_or(1)),
              static_cast<unsigned>(reg::GetDword(key, "UserConfigurationMask").value_or(0)));
  vp::UnloadMiniport();
  machine.emplace(*board::FindMiniportBoardPreset(board::kDefaultMiniportBoard));
  ok = ok && StartMiniport(*machine);

  platform::devices::Reset();
  platform::ui::Reset();
  platform::security::Reset();
  vp::UnloadMiniport();
  vp::Reset();
  vp::InstallHardware(nullptr);
  return ok ? 0 : 1;
}
