// PCI configuration diagnostics through the installed configuration routines. A transfer the
// routine does not serve (an offset outside the 256-byte space, a device its mechanism cannot
// reach) refuses the request.
#include "diagnostic_requests.h"

namespace {

constexpr ULONG kWord = 4;

// The slot of the repeated forms: device in bits 0-4, function in bits 5-7.
ULONG RepeatSlot(const RequestWords& in) { return (in[1] & 0x1F) | ((in[4] << 5) & 0xE0); }

}  // namespace

VP_STATUS WritePciConfig(DeviceExtension* ext, VIDEO_REQUEST_PACKET* rp) {
  const RequestWords in(rp);
  ULONG value = in[3];
  return ext->setConfigData(ext, PCIConfiguration, in[1], &value, in[2], kWord) == kWord
             ? VP_STATUS{NO_ERROR}
             : VP_STATUS{ERROR_INVALID_PARAMETER};
}

VP_STATUS ReadPciConfig(DeviceExtension* ext, VIDEO_REQUEST_PACKET* rp) {
  const RequestWords in(rp);
  ULONG value = 0;
  if (ext->getConfigData(ext, PCIConfiguration, in[1], &value, in[2], kWord) != kWord) {
    return ERROR_INVALID_PARAMETER;
  }
  ReplyWord(rp, value);
  return NO_ERROR;
}

VP_STATUS RepeatPciConfigWrite(DeviceExtension* ext, VIDEO_REQUEST_PACKET* rp) {
  const RequestWords in(rp);
  const ULONG slot = RepeatSlot(in), offset = in[2], repeat = in[5];
  ULONG value = in[3];
  if (repeat > kMaxDiagnosticRepeat) return ERROR_INVALID_PARAMETER;
  for (ULONG i = 0; i < repeat; ++i) {
    if (ext->setConfigData(ext, PCIConfiguration, slot, &value, offset, kWord) != kWord) {
      return ERROR_INVALID_PARAMETER;
    }
  }
  return NO_ERROR;
}

// The output word holds the last read; with no reads it is 0.
VP_STATUS RepeatPciConfigRead(DeviceExtension* ext, VIDEO_REQUEST_PACKET* rp) {
  const RequestWords in(rp);
  const ULONG slot = RepeatSlot(in), offset = in[2], repeat = in[5];
  if (repeat > kMaxDiagnosticRepeat) return ERROR_INVALID_PARAMETER;
  ULONG value = 0;
  for (ULONG i = 0; i < repeat; ++i) {
    if (ext->getConfigData(ext, PCIConfiguration, slot, &value, offset, kWord) != kWord) {
      return ERROR_INVALID_PARAMETER;
    }
  }
  ReplyWord(rp, value);
  return NO_ERROR;
}
