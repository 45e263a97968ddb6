// The request handlers StartIo dispatches to. Each runs after the caller and the buffer sizes of
// its table row were checked, sets the request's Information, and returns its status (StartIo
// clears Information when that is not NO_ERROR).
#pragma once

#include "device_extension.h"

typedef VP_STATUS (*RequestHandler)(DeviceExtension* ext, VIDEO_REQUEST_PACKET* rp);

template <typename T>
T* RequestInput(VIDEO_REQUEST_PACKET* rp) {
  return static_cast<T*>(rp->InputBuffer);
}

template <typename T>
T* RequestOutput(VIDEO_REQUEST_PACKET* rp) {
  return static_cast<T*>(rp->OutputBuffer);
}

// Standard requests: modes (mode_requests.cpp), colour registers (color_registers.cpp), the board
// window in a process (video_memory_requests.cpp).
VP_STATUS QueryAvailModes(DeviceExtension* ext, VIDEO_REQUEST_PACKET* rp);
VP_STATUS QueryNumAvailModes(DeviceExtension* ext, VIDEO_REQUEST_PACKET* rp);
VP_STATUS QueryCurrentMode(DeviceExtension* ext, VIDEO_REQUEST_PACKET* rp);
VP_STATUS SetCurrentMode(DeviceExtension* ext, VIDEO_REQUEST_PACKET* rp);
VP_STATUS ResetDevice(DeviceExtension* ext, VIDEO_REQUEST_PACKET* rp);
VP_STATUS SetColorRegistersRequest(DeviceExtension* ext, VIDEO_REQUEST_PACKET* rp);
VP_STATUS MapVideoMemory(DeviceExtension* ext, VIDEO_REQUEST_PACKET* rp);
VP_STATUS UnmapVideoMemory(DeviceExtension* ext, VIDEO_REQUEST_PACKET* rp);

// Private requests 0x930-0x938 (dma_requests.cpp).
VP_STATUS QueryTextureMemory(DeviceExtension* ext, VIDEO_REQUEST_PACKET* rp);
VP_STATUS AllocateDmaBufferRequest(DeviceExtension* ext, VIDEO_REQUEST_PACKET* rp);
VP_STATUS FreeDmaBufferRequest(DeviceExtension* ext, VIDEO_REQUEST_PACKET* rp);
VP_STATUS QueryBoardBase(DeviceExtension* ext, VIDEO_REQUEST_PACKET* rp);
VP_STATUS SetDisplayEnableRequest(DeviceExtension* ext, VIDEO_REQUEST_PACKET* rp);
VP_STATUS QueryFilter(DeviceExtension* ext, VIDEO_REQUEST_PACKET* rp);
VP_STATUS QueryDriverDmaBuffer(DeviceExtension* ext, VIDEO_REQUEST_PACKET* rp);
VP_STATUS QueryChipSummary(DeviceExtension* ext, VIDEO_REQUEST_PACKET* rp);
VP_STATUS DmaTimingTest(DeviceExtension* ext, VIDEO_REQUEST_PACKET* rp);

// Every other code: the diagnostic requests and the board configuration record.
VP_STATUS HandlePrivateIoctl(DeviceExtension* ext, VIDEO_REQUEST_PACKET* rp);
