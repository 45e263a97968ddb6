/*
 * Simulates a graphics board on a PCI bus, with its configuration functions, registers, frame
 * buffer and DMA bridge. MemoryRead and MemoryWrite turn a bus address into a window offset, ask
 * Holds whether anything is there, and pass whole words to ReadWord and WriteWord, which add the
 * register side effects. A write to the DMA control word runs the engine, which calls back into
 * DmaWrite. Frame buffer words live in host memory, all others in the sparse `words_`.
 * MiniportMachine attaches the board to a host and filters that host's access log.
 */
#include "board/miniport_board.h"

#include <algorithm>

namespace board {
namespace {

constexpr uint32_t kVendor = 0x10BA;
constexpr uint32_t kBridgeId = 0x0301u << 16 | kVendor;
constexpr uint32_t kChipId = 0x0300u << 16 | kVendor;
constexpr uint32_t kThirdId = 0x0302u << 16 | kVendor;
// The low byte of each class word is left 0 for the revision, which the constructor adds.
constexpr uint32_t kBridgeClass = 0x06800000;  // bridge, other
constexpr uint32_t kChipClass = 0x03800000;    // display controller, other
constexpr uint32_t kThirdClass = 0x08800000;   // system peripheral, other
constexpr uint32_t kBridgeAccessByte = 0x40;

constexpr uint32_t kBridgeRegisterEnd = 0x100;
constexpr uint32_t kChipRegisterEnd = 0x2001000;

bool IbmOnly(uint32_t offset) {
  return offset == kIbmProbe || offset == kIbmProbeData || offset == kFormatterId ||
         offset == kRamConfig || offset == kFormatterReset;
}

bool TiOnly(uint32_t offset) { return offset == kTiProbe || offset == kTiProbeData; }

// Width 4 is handled apart because shifting a 32-bit value by 32 is undefined; width 2 gives
// 0xFFFF.
uint32_t Ones(uint32_t width) { return width >= 4 ? 0xFFFFFFFFu : (1u << 8 * width) - 1; }

bool InFrameBuffer(uint32_t offset) { return offset >= kFrameBuffer && offset < kTextureMemory; }

}  // namespace

MiniportBoard::MiniportBoard(const MiniportBoardVariant& variant) : variant_(variant) {
  // Without a bridge the chip itself is function 0. With one, the bridge takes function 0 and the
  // chip function 4; slots left unset make Function return null.
  if (!variant.hasBridge) {
    functions_[0] = std::make_unique<PciConfigSpace>(kChipId, kChipClass | variant.chipRevision,
                                                     variant.bar0Size);
    functions_[0]->Preset(kPciBar0, variant.bar0Base);
    return;
  }
  auto& bridge = functions_[0] = std::make_unique<PciConfigSpace>(
      kBridgeId, kBridgeClass | variant.bridgeRevision, variant.bar0Size);
  bridge->Preset(kPciCommand, variant.bridgeCommand);
  // Bits 16-23 are the PCI header type, where 0x80 marks a multifunction device, and bits 8-15 the
  // latency timer. The word is 0x00802000 with all functions visible and 0x00002000 otherwise.
  bridge->Preset(0x0C, (variant.allFunctionsVisible ? 0x80u : 0u) << 16 | 0x20u << 8);
  bridge->Preset(kPciBar0, variant.bar0Base);
  functions_[3] = std::make_unique<PciConfigSpace>(kThirdId, kThirdClass | 1, 0);
  functions_[3]->Preset(kPciCommand, variant.function3Command);
  functions_[4] = std::make_unique<PciConfigSpace>(kChipId, kChipClass | variant.chipRevision,
                                                   variant.bar0Size);
  // Stored directly, because WriteWord would treat the value as bits to clear.
  words_[kBridgePendingStatus] = variant.pendingStatus;
}

PciConfigSpace* MiniportBoard::Function(uint32_t function) {
  return function < 8 ? functions_[function].get() : nullptr;
}

// Behind a bridge three things must hold together: the access byte is 1, the chip's memory
// decoding is on, and both functions have the same base address.
bool MiniportBoard::ChipAccessOpen() const {
  if (!variant_.hasBridge) return (functions_[0]->Command() & kCommandMemory) != 0;
  const PciConfigSpace& chip = *functions_[4];
  return functions_[0]->Read(kBridgeAccessByte, 1) == 1 && (chip.Command() & kCommandMemory) != 0 &&
         chip.Bar0Base() == functions_[0]->Bar0Base();
}

bool MiniportBoard::InWindow(uint64_t address) const {
  const PciConfigSpace& f0 = *functions_[0];
  const uint64_t base = f0.Bar0Base();
  // A base of 0 counts as not assigned. The sum is 64-bit, so a window ending at 4 GiB does not
  // wrap.
  return (f0.Command() & kCommandMemory) != 0 && base != 0 && address >= base &&
         address < base + f0.Bar0Size();
}

bool MiniportBoard::Decodes(uint64_t address) {
  // The part below kChipBlock answers as soon as function 0 decodes memory, so the bridge can be
  // reached while the chip is still closed.
  return InWindow(address) && (address - WindowBusBase() < kChipBlock || ChipAccessOpen());
}

bool MiniportBoard::Holds(uint32_t offset) const {
  if (offset < kBridgeRegisterEnd) return true;
  if (offset >= kChipBlock && offset < kChipRegisterEnd) {
    if (IbmOnly(offset)) return variant_.ramdac == MiniportRamdac::Ibm640;
    if (TiOnly(offset)) return variant_.ramdac == MiniportRamdac::Ti3026;
    return true;
  }
  if (InFrameBuffer(offset)) return true;
  return offset >= kTextureMemory && offset - kTextureMemory < variant_.textureBytes;
}

uint32_t MiniportBoard::Peek(uint32_t offset) const {
  if (InFrameBuffer(offset)) return frameBuffer_.Word(offset - kFrameBuffer);
  // Looks up without inserting, so a word never written reads as 0 and leaves no entry.
  const auto it = words_.find(offset & ~3u);
  return it == words_.end() ? 0 : it->second;
}

// The offset is used as the key unchanged, so it must be word aligned; Peek rounds down and would
// not find any other key.
uint32_t& MiniportBoard::Cell(uint32_t offset) {
  return InFrameBuffer(offset) ? frameBuffer_.Word(offset - kFrameBuffer) : words_[offset];
}

uint32_t MiniportBoard::ReadWord(uint32_t offset) {
  const uint32_t stored = Peek(offset);
  switch (offset) {
    case kBridgeStatus:  // bit 0: no transfer in flight
      // Derived on each read from the control word's busy bit, so the two cannot disagree.
      return (stored & ~1u) | ((Peek(kBridgeDmaControl) & kDmaBusy) != 0 ? 0 : 1);
    case kIbmProbe: return (stored & 0xFFFF) | kFormatterNoise;
    case kFormatterId: return variant_.formatterId | kFormatterNoise;
    case kRamConfig: return variant_.ramConfig;
    default: return stored;
  }
}

void MiniportBoard::WriteWord(uint32_t offset, uint32_t value, uint32_t mask) {
  uint32_t& word = Cell(offset);
  if (offset == kBridgePendingStatus) {
    word &= ~(value & mask);  // writing back the bits read clears them
    return;
  }
  word = (word & ~mask) | (value & mask);
  // The new value must be stored first, as StartDma works on the word itself. Record runs
  // afterwards and sees the busy bit as StartDma left it.
  if (offset == kBridgeDmaControl) StartDma(word);
  videoWrites_.Record(offset, word);
}

void MiniportBoard::StartDma(uint32_t& control) {
  // Nothing clears the busy bit on this path, so bit 0 of the bridge status then reads 0.
  if (dma_.stalled()) {
    control |= kDmaBusy;
    return;
  }
  // The chain runs to its end inside the register write. A failed chain clears the busy bit as
  // well and shows only in the engine's error count.
  dma_.Run(*this, Peek(kBridgeDmaSource), Peek(kBridgeDmaDestination), control,
           Peek(kBridgeCompletionAddress));
  control &= ~kDmaBusy;
}

// The bridge writes into the chip's block and the memory behind it, never its own registers.
bool MiniportBoard::DmaWrite(uint32_t busAddress, const uint32_t* words, uint32_t count) {
  const uint64_t base = WindowBusBase();
  const uint64_t last = static_cast<uint64_t>(busAddress) + 4 * count - 4;
  // Testing the first and last word is enough for decoding, because the window has no holes in its
  // address range.
  if (count == 0 || (busAddress & 3) != 0 || busAddress < base || busAddress - base < kChipBlock ||
      !Decodes(busAddress) || !Decodes(last)) {
    return false;
  }
  const auto offset = static_cast<uint32_t>(busAddress - base);
  // Every word is checked before one is stored, so a refused transfer changes nothing.
  for (uint32_t i = 0; i < count; ++i) {
    if (!Holds(offset + 4 * i)) return false;
  }
  // Goes to Cell, not WriteWord: DMA data starts no transfer, clears no status bits and is not
  // recorded as a video write.
  for (uint32_t i = 0; i < count; ++i) Cell(offset + 4 * i) = words[i];
  return true;
}

uint32_t MiniportBoard::MemoryRead(uint64_t address, uint32_t width) {
  const auto offset = static_cast<uint32_t>(address - WindowBusBase());
  const uint32_t shift = 8 * (offset & 3);
  // Where nothing answers, the bus still carries the last value: after a byte write of 0x5A, a
  // byte read from an empty offset gives 0x5A.
  if (!Holds(offset & ~3u)) return busValue_ & Ones(width);
  const uint32_t value = ReadWord(offset & ~3u) >> shift & Ones(width);
  busValue_ = value;
  return value;
}

void MiniportBoard::MemoryWrite(uint64_t address, uint32_t width, uint32_t value) {
  const auto offset = static_cast<uint32_t>(address - WindowBusBase());
  value &= Ones(width);
  // Set before the Holds test, since a write to an empty offset also leaves its value on the bus.
  busValue_ = value;
  if (!Holds(offset & ~3u)) return;
  const uint32_t shift = 8 * (offset & 3);
  // A byte 0xAB written at offset 0x12 becomes value 0x00AB0000 with mask 0x00FF0000 at word 0x10,
  // so its neighbours keep their bytes.
  WriteWord(offset & ~3u, value << shift, Ones(width) << shift);
}

// The frame buffer, as far as the window reaches. Memory mapped into a process stays the frame
// buffer's while bridge access is closed (the closed bridge floats only bus accesses).
std::vector<platform::videoport::HostBackedRange> MiniportBoard::HostBackedMemory(uint64_t address,
                                                                                  uint64_t length) {
  const uint64_t first = uint64_t{WindowBusBase()} + kFrameBuffer;
  const uint64_t end =
      uint64_t{WindowBusBase()} + std::min(kTextureMemory, functions_[0]->Bar0Size());
  // Any overlap with the request returns the whole visible frame buffer, not just the overlapping
  // part; the file offset is 0 because the memory file starts at kFrameBuffer.
  if (first >= end || !InWindow(first) || address >= end || address + length <= first) return {};
  return {{first, static_cast<uint32_t>(end - first), frameBuffer_.fd(), 0}};
}

MiniportMachine::MiniportMachine(const MiniportBoardVariant& variant)
    : host_(variant.mechanisms, variant.busCount) {
  // An absent board leaves the host without a device, and both access lists below stay empty.
  if (!variant.present) return;
  board_ = std::make_unique<MiniportBoard>(variant);
  host_.Attach(variant.bus, variant.device, board_.get());
}

std::vector<BusAccess> MiniportMachine::WindowAccesses() const {
  std::vector<BusAccess> out;
  if (!board_) return out;
  // The base is the one in force now, so accesses logged under an earlier base are judged by the
  // present window.
  const uint64_t base = board_->WindowBusBase();
  const uint64_t size = board_->variant().bar0Size;
  // Taken by value, because the address is rewritten as a window offset while the host's log must
  // stay as it is.
  for (BusAccess a : host_.Log()) {
    const bool memory = a.kind == BusAccessKind::MemoryRead || a.kind == BusAccessKind::MemoryWrite;
    if (!memory || a.address < base || a.address >= base + size) continue;
    a.address -= static_cast<uint32_t>(base);
    out.push_back(a);
  }
  return out;
}

std::vector<BusAccess> MiniportMachine::ConfigAccesses(uint32_t function) const {
  std::vector<BusAccess> out;
  if (!board_) return out;
  for (const BusAccess& a : host_.Log()) {
    const bool config = a.kind == BusAccessKind::ConfigRead || a.kind == BusAccessKind::ConfigWrite ||
                        a.kind == BusAccessKind::SystemConfigRead ||
                        a.kind == BusAccessKind::SystemConfigWrite;
    if (config && a.bus == board_->variant().bus && a.device == board_->variant().device &&
        a.function == function) {
      out.push_back(a);
    }
  }
  return out;
}

}  // namespace board
