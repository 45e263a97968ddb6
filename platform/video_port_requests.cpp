// The request path: one request at a time to the device's StartIo, in one system buffer shared by
// input and output, each request carrying the mode of its caller.
#include <algorithm>
#include <cstring>
#include <mutex>

#include "video_port_state.h"

namespace platform::videoport {
namespace {

using detail::AdapterRecord;
using detail::GetState;

// Carries device requests from kernel and user callers to the miniport's StartIo and brings back
// status and output. Kernel callers name the device; user callers first open it and then pass the
// handle, which maps back to a device name. Both routes meet in Dispatch, which holds a lock for
// the whole StartIo call and publishes the packet and its caller's mode in one shared record.
// VideoPortGetRequestorMode answers from that record while the packet is being handled.
struct InFlight {
  std::mutex serial;  // the video port hands the miniport one request at a time
  const VIDEO_REQUEST_PACKET* packet = nullptr;
  KPROCESSOR_MODE mode = UserMode;
};

InFlight& GetInFlight() {
  static InFlight inFlight;
  return inFlight;
}

// Compares without regard to case. Passing both end iterators makes names of different length
// unequal, and the unsigned char casts keep negative char values out of tolower, where they would
// be undefined.
bool SameName(const std::string& a, const std::string& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
  });
}

// Adapters that have not started are passed over, so their names behave like unknown ones.
AdapterRecord* DeviceNamed(const std::string& name) {
  for (auto& a : GetState().adapters) {
    if (a->started && SameName(a->view.deviceName, name)) return a.get();
  }
  return nullptr;
}

RequestResult Dispatch(AdapterRecord* adapter, KPROCESSOR_MODE mode, ULONG code, const void* input,
                       ULONG inputLength, void* output, ULONG outputLength) {
  if (adapter == nullptr || adapter->init.HwStartIO == nullptr) {
    return {ERROR_DEV_NOT_EXIST, 0};
  }
  if ((inputLength != 0 && input == nullptr) || (outputLength != 0 && output == nullptr)) {
    return {ERROR_INVALID_PARAMETER, 0};
  }
  InFlight& f = GetInFlight();
  std::lock_guard lock(f.serial);

  // Sized for the larger direction and zero-filled: with 8 bytes in and 16 out it holds 16, the
  // last 8 zero. StartIo works on this copy, so the caller's input is left unchanged.
  std::vector<uint8_t> system(std::max(inputLength, outputLength));
  if (inputLength != 0) std::memcpy(system.data(), input, inputLength);
  // Preset so that a StartIo that never touches the status block yields ERROR_INVALID_FUNCTION
  // with no output.
  STATUS_BLOCK status{static_cast<VP_STATUS>(ERROR_INVALID_FUNCTION), 0};
  VIDEO_REQUEST_PACKET packet{code,         &status, system.data(), inputLength,
                              system.data(), outputLength};
  // Must be set before StartIo, which may ask for the requestor mode during the call. It is
  // cleared afterwards because the packet is a local whose address a later one can reuse.
  f.packet = &packet;
  f.mode = mode;
  const BOOLEAN handled = adapter->init.HwStartIO(adapter->view.extension, &packet);
  f.packet = nullptr;

  if (!handled) detail::RecordViolation("StartIo returned FALSE", code);
  ULONG information = status.Information;
  // Keeps the copy below within the caller's buffer: a report of 20 bytes for a 16-byte output is
  // recorded and cut to 16.
  if (information > outputLength) {
    detail::RecordViolation("request returned more bytes than its output buffer holds", code);
    information = outputLength;
  }
  if (information != 0) std::memcpy(output, system.data(), information);
  return {status.Status, information};
}

}  // namespace

RequestResult KernelRequest(const std::string& deviceName, ULONG ioControlCode, const void* input,
                            ULONG inputLength, void* output, ULONG outputLength) {
  return Dispatch(DeviceNamed(deviceName), KernelMode, ioControlCode, input, inputLength, output,
                  outputLength);
}

// Returns 0 on failure, which is never a first handle because numbering starts at 1.
uint32_t OpenDevice(const std::string& deviceName) {
  AdapterRecord* adapter = DeviceNamed(deviceName);
  if (adapter == nullptr) return 0;
  auto& handles = GetState().handles;
  const bool open = std::any_of(handles.begin(), handles.end(),
                                [&](const auto& h) { return SameName(h.second, deviceName); });
  // Exclusivity counts only handles in the table; requests by name from the kernel side neither
  // hold the device nor are blocked by it.
  if (open && (adapter->device.Flags & DO_EXCLUSIVE) != 0) return 0;
  const uint32_t handle = GetState().nextHandle++;
  // The handle stores the adapter's name, not a pointer to it. UserRequest looks the name up each
  // time, so a handle whose adapter is no longer started gets ERROR_DEV_NOT_EXIST.
  handles[handle] = adapter->view.deviceName;
  return handle;
}

RequestResult UserRequest(uint32_t handle, ULONG ioControlCode, const void* input,
                          ULONG inputLength, void* output, ULONG outputLength) {
  const auto it = GetState().handles.find(handle);
  if (it == GetState().handles.end()) return {static_cast<VP_STATUS>(ERROR_INVALID_HANDLE), 0};
  return Dispatch(DeviceNamed(it->second), UserMode, ioControlCode, input, inputLength, output,
                  outputLength);
}

bool CloseDevice(uint32_t handle) { return GetState().handles.erase(handle) == 1; }

BOOLEAN ResetDeviceHardware(const std::string& deviceName) {
  AdapterRecord* adapter = DeviceNamed(deviceName);
  if (adapter == nullptr || adapter->init.HwResetHw == nullptr) return FALSE;
  return adapter->init.HwResetHw(adapter->view.extension, 80, 50);
}

}  // namespace platform::videoport

// Only compares the address and never reads the packet. Null or any packet other than the one in
// flight gets UserMode, the less privileged answer.
KPROCESSOR_MODE APIENTRY VideoPortGetRequestorMode(VIDEO_REQUEST_PACKET* requestPacket) {
  const auto& f = platform::videoport::GetInFlight();
  return requestPacket != nullptr && requestPacket == f.packet ? f.mode : UserMode;
}
