// The miniport's routines. Only DriverEntry leaves the module; the video port reaches the rest
// through the callbacks DriverEntry registers.
#pragma once

#include "device_extension.h"

// --- Driver entry and the adapter callbacks (driver_entry.cpp, find_adapter.cpp).

extern "C" __attribute__((visibility("default"))) NTSTATUS APIENTRY
DriverEntry(PDRIVER_OBJECT driverObject, PUNICODE_STRING registryPath);
void APIENTRY UnloadDriver(PDRIVER_OBJECT driverObject);
void ClearExclusiveFlag(PDRIVER_OBJECT driverObject);
VP_STATUS APIENTRY FindAdapter(PVOID hwDeviceExtension, PVOID hwContext, char16_t* argumentString,
                               VIDEO_PORT_CONFIG_INFO* configInfo, UCHAR* again);
BOOLEAN APIENTRY InitializeAdapter(PVOID hwDeviceExtension);
BOOLEAN APIENTRY ResetHardware(PVOID hwDeviceExtension, ULONG columns, ULONG rows);
BOOLEAN APIENTRY StartIo(PVOID hwDeviceExtension, VIDEO_REQUEST_PACKET* requestPacket);

// --- Services (log_error.cpp, short_delay.cpp).

void LogError(DeviceExtension* ext, ULONG id);
void ShortDelay();

// --- Registry values (registry_settings.cpp).

VP_STATUS APIENTRY ReadRegistryDwordCallback(PVOID hwDeviceExtension, PVOID context,
                                             char16_t* valueName, PVOID valueData,
                                             ULONG valueLength);
void ReadRegistrySettings(DeviceExtension* ext);
void PublishDword(DeviceExtension* ext, const char16_t* name, ULONG value);
// Written with its byte length including the terminating NUL; null writes an empty value.
void PublishString(DeviceExtension* ext, const char16_t* name, const char16_t* text);

// --- Identification of the board (chip_type.cpp, detect_ramdac.cpp, memory_config.cpp,
// texture_memory.cpp).

BOOLEAN PublishChipType(DeviceExtension* ext);
BOOLEAN DetectRamdac(DeviceExtension* ext);
void DetectMemoryConfig(DeviceExtension* ext);
void SizeTextureMemory(DeviceExtension* ext);

// --- Board discovery and PCI configuration (find_board.cpp, config_access.cpp,
// bridge_access.cpp).

BOOLEAN FindBoard(DeviceExtension* ext, ULONG numBoardRanges, BOOLEAN* claimConfigPorts,
                  VIDEO_ACCESS_RANGE* ranges);
BOOLEAN ConfigureBridge(DeviceExtension* ext, BOOLEAN* claimConfigPorts,
                        VIDEO_ACCESS_RANGE* configPortRange);
BOOLEAN MapConfigPorts(DeviceExtension* ext, BOOLEAN open, BOOLEAN* claimConfigPorts,
                       VIDEO_ACCESS_RANGE* configPortRange);
BOOLEAN SelectConfigAccess(DeviceExtension* ext);
ULONG APIENTRY WriteConfigMech1(PVOID hwDeviceExtension, BUS_DATA_TYPE busDataType, ULONG slotNumber,
                                PVOID buffer, ULONG offset, ULONG length);
ULONG APIENTRY ReadConfigMech1(PVOID hwDeviceExtension, BUS_DATA_TYPE busDataType, ULONG slotNumber,
                               PVOID buffer, ULONG offset, ULONG length);
ULONG APIENTRY WriteConfigMech2(PVOID hwDeviceExtension, BUS_DATA_TYPE busDataType, ULONG slotNumber,
                                PVOID buffer, ULONG offset, ULONG length);
ULONG APIENTRY ReadConfigMech2(PVOID hwDeviceExtension, BUS_DATA_TYPE busDataType, ULONG slotNumber,
                               PVOID buffer, ULONG offset, ULONG length);
BOOLEAN SetBridgeAccess(DeviceExtension* ext, BOOLEAN open);

// --- Later pieces of the start (RAMDAC set-up, modes, DMA buffers).

BOOLEAN InitBoard(DeviceExtension* ext);
void BuildModeList(DeviceExtension* ext);
BOOLEAN SetDisplayEnable(DeviceExtension* ext, UCHAR enable);
// Frees the driver's DMA buffer after a refused start, first detaching it from the bridge.
void ReleaseDriverDmaBuffer(DeviceExtension* ext);
