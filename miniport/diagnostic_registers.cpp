// Register diagnostics: single reads and writes, delayed and repeated accesses, an array read,
// a fill and the pattern test of the chip's plain register group.
#include "board_window.h"
#include "diagnostic_requests.h"
#include "miniport.h"

namespace {

// The pattern test's registers 0x200001C-0x200003C hold (i | i << 16) under the mask of
// register i, for i = 7..15.
constexpr ULONG kPatternFirst = 0x200001C;
constexpr ULONG kPatternMasks[] = {1023, 1023, 1023, 1023, 1023, 0x7FFF, 0x7FFF, 0xFFFFFF, 28};
constexpr ULONG kPatternFirstIndex = 7;

ULONG PatternWord(ULONG k) {
  const ULONG i = kPatternFirstIndex + k;
  return (i | i << 16) & kPatternMasks[k];
}

}  // namespace

VP_STATUS ReadRegisterRequest(DeviceExtension* ext, VIDEO_REQUEST_PACKET* rp) {
  const RequestWords in(rp);
  if (!IsWindowRange(ext, in[0])) return ERROR_INVALID_PARAMETER;
  ReplyWord(rp, ReadWindow(ext->windowBase, in[0]));
  return NO_ERROR;
}

VP_STATUS WriteRegisterRequest(DeviceExtension* ext, VIDEO_REQUEST_PACKET* rp) {
  const RequestWords in(rp);
  if (!IsWindowRange(ext, in[0])) return ERROR_INVALID_PARAMETER;
  DelayedWrite(ext->windowBase, in[0], in[1]);
  return NO_ERROR;
}

VP_STATUS DelayedWriteRegister(DeviceExtension* ext, VIDEO_REQUEST_PACKET* rp) {
  const RequestWords in(rp);
  const ULONG offset = in[0], value = in[1], delays = in[2];
  if (!IsWindowRange(ext, offset) || delays > kMaxDiagnosticRepeat) return ERROR_INVALID_PARAMETER;
  for (ULONG i = 0; i < delays; ++i) ShortDelay();
  WriteWindow(ext->windowBase, offset, value);
  return NO_ERROR;
}

// The output word holds the last read; with no reads it is 0, not what the input left there.
VP_STATUS RepeatReadRegister(DeviceExtension* ext, VIDEO_REQUEST_PACKET* rp) {
  const RequestWords in(rp);
  const ULONG offset = in[0], reads = in[2];
  if (!IsWindowRange(ext, offset) || reads > kMaxDiagnosticRepeat) return ERROR_INVALID_PARAMETER;
  ULONG value = 0;
  for (ULONG i = 0; i < reads; ++i) value = ReadWindow(ext->windowBase, offset);
  ReplyWord(rp, value);
  return NO_ERROR;
}

// Every offset is checked before the first read; the count is bounded by the output.
VP_STATUS ReadRegisterArray(DeviceExtension* ext, VIDEO_REQUEST_PACKET* rp) {
  const RequestWords in(rp);
  const ULONG count = in[0], offset = in[1], stride = in[2];
  if (count > rp->OutputBufferLength / 4) return ERROR_INSUFFICIENT_BUFFER;
  if (count != 0) {
    const uint64_t last = offset + uint64_t{stride} * (count - 1);
    if (stride % 4 != 0 || !IsWindowRange(ext, offset) || !IsWindowRange(ext, last)) {
      return ERROR_INVALID_PARAMETER;
    }
  }
  auto* out = static_cast<UCHAR*>(rp->OutputBuffer);
  for (ULONG i = 0; i < count; ++i) {
    const ULONG value = ReadWindow(ext->windowBase, offset + i * stride);
    std::memcpy(out + 4 * i, &value, 4);
  }
  rp->StatusBlock->Information = 4 * count;
  return NO_ERROR;
}

// Stores as fast as the bus takes them: no delays.
VP_STATUS FillRegister(DeviceExtension* ext, VIDEO_REQUEST_PACKET* rp) {
  const RequestWords in(rp);
  const ULONG offset = in[0], value = in[1], count = in[2];
  if (!IsWindowRange(ext, offset) || count > kMaxDiagnosticRepeat) return ERROR_INVALID_PARAMETER;
  for (ULONG i = 0; i < count; ++i) WriteWindow(ext->windowBase, offset, value);
  return NO_ERROR;
}

// The values read back are not reported: the test exercises the bus.
VP_STATUS TestRegisterPattern(DeviceExtension* ext, VIDEO_REQUEST_PACKET* rp) {
  const ULONG rounds = RequestWords(rp)[0];
  if (rounds > kMaxDiagnosticRepeat) return ERROR_INVALID_PARAMETER;
  constexpr ULONG kCount = sizeof kPatternMasks / sizeof kPatternMasks[0];
  for (ULONG r = 0; r < rounds; ++r) {
    for (ULONG k = 0; k < kCount; ++k) DelayedWrite(ext->windowBase, kPatternFirst + 4 * k, PatternWord(k));
    for (ULONG k = 0; k < kCount; ++k) ReadWindow(ext->windowBase, kPatternFirst + 4 * k);
  }
  return NO_ERROR;
}
