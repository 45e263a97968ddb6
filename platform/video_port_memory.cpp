// Mapping bus memory into a process for a miniport, and unmapping it again.
#include "kernel_state.h"
#include "video_port_state.h"

namespace {

namespace kd = platform::kernel::detail;

// The process a handle names (null: the current one), if it is alive.
KPROCESS* ProcessFor(HANDLE handle) {
  if (handle == nullptr) return kd::GetState().current;
  KPROCESS* p = kd::FindProcess(kd::AddressOf(handle));
  return p != nullptr && p->alive ? p : nullptr;
}

}  // namespace

VP_STATUS APIENTRY VideoPortMapMemory(PVOID hwDeviceExtension, PHYSICAL_ADDRESS physicalAddress,
                                      PULONG length, PULONG inIoSpace, PVOID* virtualAddress) {
  using namespace platform::videoport;
  if (detail::FindAdapterRecord(hwDeviceExtension, "VideoPortMapMemory") == nullptr ||
      length == nullptr || inIoSpace == nullptr || virtualAddress == nullptr || *length == 0) {
    return ERROR_INVALID_PARAMETER;
  }
  KPROCESS* process = ProcessFor(*virtualAddress);
  if (process == nullptr || *inIoSpace != 0) return ERROR_INVALID_PARAMETER;  // memory only
  if (detail::ShouldFail({Service::MapMemory, static_cast<uint64_t>(physicalAddress.QuadPart),
                          *length, 0, 0, false, 0})) {
    return ERROR_INVALID_PARAMETER;
  }
  auto& kernel = kd::GetState();
  KPROCESS* current = kernel.current;
  kernel.current = process;
  const uint32_t address =
      kd::MapDeviceView(static_cast<uint64_t>(physicalAddress.QuadPart), *length, hwDeviceExtension);
  kernel.current = current;
  if (address == 0) return ERROR_INVALID_PARAMETER;
  *virtualAddress = kd::PointerTo(address);
  return NO_ERROR;
}

VP_STATUS APIENTRY VideoPortUnmapMemory(PVOID hwDeviceExtension, PVOID virtualAddress,
                                        HANDLE processHandle) {
  using namespace platform::videoport;
  if (detail::FindAdapterRecord(hwDeviceExtension, "VideoPortUnmapMemory") == nullptr) {
    return ERROR_INVALID_PARAMETER;
  }
  KPROCESS* process = ProcessFor(processHandle);
  if (process == nullptr || !kd::RemoveView(process->id, kd::AddressOf(virtualAddress),
                                            platform::kernel::ViewKind::DeviceMemory, hwDeviceExtension)) {
    return ERROR_INVALID_PARAMETER;
  }
  return NO_ERROR;
}
