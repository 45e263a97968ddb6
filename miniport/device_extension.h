// The per-adapter record (the video port's hardware device extension, zero-filled before
// FindAdapter) and the words it carries.
#pragma once

#include "video_port.h"

struct ModeEntry;

// RAMDAC and video formatter of the board.
enum DacKind : ULONG {
  DacNoBridge = 1,
  DacFpgaTi3026 = 2,
  DacPemto1Ibm640 = 3,
  DacBrannoc = 4,  // named only by the settings page
  DacPemto2Ibm640 = 5,
  DacPemto3Ibm640 = 6,
};

// ModeFlags: handed to the display driver with every mode.
enum : ULONG {
  ModeFlagNoRamdac = 0x01,
  ModeFlagTi3026 = 0x02,
  ModeFlagIbm640 = 0x04,
  ModeFlagPixelPerfect = 0x10,
  ModeFlagForceHwCursor = 0x20,
  ModeFlagSwapSync = 0x10000,
  ModeFlag12Chip = 0x60000,
  ModeFlagStencilPlanes = 0x80000,
  ModeFlagAlphaPlanes = 0x100000,
  ModeFlagOverlayPlanes = 0x200000,
  ModeFlagDoubleBuffer = 0x400000,
  ModeFlag32BitTexels = 0x800000,
  ModeFlagSoftimage = 0x1000000,
};

// A DMA buffer as exchanged with the display driver (all fields 32-bit, little-endian).
struct DmaBufferDescriptor {
  uint32_t requested;
  uint32_t mdl;
  uint32_t address;
  uint32_t busAddress;
  uint32_t size;
};
static_assert(sizeof(DmaBufferDescriptor) == 20);
static_assert(offsetof(DmaBufferDescriptor, busAddress) == 12);

struct DeviceExtension {
  VIDEO_ACCESS_RANGE boardRange;  // the board's memory range as VideoPortGetAccessRanges gave it
  PHYSICAL_ADDRESS windowBusBase;
  ULONG windowLength;
  ULONG windowInIoSpace;
  ULONG frameBufferSize;
  ULONG textureMemorySize;
  ULONG chipVendorId, chipDeviceId;
  ULONG busNumber;
  ULONG slotNumber;     // function 0 of the board
  ULONG chipRevision;   // configuration dword 8 of the chip
  ULONG dacKind;
  PVOID windowBase;     // kernel mapping of the 64 MB window
  ULONG windowUserBase;
  ULONG modeFlags;
  ModeEntry* modeList;
  ULONG numValidModes;
  ULONG numModeEntries;
  VIDEO_MODE_INFORMATION* currentModeInfo;  // of the mode set last; null before the first
  ModeEntry* currentModeEntry;
  ULONG logErrors;
  const USHORT* modeEnableTable;
  PVIDEO_BUS_DATA_ROUTINE setConfigData;
  PVIDEO_BUS_DATA_ROUTINE getConfigData;
  PVOID ioPortBase;     // I/O ports 0x0000-0xCFFF; null while unmapped
  ULONG filterSelect, filterWidth;
  ULONG pciBusSpeed;
  ULONG swapSync;
  ULONG ramChipCount;
  ULONG userConfigurationMask;
  ULONG pixelPerfect, forceHwCursor, default32BitTexels, softimageSupport;
  USHORT savedCommandFunc3, commandFunc4, savedCommandFunc0, commandFunc0;
  DmaBufferDescriptor driverDmaBuffer;
  UCHAR hasBridge;
  ULONG bridgeVendorId, bridgeDeviceId;
  ULONG bridgeRevision;  // configuration dword 8 of the bridge
  ULONG boardRangeLength;  // the range's length as found, before FindAdapter sets the window's
  VIDEO_MODE_INFORMATION* modeInfoTable;  // the mode-record variant for the chip's revision
};
