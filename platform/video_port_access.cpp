// Register and port access: each decoded against the live mappings and handed to the hardware.
// A refused access reads all ones and writes nothing. Every access costs one simulated tick.
#include "video_port_state.h"

namespace {

using platform::videoport::detail::Decode;
using platform::videoport::detail::GetState;

// Carries out miniport register and port accesses without dereferencing the device pointer: Decode
// turns it into a bus address, which goes to the hardware object. The exported functions differ
// only in width and address space and funnel into Read or Write. Time advances before decoding, so
// refused accesses cost a tick as well. Decode runs even when no hardware is installed, so a bad
// address is still reported.
uint32_t Read(const void* address, uint32_t width, bool io) {
  platform::kernel::AdvanceSimulatedTime(1);
  // The mask is 0xFF for width 1 and 0xFFFF for width 2. Width 4 is separate because shifting a
  // 32-bit value by 32 is undefined.
  const uint32_t ones = width == 4 ? 0xFFFFFFFFu : (1u << 8 * width) - 1;
  const auto bus = Decode(address, width, io);
  auto* hw = GetState().hardware;
  if (!bus || hw == nullptr) return ones;
  // Masking drops bits above the access width, should the hardware return more.
  return (io ? hw->PortRead(static_cast<uint32_t>(*bus), width) : hw->MemoryRead(*bus, width)) & ones;
}

void Write(const void* address, uint32_t width, bool io, uint32_t value) {
  platform::kernel::AdvanceSimulatedTime(1);
  const auto bus = Decode(address, width, io);
  auto* hw = GetState().hardware;
  if (!bus || hw == nullptr) return;
  if (io) {
    hw->PortWrite(static_cast<uint32_t>(*bus), width, value);
  } else {
    hw->MemoryWrite(*bus, width, value);
  }
}

}  // namespace

UCHAR APIENTRY VideoPortReadRegisterUchar(PUCHAR reg) { return Read(reg, 1, false); }
USHORT APIENTRY VideoPortReadRegisterUshort(PUSHORT reg) { return Read(reg, 2, false); }
ULONG APIENTRY VideoPortReadRegisterUlong(PULONG reg) { return Read(reg, 4, false); }
void APIENTRY VideoPortWriteRegisterUchar(PUCHAR reg, UCHAR value) { Write(reg, 1, false, value); }
void APIENTRY VideoPortWriteRegisterUshort(PUSHORT reg, USHORT value) { Write(reg, 2, false, value); }
void APIENTRY VideoPortWriteRegisterUlong(PULONG reg, ULONG value) { Write(reg, 4, false, value); }

// Each element is a full Write with its own decode and tick, so a run crossing the end of a
// mapping is written up to the end and refused from there on. The buffer itself is read as
// ordinary memory.
void APIENTRY VideoPortWriteRegisterBufferUlong(PULONG reg, PULONG buffer, ULONG count) {
  for (ULONG i = 0; i < count; ++i) Write(reg + i, 4, false, buffer[i]);
}

UCHAR APIENTRY VideoPortReadPortUchar(PUCHAR port) { return Read(port, 1, true); }
USHORT APIENTRY VideoPortReadPortUshort(PUSHORT port) { return Read(port, 2, true); }
ULONG APIENTRY VideoPortReadPortUlong(PULONG port) { return Read(port, 4, true); }
void APIENTRY VideoPortWritePortUchar(PUCHAR port, UCHAR value) { Write(port, 1, true, value); }
void APIENTRY VideoPortWritePortUshort(PUSHORT port, USHORT value) { Write(port, 2, true, value); }
void APIENTRY VideoPortWritePortUlong(PULONG port, ULONG value) { Write(port, 4, true, value); }

void APIENTRY VideoPortStallExecution(ULONG microseconds) {
  // Ten ticks make a microsecond, so a stall of 50 advances the clock by 500. Widening before the
  // multiplication keeps stalls above about 429 million microseconds from wrapping in 32 bits.
  platform::kernel::AdvanceSimulatedTime(static_cast<int64_t>(microseconds) * 10);
}
