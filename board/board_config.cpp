/*
 * Builds the default list of pixel formats and answers lookups into it. Small helpers fill the
 * plane descriptors, DefaultBoardConfig pairs them with device descriptions, and Layer goes
 * through Format so that both apply the same number check. The lookups return pointers into the
 * configuration's own vectors, so changing those lists can leave such a pointer dangling.
 */
#include "board/board_config.h"

namespace board {
namespace {

LAYERPLANEDESCRIPTOR Plane(bool doubleBuffered, BYTE type, BYTE colorBits, BYTE layer) {
  LAYERPLANEDESCRIPTOR plane{};
  plane.nSize = sizeof(LAYERPLANEDESCRIPTOR);
  plane.nVersion = 1;
  plane.dwFlags = doubleBuffered ? DWORD{LPD_DOUBLEBUFFER} : DWORD{0};
  plane.iPixelType = type;
  plane.cColorBits = colorBits;
  plane.iLayerPlane = layer;
  return plane;
}

LAYERPLANEDESCRIPTOR RgbaPlane(bool doubleBuffered) {
  LAYERPLANEDESCRIPTOR plane = Plane(doubleBuffered, LPD_TYPE_RGBA, 32, 0);
  plane.cRedBits = 8, plane.cRedShift = 16;
  plane.cGreenBits = 8, plane.cGreenShift = 8;
  plane.cBlueBits = 8, plane.cBlueShift = 0;
  plane.cAlphaBits = 8, plane.cAlphaShift = 24;
  plane.cAccumBits = 64;
  plane.cAccumRedBits = plane.cAccumGreenBits = plane.cAccumBlueBits = 16;
  plane.cAccumAlphaBits = 16;
  plane.cDepthBits = 24;
  plane.cStencilBits = 4;
  return plane;
}

LAYERPLANEDESCRIPTOR IndexPlane(bool doubleBuffered, BYTE layer) {
  LAYERPLANEDESCRIPTOR plane = Plane(doubleBuffered, LPD_TYPE_COLORINDEX, 8, layer);
  // An overlay gets no depth bits; the main plane, layer 0, gets 24.
  plane.cDepthBits = layer == 0 ? 24 : 0;
  return plane;
}

}  // namespace

const PixelFormat* BoardConfig::Format(uint32_t pixelFormat) const {
  // Format numbers start at 1: with the four default formats, 1 to 4 map to entries 0 to 3, while
  // 0 and 5 give null.
  if (pixelFormat == 0 || pixelFormat > pixelFormats.size()) return nullptr;
  return &pixelFormats[pixelFormat - 1];
}

const LAYERPLANEDESCRIPTOR* BoardConfig::Layer(uint32_t pixelFormat, uint32_t layer) const {
  const PixelFormat* format = Format(pixelFormat);
  if (format == nullptr) return nullptr;
  for (const LAYERPLANEDESCRIPTOR& plane : format->layers)
    if (plane.iLayerPlane == layer) return &plane;
  return nullptr;
}

BoardConfig DefaultBoardConfig() {
  DeviceDescription index;
  index.fourthChannel = 0;
  BoardConfig config;
  config.pixelFormats = {
      {{RgbaPlane(true), IndexPlane(false, 1)}, DeviceDescription{}},
      {{RgbaPlane(false)}, DeviceDescription{}},
      {{IndexPlane(true, 0)}, index},
      {{IndexPlane(false, 0)}, index},
  };
  return config;
}

}  // namespace board
