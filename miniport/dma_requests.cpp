// Private requests 0x930-0x938: texture memory, DMA buffers, the board's base, the display
// switch, the filter settings, the driver's buffer, the chip summary and the DMA test.
#include "handed_out.h"
#include "miniport.h"
#include "private_requests.h"
#include "requests.h"

namespace {

template <typename T>
VP_STATUS Reply(VIDEO_REQUEST_PACKET* rp, const T& value) {
  *RequestOutput<T>(rp) = value;
  rp->StatusBlock->Information = sizeof(T);
  return NO_ERROR;
}

}  // namespace

VP_STATUS QueryTextureMemory(DeviceExtension* ext, VIDEO_REQUEST_PACKET* rp) {
  return Reply(rp, ext->textureMemorySize);
}

// The reply's first word is the requested size as the caller passed it (input and output share
// one buffer).
VP_STATUS AllocateDmaBufferRequest(DeviceExtension* ext, VIDEO_REQUEST_PACKET* rp) {
  const ULONG requested = *RequestInput<ULONG>(rp);
  DmaBufferDescriptor d{requested, 0, 0, 0, 0};
  if (!HandOutDmaBuffer(&d, requested, ext->hasBridge)) return ERROR_INVALID_PARAMETER;
  return Reply(rp, d);
}

VP_STATUS FreeDmaBufferRequest(DeviceExtension*, VIDEO_REQUEST_PACKET* rp) {
  return FreeDmaBuffer(RequestInput<const DmaBufferDescriptor>(rp)) ? VP_STATUS{NO_ERROR}
                                                                      : VP_STATUS{ERROR_INVALID_PARAMETER};
}

VP_STATUS QueryBoardBase(DeviceExtension* ext, VIDEO_REQUEST_PACKET* rp) {
  return Reply(rp, ext->hasBridge != 0 ? static_cast<ULONG>(ext->windowBusBase.QuadPart)
                                       : ext->windowUserBase);
}

VP_STATUS SetDisplayEnableRequest(DeviceExtension* ext, VIDEO_REQUEST_PACKET* rp) {
  SetDisplayEnable(ext, static_cast<UCHAR>(*RequestInput<ULONG>(rp)));
  return NO_ERROR;
}

VP_STATUS QueryFilter(DeviceExtension* ext, VIDEO_REQUEST_PACKET* rp) {
  return Reply(rp, FilterSettings{ext->filterSelect, ext->filterWidth});
}

VP_STATUS QueryDriverDmaBuffer(DeviceExtension* ext, VIDEO_REQUEST_PACKET* rp) {
  return Reply(rp, ext->driverDmaBuffer);
}

VP_STATUS QueryChipSummary(DeviceExtension* ext, VIDEO_REQUEST_PACKET* rp) {
  return Reply(rp, ChipSummary{ext->dacKind, ext->chipDeviceId, ext->chipRevision & 0xFF,
                               ext->bridgeDeviceId, ext->bridgeRevision & 0xFF, ext->ramChipCount});
}

// A bench test on the driver's own buffer (the one the display driver is given too), so it is
// only run without a display driver drawing. It needs that buffer, and reports whether every
// chain completed.
VP_STATUS DmaTimingTest(DeviceExtension* ext, VIDEO_REQUEST_PACKET*) {
  const DmaBufferDescriptor& b = ext->driverDmaBuffer;
  if (b.size < kDmaPage) return ERROR_INVALID_PARAMETER;
  PVOID buffer = reinterpret_cast<PVOID>(static_cast<uintptr_t>(b.address));
  BuildDmaTestChain(static_cast<ULONG>(ext->windowBusBase.QuadPart), buffer, b.size, b.busAddress);
  return RunDmaTimingTest(ext->windowBase, buffer) ? VP_STATUS{NO_ERROR} : VP_STATUS{ERROR_INVALID_PARAMETER};
}
