// The DMA test: the frame buffer and chip set up for it, then the two chains of the driver's
// buffer run 10,000 times, alternating. Every register write is spaced by ShortDelay; every
// wait for the board is bounded, and one that runs out ends the test as failed.
#include "board_window.h"
#include "miniport.h"

namespace {

enum class Step : UCHAR {
  Write,         // one register write
  WriteSettled,  // the write, then a wait while the chip is busy under the settle mask
  WriteSynced,   // a sync, the write, a sync
  Sync,          // a wait for the bridge, then for the chip under the sync mask
};

struct SetupStep {
  Step step;
  ULONG offset;
  ULONG value;
};

constexpr SetupStep Write(ULONG offset, ULONG value) { return {Step::Write, offset, value}; }
constexpr SetupStep Settled(ULONG offset, ULONG value) { return {Step::WriteSettled, offset, value}; }
constexpr SetupStep Synced(ULONG offset, ULONG value) { return {Step::WriteSynced, offset, value}; }
constexpr SetupStep Sync() { return {Step::Sync, 0, 0}; }

// The frame-buffer control block, cleared for the test.
constexpr SetupStep kFrameBufferSetup[] = {
    Sync(),
    Settled(0x2000600, 0xEF),
    Settled(0x301E000, 0xFFFFFFFF),
    Settled(0x301E004, 0),
    Settled(0x301E008, 0),
    Settled(0x301E00C, 0),
    Settled(0x301E010, 0x03030303),
    Write(0x301E014, 0),
    Sync(),
    Settled(0x2000600, 0x2F),
    Write(0x301E000, 0x0FFF0FFF),
};

constexpr SetupStep kChipSetup[] = {
    Write(0x2000424, 0),          Synced(0x2000400, 0x4FF0),   Write(0x2000404, 0x3FF0),
    Synced(0x2000408, 0),         Write(0x200040C, 0),         Synced(0x2000410, 0),
    Write(0x2000414, 0x20810),    Synced(0x2000418, 0x33),     Write(0x2000534, 0),
    Sync(),                       Write(0x20005C0, 0xFFFFFFFF), Synced(0x20005C0, 0),
    Write(0x20005C4, 0),          Synced(0x20005C8, 0x10000000), Write(0x20005CC, 0),
    Synced(0x20005D0, 0),         Write(0x20005D4, 0),         Synced(0x20005D8, 0),
    Write(0x20005DC, 0),          Synced(0x20005E0, 0),        Write(0x20005E4, 0),
    Synced(0x2000618, 0xFF0000),  Write(0x200061C, 0),         Synced(0x2000620, 0),
    Write(0x2000624, 0),          Synced(0x2000628, 0),        Write(0x200062C, 0),
    Synced(0x2000630, 0),         Write(0x2000634, 0),
};

// The bridge set for the test's transfers.
constexpr SetupStep kTransferSetup[] = {
    Sync(),
    Sync(),
    Write(ChipRamAccessMode, 0x60),
    Write(BridgeControlA, 0x601),
    Write(BridgeControlB, 0x600),
    Write(0x20, 0),
    Write(0x24, 0),
    Write(BridgeDmaEnable, 0x11),
    Write(BridgePendingStatus, 0),
    Write(0x34, 0),
    Write(0x4C, 0),
};

struct Masks {
  ULONG sync;
  ULONG settle;
};

constexpr Masks kFrameBufferMasks = {0xFE000001, 0x10000001};
constexpr Masks kChipMasks = {0xE0000001, 0};
constexpr Masks kTransferMasks = {0xFE000001, 0};

template <size_t N>
BOOLEAN RunSteps(PVOID base, const SetupStep (&steps)[N], Masks masks) {
  auto sync = [&] { return WaitForBridge(base) && WaitForChip(base, masks.sync); };
  for (const SetupStep& s : steps) {
    if (s.step == Step::Sync || s.step == Step::WriteSynced) {
      if (!sync()) return FALSE;
    }
    if (s.step == Step::Sync) continue;
    DelayedWrite(base, s.offset, s.value);
    if (s.step == Step::WriteSettled && !WaitForChip(base, masks.settle)) return FALSE;
    if (s.step == Step::WriteSynced && !sync()) return FALSE;
  }
  return TRUE;
}

BOOLEAN InitFrameBufferRegisters(PVOID windowBase, volatile ULONG* completion) {
  *completion = 1;
  return RunSteps(windowBase, kFrameBufferSetup, kFrameBufferMasks);
}

BOOLEAN InitChipRegisters(PVOID windowBase, volatile ULONG* completion) {
  *completion = 1;
  return RunSteps(windowBase, kChipSetup, kChipMasks);
}

constexpr ULONG kTransfers = 10'000;
constexpr ULONG kHalfRecordWords = 0x0C / 4;  // + 7 k
enum HalfRecordWord : ULONG { FirstBus = 2, Destination = 3, Control = 4 };

}  // namespace

BOOLEAN RunDmaTimingTest(PVOID windowBase, PVOID buffer) {
  auto* words = static_cast<volatile ULONG*>(buffer);
  words[0] = 1;
  if (!InitFrameBufferRegisters(windowBase, words) || !InitChipRegisters(windowBase, words) ||
      !RunSteps(windowBase, kTransferSetup, kTransferMasks)) {
    return FALSE;
  }
  for (ULONG i = 0; i < kTransfers; ++i) {
    const volatile ULONG* half = words + kHalfRecordWords + 7 * (i % 2);
    DelayedWrite(windowBase, BridgeDmaSource, half[FirstBus]);
    DelayedWrite(windowBase, BridgeDmaDestination, half[Destination]);
    words[0] = 0;
    DelayedWrite(windowBase, BridgeDmaControl, half[Control]);  // starts the chain
    if (!WaitForCompletion(words) || !WaitForBridge(windowBase)) return FALSE;
  }
  return TRUE;
}
