// Video timing: the formatter's timing registers and the RAMDAC's clock registers for a mode.
#include <iterator>

#include "board_window.h"
#include "miniport.h"

namespace {

// Bytes 0-9 go to the formatter's timing registers (b1 + 1: visible width in units of 8 pixels,
// b8: low byte of the visible height); bytes 21-23 to RAMDAC indexes 0x11, 0x10 and 0x12, and
// byte 24 chooses the value of index 0x13. Group 1 is 640 x 480, 2 is 800 x 600, 3 is 1024 x 768
// and 6 is 1280 x 1024.
struct TimingRecord {
  UCHAR group;
  UCHAR refreshHz;
  UCHAR formatter[10];  // b0-b9
  UCHAR clock[4];       // b21-b24
};

constexpr TimingRecord kVideoTimingTable[] = {
    {1, 60, {0x5F, 0x4F, 0x52, 0x1E, 0x0B, 0x26, 0xEA, 0x0C, 0xE0, 0x00}, {0x49, 0x06, 0x06, 0x02}},
    {1, 72, {0x63, 0x4F, 0x53, 0x18, 0x06, 0x26, 0xE9, 0x0C, 0xE0, 0x00}, {0x2B, 0x04, 0x04, 0x01}},
    {2, 60, {0x7F, 0x63, 0x69, 0x19, 0x72, 0xE0, 0x59, 0x0D, 0x58, 0x00}, {0x37, 0x04, 0x04, 0x02}},
    {2, 72, {0x7D, 0x63, 0x6B, 0x1A, 0x98, 0xE0, 0x7D, 0x03, 0x58, 0x00}, {0x06, 0x00, 0x02, 0x01}},
    {3, 70, {0xA1, 0x7F, 0x83, 0x14, 0x24, 0xE7, 0x03, 0x09, 0x00, 0x00}, {0x14, 0x03, 0x00, 0x01}},
    {3, 75, {0x9F, 0x7F, 0x82, 0x0E, 0x1E, 0xE7, 0x01, 0x04, 0x00, 0x00}, {0x1B, 0x04, 0x00, 0x01}},
    {6, 60, {0xCE, 0x9F, 0xA2, 0x14, 0x28, 0x00, 0x01, 0x04, 0x00, 0x0D}, {0x1E, 0x03, 0x00, 0x01}},
    {6, 66, {0xCE, 0x9F, 0xA2, 0x14, 0x28, 0x00, 0x01, 0x04, 0x00, 0x0D}, {0x29, 0x04, 0x00, 0x01}},
    {6, 72, {0xCE, 0x9F, 0xA2, 0x14, 0x28, 0x00, 0x01, 0x04, 0x00, 0x0D}, {0x2D, 0x04, 0x00, 0x02}},
    {6, 75, {0xCE, 0x9F, 0xA2, 0x14, 0x28, 0x00, 0x01, 0x04, 0x00, 0x0D}, {0x41, 0x06, 0x00, 0x02}},
};

constexpr ULONG kTimingRegisters[10] = {
    VideoTiming + 0x00, VideoTiming + 0x04, VideoTiming + 0x10, VideoTiming + 0x14, VideoTiming + 0x18,
    VideoTiming + 0x1C, VideoTiming + 0x40, VideoTiming + 0x44, VideoTiming + 0x48, VideoTiming + 0x78};

// Values the formatter derives from the timing, low byte then high byte of each.
constexpr ULONG kHorizontalLow = 0x2000ACC;
constexpr ULONG kHorizontalHigh = 0x2000AD0;
constexpr ULONG kVerticalLow = 0x2000AD4;
constexpr ULONG kVerticalHigh = 0x2000AD8;
constexpr ULONG kSwapSyncFree = 0x40;  // swaps not held for the retrace

constexpr USHORT kClockSelect = 0x0013;
constexpr USHORT kClockRegisters[3] = {0x0011, 0x0010, 0x0012};
constexpr USHORT kOverlayControl = 0x0021;

const TimingRecord* FindTiming(ULONG group, ULONG refreshHz) {
  for (const TimingRecord& t : kVideoTimingTable) {
    if (t.group == group && t.refreshHz == refreshHz) return &t;
  }
  return nullptr;
}

void WriteRamdacIndexed(PVOID base, USHORT index, UCHAR value) { WriteRamdacRun(base, index, &value, 1); }

// The formatter's pipeline offset, by formatter; 0 for a board without timing registers.
ULONG FormatterOffset(ULONG dacKind) {
  switch (dacKind) {
    case DacPemto1Ibm640: return 5;
    case DacPemto2Ibm640:
    case DacPemto3Ibm640: return 6;
    default: return 0;
  }
}

void WriteFormatterTiming(DeviceExtension* ext, const TimingRecord& t, ULONG offset) {
  PVOID base = ext->windowBase;
  for (size_t i = 0; i < std::size(kTimingRegisters); ++i) {
    DelayedWrite(base, kTimingRegisters[i], t.formatter[i]);
  }
  const ULONG h = 4 * t.formatter[0] + 16 - offset;
  const ULONG v = 4 * t.formatter[1] - offset;
  DelayedWrite(base, kHorizontalLow, h & 0xFF);
  DelayedWrite(base, kHorizontalHigh, h >> 8 & 0xFF);
  DelayedWrite(base, kVerticalLow, v & 0xFF);
  DelayedWrite(base, kVerticalHigh, v >> 8 & 0xFF);
  DelayedWrite(base, SwapSyncControl, ext->swapSync != 0 ? 0 : kSwapSyncFree);
  WriteRamdacIndexed(base, kClockSelect, t.clock[3] == 1 ? 5 : 6);
  for (size_t i = 0; i < std::size(kClockRegisters); ++i) {
    WriteRamdacIndexed(base, kClockRegisters[i], t.clock[i]);
  }
}

}  // namespace

BOOLEAN SetVideoTiming(DeviceExtension* ext, ULONG timingGroup, ULONG refreshHz) {
  // Boards without the bridge and the FPGA formatter have no timing to program.
  if (ext->dacKind == DacNoBridge || ext->dacKind == DacFpgaTi3026) return FALSE;
  if (const ULONG offset = FormatterOffset(ext->dacKind); offset != 0) {
    const TimingRecord* t = FindTiming(timingGroup, refreshHz);
    if (t == nullptr) return FALSE;
    WriteFormatterTiming(ext, *t, offset);
  }
  const bool overlayOnly =
      (ext->modeFlags & ModeFlagOverlayPlanes) != 0 && (ext->modeFlags & ModeFlagDoubleBuffer) == 0;
  WriteRamdacIndexed(ext->windowBase, kOverlayControl, overlayOnly ? 0x0F : 0x00);
  return TRUE;
}
