// Finding the board on the PCI bus, and the bridge's configuration.
#include "board_window.h"
#include "event_ids.h"
#include "miniport.h"

namespace {

// The bridge is looked for first: a system whose search also sees the chip behind it would
// otherwise take a served board for a chip without its bridge.
constexpr USHORT kSearchOrder[] = {PCI_DEVICE_KAVRIX_BRIDGE, PCI_DEVICE_KAVRIX_CHIP};

// Eight bytes from 0xCF8, so ports 0xCF8 to 0xCFF, the PCI configuration address and data
// registers; the flags mark the range as I/O space, visible and shareable.
const VIDEO_ACCESS_RANGE kConfigPortRange = {{0xCF8}, 8, 1, 1, 1};

// A board whose BAR the system has not placed yet gets 128 MB, 128 MB-aligned, above 128 MB.
IO_RESOURCE_DESCRIPTOR BoardResource() {
  IO_RESOURCE_DESCRIPTOR r{};
  r.Option = IO_RESOURCE_PREFERRED;
  r.Type = CmResourceTypeMemory;
  r.ShareDisposition = CmResourceShareShared;
  r.Flags = 0;
  r.Length = 0x8000000;
  r.Alignment = 0x8000000;
  r.MinimumAddress.QuadPart = 0x8000000;
  // The ceiling keeps a newly placed range below 4 GB, because ConfigureBridge writes its base to
  // a 32-bit BAR.
  r.MaximumAddress.QuadPart = 0xFFFFFFFF;
  return r;
}

// Goes through the routine stored in the extension, so it follows whichever access method is
// selected there. A short transfer counts as failure.
bool ReadConfig(DeviceExtension* ext, ULONG function, ULONG offset, void* buffer, ULONG length) {
  return ext->getConfigData(ext, PCIConfiguration, FunctionSlot(ext->slotNumber, function), buffer,
                            offset, length) == length;
}

bool WriteConfig(DeviceExtension* ext, ULONG function, ULONG offset, void* buffer, ULONG length) {
  return ext->setConfigData(ext, PCIConfiguration, FunctionSlot(ext->slotNumber, function), buffer,
                            offset, length) == length;
}

}  // namespace

// Each ID is searched twice, first with the resources the system has assigned, then with the
// placement from BoardResource. The first device found decides the result, so the chip's ID is
// tried only after both bridge searches fail. On TRUE, ranges[0] holds the board and ranges[1] the
// configuration ports.
BOOLEAN FindBoard(DeviceExtension* ext, ULONG numBoardRanges, BOOLEAN* claimConfigPorts,
                  VIDEO_ACCESS_RANGE* ranges) {
  for (USHORT deviceId : kSearchOrder) {
    USHORT vendorId = PCI_VENDOR_BRANNOC;
    ULONG slot = 0;
    VP_STATUS status = VideoPortGetAccessRanges(ext, 0, nullptr, numBoardRanges, ranges, &vendorId,
                                                &deviceId, &slot);
    if (status != NO_ERROR) {
      IO_RESOURCE_DESCRIPTOR resource = BoardResource();
      // The slot is passed by address and may have been changed by the failed search, so the
      // second one starts from 0 again.
      slot = 0;
      status = VideoPortGetAccessRanges(ext, 1, &resource, numBoardRanges, ranges, &vendorId,
                                        &deviceId, &slot);
    }
    if (status != NO_ERROR) continue;

    ext->boardRange = ranges[0];
    ULONG revision = 0;
    const ULONG moved = ext->getConfigData(ext, PCIConfiguration, slot, &revision, PciRevisionClass, 4);
    if (moved < 4 && deviceId == PCI_DEVICE_KAVRIX_BRIDGE) return FALSE;
    // Provisional for a board with the bridge: this is the bridge's revision, and ConfigureBridge
    // replaces it with the chip's own.
    ext->chipRevision = revision;
    ext->slotNumber = slot;
    ext->windowBusBase = ranges[0].RangeStart;
    ext->windowLength = ranges[0].RangeLength;
    // Keeps the full length for FindAdapter's size check, after which windowLength is cut to the
    // window alone.
    ext->boardRangeLength = ranges[0].RangeLength;
    ext->windowInIoSpace = ranges[0].RangeInIoSpace;

    if (deviceId == PCI_DEVICE_KAVRIX_CHIP) {
      // The rendering chip without its bridge is not served.
      ext->chipDeviceId = PCI_DEVICE_KAVRIX_CHIP;
      ext->chipVendorId = PCI_VENDOR_BRANNOC;
      *claimConfigPorts = FALSE;
      LogError(ext, EventChipWithoutBridge);
      return FALSE;
    }
    ext->bridgeDeviceId = PCI_DEVICE_KAVRIX_BRIDGE;
    ext->bridgeVendorId = PCI_VENDOR_BRANNOC;
    ext->bridgeRevision = revision;
    ext->hasBridge = 1;
    // ConfigureBridge relies on slotNumber and windowBusBase, so both must be stored before this
    // call.
    return ConfigureBridge(ext, claimConfigPorts, &ranges[1]);
  }
  return FALSE;
}

// Maps the ports, picks an access method, then reads and sets up the functions behind the slot. A
// failure after mapping leaves ioPortBase set, and FindAdapter's Start::Fail frees it.
BOOLEAN ConfigureBridge(DeviceExtension* ext, BOOLEAN* claimConfigPorts,
                        VIDEO_ACCESS_RANGE* configPortRange) {
  if (!MapConfigPorts(ext, TRUE, claimConfigPorts, configPortRange)) {
    LogError(ext, EventConfigPortMapFailed);
    return FALSE;
  }
  if (!SelectConfigAccess(ext)) {
    LogError(ext, EventNoConfigMechanism);
    return FALSE;
  }
  ULONG identifiers = 0;
  if (!ReadConfig(ext, ChipFunction, PciIdentifiers, &identifiers, 4)) {
    LogError(ext, EventChipIdentityReadFailed);
    return FALSE;
  }
  // Device ID in the high half, vendor ID in the low: 0x1234ABCD gives device 0x1234 and vendor
  // 0xABCD.
  ext->chipDeviceId = identifiers >> 16;
  ext->chipVendorId = identifiers & 0xFFFF;
  if (!ReadConfig(ext, ChipFunction, PciRevisionClass, &ext->chipRevision, 4)) {
    LogError(ext, EventChipIdentityReadFailed);
    return FALSE;
  }
  // The chip's first BAR gets the same bus address as the board's range.
  ULONG windowBase = static_cast<ULONG>(ext->windowBusBase.QuadPart);
  if (!WriteConfig(ext, ChipFunction, PciBar0, &windowBase, 4)) {
    LogError(ext, EventChipBarWriteFailed);
    return FALSE;
  }
  if (!ReadConfig(ext, ThirdFunction, PciCommand, &ext->savedCommandFunc3, 2)) {
    LogError(ext, EventFunc3CommandReadFailed);
    return FALSE;
  }
  if (!ReadConfig(ext, BridgeFunction, PciCommand, &ext->savedCommandFunc0, 2)) {
    LogError(ext, EventFunc0CommandReadFailed);
    return FALSE;
  }
  ULONG latency = 0;
  ReadConfig(ext, BridgeFunction, PciLatencyDword, &latency, 4);
  // Sets the latency timer, bits 8 to 15, to its maximum of 255 and keeps the other bytes:
  // 0x00802008 becomes 0x0080FF08.
  latency |= 0xFF00;
  WriteConfig(ext, BridgeFunction, PciLatencyDword, &latency, 4);
  // These two command values are just recorded here; this routine does not write them to the
  // device.
  ext->commandFunc4 = CommandMemorySpace;
  ext->commandFunc0 = CommandMemoryAndBusMaster;
  // Closing leaves claimConfigPorts as the opening call set it, so FindAdapter knows whether to
  // claim the ports together with the board.
  return MapConfigPorts(ext, FALSE, claimConfigPorts, configPortRange);
}

// A refused claim of the configuration ports is not fatal: they are then not part of the
// adapter's claimed ranges, and the I/O window is mapped all the same.
BOOLEAN MapConfigPorts(DeviceExtension* ext, BOOLEAN open, BOOLEAN* claimConfigPorts,
                       VIDEO_ACCESS_RANGE* configPortRange) {
  if (open) {
    VIDEO_ACCESS_RANGE range = kConfigPortRange;
    if (VideoPortVerifyAccessRanges(ext, 1, &range) != NO_ERROR) {
      LogError(ext, EventConfigPortClaimFailed);
      *claimConfigPorts = FALSE;
    } else {
      *claimConfigPorts = TRUE;
    }
    // The mapping starts at port 0, so a port number is also its offset from ioPortBase.
    ext->ioPortBase = VideoPortGetDeviceBase(ext, PHYSICAL_ADDRESS{0}, 0xD000, TRUE);
    *configPortRange = kConfigPortRange;
    // Every configuration access goes through this mapping.
    return ext->ioPortBase != nullptr ? TRUE : FALSE;
  }
  VideoPortFreeDeviceBase(ext, ext->ioPortBase);
  // Cleared so that Start::Fail does not free the same mapping twice.
  ext->ioPortBase = nullptr;
  // Zero ranges drops the temporary claim made on opening; FindAdapter claims again with the
  // board's range included.
  VideoPortVerifyAccessRanges(ext, 0, nullptr);
  return TRUE;
}
