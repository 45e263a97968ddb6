// Mapping bus memory into a process for a miniport, and unmapping it again.
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>

#include "kernel_state.h"
#include "video_port_state.h"

namespace {

namespace kd = platform::kernel::detail;
namespace vp = platform::videoport;

// The process a handle names (null: the current one), if it is alive.
KPROCESS* ProcessFor(HANDLE handle) {
  if (handle == nullptr) return kd::GetState().current;
  KPROCESS* p = kd::FindProcess(kd::AddressOf(handle));
  // A handle to a process that has ended is treated like an unknown one.
  return p != nullptr && p->alive ? p : nullptr;
}

// The parts of the view at `address` (bus memory from `bus`) that the machine holds in host
// memory become that memory; the rest stays a reservation reached through the register services.
bool ShowHostBackedMemory(uint32_t address, uint64_t bus, uint32_t length) {
  vp::Hardware* hardware = vp::InstalledHardware();
  // With no hardware there is nothing to overlay, which counts as success.
  if (hardware == nullptr) return true;
  const auto page = static_cast<uint64_t>(sysconf(_SC_PAGESIZE));
  for (const vp::HostBackedRange& r : hardware->HostBackedMemory(bus, length)) {
    // Clips the range to the view. For a view of 0x2000 bytes at 0xF0000000 and a range of 0x4000
    // at 0xF0001000, first is 0xF0001000 and end is 0xF0002000, so 0x1000 bytes are mapped at
    // offset 0x1000 of the view.
    const uint64_t first = std::max(r.busAddress, bus);
    const uint64_t end = std::min(r.busAddress + r.length, bus + length);
    if (first >= end) continue;
    // A range that begins before the view is entered part way: starting 0x1000 bytes earlier adds
    // 0x1000 to its file offset.
    const uint64_t fileOffset = r.fileOffset + (first - r.busAddress);
    if ((first - bus) % page != 0 || fileOffset % page != 0) continue;  // not page-mappable
    void* at = kd::PointerTo(address + static_cast<uint32_t>(first - bus));
    // MAP_FIXED replaces that part of the reservation in place, so the view's address does not
    // change. MAP_SHARED makes writes through the view visible to other users of the same file.
    if (mmap(at, end - first, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_FIXED, r.fd,
             static_cast<off_t>(fileOffset)) == MAP_FAILED) {
      // Earlier ranges may already be mapped at this point; the caller undoes them by removing the
      // whole view.
      return false;
    }
  }
  return true;
}

}  // namespace

// virtualAddress works both ways: on entry it holds the handle of the target process, or null for
// the current one, and on success it receives the view's address. On failure it still holds the
// handle.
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
  // MapDeviceView takes no process argument, so the target is made current for the duration of the
  // call. The previous process is restored before the result is checked, so the failure path
  // restores it too.
  kernel.current = process;
  const uint32_t address =
      kd::MapDeviceView(static_cast<uint64_t>(physicalAddress.QuadPart), *length, hwDeviceExtension);
  kernel.current = current;
  if (address == 0) return ERROR_INVALID_PARAMETER;
  if (!ShowHostBackedMemory(address, static_cast<uint64_t>(physicalAddress.QuadPart), *length)) {
    // Without this the process would keep a view whose address the caller never learned.
    kd::RemoveView(process->id, address, platform::kernel::ViewKind::DeviceMemory,
                   hwDeviceExtension);
    return ERROR_INVALID_PARAMETER;
  }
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
  // The view must match in process, address, kind and owning adapter, so a miniport cannot remove
  // another adapter's view or one of a different kind.
  if (process == nullptr || !kd::RemoveView(process->id, kd::AddressOf(virtualAddress),
                                            platform::kernel::ViewKind::DeviceMemory, hwDeviceExtension)) {
    return ERROR_INVALID_PARAMETER;
  }
  return NO_ERROR;
}
