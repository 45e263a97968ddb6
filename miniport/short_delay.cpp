#include "board_window.h"
#include "miniport.h"

// An absolute time long past: the call yields the processor and returns at once. Board register
// writes are spaced by it, and loops of thousands of writes rely on it costing no real time.
void ShortDelay() {
  LARGE_INTEGER interval{1'000'000};
  KeDelayExecutionThread(KernelMode, FALSE, &interval);
}

void DelayedWrite(PVOID windowBase, ULONG offset, ULONG value) {
  ShortDelay();
  WriteWindow(windowBase, offset, value);
}
