// StartIo: the video port hands the miniport one request at a time. The caller is checked first:
// only the board configuration query is served to user processes; every other request reaches
// the board, its memory or the DMA engine and serves the display driver alone.
#include "miniport.h"
#include "private_requests.h"
#include "requests.h"

namespace {

struct RequestEntry {
  ULONG code;
  ULONG minInput;   // smaller buffers give ERROR_INSUFFICIENT_BUFFER
  ULONG minOutput;
  RequestHandler handler;
};

// Requests whose needs depend on the request (the mode list, a colour table) check their own.
constexpr RequestEntry kRequests[] = {
    {IOCTL_VIDEO_QUERY_AVAIL_MODES, 0, 0, QueryAvailModes},
    {IOCTL_VIDEO_QUERY_NUM_AVAIL_MODES, 0, 0, QueryNumAvailModes},
    {IOCTL_VIDEO_QUERY_CURRENT_MODE, 0, sizeof(VIDEO_MODE_INFORMATION), QueryCurrentMode},
    {IOCTL_VIDEO_SET_CURRENT_MODE, sizeof(VIDEO_MODE), 0, SetCurrentMode},
    {IOCTL_VIDEO_RESET_DEVICE, 0, 0, ResetDevice},
    {IOCTL_VIDEO_SET_COLOR_REGISTERS, 0, 0, SetColorRegistersRequest},
    {IOCTL_VIDEO_MAP_VIDEO_MEMORY, sizeof(VIDEO_MEMORY), sizeof(VIDEO_MEMORY_INFORMATION), MapVideoMemory},
    {IOCTL_VIDEO_UNMAP_VIDEO_MEMORY, sizeof(VIDEO_MEMORY), 0, UnmapVideoMemory},
    {IOCTL_TARVEL_QUERY_TEXTURE_MEMORY, 0, sizeof(ULONG), QueryTextureMemory},
    {IOCTL_TARVEL_ALLOCATE_DMA_BUFFER, sizeof(ULONG), sizeof(DmaBufferDescriptor), AllocateDmaBufferRequest},
    {IOCTL_TARVEL_FREE_DMA_BUFFER, sizeof(DmaBufferDescriptor), 0, FreeDmaBufferRequest},
    {IOCTL_TARVEL_QUERY_BOARD_BASE, 0, sizeof(ULONG), QueryBoardBase},
    {IOCTL_TARVEL_SET_DISPLAY_ENABLE, sizeof(ULONG), 0, SetDisplayEnableRequest},
    {IOCTL_TARVEL_QUERY_FILTER, 0, sizeof(FilterSettings), QueryFilter},
    {IOCTL_TARVEL_QUERY_DRIVER_DMA_BUFFER, 0, sizeof(DmaBufferDescriptor), QueryDriverDmaBuffer},
    {IOCTL_TARVEL_QUERY_CHIP_SUMMARY, 0, sizeof(ChipSummary), QueryChipSummary},
    {IOCTL_TARVEL_DMA_TIMING_TEST, 0, 0, DmaTimingTest},
};

const RequestEntry* FindRequest(ULONG code) {
  for (const RequestEntry& r : kRequests) {
    if (r.code == code) return &r;
  }
  return nullptr;
}

VP_STATUS Dispatch(DeviceExtension* ext, VIDEO_REQUEST_PACKET* rp) {
  if (rp->IoControlCode != IOCTL_TARVEL_QUERY_BOARD_CONFIG && !IsKernelCaller(rp)) {
    return ERROR_INVALID_PARAMETER;
  }
  const RequestEntry* r = FindRequest(rp->IoControlCode);
  if (r == nullptr) {
    return HandlePrivateIoctl(ext, rp) == NO_ERROR ? VP_STATUS{NO_ERROR} : VP_STATUS{ERROR_INVALID_PARAMETER};
  }
  if (rp->InputBufferLength < r->minInput || rp->OutputBufferLength < r->minOutput) {
    return ERROR_INSUFFICIENT_BUFFER;
  }
  return r->handler(ext, rp);
}

}  // namespace

// A caller whose mode the video port does not vouch for counts as a user process.
bool IsKernelCaller(VIDEO_REQUEST_PACKET* requestPacket) {
  return VideoPortGetRequestorMode(requestPacket) == KernelMode;
}

BOOLEAN APIENTRY StartIo(PVOID hwDeviceExtension, VIDEO_REQUEST_PACKET* requestPacket) {
  STATUS_BLOCK* status = requestPacket->StatusBlock;
  status->Information = 0;
  status->Status = Dispatch(static_cast<DeviceExtension*>(hwDeviceExtension), requestPacket);
  if (status->Status != NO_ERROR) status->Information = 0;
  return TRUE;
}
