// The bridge's DMA set-up: its control registers, and the driver's own buffer, whose first word
// the bridge sets when a chain completes.
#include "board_window.h"
#include "event_ids.h"
#include "miniport.h"

BOOLEAN InitDmaEngine(DeviceExtension* ext) {
  PVOID base = ext->windowBase;
  // Pending bridge status is cleared by writing back what was read.
  if (const ULONG pending = ReadWindow(base, BridgePendingStatus); pending != 0) {
    DelayedWrite(base, BridgePendingStatus, pending);
  }
  DelayedWrite(base, BridgeControlB, 0x600);
  DelayedWrite(base, BridgeDmaEnable, 1);
  DelayedWrite(base, BridgeControlA, 0x601);
  if (!AllocateDriverDmaBuffer(ext)) {
    LogError(ext, EventDriverDmaBufferFailed);
    return FALSE;
  }
  DelayedWrite(base, BridgeDriverBuffer, ext->driverDmaBuffer.busAddress);
  return TRUE;
}
