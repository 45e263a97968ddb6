// FindAdapter: the board's start, from discovery to the mode list. A refused start releases
// every mapping, buffer and claim it made, so the video port may try the next bus cleanly.
#include "board_window.h"
#include "event_ids.h"
#include "miniport.h"

namespace {

struct Start {
  DeviceExtension* ext;
  VIDEO_ACCESS_RANGE ranges[2];  // the board range, then the configuration ports
  BOOLEAN claimConfigPorts = TRUE;
  bool bridgeOpened = false;

  ULONG ClaimedCount() const { return claimConfigPorts ? 2 : 1; }

  VP_STATUS Fail(VP_STATUS status) {
    ReleaseDriverDmaBuffer(ext);
    if (bridgeOpened) SetBridgeAccess(ext, FALSE);
    if (ext->windowBase != nullptr) VideoPortFreeDeviceBase(ext, ext->windowBase);
    if (ext->ioPortBase != nullptr) VideoPortFreeDeviceBase(ext, ext->ioPortBase);
    ext->windowBase = nullptr;
    ext->ioPortBase = nullptr;
    VideoPortVerifyAccessRanges(ext, 0, nullptr);
    return status;
  }
};

// The fields the system fills for VGA-compatible adapters, which this board is not.
void ClearEmulation(VIDEO_PORT_CONFIG_INFO* configInfo) {
  configInfo->NumEmulatorAccessEntries = 0;
  configInfo->EmulatorAccessEntries = nullptr;
  configInfo->EmulatorAccessEntriesContext = 0;
  configInfo->VdmPhysicalVideoMemoryAddress.QuadPart = 0;
  configInfo->VdmPhysicalVideoMemoryLength = 0;
  configInfo->HardwareStateSize = 0;
}

}  // namespace

VP_STATUS APIENTRY FindAdapter(PVOID hwDeviceExtension, PVOID, char16_t*,
                               VIDEO_PORT_CONFIG_INFO* configInfo, UCHAR* again) {
  auto* ext = static_cast<DeviceExtension*>(hwDeviceExtension);
  if (configInfo->Length < sizeof(VIDEO_PORT_CONFIG_INFO)) return ERROR_INVALID_PARAMETER;
  ext->logErrors = 1;
  if (configInfo->AdapterInterfaceType != PCIBus) return ERROR_DEV_NOT_EXIST;

  Start start{ext, {}};
  ext->setConfigData = VideoPortSetBusData;
  ext->getConfigData = VideoPortGetBusData;
  ext->busNumber = configInfo->SystemIoBusNumber;
  if (!FindBoard(ext, 1, &start.claimConfigPorts, start.ranges)) {
    return start.Fail(ERROR_DEV_NOT_EXIST);
  }
  // The window and the texture memory behind it must lie inside the board's range.
  if (ext->boardRangeLength < BoardWindowLength) return start.Fail(ERROR_DEV_NOT_EXIST);

  VP_STATUS status = VideoPortVerifyAccessRanges(ext, start.ClaimedCount(), start.ranges);
  if (status != NO_ERROR) {
    LogError(ext, EventClaimFailed);
    return start.Fail(status);
  }

  ext->boardRange.RangeLength = BoardWindowLength;
  ext->windowLength = BoardWindowLength;
  start.ranges[0].RangeLength = BoardWindowLength;
  ext->windowBase = VideoPortGetDeviceBase(ext, ext->windowBusBase, BoardWindowLength,
                                           static_cast<UCHAR>(ext->windowInIoSpace));
  if (ext->windowBase == nullptr) {
    LogError(ext, EventWindowMapFailed);
    return start.Fail(ERROR_INVALID_PARAMETER);
  }

  // The configuration routines work through the I/O window from here on, whether or not the
  // configuration ports could be claimed.
  if (ext->getConfigData != VideoPortGetBusData) {
    ext->ioPortBase = VideoPortGetDeviceBase(ext, PHYSICAL_ADDRESS{0}, 0xD000, TRUE);
    if (ext->ioPortBase == nullptr) {
      LogError(ext, EventConfigPortMapFailed);
      return start.Fail(ERROR_INVALID_PARAMETER);
    }
  }

  start.bridgeOpened = true;
  if (!SetBridgeAccess(ext, TRUE)) {
    LogError(ext, EventBridgeOpenFailed);
    return start.Fail(ERROR_DEV_NOT_EXIST);
  }

  ext->modeFlags = 0;
  ReadRegistrySettings(ext);
  InitBoard(ext);
  if (!PublishChipType(ext) || !DetectRamdac(ext)) return start.Fail(ERROR_DEV_NOT_EXIST);
  DetectMemoryConfig(ext);
  SizeTextureMemory(ext);

  // The claim grows by the texture memory found. Refused, the adapter keeps the window's claim.
  VIDEO_ACCESS_RANGE grown[2] = {start.ranges[0], start.ranges[1]};
  grown[0].RangeLength = BoardWindowLength + ext->textureMemorySize;
  if (VideoPortVerifyAccessRanges(ext, start.ClaimedCount(), grown) != NO_ERROR) {
    LogError(ext, EventClaimFailed);
    VideoPortVerifyAccessRanges(ext, start.ClaimedCount(), start.ranges);
  }

  SetBridgeAccess(ext, FALSE);
  BuildModeList(ext);

  ClearEmulation(configInfo);
  *again = FALSE;
  return NO_ERROR;
}
