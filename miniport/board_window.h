// The board's hardware layout: its PCI identity and configuration registers, and the 64 MB board
// window (offsets from windowBase in the kernel, from windowBusBase on the bus) with the texture
// memory behind it. Every board access goes through the video port's register services.
#pragma once

#include "video_port.h"

inline constexpr USHORT PCI_VENDOR_BRANNOC = 0x10BA;
inline constexpr USHORT PCI_DEVICE_KAVRIX_BRIDGE = 0x0301;  // function 0
inline constexpr USHORT PCI_DEVICE_KAVRIX_CHIP = 0x0300;    // function 4

// The board's functions, in the function bits (5-7) of a slot number.
inline constexpr ULONG BridgeFunction = 0;
inline constexpr ULONG ThirdFunction = 3;
inline constexpr ULONG ChipFunction = 4;

inline constexpr ULONG FunctionSlot(ULONG slot, ULONG function) {
  return (slot & ~0xE0u) | function << 5;
}

// PCI configuration offsets.
inline constexpr ULONG PciIdentifiers = 0x00;   // device << 16 | vendor
inline constexpr ULONG PciCommand = 0x04;       // 16 bits
inline constexpr ULONG PciRevisionClass = 0x08; // revision in the low byte
inline constexpr ULONG PciLatencyDword = 0x0C;  // latency timer in bits 8-15
inline constexpr ULONG PciBar0 = 0x10;
inline constexpr ULONG BridgeAccessByte = 0x40; // function 0: 1 while the host may reach the chip

inline constexpr USHORT CommandMemorySpace = 0x2;
inline constexpr USHORT CommandMemoryAndBusMaster = 0x6;

// Bridge registers.
inline constexpr ULONG BridgeStatus = 0x00;         // bit 0: the last DMA transfer completed
inline constexpr ULONG BridgeControlA = 0x04;       // set to 0x601
inline constexpr ULONG BridgeControlB = 0x18;       // set to 0x600
inline constexpr ULONG BridgeDmaEnable = 0x28;      // 1 while bridge access is open
inline constexpr ULONG BridgePendingStatus = 0x30;  // writing back the value read clears it
inline constexpr ULONG BridgeDriverBuffer = 0x60;   // bus address of the driver's DMA buffer
inline constexpr ULONG BridgeDmaSource = 0x64;
inline constexpr ULONG BridgeDmaDestination = 0x68;
inline constexpr ULONG BridgeDmaControl = 0x6C;     // writing starts a transfer; bit 31 busy
inline constexpr ULONG BridgeDmaBusy = 0x80000000;

// Rendering chip block.
inline constexpr ULONG ChipRegisters = 0x2000000;
inline constexpr ULONG ChipReset = 0x200041C;
inline constexpr ULONG ChipStatus = 0x2000420;      // a set bit under a busy mask: busy
inline constexpr ULONG ChipRamAccessMode = 0x2000600;
inline constexpr ULONG RamdacDirect = 0x2000800;    // + 8 n, n = 0..7, low byte used
inline constexpr ULONG TiProbe = 0x2000900;
inline constexpr ULONG TiProbeData = 0x2000908;
inline constexpr ULONG VideoTiming = 0x2000A00;     // 0x2000A00-0x2000A78
inline constexpr ULONG SwapSyncControl = 0x2000AC0;
inline constexpr ULONG IbmProbe = 0x2000AC4;
inline constexpr ULONG IbmProbeData = 0x2000AC8;
inline constexpr ULONG FormatterId = 0x2000ACC;
inline constexpr ULONG RamConfiguration = 0x2000AF8;  // 0 = 12 chips, 1 = 6, 2 = 4
inline constexpr ULONG FormatterReset = 0x2000AFC;
inline constexpr ULONG DisplayControl = 0x2000C00;

inline constexpr ULONG FrameBuffer = 0x3000000;     // pixel (x, y) at + 8192 y + 4 x
inline constexpr ULONG TextureMemory = 0x4000000;   // 1-16 MB
inline constexpr ULONG MaxTextureMemory = 0x1000000;
inline constexpr ULONG BoardWindowLength = 0x4000000;

inline PULONG WindowRegister(PVOID base, ULONG offset) {
  return reinterpret_cast<PULONG>(static_cast<PUCHAR>(base) + offset);
}

inline ULONG ReadWindow(PVOID base, ULONG offset) {
  return VideoPortReadRegisterUlong(WindowRegister(base, offset));
}

inline void WriteWindow(PVOID base, ULONG offset, ULONG value) {
  VideoPortWriteRegisterUlong(WindowRegister(base, offset), value);
}
