// Placeholder until the request work (standard, DMA and diagnostic requests) replaces this file:
// every request is refused before anything is done.
#include "miniport.h"

BOOLEAN APIENTRY StartIo(PVOID, VIDEO_REQUEST_PACKET* requestPacket) {
  requestPacket->StatusBlock->Status = ERROR_INVALID_PARAMETER;
  requestPacket->StatusBlock->Information = 0;
  return TRUE;
}
