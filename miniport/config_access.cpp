// PCI configuration access through the I/O ports: mechanism 1 (address latch 0xCF8, data
// 0xCFC) and mechanism 2 (enable register 0xCF8, forward register 0xCFA, configuration window
// 0xC000-0xCFFF). They reach the board's functions 3 and 4, which the system's own configuration
// access does not show. Both serve transfers of 1, 2 or 4 bytes at offsets that are multiples of
// 4 inside the 256-byte space, and mechanism 2 only the 16 devices its window holds.
//
// The ports are used without the system's serialisation of 0xCF8/0xCFC: the video port calls
// the miniport one request at a time, and nothing else on this machine configures PCI through
// the raw ports.
#include <cstring>

#include "board_window.h"
#include "miniport.h"

namespace {

constexpr ULONG kAddressPort = 0xCF8;  // mechanism 1 address latch; mechanism 2 enable register
constexpr ULONG kDataPort = 0xCFC;
constexpr ULONG kForwardPort = 0xCFA;
constexpr ULONG kSelectPort = 0xCFB;
constexpr ULONG kConfigWindow = 0xC000;

bool Served(PVOID buffer, ULONG offset, ULONG length) {
  return buffer != nullptr && (length == 1 || length == 2 || length == 4) && offset % 4 == 0 &&
         offset < 256 && offset + length <= 256;
}

PVOID Port(const DeviceExtension* ext, ULONG port) {
  return static_cast<PUCHAR>(ext->ioPortBase) + port;
}

ULONG ReadPort(const DeviceExtension* ext, ULONG port, ULONG width) {
  switch (width) {
    case 1: return VideoPortReadPortUchar(static_cast<PUCHAR>(Port(ext, port)));
    case 2: return VideoPortReadPortUshort(static_cast<PUSHORT>(Port(ext, port)));
    default: return VideoPortReadPortUlong(static_cast<PULONG>(Port(ext, port)));
  }
}

void WritePort(const DeviceExtension* ext, ULONG port, ULONG width, ULONG value) {
  switch (width) {
    case 1: VideoPortWritePortUchar(static_cast<PUCHAR>(Port(ext, port)), static_cast<UCHAR>(value)); break;
    case 2: VideoPortWritePortUshort(static_cast<PUSHORT>(Port(ext, port)), static_cast<USHORT>(value)); break;
    default: VideoPortWritePortUlong(static_cast<PULONG>(Port(ext, port)), value); break;
  }
}

// Moves `length` bytes between the buffer and the data port of an open configuration cycle.
void Transfer(const DeviceExtension* ext, bool write, ULONG port, PVOID buffer, ULONG length) {
  ULONG value = 0;
  if (write) {
    std::memcpy(&value, buffer, length);
    WritePort(ext, port, length, value);
  } else {
    value = ReadPort(ext, port, length);
    std::memcpy(buffer, &value, length);
  }
}

ULONG Mechanism1(PVOID hwDeviceExtension, bool write, ULONG slot, PVOID buffer, ULONG offset,
                 ULONG length) {
  const auto* ext = static_cast<DeviceExtension*>(hwDeviceExtension);
  if (!Served(buffer, offset, length)) return 0;
  const ULONG device = slot & 0x1F, function = slot >> 5 & 7;
  WritePort(ext, kAddressPort, 4,
            0x80000000u | ext->busNumber << 16 | device << 11 | function << 8 | offset);
  Transfer(ext, write, kDataPort, buffer, length);
  return length;
}

ULONG Mechanism2(PVOID hwDeviceExtension, bool write, ULONG slot, PVOID buffer, ULONG offset,
                 ULONG length) {
  const auto* ext = static_cast<DeviceExtension*>(hwDeviceExtension);
  const ULONG device = slot & 0x1F, function = slot >> 5 & 7;
  if (!Served(buffer, offset, length) || device > 15) return 0;
  const ULONG select = ReadPort(ext, kSelectPort, 1);
  if ((select & 1) != 0) WritePort(ext, kSelectPort, 1, 0);
  WritePort(ext, kForwardPort, 1, ext->busNumber);
  // The enable register's old function bits are replaced, not ORed into the new ones.
  const ULONG enable = ReadPort(ext, kAddressPort, 1);
  WritePort(ext, kAddressPort, 1, (enable & ~0x0Eu) | 0x80 | function << 1);
  Transfer(ext, write, kConfigWindow | device << 8 | offset, buffer, length);
  WritePort(ext, kAddressPort, 1, enable);
  WritePort(ext, kSelectPort, 1, select);
  return length;
}

struct ConfigMechanism {
  PVIDEO_BUS_DATA_ROUTINE write;
  PVIDEO_BUS_DATA_ROUTINE read;
};

constexpr ConfigMechanism kMechanisms[] = {
    {WriteConfigMech1, ReadConfigMech1},
    {WriteConfigMech2, ReadConfigMech2},
};

}  // namespace

ULONG APIENTRY WriteConfigMech1(PVOID hwDeviceExtension, BUS_DATA_TYPE, ULONG slotNumber,
                                PVOID buffer, ULONG offset, ULONG length) {
  return Mechanism1(hwDeviceExtension, true, slotNumber, buffer, offset, length);
}

ULONG APIENTRY ReadConfigMech1(PVOID hwDeviceExtension, BUS_DATA_TYPE, ULONG slotNumber,
                               PVOID buffer, ULONG offset, ULONG length) {
  return Mechanism1(hwDeviceExtension, false, slotNumber, buffer, offset, length);
}

ULONG APIENTRY WriteConfigMech2(PVOID hwDeviceExtension, BUS_DATA_TYPE, ULONG slotNumber,
                                PVOID buffer, ULONG offset, ULONG length) {
  return Mechanism2(hwDeviceExtension, true, slotNumber, buffer, offset, length);
}

ULONG APIENTRY ReadConfigMech2(PVOID hwDeviceExtension, BUS_DATA_TYPE, ULONG slotNumber,
                               PVOID buffer, ULONG offset, ULONG length) {
  return Mechanism2(hwDeviceExtension, false, slotNumber, buffer, offset, length);
}

// The first mechanism that reads the bridge's identifiers back stays installed (without one,
// the last tried does).
BOOLEAN SelectConfigAccess(DeviceExtension* ext) {
  if (ext->hasBridge == 0) {
    ext->setConfigData = VideoPortSetBusData;
    ext->getConfigData = VideoPortGetBusData;
    return TRUE;
  }
  const ULONG expected = ext->bridgeDeviceId << 16 | ext->bridgeVendorId;
  for (const ConfigMechanism& m : kMechanisms) {
    ext->setConfigData = m.write;
    ext->getConfigData = m.read;
    ULONG identifiers = 0;
    const ULONG moved = m.read(ext, PCIConfiguration, FunctionSlot(ext->slotNumber, BridgeFunction),
                               &identifiers, PciIdentifiers, 4);
    if (moved == 4 && identifiers == expected) return TRUE;
  }
  return FALSE;
}
