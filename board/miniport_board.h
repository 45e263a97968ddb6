// The board as the miniport sees it: one PCI device whose function 0 is the DMA bridge, function 3
// a third function and function 4 the rendering chip, with the 64 MB register and frame-buffer
// window and the texture memory behind the bridge's BAR0. The variants are presets: each RAMDAC
// kind, each 3D-RAM configuration, 0 to 16 MB of texture memory, a rendering chip without its
// bridge, no board, and host and BAR variations.
//
// The chip's block (window offset 0x2000000 and up) answers only while bridge access is open:
// function 0 byte 0x40 set, function 4's memory space enabled and its BAR0 on the window. Closed,
// and for the bridge registers without function 0's memory space, the bus access is not decoded
// (all ones; logged as unanswered). Offsets where the variant has no register or memory (absent
// probe registers, texture memory above the populated size) float: they read the last value
// driven on the board's bus.
//
// The frame buffer (window offsets 0x3000000 up to texture memory) is host memory: a process
// mapping of the window shows it as real memory, the same words bus accesses and DMA reach.
//
// The board records every write to its RAMDAC and video formatter registers (a decoded log), and
// its DMA bridge runs the chains the host starts, reading them from host memory.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "board/dma_engine.h"
#include "board/host_memory.h"
#include "board/pci_host.h"
#include "board/ramdac_log.h"

namespace board {

enum class MiniportRamdac : uint8_t { Ibm640, Ti3026, None };

struct MiniportBoardVariant {
  const char* name;
  bool present = true;     // false: no board in the machine
  bool hasBridge = true;   // false: function 0 is the rendering chip alone
  uint8_t bridgeRevision = 1;
  uint8_t chipRevision = 1;
  MiniportRamdac ramdac = MiniportRamdac::Ibm640;
  uint16_t formatterId = 0x00;  // IBM640 boards, register 0x2000ACC: 0 Pemto 1, 0xFF Pemto 2, else 3
  uint32_t ramConfig = 0;       // IBM640 boards, register 0x2000AF8: 0 twelve chips, 1 six, 2 four
  uint32_t textureBytes = 16u << 20;  // populated texture memory
  uint32_t bar0Size = 0x8000000;
  uint32_t bar0Base = 0x80000000;     // 0: left for the system to assign
  bool allFunctionsVisible = false;   // function 0 declares several functions (the system sees 4)
  PciMechanisms mechanisms = PciMechanisms::Both;
  uint32_t bus = 0;
  uint32_t device = 5;
  uint32_t busCount = 1;
  uint16_t bridgeCommand = 0x0002;     // function 0's command word at power-on
  uint16_t function3Command = 0x0007;
  uint32_t pendingStatus = 0x4;        // bridge register 0x30 at power-on
};

inline constexpr std::string_view kDefaultMiniportBoard = "pemto1_12chip";

std::span<const MiniportBoardVariant> MiniportBoardPresets();
// The preset of that name, or null.
const MiniportBoardVariant* FindMiniportBoardPreset(std::string_view name);

// Board window offsets the model gives a meaning to.
inline constexpr uint32_t kBridgeStatus = 0x00;
inline constexpr uint32_t kBridgePendingStatus = 0x30;
inline constexpr uint32_t kBridgeCompletionAddress = 0x60;
inline constexpr uint32_t kBridgeDmaSource = 0x64;
inline constexpr uint32_t kBridgeDmaDestination = 0x68;
inline constexpr uint32_t kBridgeDmaControl = 0x6C;  // a write starts a chain; bit 31 while busy
inline constexpr uint32_t kDmaBusy = 0x80000000;
inline constexpr uint32_t kChipBlock = 0x2000000;
inline constexpr uint32_t kTiProbe = 0x2000900;
inline constexpr uint32_t kTiProbeData = 0x2000908;
inline constexpr uint32_t kIbmProbe = 0x2000AC4;
inline constexpr uint32_t kIbmProbeData = 0x2000AC8;
inline constexpr uint32_t kFormatterId = 0x2000ACC;
inline constexpr uint32_t kRamConfig = 0x2000AF8;
inline constexpr uint32_t kFormatterReset = 0x2000AFC;
inline constexpr uint32_t kFrameBuffer = 0x3000000;
inline constexpr uint32_t kTextureMemory = 0x4000000;
// High half of the IBM640 formatter's 16-bit registers: noise the probes must mask off.
inline constexpr uint32_t kFormatterNoise = 0x3C5A0000;

class MiniportBoard : public PciDevice, private DmaTarget {
 public:
  explicit MiniportBoard(const MiniportBoardVariant& variant);

  PciConfigSpace* Function(uint32_t function) override;
  bool Decodes(uint64_t address) override;
  uint32_t MemoryRead(uint64_t address, uint32_t width) override;
  void MemoryWrite(uint64_t address, uint32_t width, uint32_t value) override;
  std::vector<platform::videoport::HostBackedRange> HostBackedMemory(uint64_t address,
                                                                     uint64_t length) override;

  const MiniportBoardVariant& variant() const { return variant_; }
  // Function 0: the bridge (the rendering chip itself when it has no bridge).
  PciConfigSpace& Bridge() { return *functions_[0]; }
  PciConfigSpace* Third() { return functions_[3].get(); }
  PciConfigSpace* Chip() { return functions_[4].get(); }
  uint32_t WindowBusBase() const { return functions_[0]->Bar0Base(); }
  bool ChipAccessOpen() const;
  // A window word as it stands, without a bus access (0 where nothing is held).
  uint32_t Peek(uint32_t offset) const;

  VideoWriteLog& videoWrites() { return videoWrites_; }
  DmaEngine& dma() { return dma_; }

 private:
  // Inside the window of function 0's BAR, its memory space enabled.
  bool InWindow(uint64_t address) const;
  bool Holds(uint32_t offset) const;
  // Where the word at a held offset is kept.
  uint32_t& Cell(uint32_t offset);
  uint32_t ReadWord(uint32_t offset);
  void WriteWord(uint32_t offset, uint32_t value, uint32_t mask);
  // A write of the DMA control register: the chain runs at once, unless the engine stalls.
  void StartDma(uint32_t& control);
  bool DmaWrite(uint32_t busAddress, const uint32_t* words, uint32_t count) override;

  MiniportBoardVariant variant_;
  std::unique_ptr<PciConfigSpace> functions_[8];
  std::unordered_map<uint32_t, uint32_t> words_;  // registers and texture memory, by dword offset
  HostMemory frameBuffer_{kTextureMemory - kFrameBuffer};
  uint32_t busValue_ = 0;                          // last value driven on the board's bus
  VideoWriteLog videoWrites_;
  DmaEngine dma_;
};

// The PCI host with the board of one variant plugged in (none for a variant without a board).
class MiniportMachine {
 public:
  explicit MiniportMachine(const MiniportBoardVariant& variant);

  PciHost& host() { return host_; }
  MiniportBoard* board() { return board_.get(); }
  // The logged accesses of the board window, with addresses turned into window offsets.
  std::vector<BusAccess> WindowAccesses() const;
  // Configuration accesses (mechanisms and the system's) to one function of the board.
  std::vector<BusAccess> ConfigAccesses(uint32_t function) const;

 private:
  PciHost host_;
  std::unique_ptr<MiniportBoard> board_;
};

}  // namespace board
