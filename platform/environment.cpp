// Environment variables over the process environment, with the Win32 return rules.
// One lock serialises readers and writers, since getenv and setenv are not safe together.
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "kernel32.h"

namespace {

std::mutex environmentLock;

}  // namespace

PLATFORM_API DWORD WINAPI GetEnvironmentVariableA(LPCSTR name, LPSTR buffer, DWORD size) {
  if (name == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  std::lock_guard guard(environmentLock);
  const char* value = std::getenv(name);
  if (value == nullptr) {
    SetLastError(ERROR_ENVVAR_NOT_FOUND);
    return 0;
  }
  const DWORD length = static_cast<DWORD>(std::strlen(value));
  if (buffer == nullptr || length >= size) return length + 1;
  std::memcpy(buffer, value, length + 1);
  return length;
}

PLATFORM_API BOOL WINAPI SetEnvironmentVariableA(LPCSTR name, LPCSTR value) {
  if (name == nullptr || name[0] == '\0' || std::strchr(name, '=') != nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::lock_guard guard(environmentLock);
  if (value == nullptr)
    unsetenv(name);
  else
    setenv(name, value, 1);
  return TRUE;
}
