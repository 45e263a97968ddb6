// The pixel-mode state of a context: the pack and unpack layout of client images, the pixel
// transfer scales, biases and index arithmetic, the ten lookup maps, the zoom factors and the
// read buffer. Each map owns its table, allocated with the memory routines.
#pragma once

#include <cstddef>
#include <cstdint>

#include "gl11.h"

struct VO_PixelStore {
  uint8_t swapBytes;
  uint8_t lsbFirst;
  int32_t rowLength;  // 0: the image width
  int32_t skipRows;
  int32_t skipPixels;
  int32_t alignment;  // 1, 2, 4 or 8
};
static_assert(sizeof(VO_PixelStore) == 20);

// The store of the packed image form: rows without gaps, skips or byte swapping, bitmaps most
// significant bit first.
inline constexpr VO_PixelStore VO_PACKED_PIXEL_STORE{0, 0, 0, 0, 0, 1};

// A lookup map: `size` 32-bit entries (integers for I_TO_I and S_TO_S, floats otherwise).
struct VO_PixelMap {
  int32_t size;
  void* values;
};

// Maps in enum order GL_PIXEL_MAP_I_TO_I .. GL_PIXEL_MAP_A_TO_A; map i is enum 0x0C70 + i.
inline constexpr uint32_t VO_PIXEL_MAPS = 10;
inline constexpr GLenum VO_FIRST_PIXEL_MAP = GL_PIXEL_MAP_I_TO_I;

struct VO_PixelState {
  float redScale, greenScale, blueScale, alphaScale, depthScale;
  float redBias, greenBias, blueBias, alphaBias, depthBias;
  float zoomX, zoomY;
  int32_t indexShift;  // positive: left
  int32_t indexOffset;
  uint8_t mapColor;
  uint8_t mapStencil;
  VO_PixelStore pack;
  VO_PixelStore unpack;
  VO_PixelMap maps[VO_PIXEL_MAPS];
  GLenum readBuffer;
  GLenum readBufferCopy;
};
