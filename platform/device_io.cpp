// CreateFileA, DeviceIoControl and the device files' CloseHandle: devices the harness attached,
// else the video port's devices, reached as a user-mode caller.
#include <algorithm>
#include <map>
#include <mutex>
#include <string_view>

#include "device_io.h"
#include "kernel32.h"
#include "object_handles.h"
#include "video_port.h"

namespace platform::devices {
namespace {

// Stands in for the Win32 device calls: CreateFileA opens a name as an attached handler or a video
// port device, DeviceIoControl routes requests by handle, and CloseDeviceFile ends the handle. All
// of them share one table behind one mutex. An attached device is looked up by name again at each
// request, so attaching or detaching affects files already open. Requests run with the mutex
// released.
struct OpenFile {
  std::string name;
  bool attached;       // answered by an attached device
  uint32_t portHandle; // the video port's handle otherwise
};

struct Devices {
  std::mutex lock;
  std::map<std::string, Handler> attached;  // by lower-case name
  std::vector<OpenAttempt> attempts;
  std::map<HANDLE, OpenFile> files;
};

Devices& TheDevices() {
  static Devices devices;
  return devices;
}

std::string Lower(std::string_view name) {
  std::string out(name);
  // The unsigned char parameter keeps characters above 127 from reaching tolower as negative
  // values, which is undefined.
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
  return out;
}

constexpr std::string_view kDevicePrefix = "\\\\.\\";

}  // namespace

void Attach(const std::string& name, Handler handler) {
  Devices& d = TheDevices();
  std::lock_guard guard(d.lock);
  // Attaching a name again replaces its handler, also for handles opened earlier.
  d.attached[Lower(name)] = std::move(handler);
}

void Detach(const std::string& name) {
  Devices& d = TheDevices();
  std::lock_guard guard(d.lock);
  d.attached.erase(Lower(name));
}

std::vector<OpenAttempt> OpenAttempts() {
  Devices& d = TheDevices();
  std::lock_guard guard(d.lock);
  return d.attempts;
}

size_t OpenHandles() {
  Devices& d = TheDevices();
  std::lock_guard guard(d.lock);
  return d.files.size();
}

void Reset() {
  Devices& d = TheDevices();
  std::lock_guard guard(d.lock);
  // Video port handles must be closed before the table is cleared, as it holds their numbers;
  // attached files have none.
  for (auto& [handle, file] : d.files) {
    if (!file.attached) videoport::CloseDevice(file.portHandle);
    detail::ForgetObjectHandle(handle);
  }
  d.files.clear();
  d.attached.clear();
  d.attempts.clear();
}

}  // namespace platform::devices

namespace platform::detail {

bool CloseDeviceFile(HANDLE handle) {
  auto& d = devices::TheDevices();
  std::lock_guard guard(d.lock);
  const auto it = d.files.find(handle);
  // False tells the caller that the handle is no device file, and nothing has been changed.
  if (it == d.files.end()) return false;
  if (!it->second.attached) videoport::CloseDevice(it->second.portHandle);
  d.files.erase(it);
  ForgetObjectHandle(handle);
  return true;
}

}  // namespace platform::detail

using platform::devices::OpenFile;
using platform::devices::TheDevices;

PLATFORM_API HANDLE WINAPI CreateFileA(LPCSTR name, DWORD, DWORD, void*, DWORD disposition, DWORD,
                                       HANDLE) {
  auto& d = TheDevices();
  std::lock_guard guard(d.lock);
  // A null name becomes empty, fails the prefix test and is still logged as a failed attempt.
  const std::string text = name != nullptr ? name : "";
  OpenFile file{text, false, 0};
  bool opened = false;
  if (disposition == OPEN_EXISTING && text.starts_with(platform::devices::kDevicePrefix)) {
    // An attached device hides a video port device of the same name.
    if (d.attached.contains(platform::devices::Lower(text))) {
      file.attached = opened = true;
    } else {
      file.portHandle = platform::videoport::OpenDevice(text);
      opened = file.portHandle != 0;
    }
  }
  // Logged ahead of the failure return, so refused opens appear in OpenAttempts too.
  d.attempts.push_back({text, opened});
  if (!opened) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return INVALID_HANDLE_VALUE;
  }
  HANDLE handle = platform::detail::NewObjectHandle(platform::detail::ObjectKind::DeviceFile);
  d.files[handle] = file;
  return handle;
}

PLATFORM_API BOOL WINAPI DeviceIoControl(HANDLE device, DWORD code, void* input, DWORD inputLength,
                                         void* output, DWORD outputLength, DWORD* bytesReturned,
                                         void*) {
  // This reply stands when the handle is not in the table.
  platform::devices::Reply reply{ERROR_INVALID_HANDLE, 0};
  {
    auto& d = TheDevices();
    std::unique_lock guard(d.lock);
    const auto it = d.files.find(device);
    if (it != d.files.end()) {
      // Copied because the entry may be erased by another thread once the lock is released.
      const OpenFile file = it->second;
      if (file.attached) {
        const auto h = d.attached.find(platform::devices::Lower(file.name));
        // A device detached while open answers nothing.
        reply = {static_cast<DWORD>(ERROR_FILE_NOT_FOUND), 0};
        if (h != d.attached.end()) {
          // The copy keeps the handler alive if it is detached during the call, and unlocking
          // first lets it call Attach or CreateFileA without deadlocking on the non-recursive
          // mutex.
          const platform::devices::Handler handler = h->second;
          guard.unlock();
          reply = handler(code, input, inputLength, output, outputLength);
        }
      } else {
        guard.unlock();
        const auto r = platform::videoport::UserRequest(file.portHandle, code, input, inputLength,
                                                        output, outputLength);
        reply = {static_cast<DWORD>(r.status), r.information};
      }
    }
  }
  // Written on failure as well: an unknown handle gives 0 bytes, ERROR_INVALID_HANDLE and FALSE.
  if (bytesReturned != nullptr) *bytesReturned = reply.information;
  if (reply.status != 0) {
    SetLastError(reply.status);
    return FALSE;
  }
  return TRUE;
}
