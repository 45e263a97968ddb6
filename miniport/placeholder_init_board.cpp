// Placeholder until the RAMDAC and timing work (InitBoard with the RAMDAC set-up and the DMA
// engine) replaces this file: the board is left as FindAdapter found it.
#include "miniport.h"

BOOLEAN InitBoard(DeviceExtension*) { return TRUE; }
