// One frame-buffer word of one access kind, read directly on chips that map the frame buffer
// (revision 2) and through the indirect port on the others. The 3D-RAM access mode is put back
// as it was.
#include "board_window.h"
#include "diagnostic_requests.h"
#include "miniport.h"

namespace {

constexpr ULONG kFrameBufferSide = 2048;  // words per row and rows per access kind
constexpr ULONG kFrameBufferRow = 8192;   // bytes from one row to the next
constexpr ULONG kKindBits = 0xE0;
constexpr ULONG kDirectReadRevision = 2;

// The access mode bit of each kind: 1 colour, 2 the second plane, 4 the third.
constexpr struct {
  ULONG kind;
  ULONG modeBit;
} kKinds[] = {{1, 0x40}, {2, 0x80}, {4, 0x20}};

constexpr ULONG kIndirectAddress = 0x2000624;  // x | y << 11
constexpr ULONG kIndirectControl = 0x2000628;
constexpr ULONG kIndirectCommand = 0x2000634;
constexpr ULONG kIndirectRead = 0x52;
constexpr ULONG kIndirectData = 0x20006C0;

}  // namespace

// x and y below 2048 keep the direct read inside the frame buffer and the indirect address's
// fields apart.
VP_STATUS ReadFrameBufferWord(DeviceExtension* ext, ULONG x, ULONG y, ULONG kind, ULONG* word) {
  ULONG modeBit = 0;
  for (const auto& k : kKinds) {
    if (k.kind == kind) modeBit = k.modeBit;
  }
  if (modeBit == 0 || x >= kFrameBufferSide || y >= kFrameBufferSide) return ERROR_INVALID_PARAMETER;
  PVOID base = ext->windowBase;
  if (!WaitForChip(base, kChipBusyMask)) return kWaitTimedOut;
  const ULONG mode = ReadWindow(base, ChipRamAccessMode);
  DelayedWrite(base, ChipRamAccessMode, (mode & ~kKindBits) | modeBit);
  if ((ext->chipRevision & 0xFF) == kDirectReadRevision) {
    *word = ReadWindow(base, FrameBuffer + kFrameBufferRow * y + 4 * x);
  } else {
    DelayedWrite(base, kIndirectControl, 0);
    DelayedWrite(base, kIndirectAddress, x | y << 11);
    DelayedWrite(base, kIndirectCommand, kIndirectRead);
    *word = ReadWindow(base, kIndirectData);
  }
  DelayedWrite(base, ChipRamAccessMode, mode);
  return NO_ERROR;
}

VP_STATUS ReadFrameBufferRequest(DeviceExtension* ext, VIDEO_REQUEST_PACKET* rp) {
  const RequestWords in(rp);
  ULONG word = 0;
  const VP_STATUS status = ReadFrameBufferWord(ext, in[0], in[1], in[2], &word);
  if (status == NO_ERROR) ReplyWord(rp, word);
  return status;
}
