/*
 * Checks that the stride can hold a row of whole pixel words, then hands out consecutive planes
 * while they fit.
 */
#include "board/screen_planes.h"

namespace board {

ScreenPlanes LayOutScreenPlanes(const BoardConfig& config) {
  ScreenPlanes screen;
  const uint64_t stride = config.screenStride;
  const uint64_t planeBytes = stride * config.screenHeight;
  if (config.frameBuffer == nullptr || config.screenWidth == 0 || stride % 4 != 0 ||
      stride < 4ull * config.screenWidth || planeBytes == 0) {
    return screen;
  }
  screen.strideWords = static_cast<int64_t>(stride / 4);
  // With 3 MiB planes, an 8 MiB frame buffer holds front and back, and the ancillary entry stays
  // null.
  for (size_t p = 0; p < kPlaneCount && (p + 1) * planeBytes <= config.frameBufferBytes; ++p) {
    screen.planes[p] = reinterpret_cast<uint32_t*>(config.frameBuffer + p * planeBytes);
  }
  return screen;
}

}  // namespace board
