// Handle values of the stand-in's kernel objects, and CloseHandle over them.
#include "object_handles.h"

#include <map>
#include <mutex>

#include "kernel32.h"

namespace platform::detail {
namespace {

// The counter moves up before each use, so the first handle is 0x104 and the next 0x108, whatever
// their kinds.
struct Handles {
  std::mutex lock;
  uint32_t next = 0x100;
  std::map<uint32_t, ObjectKind> live;
};

Handles& TheHandles() {
  static Handles handles;
  return handles;
}

// The map is keyed by the low 32 bits, the width in which handle values are given out.
uint32_t Value(HANDLE handle) { return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(handle)); }

}  // namespace

HANDLE NewObjectHandle(ObjectKind kind) {
  Handles& h = TheHandles();
  std::lock_guard guard(h.lock);
  h.next += 4;
  h.live[h.next] = kind;
  return reinterpret_cast<HANDLE>(static_cast<uintptr_t>(h.next));
}

bool IsObjectHandle(HANDLE handle, ObjectKind kind) {
  Handles& h = TheHandles();
  std::lock_guard guard(h.lock);
  const auto it = h.live.find(Value(handle));
  // A live handle of another kind is refused too, so a token cannot pass for a device file.
  return it != h.live.end() && it->second == kind;
}

bool ForgetObjectHandle(HANDLE handle) {
  Handles& h = TheHandles();
  std::lock_guard guard(h.lock);
  // Erasing reports how many entries went, so a second attempt on the same handle answers false.
  return h.live.erase(Value(handle)) == 1;
}

}  // namespace platform::detail

PLATFORM_API HANDLE WINAPI GetCurrentProcess() {
  return reinterpret_cast<HANDLE>(static_cast<uintptr_t>(0xFFFFFFFFu));
}

PLATFORM_API BOOL WINAPI CloseHandle(HANDLE handle) {
  using namespace platform::detail;
  // The token closer is asked only when the device file closer has refused the handle.
  if (CloseDeviceFile(handle) || CloseToken(handle)) return TRUE;
  SetLastError(ERROR_INVALID_HANDLE);
  return FALSE;
}

PLATFORM_API BOOL WINAPI DisableThreadLibraryCalls(HINSTANCE module) { return module != nullptr; }
