// Handles of the stand-in's kernel objects (device files and process tokens): one numbering for
// all kinds, so no two live objects share a value (private to the stand-in).
#pragma once

#include "win32.h"

namespace platform::detail {

enum class ObjectKind : uint8_t { DeviceFile, Token };

// A fresh handle value; never 0, never INVALID_HANDLE_VALUE, never reused.
HANDLE NewObjectHandle(ObjectKind kind);
// Whether the handle is live and of that kind.
bool IsObjectHandle(HANDLE handle, ObjectKind kind);
// Forgets the handle; false when it was not live.
bool ForgetObjectHandle(HANDLE handle);

// Closers of each kind, called by CloseHandle.
bool CloseDeviceFile(HANDLE handle);
bool CloseToken(HANDLE handle);

}  // namespace platform::detail
