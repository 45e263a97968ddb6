// The mode records. Every pixel takes 32 bits of frame buffer whatever its depth, so the stride
// is four bytes a pixel; the 640-wide 12- and 16-bit modes use a stride of 4096.
#include "modes.h"

namespace {

struct ModeShape {
  ULONG bitsPerPlane;
  ULONG width;
  ULONG height;
  ULONG stride;
};

constexpr ModeShape kShapes[kModeInfoCount] = {
    {32, 1280, 1024, 5120}, {32, 1024, 768, 4096}, {32, 800, 600, 3200}, {32, 640, 480, 2560},
    {12, 1280, 1024, 5120}, {12, 1024, 768, 4096}, {12, 800, 600, 3200}, {12, 640, 480, 4096},
    {16, 1280, 1024, 5120}, {16, 1024, 768, 4096}, {16, 800, 600, 3200}, {16, 640, 480, 4096},
};

struct ColourMasks {
  ULONG bitsPerPlane;
  ULONG red, green, blue;  // standard variant; the other exchanges red and green
};

constexpr ColourMasks kMasks[] = {
    {32, 0xFF0000, 0xFF00, 0xFF},
    {12, 0xF00, 0xF0, 0xF},
    {16, 0xF800, 0x7E0, 0x1F},
};

constexpr ModeInfoTable MakeTable(bool exchanged) {
  ModeInfoTable table{};
  for (ULONG i = 0; i < kModeInfoCount; ++i) {
    const ModeShape& s = kShapes[i];
    ColourMasks m{};
    for (const ColourMasks& c : kMasks) {
      if (c.bitsPerPlane == s.bitsPerPlane) m = c;
    }
    VIDEO_MODE_INFORMATION& r = table[i];
    r.Length = sizeof(VIDEO_MODE_INFORMATION);
    r.VisScreenWidth = s.width;
    r.VisScreenHeight = s.height;
    r.ScreenStride = s.stride;
    r.NumberOfPlanes = 1;
    r.BitsPerPlane = s.bitsPerPlane;
    r.Frequency = 1;
    r.XMillimeter = 320;
    r.YMillimeter = 240;
    r.NumberRedBits = r.NumberGreenBits = r.NumberBlueBits = 8;
    r.RedMask = exchanged ? m.green : m.red;
    r.GreenMask = exchanged ? m.red : m.green;
    r.BlueMask = m.blue;
    r.AttributeFlags = VIDEO_MODE_COLOR | VIDEO_MODE_GRAPHICS;
    r.VideoMemoryBitmapWidth = s.width;
    r.VideoMemoryBitmapHeight = s.height;
  }
  return table;
}

}  // namespace

constinit ModeInfoTable ModeInfoStandard = MakeTable(false);
constinit ModeInfoTable ModeInfoExchanged = MakeTable(true);
