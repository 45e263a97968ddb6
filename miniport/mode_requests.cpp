// The mode requests: listing the offered modes, counting them (which rebuilds the list, so that
// changed registry values take effect), querying and setting the current mode.
#include <cstring>

#include "miniport.h"
#include "modes.h"
#include "requests.h"

VP_STATUS QueryAvailModes(DeviceExtension* ext, VIDEO_REQUEST_PACKET* rp) {
  const ULONG bytes = ext->numValidModes * sizeof(VIDEO_MODE_INFORMATION);
  if (rp->OutputBufferLength < bytes) return ERROR_INSUFFICIENT_BUFFER;
  auto* out = RequestOutput<VIDEO_MODE_INFORMATION>(rp);
  for (const ModeEntry* e = ext->modeList; e->bitsPerPixel != 0; ++e) {
    if (e->valid == 0) continue;
    *out = *e->modeInfo;
    out->ModeIndex = e->index;
    out->Frequency = e->refreshHz;
    ++out;
  }
  rp->StatusBlock->Information = bytes;
  return NO_ERROR;
}

VP_STATUS QueryNumAvailModes(DeviceExtension* ext, VIDEO_REQUEST_PACKET* rp) {
  BuildModeList(ext);
  if (rp->OutputBufferLength < sizeof(VIDEO_NUM_MODES)) return ERROR_INSUFFICIENT_BUFFER;
  *RequestOutput<VIDEO_NUM_MODES>(rp) = {ext->numValidModes, sizeof(VIDEO_MODE_INFORMATION)};
  rp->StatusBlock->Information = sizeof(VIDEO_NUM_MODES);
  return NO_ERROR;
}

VP_STATUS QueryCurrentMode(DeviceExtension* ext, VIDEO_REQUEST_PACKET* rp) {
  if (ext->currentModeInfo == nullptr) return ERROR_INVALID_PARAMETER;
  auto* out = RequestOutput<VIDEO_MODE_INFORMATION>(rp);
  *out = *ext->currentModeInfo;
  out->Frequency = ext->currentModeEntry->refreshHz;
  rp->StatusBlock->Information = sizeof(VIDEO_MODE_INFORMATION);
  return NO_ERROR;
}

// A mode whose timing cannot be programmed is refused, and the current mode stays.
VP_STATUS SetCurrentMode(DeviceExtension* ext, VIDEO_REQUEST_PACKET* rp) {
  const ULONG requested = RequestInput<VIDEO_MODE>(rp)->RequestedMode;
  if (requested >= ext->numModeEntries) return ERROR_INVALID_PARAMETER;
  ModeEntry& e = ext->modeList[requested];
  if (e.valid == 0 || !SetVideoTiming(ext, e.timingGroup, e.refreshHz)) return ERROR_INVALID_PARAMETER;
  ext->currentModeInfo = e.modeInfo;
  ext->currentModeEntry = &e;
  return NO_ERROR;
}

VP_STATUS ResetDevice(DeviceExtension*, VIDEO_REQUEST_PACKET*) { return NO_ERROR; }
