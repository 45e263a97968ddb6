// Access to the RAMDAC: its direct registers in the board window, and its indexed registers
// through the index latch and the data register.
#include "board_window.h"
#include "miniport.h"

// The RAMDAC needs time between bus accesses on either side of each write.
void WriteRamdacRegister(PVOID windowBase, ULONG n, ULONG value) {
  ShortDelay();
  ShortDelay();
  WriteWindow(windowBase, RamdacDirect + 8 * n, value & 0xFF);
  ShortDelay();
}

void SetRamdacIndex(PVOID windowBase, USHORT index) {
  WriteRamdacRegister(windowBase, RamdacIndexLow, index & 0xFF);
  WriteRamdacRegister(windowBase, RamdacIndexHigh, index >> 8);
}

void WriteRamdacRun(PVOID windowBase, USHORT index, const UCHAR* data, ULONG count) {
  SetRamdacIndex(windowBase, index);
  for (ULONG i = 0; i < count; ++i) WriteRamdacRegister(windowBase, RamdacData, data[i]);
}
