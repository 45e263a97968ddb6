// One PCI function's 256-byte configuration space: identifiers and class read-only, BAR0 a memory
// base of a fixed power-of-two size (writing all ones reads the size mask back), and the bytes the
// function declares writable.
#pragma once

#include <array>
#include <cstdint>

namespace board {

// Configuration offsets.
inline constexpr uint32_t kPciId = 0x00;        // device << 16 | vendor
inline constexpr uint32_t kPciCommand = 0x04;   // 16 bits
inline constexpr uint32_t kPciRevision = 0x08;  // revision byte, class code above
inline constexpr uint32_t kPciLatency = 0x0D;
inline constexpr uint32_t kPciHeaderType = 0x0E;  // bit 7: several functions
inline constexpr uint32_t kPciBar0 = 0x10;

inline constexpr uint16_t kCommandMemory = 0x2;
inline constexpr uint16_t kCommandBusMaster = 0x4;

class PciConfigSpace {
 public:
  PciConfigSpace(uint32_t id, uint32_t revisionAndClass, uint32_t bar0Size);

  // Sets up a dword regardless of what is writable (the power-on contents).
  void Preset(uint32_t offset, uint32_t value);
  // The function's own registers at offsets 0x40 and up are writable bytes.
  uint32_t Read(uint32_t offset, uint32_t width) const;   // bytes past 0xFF read 0xFF
  void Write(uint32_t offset, uint32_t width, uint32_t value);

  uint32_t Dword(uint32_t offset) const { return Read(offset & ~3u, 4); }
  uint16_t Command() const { return static_cast<uint16_t>(Read(kPciCommand, 2)); }
  uint32_t Bar0Base() const { return Dword(kPciBar0) & ~0xFu; }
  uint32_t Bar0Size() const { return bar0Size_; }

 private:
  std::array<uint8_t, 256> bytes_{};
  std::array<uint8_t, 256> writable_{};  // bit mask of writable bits per byte
  uint32_t bar0Size_;
};

}  // namespace board
