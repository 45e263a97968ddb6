// Placeholder until the DMA buffer work (the driver's DMA buffer, SetDisplayEnable) replaces this
// file: there is no driver buffer to release, and the display switch does nothing.
#include "miniport.h"

BOOLEAN SetDisplayEnable(DeviceExtension*, UCHAR) { return TRUE; }

void ReleaseDriverDmaBuffer(DeviceExtension*) {}
