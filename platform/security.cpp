// The process token's privileges and the restart request: every call is recorded, none changes
// anything, and the harness chooses which fail.
#include <cstdio>
#include <iterator>
#include <mutex>
#include <set>

#include "advapi32.h"
#include "kernel32.h"
#include "object_handles.h"
#include "user32.h"

namespace platform::security {
namespace {

// Shared record behind the token, privilege and shutdown calls below. Each API function passes
// through Record first, which logs the call under the lock and looks its name up in the failing
// set; only then are most arguments checked, so a rejected call still shows in the log. Test code
// reads the log with Calls, arms failures with Fail or WithoutPrivileges, and returns to a clean
// state with Reset.
struct Security {
  std::mutex lock;
  std::vector<std::string> calls;
  std::set<std::string> failing;
  bool withoutPrivileges = false;
};

Security& TheSecurity() {
  static Security security;
  return security;
}

// Gives lowercase hex without padding, so 0x28 is logged as "0x28" and zero as "0x0"; log
// comparisons depend on this form.
std::string Hex(DWORD value) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%x", static_cast<unsigned>(value));
  return text;
}

// Records the call and answers whether it succeeds.
bool Record(const std::string& call, const std::string& arguments) {
  // Logging and the failure lookup share one lock, so a concurrent Reset cannot fall between them.
  Security& s = TheSecurity();
  std::lock_guard guard(s.lock);
  s.calls.push_back(arguments.empty() ? call : call + " " + arguments);
  return !s.failing.contains(call);
}

// The privilege names the stand-in knows, by identifier.
constexpr const char* kPrivileges[] = {"", "", SE_SHUTDOWN_NAME};

}  // namespace

// Returns a copy, so the caller can walk it while other threads go on recording.
std::vector<std::string> Calls() {
  Security& s = TheSecurity();
  std::lock_guard guard(s.lock);
  return s.calls;
}

// The name must equal the one passed to Record, such as "OpenProcessToken". The failure lasts for
// later calls too, until Reset.
void Fail(const std::string& call) {
  Security& s = TheSecurity();
  std::lock_guard guard(s.lock);
  s.failing.insert(call);
}

// Leaves AdjustTokenPrivileges succeeding but makes it report ERROR_NOT_ALL_ASSIGNED.
void WithoutPrivileges() {
  Security& s = TheSecurity();
  std::lock_guard guard(s.lock);
  s.withoutPrivileges = true;
}

void Reset() {
  Security& s = TheSecurity();
  std::lock_guard guard(s.lock);
  s.calls.clear();
  s.failing.clear();
  s.withoutPrivileges = false;
}

}  // namespace platform::security

namespace platform::detail {

// Checks the kind first, so a handle of another kind is neither logged nor forgotten here.
bool CloseToken(HANDLE handle) {
  if (!IsObjectHandle(handle, ObjectKind::Token)) return false;
  security::Record("CloseHandle", "token");
  return ForgetObjectHandle(handle);
}

}  // namespace platform::detail

namespace sec = platform::security;

PLATFORM_API BOOL WINAPI OpenProcessToken(HANDLE process, DWORD access, HANDLE* token) {
  // Record stands first in the condition so that short-circuiting cannot skip the log entry.
  if (!sec::Record("OpenProcessToken", sec::Hex(access)) || token == nullptr ||
      process != GetCurrentProcess()) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  *token = platform::detail::NewObjectHandle(platform::detail::ObjectKind::Token);
  return TRUE;
}

PLATFORM_API BOOL WINAPI LookupPrivilegeValueA(LPCSTR, LPCSTR name, LUID* luid) {
  const std::string text = name != nullptr ? name : "";
  if (!sec::Record("LookupPrivilegeValueA", text) || luid == nullptr) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  // The table index serves as the identifier: SE_SHUTDOWN_NAME sits at index 2 and yields LUID {2,
  // 0}. AdjustTokenPrivileges reverses this by indexing with LowPart.
  for (DWORD id = 0; id < std::size(sec::kPrivileges); ++id) {
    if (*sec::kPrivileges[id] != '\0' && text == sec::kPrivileges[id]) {
      *luid = LUID{id, 0};
      return TRUE;
    }
  }
  SetLastError(ERROR_INVALID_PARAMETER);
  return FALSE;
}

PLATFORM_API BOOL WINAPI AdjustTokenPrivileges(HANDLE token, BOOL, TOKEN_PRIVILEGES* newState, DWORD,
                                               TOKEN_PRIVILEGES*, DWORD*) {
  std::string arguments;
  // Only a request for exactly one privilege is spelled out in the log, as name and attributes;
  // other requests are logged by call name alone. An identifier beyond the table is shown as "?".
  if (newState != nullptr && newState->PrivilegeCount == 1) {
    const DWORD id = newState->Privileges[0].Luid.LowPart;
    arguments = std::string(id < std::size(sec::kPrivileges) ? sec::kPrivileges[id] : "?") + " " +
                sec::Hex(newState->Privileges[0].Attributes);
  }
  if (!sec::Record("AdjustTokenPrivileges", arguments) ||
      !platform::detail::IsObjectHandle(token, platform::detail::ObjectKind::Token)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  bool held;
  {
    sec::Security& s = sec::TheSecurity();
    std::lock_guard guard(s.lock);
    held = !s.withoutPrivileges;
  }
  // As in Windows, the call returns TRUE even when the privilege is not held, so callers must read
  // the last error to tell the cases apart. It is therefore set on success too, clearing a stale
  // code.
  SetLastError(held ? ERROR_SUCCESS : ERROR_NOT_ALL_ASSIGNED);
  return TRUE;
}

PLATFORM_API BOOL WINAPI ExitWindowsEx(UINT flags, DWORD) {
  if (!sec::Record("ExitWindowsEx", sec::Hex(flags))) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  return TRUE;
}
