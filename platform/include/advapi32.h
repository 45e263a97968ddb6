// The registry as user programs call it (ANSI names, over the store of registry.h) and the
// process token's privileges. Privilege changes are recorded and change nothing; the harness can
// make any call fail (platform::security).
#pragma once

#include <string>
#include <vector>

#include "win32.h"

struct HKEY__;
typedef HKEY__* HKEY;
#define HKEY_LOCAL_MACHINE (reinterpret_cast<HKEY>(static_cast<uintptr_t>(0x80000002u)))

// Value types.
enum : DWORD {
  REG_NONE = 0,
  REG_SZ = 1,
  REG_EXPAND_SZ = 2,
  REG_BINARY = 3,
  REG_DWORD = 4,
  REG_MULTI_SZ = 7,
};

enum : DWORD {
  KEY_QUERY_VALUE = 0x0001,
  KEY_SET_VALUE = 0x0002,
};

// Opens an existing key below HKEY_LOCAL_MACHINE (ERROR_FILE_NOT_FOUND when it does not exist).
PLATFORM_API LONG WINAPI RegOpenKeyExA(HKEY key, LPCSTR subKey, DWORD options, DWORD access, HKEY* result);
// With `data` null only the type and size are reported; a value larger than *size gives
// ERROR_MORE_DATA with the size it needs. Strings cross as ANSI.
PLATFORM_API LONG WINAPI RegQueryValueExA(HKEY key, LPCSTR name, DWORD* reserved, DWORD* type,
                                          BYTE* data, DWORD* size);
// ERROR_ACCESS_DENIED when the key was opened without KEY_SET_VALUE or the store refuses changes.
PLATFORM_API LONG WINAPI RegSetValueExA(HKEY key, LPCSTR name, DWORD reserved, DWORD type,
                                        const BYTE* data, DWORD size);
PLATFORM_API LONG WINAPI RegCloseKey(HKEY key);

struct LUID {
  DWORD LowPart;
  LONG HighPart;
};
struct LUID_AND_ATTRIBUTES {
  LUID Luid;
  DWORD Attributes;
};
struct TOKEN_PRIVILEGES {
  DWORD PrivilegeCount;
  LUID_AND_ATTRIBUTES Privileges[1];
};
static_assert(sizeof(TOKEN_PRIVILEGES) == 16);

enum : DWORD {
  TOKEN_ADJUST_PRIVILEGES = 0x0020,
  TOKEN_QUERY = 0x0008,
  SE_PRIVILEGE_ENABLED = 0x0002,
};
inline constexpr char SE_SHUTDOWN_NAME[] = "SeShutdownPrivilege";

PLATFORM_API BOOL WINAPI OpenProcessToken(HANDLE process, DWORD access, HANDLE* token);
PLATFORM_API BOOL WINAPI LookupPrivilegeValueA(LPCSTR systemName, LPCSTR name, LUID* luid);
// TRUE even when a privilege is not held: GetLastError then tells ERROR_NOT_ALL_ASSIGNED.
PLATFORM_API BOOL WINAPI AdjustTokenPrivileges(HANDLE token, BOOL disableAll, TOKEN_PRIVILEGES* newState,
                                               DWORD bufferLength, TOKEN_PRIVILEGES* previousState,
                                               DWORD* returnLength);

namespace platform::registry {
// Keys opened by RegOpenKeyExA and not closed yet.
PLATFORM_EXPORT size_t OpenKeys();
// Names of the values RegSetValueExA stored, in order.
PLATFORM_EXPORT std::vector<std::string> ValuesWritten();
// Forgets the names written so far.
PLATFORM_EXPORT void ClearValuesWritten();
}  // namespace platform::registry

namespace platform::security {

// The token and restart calls in order, one line each, e.g. "OpenProcessToken 0x20",
// "LookupPrivilegeValueA SeShutdownPrivilege", "AdjustTokenPrivileges SeShutdownPrivilege 0x2",
// "CloseHandle token", "ExitWindowsEx 0x2".
PLATFORM_EXPORT std::vector<std::string> Calls();
// The named call (the first word of its line) fails from now on.
PLATFORM_EXPORT void Fail(const std::string& call);
// The process does not hold the privileges it asks for: AdjustTokenPrivileges succeeds with
// ERROR_NOT_ALL_ASSIGNED.
PLATFORM_EXPORT void WithoutPrivileges();
PLATFORM_EXPORT void Reset();

}  // namespace platform::security
