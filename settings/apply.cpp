// Apply: the settings are written, then the user may restart the system so that the miniport
// reads them. Each step of the restart is checked: when one fails the user is told to restart by
// hand instead of waiting for a restart that never comes.
#include "kernel32.h"
#include "settings_dialog.h"
#include "shell.h"

namespace {

constexpr char kRestartPrompt[] = "You must reboot system to ensure updated settings will be applied.\nReboot NOW?";
constexpr char kRestartCaption[] = "Restarting";
constexpr char kRestartFailed[] =
    "The system could not be restarted.\nPlease restart it yourself to apply the updated settings.";
constexpr char kSaveFailed[] = "The settings could not be saved.";
constexpr char kErrorCaption[] = "ERROR";

bool EnableShutdownPrivilege() {
  HANDLE token = nullptr;
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES, &token)) return false;
  TOKEN_PRIVILEGES privileges{1, {{{0, 0}, SE_PRIVILEGE_ENABLED}}};
  bool enabled = LookupPrivilegeValueA("", SE_SHUTDOWN_NAME, &privileges.Privileges[0].Luid) != FALSE;
  if (enabled) {
    SetLastError(ERROR_SUCCESS);
    // Succeeds without granting what the process does not hold; the last error tells.
    enabled = AdjustTokenPrivileges(token, FALSE, &privileges, 0, nullptr, nullptr) &&
              GetLastError() == ERROR_SUCCESS;
  }
  CloseHandle(token);
  return enabled;
}

void RestartSystem(HWND hwnd) {
  if (EnableShutdownPrivilege() && ExitWindowsEx(EWX_REBOOT, 0)) return;
  MessageBoxA(hwnd, kRestartFailed, kRestartCaption, MB_OK | MB_ICONEXCLAMATION);
}

}  // namespace

void ApplySettings(HWND hwnd, const SettingsRecord& settings) {
  if (!SaveSettings(settings)) {
    // Nothing to restart for; the sheet stays open on the page.
    MessageBoxA(hwnd, kSaveFailed, kErrorCaption, MB_OK | MB_ICONERROR);
    SetWindowLongA(hwnd, DWL_MSGRESULT, PSNRET_INVALID_NOCHANGEPAGE);
    return;
  }
  if (MessageBoxA(hwnd, kRestartPrompt, kRestartCaption, MB_YESNO | MB_ICONSTOP) == IDYES) RestartSystem(hwnd);
}
