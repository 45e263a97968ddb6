// The board's set-up at the start: the chip's reset, the RAMDAC, and the DMA engine.
#include "board_window.h"
#include "miniport.h"

namespace {

constexpr ULONG ChipResetClear = 0x2000424;
constexpr ULONG ChipResetControl = 0x200042C;

}  // namespace

// Only the DMA engine can fail (its buffer); the board is served without it.
BOOLEAN InitBoard(DeviceExtension* ext) {
  PVOID base = ext->windowBase;
  DelayedWrite(base, ChipReset, 0);
  DelayedWrite(base, ChipReset, 0xFFFFFFFF);
  DelayedWrite(base, ChipResetClear, 0);
  DelayedWrite(base, ChipResetControl, 0x80000000);
  InitRamdac(base);
  SetRamdacClock(base);
  LoadRamdacTables(base);
  LoadRamdacLut(base);
  return ext->hasBridge != 0 ? InitDmaEngine(ext) : TRUE;
}
