/*
 * Keeps a function's 256 configuration bytes beside a mask of the bits that may change. The
 * constructor fills both, Preset ignores the mask and Write obeys it. Values are split low byte
 * first, so accesses of different widths agree.
 */
#include "board/pci_config_space.h"

namespace board {

PciConfigSpace::PciConfigSpace(uint32_t id, uint32_t revisionAndClass, uint32_t bar0Size)
    : bar0Size_(bar0Size) {
  Preset(kPciId, id);
  Preset(kPciRevision, revisionAndClass);
  writable_[kPciCommand] = 0xFF;
  writable_[kPciCommand + 1] = 0x07;
  writable_[0x0C] = 0xFF;  // cache line size
  writable_[kPciLatency] = 0xFF;
  if (bar0Size != 0) {
    // Only address bits at or above the size can be written, so the size must be a power of two:
    // 0x8000000 gives the mask 0xF8000000.
    const uint32_t mask = ~(bar0Size - 1) & ~0xFu;
    for (uint32_t i = 0; i < 4; ++i) writable_[kPciBar0 + i] = static_cast<uint8_t>(mask >> 8 * i);
  }
  writable_[0x3C] = 0xFF;  // interrupt line
  for (uint32_t i = 0x40; i < 256; ++i) writable_[i] = 0xFF;
}

void PciConfigSpace::Preset(uint32_t offset, uint32_t value) {
  for (uint32_t i = 0; i < 4 && offset + i < 256; ++i) {
    bytes_[offset + i] = static_cast<uint8_t>(value >> 8 * i);
  }
}

uint32_t PciConfigSpace::Read(uint32_t offset, uint32_t width) const {
  uint32_t value = 0;
  for (uint32_t i = 0; i < width; ++i) {
    const uint32_t byte = offset + i < 256 ? bytes_[offset + i] : 0xFF;
    value |= byte << 8 * i;
  }
  return value;
}

void PciConfigSpace::Write(uint32_t offset, uint32_t width, uint32_t value) {
  for (uint32_t i = 0; i < width && offset + i < 256; ++i) {
    const uint8_t mask = writable_[offset + i];
    const auto byte = static_cast<uint8_t>(value >> 8 * i);
    // Bits outside the mask keep their old value.
    bytes_[offset + i] = static_cast<uint8_t>((bytes_[offset + i] & ~mask) | (byte & mask));
  }
}

}  // namespace board
