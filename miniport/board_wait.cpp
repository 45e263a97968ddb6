// Waits on the board. The miniport has no timer: each wait polls a bounded number of times, so a
// board that never answers ends the request instead of hanging the system.
#include "board_window.h"
#include "miniport.h"

namespace {

template <typename Done>
BOOLEAN Poll(Done done) {
  for (ULONG i = 0; i < kWaitLimit; ++i) {
    if (done()) return TRUE;
  }
  return FALSE;
}

}  // namespace

BOOLEAN WaitForBridge(PVOID windowBase) {
  return Poll([&] { return (ReadWindow(windowBase, BridgeDmaControl) & BridgeDmaBusy) == 0; });
}

BOOLEAN WaitForChip(PVOID windowBase, ULONG busyMask) {
  return Poll([&] { return (ReadWindow(windowBase, ChipStatus) & busyMask) == 0; });
}

BOOLEAN WaitForCompletion(const volatile ULONG* word) {
  return Poll([&] { return (*word & 1) != 0; });
}

BOOLEAN WaitForWord(const volatile ULONG* word) {
  return Poll([&] { return *word != 0; });
}

BOOLEAN WaitForDmaIdle(PVOID windowBase) {
  return Poll([&] { return (ReadWindow(windowBase, BridgeStatus) & 1) != 0; });
}
