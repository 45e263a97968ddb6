// VideoPortInitialize: the search for the miniport's adapter, bus by bus.
#include <algorithm>

#include "registry.h"
#include "video_port_state.h"

namespace platform::videoport {
namespace {

using detail::AdapterRecord;
using detail::GetState;

// The registry path of a driver as DriverEntry receives it, as a key below HKEY_LOCAL_MACHINE.
std::u16string DriverKey(const UNICODE_STRING* registryPath) {
  // A missing path gives an empty key, not an error.
  if (registryPath == nullptr || registryPath->Buffer == nullptr) return u"";
  // Length counts bytes, hence the division, and the buffer need not end in a null.
  std::u16string path(registryPath->Buffer, registryPath->Length / sizeof(char16_t));
  static constexpr std::u16string_view kMachine = u"\\registry\\machine\\";
  if (path.size() >= kMachine.size() &&
      std::equal(kMachine.begin(), kMachine.end(), path.begin(), [](char16_t a, char16_t b) {
        // Only the path's characters are folded, since the pattern is already lowercase.
        // "\Registry\Machine\System\X" thus becomes "System\X", with the case of the rest kept; a
        // path without the prefix passes unchanged.
        return a == (b >= u'A' && b <= u'Z' ? b + 0x20 : b);
      })) {
    path.erase(0, kMachine.size());
  }
  return path;
}

// The record the system hands FindAdapter: the emulator and VDM fields carry the platform's
// defaults for a VGA-compatible adapter, which a miniport that needs none clears.
VIDEO_PORT_CONFIG_INFO ConfigInfoFor(ULONG bus, INTERFACE_TYPE type) {
  // Static because the returned record keeps a pointer to the array, which must outlive this call.
  // Every adapter's record shares it.
  static ULONG emulatorEntries[4] = {};
  VIDEO_PORT_CONFIG_INFO info{};
  info.Length = GetState().configInfoLength;
  info.SystemIoBusNumber = bus;
  info.AdapterInterfaceType = type;
  info.NumEmulatorAccessEntries = 4;
  info.EmulatorAccessEntries = emulatorEntries;
  info.EmulatorAccessEntriesContext = 1;
  info.VdmPhysicalVideoMemoryAddress.QuadPart = 0xA0000;
  info.VdmPhysicalVideoMemoryLength = 0x20000;
  info.HardwareStateSize = 0x10000;
  return info;
}

// The record joins the adapter list before the miniport is called, since services used inside
// HwFindAdapter look the adapter up by its extension pointer.
AdapterRecord& NewAdapter(const VIDEO_HW_INITIALIZATION_DATA& init, ULONG bus,
                          const std::u16string& registryKey) {
  auto record = std::make_unique<AdapterRecord>();
  // Rounds up to whole 8-byte words, which also aligns the extension: 13 bytes take 2 words. A
  // size of zero still gets one word, so the extension has an address of its own.
  const size_t words = (init.HwDeviceExtensionSize + 7) / 8;
  record->storage = std::make_unique<uint64_t[]>(words == 0 ? 1 : words);  // zero-filled
  record->view.extension = record->storage.get();
  record->view.extensionSize = init.HwDeviceExtensionSize;
  record->view.bus = bus;
  record->init = init;
  record->registryKey = registryKey;
  GetState().adapters.push_back(std::move(record));
  // The reference stays good as the list grows, because the list holds pointers and the record
  // itself does not move.
  return *GetState().adapters.back();
}

}  // namespace
}  // namespace platform::videoport

// Tries the buses in ascending order and stops at the first where both HwFindAdapter and
// HwInitialize succeed, so one call starts at most one adapter. Records of buses that failed stay
// in the list with their findStatus and without started set.
ULONG APIENTRY VideoPortInitialize(PVOID argument1, PVOID argument2,
                                   VIDEO_HW_INITIALIZATION_DATA* hwInitializationData,
                                   PVOID hwContext) {
  using namespace platform::videoport;
  auto& s = detail::GetState();
  auto* driverObject = static_cast<DRIVER_OBJECT*>(argument1);
  // A structure larger than the known one is accepted; only a shorter one is refused, as its later
  // fields could not be read.
  if (hwInitializationData == nullptr ||
      hwInitializationData->HwInitDataSize < sizeof(VIDEO_HW_INITIALIZATION_DATA) ||
      hwInitializationData->HwFindAdapter == nullptr) {
    return static_cast<ULONG>(STATUS_REVISION_MISMATCH);
  }
  const VIDEO_HW_INITIALIZATION_DATA init = *hwInitializationData;
  const INTERFACE_TYPE type = s.interfaceOverridden ? s.interfaceType : init.AdapterInterfaceType;

  // The video port creates the device's key below the driver's before the search.
  std::u16string deviceKey = DriverKey(static_cast<UNICODE_STRING*>(argument2)) + u"\\Device";
  // The digits are ASCII, so widening each char is enough; device number 0 gives a key ending in
  // "\Device0".
  for (char c : std::to_string(init.StartingDeviceNumber)) deviceKey += static_cast<char16_t>(c);
  platform::registry::CreateKey(deviceKey);

  // Without hardware the loop does not run and the result is STATUS_NO_SUCH_DEVICE.
  const uint32_t buses = s.hardware == nullptr ? 0 : s.hardware->BusCount();
  for (ULONG bus = 0; bus < buses; ++bus) {
    detail::AdapterRecord& a = NewAdapter(init, bus, deviceKey);
    a.view.configInfo = ConfigInfoFor(bus, type);
    a.view.again = 0;
    a.view.findStatus = init.HwFindAdapter(a.view.extension, hwContext, nullptr, &a.view.configInfo,
                                           &a.view.again);
    if (a.view.findStatus != NO_ERROR) continue;

    // A miniport without HwInitialize counts as initialized; one that returns FALSE sends the
    // search on to the next bus.
    if (init.HwInitialize != nullptr && !init.HwInitialize(a.view.extension)) continue;
    a.started = true;
    a.view.deviceName = "\\\\.\\Display" + std::to_string(s.displayNumber);
    a.device = DEVICE_OBJECT{DO_EXCLUSIVE | DO_BUFFERED_IO, nullptr, driverObject};
    if (driverObject != nullptr) {
      // Pushes the device onto the front of the driver's list, linking the previous head behind
      // it. The list points into the adapter record, which must therefore stay alive as long as
      // the driver object uses it.
      a.device.NextDevice = driverObject->DeviceObject;
      driverObject->DeviceObject = &a.device;
    }
    return static_cast<ULONG>(STATUS_SUCCESS);
  }
  return static_cast<ULONG>(STATUS_NO_SUCH_DEVICE);
}
