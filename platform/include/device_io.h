// Files as the display devices are opened from a user process: CreateFileA on "\\.\Display<n>",
// DeviceIoControl and CloseHandle. A name is answered by a device the harness attached under it,
// else by the video port's device of that name (user-mode requests to the miniport); any other
// name does not open.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "win32.h"

#define INVALID_HANDLE_VALUE (reinterpret_cast<HANDLE>(static_cast<uintptr_t>(0xFFFFFFFFu)))

enum : DWORD {
  GENERIC_WRITE = 0x40000000,
  GENERIC_READ = 0x80000000,
  FILE_SHARE_READ = 0x1,
  FILE_SHARE_WRITE = 0x2,
  OPEN_EXISTING = 3,
  FILE_ATTRIBUTE_NORMAL = 0x80,
};

PLATFORM_API HANDLE WINAPI CreateFileA(LPCSTR name, DWORD access, DWORD shareMode, void* security,
                                       DWORD disposition, DWORD flags, HANDLE templateFile);
// TRUE with *bytesReturned when the device completed the request; FALSE with the device's status
// as the last error otherwise.
PLATFORM_API BOOL WINAPI DeviceIoControl(HANDLE device, DWORD code, void* input, DWORD inputLength,
                                         void* output, DWORD outputLength, DWORD* bytesReturned,
                                         void* overlapped);

namespace platform::devices {

struct Reply {
  DWORD status;       // 0 completes the request
  DWORD information;  // bytes returned
};
// Answers a request: (code, input, input length, output, output length).
using Handler = std::function<Reply(DWORD, const void*, DWORD, void*, DWORD)>;

// A device of the harness's under `name` (e.g. another vendor's display), in front of any video
// port device of that name.
PLATFORM_EXPORT void Attach(const std::string& name, Handler handler);
PLATFORM_EXPORT void Detach(const std::string& name);

// Every name CreateFileA was asked for, in order, and whether it opened.
struct OpenAttempt {
  std::string name;
  bool opened;
};
PLATFORM_EXPORT std::vector<OpenAttempt> OpenAttempts();
// Handles CreateFileA gave that are not closed yet.
PLATFORM_EXPORT size_t OpenHandles();
// Forgets attached devices, attempts and handles.
PLATFORM_EXPORT void Reset();

}  // namespace platform::devices
