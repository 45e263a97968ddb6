// The modes each frame-buffer configuration offers: (bits per pixel, width, refresh, timing
// group), in list order, each list closed by an element of 0 bits per pixel.
#include "modes.h"

namespace {

constexpr ModeEntry Mode(ULONG bits, ULONG width, ULONG hz, ULONG group) {
  return ModeEntry{bits, width, hz, nullptr, 0, 0, group};
}

}  // namespace

ModeEntry ModeList4Chips[] = {
    Mode(32, 1280, 75, 1), Mode(32, 1024, 75, 2), Mode(32, 800, 75, 3),  Mode(32, 640, 75, 4),
    Mode(12, 1280, 75, 9), Mode(12, 1024, 75, 10), Mode(12, 800, 75, 11), Mode(12, 640, 75, 12),
    Mode(16, 1280, 75, 5), Mode(16, 1024, 75, 6), Mode(16, 800, 75, 7),  Mode(16, 640, 75, 8),
    Mode(0, 0, 0, 0),
};

ModeEntry ModeList6Chips[] = {
    Mode(32, 1024, 75, 2), Mode(12, 1024, 75, 10), Mode(16, 1024, 75, 6), Mode(0, 0, 0, 0),
};

ModeEntry ModeList12Chips[] = {
    Mode(32, 640, 60, 1),   Mode(32, 640, 72, 1),   Mode(32, 800, 60, 2),  Mode(32, 800, 72, 2),
    Mode(32, 1024, 70, 3),  Mode(32, 1024, 75, 3),  Mode(32, 1280, 60, 6), Mode(32, 1280, 66, 6),
    Mode(32, 1280, 72, 6),  Mode(32, 1280, 75, 6),  Mode(0, 0, 0, 0),
};
