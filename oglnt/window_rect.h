// Window rectangles come from the display driver (create and make-current replies, the moved
// window in the shared block). Every sum the driver forms from them, origins plus extents and
// viewport offsets, stays in 32 bits only for rectangles inside the screen coordinate range;
// any other answer is treated as a refused one.
#pragma once

#include <cstdint>

#include "escape_protocol.h"

inline constexpr int32_t VO_MAX_SCREEN_COORD = 32768;

constexpr bool VO_ScreenCoordIsPossible(int32_t v) {
  return v >= -VO_MAX_SCREEN_COORD && v <= VO_MAX_SCREEN_COORD;
}

constexpr bool VO_WindowRectIsPossible(const VO_ScreenRect& r) {
  return VO_ScreenCoordIsPossible(r.left) && VO_ScreenCoordIsPossible(r.top) &&
         VO_ScreenCoordIsPossible(r.right) && VO_ScreenCoordIsPossible(r.bottom) &&
         r.left <= r.right && r.top <= r.bottom;
}

constexpr bool VO_WindowSizeIsPossible(int32_t width, int32_t height) {
  return VO_WindowRectIsPossible({0, 0, width, height});
}
