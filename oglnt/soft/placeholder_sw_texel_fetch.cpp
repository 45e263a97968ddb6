// Placeholder: the texture image work replaces this file.
#include "soft/placeholder_sw_texel_fetch.h"

#include <algorithm>
#include <cstring>

#include "state_block.h"

// Three- and four-component levels follow the 32-bit texel flag. Any count other than 1, 2 or 3,
// not just 4, takes the RGBA format.
uint32_t VO_Placeholder_SwLevelTexelFormat(int32_t components) {
  const bool wide = (vo_liveState.rasterFlags & VO_RF_32BIT_TEXELS) != 0;
  switch (components) {
    case 1: return VO_TEXEL_L8;
    case 2: return VO_TEXEL_LA88;
    case 3: return wide ? VO_TEXEL_RGB888 : VO_TEXEL_RGB565;
    default: return wide ? VO_TEXEL_RGBA8888 : VO_TEXEL_RGBA4444;
  }
}

uint32_t VO_Placeholder_SwTiledTexel(const VO_TextureImage* image, uint32_t format,
                                     int32_t column, int32_t row) {
  if (image->tiledTexels == nullptr || column < 0 || row < 0 || column >= image->width ||
      row >= image->height) {
    return 0;
  }
  const bool bits32 = (format & VO_TEXEL_32BIT) != 0;
  const bool bits16 = (format & VO_TEXEL_16BIT) != 0;
  const bool bits8 = !bits32 && !bits16;
  const int64_t ww = bits32 ? image->width : (image->width + 1) / 2;
  const int64_t hw = bits8 ? (image->height + 1) / 2 : image->height;
  const int64_t wordColumn = bits32 ? column : column >> 1;
  const int64_t wordRow = bits8 ? row >> 1 : row;
  // Full bands of 16 word rows come first, then whole tiles of this band, then the position inside
  // the tile; edge tiles are narrower or shorter, hence the two minimums. A 16-bit 20 x 20 level
  // has ww 10 and hw 20: texel (17, 18) is word (8, 18), so band 1, 4 rows, tile 1, width 2, and
  // index 160 + 32 + 4 + 0 = 196.
  const int64_t band = wordRow >> 4;
  const int64_t rowsInBand = std::min<int64_t>(16, hw - band * 16);
  const int64_t tile = wordColumn >> 3;
  const int64_t tileWidth = std::min<int64_t>(8, ww - tile * 8);
  const int64_t index = band * 16 * ww + tile * 8 * rowsInBand + (wordRow & 15) * tileWidth +
                        (wordColumn & 7);
  // The end of the word is compared with the block size, so a block shorter than the level's
  // dimensions imply gives 0 instead of a read past it.
  if ((index + 1) * 4 > image->tiledSize) return 0;
  uint32_t word;
  std::memcpy(&word, static_cast<const uint8_t*>(image->tiledTexels) + index * 4, 4);
  if (bits32) return word;
  if (bits16) return (column & 1) != 0 ? word >> 16 : word & 0xFFFF;
  return word >> (8 * ((row & 1) * 2 + (column & 1))) & 0xFF;
}
