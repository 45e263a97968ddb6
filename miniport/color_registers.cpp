// Loading the colour look-up table: palette entry n is RAMDAC index 0x4000 + n, and the RAMDAC
// moves to the next entry by itself after the entry's red, green and blue.
#include <cstddef>

#include "miniport.h"
#include "requests.h"

namespace {

constexpr ULONG kPaletteEntries = 256;
constexpr ULONG kClutHeader = offsetof(VIDEO_CLUT, LookupTable);

}  // namespace

VP_STATUS SetColorRegisters(DeviceExtension* ext, const VIDEO_CLUT* clut, ULONG inputLength) {
  if (inputLength < kClutHeader ||
      inputLength < kClutHeader + sizeof(VIDEO_CLUTDATA) * clut->NumEntries) {
    return ERROR_INSUFFICIENT_BUFFER;
  }
  const ULONG first = clut->FirstEntry, count = clut->NumEntries;
  if (count == 0 || first >= kPaletteEntries || first + count > kPaletteEntries) {
    return ERROR_INVALID_PARAMETER;
  }
  SetRamdacIndex(ext->windowBase, static_cast<USHORT>(RamdacPalette + first));
  for (ULONG i = 0; i < count; ++i) {
    const VIDEO_CLUTDATA& c = clut->LookupTable[i];
    for (UCHAR channel : {c.Red, c.Green, c.Blue}) {
      WriteRamdacRegister(ext->windowBase, RamdacData, channel);
    }
  }
  return NO_ERROR;
}

VP_STATUS SetColorRegistersRequest(DeviceExtension* ext, VIDEO_REQUEST_PACKET* rp) {
  return SetColorRegisters(ext, RequestInput<const VIDEO_CLUT>(rp), rp->InputBufferLength);
}
