/*
 * Routes port, configuration and memory accesses to the attached devices and logs them.
 * Configuration space is reached either through the ports, whose two mechanisms end in ConfigRead
 * and ConfigWrite, or through the System calls, which also respect function 0's header type. The
 * port path depends on order: the address latch or the byte registers must be written before the
 * data access that uses them. Port, memory and mechanism reads that nothing answers give all ones.
 */
#include "board/pci_host.h"

#include <algorithm>
#include <cstring>

namespace board {
namespace {

constexpr uint32_t kAddressPort = 0xCF8;
constexpr uint32_t kDataPort = 0xCFC;
constexpr uint32_t kWindowFirst = 0xC000;
constexpr uint32_t kWindowLast = 0xCFFF;

// One byte gives 0xFF, two give 0xFFFF. Width 4 is handled apart because shifting a 32-bit value
// by 32 is undefined.
uint32_t Ones(uint32_t width) { return width >= 4 ? 0xFFFFFFFFu : (1u << 8 * width) - 1; }

bool SupportsFirst(PciMechanisms m) {
  return m == PciMechanisms::Both || m == PciMechanisms::FirstOnly;
}

bool SupportsSecond(PciMechanisms m) {
  return m == PciMechanisms::Both || m == PciMechanisms::SecondOnly;
}

}  // namespace

PciHost::PciHost(PciMechanisms mechanisms, uint32_t busCount)
    : mechanisms_(mechanisms), busCount_(busCount) {}

void PciHost::Attach(uint32_t bus, uint32_t device, PciDevice* pci) {
  // The key holds the bus above five device bits, so bus 1, device 12 is 44. Attaching at a place
  // already taken replaces the earlier device. The host does not own the pointer, so the device
  // must outlive its use here.
  devices_[bus << 5 | (device & 0x1F)] = pci;
}

PciConfigSpace* PciHost::FunctionAt(uint32_t bus, uint32_t device, uint32_t function) {
  const auto it = devices_.find(bus << 5 | (device & 0x1F));
  return it == devices_.end() ? nullptr : it->second->Function(function & 7);
}

// A slot has the device in its low five bits and the function in the next three: 0x85 is device 5,
// function 4.
PciConfigSpace* PciHost::SystemFunction(uint32_t bus, uint32_t slot) {
  const uint32_t device = slot & 0x1F, function = slot >> 5 & 7;
  PciConfigSpace* f0 = FunctionAt(bus, device, 0);
  if (f0 == nullptr) return nullptr;
  // Higher functions stay hidden unless function 0 declares several. ConfigRead and ConfigWrite go
  // straight to FunctionAt, so the mechanisms reach those functions regardless.
  if (function != 0 && (f0->Read(kPciHeaderType, 1) & 0x80) == 0) return nullptr;
  return FunctionAt(bus, device, function);
}

void PciHost::Record(BusAccessKind kind, uint32_t width, bool answered, uint32_t address,
                     uint32_t value, uint32_t bus, uint32_t device, uint32_t function) {
  log_.push_back(BusAccess{kind, static_cast<uint16_t>(width), answered, static_cast<uint8_t>(bus),
                           static_cast<uint8_t>(device), static_cast<uint8_t>(function), address,
                           value});
}

uint32_t PciHost::SystemConfigRead(uint32_t bus, uint32_t slot, uint32_t offset, void* buffer,
                                   uint32_t length) {
  PciConfigSpace* f = SystemFunction(bus, slot);
  uint32_t moved = 0;
  if (f != nullptr && offset < 256) {
    // The transfer stops at the end of the space: 8 bytes asked at offset 252 move 4. The rest of
    // the buffer is left untouched, and the caller learns the count from the result.
    moved = std::min(length, 256 - offset);
    auto* out = static_cast<uint8_t*>(buffer);
    for (uint32_t i = 0; i < moved; ++i) out[i] = static_cast<uint8_t>(f->Read(offset + i, 1));
  }
  // The log holds at most the first four bytes moved, and 0 when none were.
  uint32_t first = 0;
  std::memcpy(&first, buffer, std::min<uint32_t>(moved, 4));
  Record(BusAccessKind::SystemConfigRead, length, f != nullptr, offset, first, bus, slot & 0x1F,
         slot >> 5 & 7);
  return moved;
}

uint32_t PciHost::SystemConfigWrite(uint32_t bus, uint32_t slot, uint32_t offset, const void* buffer,
                                    uint32_t length) {
  PciConfigSpace* f = SystemFunction(bus, slot);
  uint32_t moved = 0;
  if (f != nullptr && offset < 256) {
    moved = std::min(length, 256 - offset);
    const auto* in = static_cast<const uint8_t*>(buffer);
    for (uint32_t i = 0; i < moved; ++i) f->Write(offset + i, 1, in[i]);
  }
  uint32_t first = 0;
  // Sized by `length` rather than `moved`, so the log shows the data even when no function took
  // it.
  std::memcpy(&first, buffer, std::min<uint32_t>(length, 4));
  Record(BusAccessKind::SystemConfigWrite, length, f != nullptr, offset, first, bus, slot & 0x1F,
         slot >> 5 & 7);
  return moved;
}

uint32_t PciHost::ConfigRead(uint32_t bus, uint32_t device, uint32_t function, uint32_t offset,
                             uint32_t width) {
  PciConfigSpace* f = FunctionAt(bus, device, function);
  const uint32_t value = f == nullptr ? Ones(width) : f->Read(offset, width);
  Record(BusAccessKind::ConfigRead, width, f != nullptr, offset, value, bus, device, function);
  return value;
}

void PciHost::ConfigWrite(uint32_t bus, uint32_t device, uint32_t function, uint32_t offset,
                          uint32_t width, uint32_t value) {
  PciConfigSpace* f = FunctionAt(bus, device, function);
  if (f != nullptr) f->Write(offset, width, value);
  Record(BusAccessKind::ConfigWrite, width, f != nullptr, offset, value, bus, device, function);
}

// Bit 31 of the latched address must be set. On a host with both mechanisms, bit 0 of the byte at
// 0xCFB must also choose this one; with a single mechanism that bit has no effect.
bool PciHost::FirstMechanismLive() const {
  return SupportsFirst(mechanisms_) && (configAddress_ & 0x80000000u) != 0 &&
         (mechanisms_ != PciMechanisms::Both || (select_ & 1) != 0);
}

// Needs a non-zero upper half in the byte at 0xCF8 and, on a host with both mechanisms, bit 0 at
// 0xCFB clear, so the two are never live together.
bool PciHost::SecondMechanismLive() const {
  return SupportsSecond(mechanisms_) && (enable_ & 0xF0) != 0 &&
         (mechanisms_ != PciMechanisms::Both || (select_ & 1) == 0);
}

// Null past 0xCFB, which lets a wide access run over the end: such bytes read 0xFF and writes to
// them are dropped.
uint8_t* PciHost::HostByteRegister(uint32_t port) {
  switch (port) {
    case 0xCF8: return &enable_;
    case 0xCF9: return &cf9_;
    case 0xCFA: return &forward_;
    case 0xCFB: return &select_;
    default: return nullptr;
  }
}

uint32_t PciHost::PortRead(uint32_t port, uint32_t width) {
  uint32_t value = Ones(width);
  // The latch and the byte registers share these ports. Only a full dword at 0xCF8 reaches the
  // latch; other accesses go to the bytes.
  const bool dwordLatch = port == kAddressPort && width == 4 && SupportsFirst(mechanisms_);
  if (dwordLatch) {
    value = configAddress_;
  } else if (port >= kAddressPort && port < kDataPort) {
    if (SupportsSecond(mechanisms_)) {
      value = 0;
      for (uint32_t i = 0; i < width; ++i) {
        const uint8_t* reg = HostByteRegister(port + i);
        value |= static_cast<uint32_t>(reg != nullptr ? *reg : 0xFF) << 8 * i;
      }
    }
  } else if (port >= kDataPort && port < kDataPort + 4) {
    if (FirstMechanismLive()) {
      // The latch gives the bus, device, function and dword, and the port gives the byte within
      // it. With 0x80002810 latched, a byte read at 0xCFE reaches bus 0, device 5, function 0,
      // offset 0x12.
      const uint32_t a = configAddress_;
      value = ConfigRead(a >> 16 & 0xFF, a >> 11 & 0x1F, a >> 8 & 7,
                         (a & 0xFC) + (port - kDataPort), width);
    }
  } else if (port >= kWindowFirst && port <= kWindowLast) {
    // The window also spans 0xCF8 to 0xCFF, but the branches above take those ports first.
    if (SecondMechanismLive()) {
      // The port carries the device and offset, the enable byte the function. With 0x18 at 0xCF8,
      // port 0xC50A means device 5, function 4, offset 0x0A. Four device bits limit this path to
      // devices 0 to 15.
      value = ConfigRead(forward_, port >> 8 & 0xF, enable_ >> 1 & 7, port & 0xFF, width);
    }
  }
  // The value is known only now, so a read's port entry follows the configuration entry it caused.
  Record(BusAccessKind::PortRead, width, true, port, value);
  return value;
}

void PciHost::PortWrite(uint32_t port, uint32_t width, uint32_t value) {
  // Logged before anything acts, so writes dropped by the early returns still appear, and a
  // configuration write comes after its port write in the log.
  Record(BusAccessKind::PortWrite, width, true, port, value);
  if (port == kAddressPort && width == 4 && SupportsFirst(mechanisms_)) {
    configAddress_ = value;
  } else if (port >= kAddressPort && port < kDataPort) {
    // Without the latch, a dword lands byte by byte in the mechanism-2 registers.
    if (!SupportsSecond(mechanisms_)) return;
    for (uint32_t i = 0; i < width; ++i) {
      if (uint8_t* reg = HostByteRegister(port + i)) *reg = static_cast<uint8_t>(value >> 8 * i);
    }
  } else if (port >= kDataPort && port < kDataPort + 4) {
    if (!FirstMechanismLive()) return;
    const uint32_t a = configAddress_;
    ConfigWrite(a >> 16 & 0xFF, a >> 11 & 0x1F, a >> 8 & 7, (a & 0xFC) + (port - kDataPort), width,
                value);
  } else if (port >= kWindowFirst && port <= kWindowLast) {
    if (!SecondMechanismLive()) return;
    ConfigWrite(forward_, port >> 8 & 0xF, enable_ >> 1 & 7, port & 0xFF, width, value);
  }
}

// The first device that decodes the address takes the access, so device windows should not
// overlap.
PciDevice* PciHost::MemoryOwner(uint64_t address) {
  for (const auto& [where, pci] : devices_) {
    if (pci->Decodes(address)) return pci;
  }
  return nullptr;
}

uint32_t PciHost::MemoryRead(uint64_t address, uint32_t width) {
  PciDevice* owner = MemoryOwner(address);
  const uint32_t value = owner == nullptr ? Ones(width) : owner->MemoryRead(address, width);
  // The log keeps the low 32 bits of the address.
  Record(BusAccessKind::MemoryRead, width, owner != nullptr, static_cast<uint32_t>(address), value);
  return value;
}

void PciHost::MemoryWrite(uint64_t address, uint32_t width, uint32_t value) {
  PciDevice* owner = MemoryOwner(address);
  if (owner != nullptr) owner->MemoryWrite(address, width, value);
  Record(BusAccessKind::MemoryWrite, width, owner != nullptr, static_cast<uint32_t>(address), value);
}

// Each device is asked about the whole span, and the answers are joined as they come, without
// sorting or merging.
std::vector<platform::videoport::HostBackedRange> PciHost::HostBackedMemory(uint64_t address,
                                                                            uint64_t length) {
  std::vector<platform::videoport::HostBackedRange> out;
  for (const auto& [where, pci] : devices_) {
    for (const auto& r : pci->HostBackedMemory(address, length)) out.push_back(r);
  }
  return out;
}

}  // namespace board
