// The fast 2-D path: unsigned byte or short client texels straight into a level's tiles,
// packed by shifts (truncation), without the float texels.
#include <cstring>

#include "memory.h"
#include "texel_layout.h"
#include "texture_formats.h"
#include "texture_images.h"
#include "texture_objects.h"

namespace {

// Fills one level's chip block from client texels: VO_LoadTexImageDirect allocates and records the
// block, then builds each word with Pack or, for 8-bit texels, with Source::At alone. At reduces
// both client types to one byte, so Pack deals only with 8-bit components. Source carries no row
// stride, so the client rows must be tight, which VO_CanPackTexelsDirect tests.
struct Source {
  const void* pixels;
  GLenum type;
  int32_t elements;  // per pixel
  int32_t width;

  // Byte of element k of pixel (x, y): a short gives its high byte.
  uint32_t At(int32_t x, int32_t y, int32_t k) const {
    const uint32_t e = static_cast<uint32_t>((y * width + x) * elements + k);
    if (type == GL_UNSIGNED_SHORT) {
      uint16_t s;
      std::memcpy(&s, static_cast<const uint8_t*>(pixels) + 2 * e, 2);
      return s >> 8;
    }
    return static_cast<const uint8_t*>(pixels)[e];
  }
};

// Shifting drops the low bits where the float path rounds: red 0x07 gives 0 in RGB565 here, while
// Nearest in texel_layout.cpp gives 1.
uint32_t Pack(const Source& src, int32_t x, int32_t y, uint32_t code) {
  // The first component takes the high byte, so 0x12 followed by 0x34 gives 0x1234.
  if (src.elements == 2) {
    return src.At(x, y, 0) << 8 | src.At(x, y, 1);
  }
  const uint32_t r = src.At(x, y, 0), g = src.At(x, y, 1), b = src.At(x, y, 2);
  const uint32_t a = src.elements == 4 ? src.At(x, y, 3) : 0xFFu;
  switch (code) {
    case VO_TEXEL_RGBA4444: return (a >> 4) << 12 | (r >> 4) << 8 | (g & 0xF0) | (b >> 4);
    case VO_TEXEL_RGB565: return (r >> 3) << 11 | (g >> 2) << 5 | (b >> 3);
    case VO_TEXEL_RGB888: return 0xFF000000u | r << 16 | g << 8 | b;
    default: return a << 24 | r << 16 | g << 8 | b;
  }
}

}  // namespace

void VO_LoadTexImageDirect(VO_Context* context, VO_Texture* texture, int32_t level,
                           int32_t /*xoffset*/, int32_t /*yoffset*/, int32_t width,
                           int32_t height, GLenum format, GLenum type, const void* pixels) {
  VO_UnshareTextureImage(context, texture, level);
  VO_TextureImage* image = texture->levels[level].image;
  const uint32_t code = VO_LevelTexelFormat(*image);
  const VO_TiledLayout layout = VO_MakeTiledLayout(code, image->width, image->height);
  auto* block = static_cast<uint32_t*>(VO_AllocZeroed(1, VO_TiledBlockBytes(layout)));
  if (block == nullptr) {
    return;
  }
  // Freed only once the new block exists, so a failed allocation leaves the old tiles in place.
  VO_FreeMemory(image->tiledTexels);
  VO_RecordTiles(image, layout, block);
  // The zeroed block is already recorded, so null pixels or a size other than the level's leave a
  // level of zero texels.
  if (pixels == nullptr || width != image->width || height != image->height) {
    return;
  }
  const Source src{pixels, type, VO_BaseFormatFloats(format), width};
  // Fills the high half of a row's last word when the width is odd: black with alpha 15 in
  // RGBA4444.
  const uint32_t pad = code == VO_TEXEL_RGBA4444 ? 0xF000u : 0u;
  for (int32_t wordRow = 0; wordRow < layout.wordsHigh; ++wordRow) {
    for (int32_t first = 0; first < layout.wordsWide; first += VO_TILE_WORDS_WIDE) {
      uint32_t* out = block + VO_TiledWordIndex(layout, wordRow, first);
      const int32_t end = first + VO_TILE_WORDS_WIDE < layout.wordsWide
                              ? first + VO_TILE_WORDS_WIDE
                              : layout.wordsWide;
      for (int32_t c = first; c < end; ++c) {
        uint32_t word = 0;
        if (layout.sizeBits & VO_TEXEL_32BIT) {
          word = Pack(src, c, wordRow, code);
        } else if (layout.sizeBits & VO_TEXEL_16BIT) {
          word = Pack(src, 2 * c, wordRow, code) |
                 (2 * c + 1 < width ? Pack(src, 2 * c + 1, wordRow, code) : pad) << 16;
        } else {
          for (int32_t b = 0; b < 4; ++b) {
            const int32_t x = 2 * c + (b & 1), y = 2 * wordRow + (b >> 1);
            // At width 3 the second word's odd column is 3, outside the level, so its bytes stay
            // zero.
            if (x < width && y < height) {
              word |= src.At(x, y, 0) << (8 * b);
            }
          }
        }
        *out++ = word;
      }
    }
  }
}
