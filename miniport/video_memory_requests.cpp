// The board window in the display driver's process: the frame buffer is what the caller sees,
// with the registers 0x3000000 below it and texture memory 0x1000000 above it.
#include "board_window.h"
#include "handed_out.h"
#include "miniport.h"
#include "requests.h"

namespace {

ULONG Address(PVOID p) { return static_cast<ULONG>(reinterpret_cast<uintptr_t>(p)); }

// The process a mapping request names: its own handle, or none for the current process.
HANDLE TargetProcess(PVOID requested) { return requested != nullptr ? requested : PsGetCurrentProcessId(); }

}  // namespace

VP_STATUS MapVideoMemory(DeviceExtension* ext, VIDEO_REQUEST_PACKET* rp) {
  const PVOID requested = RequestInput<VIDEO_MEMORY>(rp)->RequestedVirtualAddress;
  auto* out = RequestOutput<VIDEO_MEMORY_INFORMATION>(rp);
  out->VideoRamBase = requested;
  ULONG length = ext->windowLength + ext->textureMemorySize;
  ULONG inIoSpace = 0;
  const VP_STATUS status =
      VideoPortMapMemory(ext, ext->windowBusBase, &length, &inIoSpace, &out->VideoRamBase);
  if (status != NO_ERROR) return status;
  const HANDLE process = TargetProcess(requested);
  const ULONG mapped = Address(out->VideoRamBase);
  if (!RecordBoardView(process, mapped)) {
    VideoPortUnmapMemory(ext, out->VideoRamBase, process);
    return ERROR_INVALID_PARAMETER;
  }
  ext->windowUserBase = mapped;
  out->FrameBufferBase = static_cast<PUCHAR>(out->VideoRamBase) + FrameBuffer;
  out->FrameBufferLength = ext->frameBufferSize;
  out->VideoRamBase = out->FrameBufferBase;
  out->VideoRamLength = ext->frameBufferSize;
  rp->StatusBlock->Information = sizeof(VIDEO_MEMORY_INFORMATION);
  return NO_ERROR;
}

// Only what this driver mapped in the current process is unmapped.
VP_STATUS UnmapVideoMemory(DeviceExtension* ext, VIDEO_REQUEST_PACKET* rp) {
  const ULONG base = Address(RequestInput<VIDEO_MEMORY>(rp)->RequestedVirtualAddress) - FrameBuffer;
  const HANDLE process = PsGetCurrentProcessId();
  if (!HoldsBoardView(process, base)) return ERROR_INVALID_PARAMETER;
  const VP_STATUS status =
      VideoPortUnmapMemory(ext, reinterpret_cast<PVOID>(static_cast<uintptr_t>(base)), nullptr);
  if (status == NO_ERROR) ForgetBoardView(process, base);
  return status;
}
