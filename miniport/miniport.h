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

// --- Services (log_error.cpp, short_delay.cpp, board_wait.cpp).

void LogError(DeviceExtension* ext, ULONG id);
void ShortDelay();
// ShortDelay, then one register write of the board window.
void DelayedWrite(PVOID windowBase, ULONG offset, ULONG value);
// Bounded waits on the board: each reads at most kWaitLimit times; FALSE when the condition
// still holds then.
inline constexpr ULONG kWaitLimit = 0x200000;
// Until the bridge has no transfer in flight (control register bit 31 clear).
BOOLEAN WaitForBridge(PVOID windowBase);
// Until the chip's status under the mask reads 0.
BOOLEAN WaitForChip(PVOID windowBase, ULONG busyMask);
// Until bit 0 of a word in host memory (a DMA completion word) is set.
BOOLEAN WaitForCompletion(const volatile ULONG* word);
// Until a word in host memory is non-zero.
BOOLEAN WaitForWord(const volatile ULONG* word);
// Until the bridge reports its last transfer completed (status bit 0).
BOOLEAN WaitForDmaIdle(PVOID windowBase);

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

// --- RAMDAC and video timing (ramdac.cpp, ramdac_init.cpp, init_board.cpp, video_timing.cpp).

// Direct RAMDAC registers n = 0..7; the indexed registers are reached through 4 (index low),
// 5 (index high) and 6 (data, the index advancing by itself between data writes).
inline constexpr ULONG RamdacIndexLow = 4;
inline constexpr ULONG RamdacIndexHigh = 5;
inline constexpr ULONG RamdacData = 6;
inline constexpr USHORT RamdacPalette = 0x4000;  // palette entry 0

void WriteRamdacRegister(PVOID windowBase, ULONG n, ULONG value);
void SetRamdacIndex(PVOID windowBase, USHORT index);
// The index once, then the bytes of the run.
void WriteRamdacRun(PVOID windowBase, USHORT index, const UCHAR* data, ULONG count);
BOOLEAN InitRamdac(PVOID windowBase);
BOOLEAN SetRamdacClock(PVOID windowBase);
BOOLEAN LoadRamdacTables(PVOID windowBase);
BOOLEAN LoadRamdacLut(PVOID windowBase);
BOOLEAN InitBoard(DeviceExtension* ext);
// FALSE, before any register write, when the board cannot program this mode's timing.
BOOLEAN SetVideoTiming(DeviceExtension* ext, ULONG timingGroup, ULONG refreshHz);

// --- Modes and the standard requests (build_mode_list.cpp, color_registers.cpp, start_io.cpp).

void BuildModeList(DeviceExtension* ext);
// Loads palette entries from a VIDEO_CLUT of `inputLength` bytes.
VP_STATUS SetColorRegisters(DeviceExtension* ext, const VIDEO_CLUT* clut, ULONG inputLength);
// Only the display driver, in kernel mode, is served the requests that reach the board.
bool IsKernelCaller(VIDEO_REQUEST_PACKET* requestPacket);

// --- DMA buffers and the DMA engine (dma_buffer.cpp, init_dma_engine.cpp, display_enable.cpp,
// dma_test_chain.cpp, dma_timing_test.cpp).

inline constexpr ULONG kDmaPage = 4096;
inline constexpr ULONG kDriverDmaBufferSize = 0x8000;

// Physically contiguous memory of at most `size` bytes (rounded down to pages, halved while none
// is found), mapped in the kernel or into the current process. FALSE, holding nothing, when not
// even one page is to be had or the mapping fails.
BOOLEAN AllocateDmaBuffer(DmaBufferDescriptor* descriptor, ULONG size, BOOLEAN kernelMapping,
                          BOOLEAN hasBridge);
// Gives back what AllocateDmaBuffer took; a user mapping is unmapped in the current process.
void ReleaseDmaBuffer(DmaBufferDescriptor* descriptor, BOOLEAN kernelMapping);
BOOLEAN AllocateDriverDmaBuffer(DeviceExtension* ext);
// Frees the driver's DMA buffer after a refused start, first detaching it from the bridge.
void ReleaseDriverDmaBuffer(DeviceExtension* ext);
BOOLEAN InitDmaEngine(DeviceExtension* ext);
BOOLEAN SetDisplayEnable(DeviceExtension* ext, UCHAR enable);

// The DMA test: two chains of descriptors in the driver's buffer, run 10,000 times.
void BuildDmaTestChain(ULONG windowBusBase, PVOID buffer, ULONG size, ULONG busAddress);
// Fills `count` descriptors from `first` (kernel address; bus address `firstBus`); returns how
// many carry the flag word 3.
ULONG FillDmaDescriptors(PULONG first, ULONG firstBus, ULONG count, ULONG windowBusBase);
// FALSE when a wait for the board runs out.
BOOLEAN RunDmaTimingTest(PVOID windowBase, PVOID buffer);

// --- The diagnostic requests (frame_buffer_read.cpp).

// One frame-buffer word of access kind 1, 2 or 4 at (x, y), both below 2048.
VP_STATUS ReadFrameBufferWord(DeviceExtension* ext, ULONG x, ULONG y, ULONG kind, ULONG* word);
