// The tiled layout's converters. Each walks the block in storage order (band, tile, word row)
// and finds the start of every tile row with VO_TiledWordIndex, then runs along the row.
#include "texel_layout.h"

#include <cstring>

#include "context.h"
#include "float_convert.h"
#include "memory.h"
#include "state_block.h"
#include "state_words.h"
#include "texture_formats.h"

namespace {

// Converts a level between float texels and packed chip words, reads single texels from the block,
// and answers the size and format questions of the other loaders. The component count picks the
// chip format, the format gives the layout, and VO_RecordTiles keeps the size bits from which
// VO_LayoutOf later rebuilds the same geometry. Tiling frees the floats, while untiling keeps the
// tiles beside the new floats. The Encode functions and Decode share their bit positions, so they
// must change together.
uint32_t Nearest(float c, uint32_t scale) {
  // Written as a negation so that NaN, for which every comparison is false, also packs as 0.
  if (!(c > 0.0f)) {
    return 0;
  }
  // Without this clamp a value above 1 would overflow its field into the neighbouring component.
  if (c >= 1.0f) {
    return scale;
  }
  // Half a step is added before truncation: 0.5 at scale 15 is 7.5 + 0.5, which gives 8.
  return static_cast<uint32_t>(VO_TruncateToInt(c * static_cast<float>(scale) + 0.5f));
}

// Used for the 8-bit blocks cut by the level's edge: 0.5 gives 127 here and 128 from Nearest.
uint32_t Truncated(float c) {
  if (!(c > 0.0f)) {
    return 0;
  }
  return c >= 1.0f ? 255u : static_cast<uint32_t>(VO_TruncateToInt(c * 255.0f));
}

// The 16-bit texel of n floats.
uint32_t Encode16(const float* t, int32_t n) {
  switch (n) {
    case 4:
      // Red 1, green 0.5, blue 0 and alpha 1 give 0xFF80.
      return Nearest(t[3], 15) << 12 | Nearest(t[0], 15) << 8 | Nearest(t[1], 15) << 4 |
             Nearest(t[2], 15);
    case 3: return Nearest(t[0], 31) << 11 | Nearest(t[1], 63) << 5 | Nearest(t[2], 31);
    default: return Nearest(t[0], 255) << 8 | Nearest(t[1], 255);
  }
}

// With three components t[3] belongs to the next texel or lies past the array, so alpha is a
// constant 0xFF instead.
uint32_t Encode32(const float* t, int32_t n) {
  const uint32_t alpha = n == 4 ? Nearest(t[3], 255) : 0xFFu;
  return alpha << 24 | Nearest(t[0], 255) << 16 | Nearest(t[1], 255) << 8 | Nearest(t[2], 255);
}

// The scale serves as both mask and divisor, so it must be all one bits. A 4-bit field of 8 comes
// back as 8 / 15, about 0.533, so a 0.5 that was packed does not return exactly.
float Field(uint32_t word, int32_t shift, uint32_t scale) {
  return static_cast<float>((word >> shift) & scale) / static_cast<float>(scale);
}

// Floats of one 16-bit or 32-bit texel.
void Decode(uint32_t bits, uint32_t sizeBits, int32_t n, float* t) {
  if (sizeBits & VO_TEXEL_32BIT) {
    t[0] = Field(bits, 16, 255);
    t[1] = Field(bits, 8, 255);
    t[2] = Field(bits, 0, 255);
    // A three-component texel must leave t[3] alone: in an untiled level that float is the next
    // texel's red.
    if (n == 4) {
      t[3] = Field(bits, 24, 255);
    }
  } else if (n == 4) {
    t[0] = Field(bits, 8, 15);
    t[1] = Field(bits, 4, 15);
    t[2] = Field(bits, 0, 15);
    t[3] = Field(bits, 12, 15);
  } else if (n == 3) {
    t[0] = Field(bits, 11, 31);
    t[1] = Field(bits, 5, 63);
    t[2] = Field(bits, 0, 31);
  } else {
    t[0] = Field(bits, 8, 255);
    t[1] = Field(bits, 0, 255);
  }
}

// Reads by byte offset, which matches the packed words only where a word's low half has the lower
// address, as on a little-endian host.
uint32_t ReadTexelBits(const VO_TiledLayout& layout, const void* block, int32_t row,
                       int32_t column) {
  const auto* bytes = static_cast<const uint8_t*>(block) + VO_TiledTexelOffset(layout, row, column);
  if (layout.sizeBits & VO_TEXEL_32BIT) {
    uint32_t word;
    std::memcpy(&word, bytes, 4);
    return word;
  }
  if (layout.sizeBits & VO_TEXEL_16BIT) {
    uint16_t half;
    std::memcpy(&half, bytes, 2);
    return half;
  }
  return *bytes;
}


}  // namespace

// Rounds odd sizes up to whole words: 5 x 3 texels take 5 x 3 words at 32 bits, 3 x 3 at 16 bits
// and 3 x 2 at 8 bits. A full chip code may be passed, since only its size bits are kept.
VO_TiledLayout VO_MakeTiledLayout(uint32_t sizeBits, int32_t width, int32_t height) {
  VO_TiledLayout layout{sizeBits & VO_TEXEL_SIZE_BITS, width, height, width, height};
  if ((layout.sizeBits & VO_TEXEL_32BIT) == 0) {
    layout.wordsWide = (width + 1) / 2;
    if ((layout.sizeBits & VO_TEXEL_16BIT) == 0) {
      layout.wordsHigh = (height + 1) / 2;
    }
  }
  return layout;
}

// Counts whole tiles, unlike the host block: 10 x 20 words without a border take 2 x 2 tiles, 2048
// bytes, against 808 from VO_TiledBlockBytes. The lower bound of 1 matters for bordered levels one
// or two words wide, where 2 Ww - 4 is not positive.
int32_t VO_TiledSize(const VO_TiledLayout& layout, int32_t border) {
  int32_t m = layout.wordsWide;
  if (border != 0) {
    m = 2 * layout.wordsWide - 4 > 1 ? 2 * layout.wordsWide - 4 : 1;
  }
  return (m + VO_TILE_WORDS_WIDE - 1) / VO_TILE_WORDS_WIDE *
         ((layout.wordsHigh + VO_TILE_WORD_ROWS - 1) / VO_TILE_WORD_ROWS) * VO_TILE_BYTES;
}

// The extra 8 bytes are two words of slack after the last texel word.
uint32_t VO_TiledBlockBytes(const VO_TiledLayout& layout) {
  return static_cast<uint32_t>(layout.wordsWide) * static_cast<uint32_t>(layout.wordsHigh) * 4 +
         8;
}

bool VO_GetHwTexelFormat(GLenum format, uint32_t* code) {
  const VO_InternalFormat* row = VO_FindInternalFormat(format);
  if (row == nullptr) {
    return false;
  }
  *code = row->chip;
  // Only the bare counts 3 and 4 follow the live raster flags. As those can change, an existing
  // block must be read with its recorded size bits, not with a fresh answer from here.
  if ((vo_liveState.rasterFlags & VO_RF_32BIT_TEXELS) != 0 && (format == 3 || format == 4)) {
    *code = format == 3 ? VO_TEXEL_RGB888 : VO_TEXEL_RGBA8888;
  }
  return true;
}

// Overwrites the block pointer without freeing the old block, so the caller must have freed or
// resized that first.
void VO_RecordTiles(VO_TextureImage* image, const VO_TiledLayout& layout, void* block) {
  image->tiledTexels = block;
  image->tiledSize = VO_TiledSize(layout, image->border);
  image->texelSizeBits = layout.sizeBits;
}

uint32_t VO_LevelTexelFormat(const VO_TextureImage& image) {
  // The lookup leaves the code unchanged for a count it does not know, so this value is then the
  // result.
  uint32_t code = VO_TEXEL_L8;
  VO_GetHwTexelFormat(static_cast<GLenum>(image.components), &code);
  return code;
}

int32_t VO_TileTextureImage(VO_TextureImage* image) {
  const VO_TiledLayout layout =
      VO_MakeTiledLayout(VO_LevelTexelFormat(*image), image->width, image->height);
  auto* block = static_cast<uint32_t*>(
      VO_ResizeMemory(image->tiledTexels, 1, VO_TiledBlockBytes(layout)));
  if (block == nullptr) {
    return 0;
  }
  image->tiledTexels = block;
  const float* floats = image->floatTexels;
  const int32_t n = image->components;
  const int32_t w = image->width, h = image->height;
  const uint32_t pad = layout.sizeBits == VO_TEXEL_16BIT && n == 4 ? 0xF000u : 0u;
  VO_ForEachTileRow(layout, [&](int32_t wordRow, int32_t first, uint32_t index, int32_t count) {
    uint32_t* out = block + index;
    for (int32_t c = first; c < first + count; ++c) {
      uint32_t word = 0;
      // The block is not cleared after the resize, so a level without floats still runs the loop
      // to store zero words.
      if (floats == nullptr) {
        // A level without texel data.
      } else if (layout.sizeBits & VO_TEXEL_32BIT) {
        word = Encode32(floats + (wordRow * w + c) * n, n);
      } else if (layout.sizeBits & VO_TEXEL_16BIT) {
        const int32_t x = 2 * c;
        word = Encode16(floats + (wordRow * w + x) * n, n);
        // At width 5 the third word holds column 4 and, in place of column 5, the pad.
        word |= (x + 1 < w ? Encode16(floats + (wordRow * w + x + 1) * n, n) : pad) << 16;
      } else {
        const int32_t x = 2 * c, y = 2 * wordRow;
        // True when all four texels lie in the level; only then are they rounded rather than
        // truncated.
        const bool inside = x + 1 < w && y + 1 < h;
        for (int32_t b = 0; b < 4; ++b) {
          const int32_t tx = x + (b & 1), ty = y + (b >> 1);
          if (tx < w && ty < h) {
            const float f = floats[(ty * w + tx) * n];
            word |= (inside ? Nearest(f, 255) : Truncated(f)) << (8 * b);
          }
        }
      }
      *out++ = word;
    }
  });
  VO_RecordTiles(image, layout, block);
  VO_FreeMemory(image->floatTexels);
  // VO_UntileTextureImage takes a non-null pointer here as texels already decoded.
  image->floatTexels = nullptr;
  return static_cast<int32_t>(layout.wordsWide * layout.wordsHigh);
}

int32_t VO_UntileTextureImage(VO_TextureImage* image) {
  // A level with neither kind of texels also returns 1, so success does not promise floats.
  if (image->floatTexels != nullptr || image->tiledTexels == nullptr) {
    return 1;
  }
  const VO_TiledLayout layout = VO_LayoutOf(*image);
  const int32_t n = image->components;
  const int32_t w = image->width, h = image->height;
  // Computed in 64 bits, because the product of the sizes can exceed 32.
  const uint64_t need = static_cast<uint64_t>(w) * static_cast<uint64_t>(h) *
                        static_cast<uint64_t>(n) * sizeof(float);
  // The recorded size may be short for an image whose records are incomplete; never decode
  // past the block.
  if (image->floatSize < 0 || need > static_cast<uint64_t>(image->floatSize) || need == 0) {
    VO_RecordFirstError(GL_INVALID_OPERATION);
    return 0;
  }
  auto* floats = static_cast<float*>(VO_AllocMemory(static_cast<size_t>(image->floatSize)));
  if (floats == nullptr) {
    return 0;
  }
  const auto* block = static_cast<const uint32_t*>(image->tiledTexels);
  VO_ForEachTileRow(layout, [&](int32_t wordRow, int32_t first, uint32_t index, int32_t count) {
    const uint32_t* in = block + index;
    for (int32_t c = first; c < first + count; ++c) {
      const uint32_t word = *in++;
      if (layout.sizeBits & VO_TEXEL_32BIT) {
        Decode(word, layout.sizeBits, n, floats + (wordRow * w + c) * n);
      } else if (layout.sizeBits & VO_TEXEL_16BIT) {
        Decode(word & 0xFFFF, layout.sizeBits, n, floats + (wordRow * w + 2 * c) * n);
        // The last high half of an odd-width row is padding; decoding it would write into the next
        // row.
        if (2 * c + 1 < w) {
          Decode(word >> 16, layout.sizeBits, n, floats + (wordRow * w + 2 * c + 1) * n);
        }
      } else {
        for (int32_t b = 0; b < 4; ++b) {
          const int32_t tx = 2 * c + (b & 1), ty = 2 * wordRow + (b >> 1);
          if (tx < w && ty < h) {
            floats[(ty * w + tx) * n] = static_cast<float>((word >> (8 * b)) & 0xFF) / 255.0f;
          }
        }
      }
    }
  });
  image->floatTexels = floats;
  return 1;
}

void VO_FetchTiledTexel(VO_Texture* /*texture*/, VO_TextureImage* image, int32_t row,
                        int32_t column, VO_TexelValue* out) {
  // Callers count from the inner image, so with a border of 1 row -1 becomes stored row 0.
  row += image->border;
  column += image->border;
  // Outside the level the output keeps whatever the caller put there.
  if (image->tiledTexels == nullptr || row < 0 || column < 0 || row >= image->height ||
      column >= image->width) {
    return;
  }
  const VO_TiledLayout layout = VO_LayoutOf(*image);
  const uint32_t bits = ReadTexelBits(layout, image->tiledTexels, row, column);
  if (layout.sizeBits == 0) {
    out->luminance = out->alpha = out->intensity = static_cast<float>(bits) / 255.0f;
    return;
  }
  float t[4] = {};
  // A 32-bit texel is decoded with alpha even for three components, giving the 1.0 packed as 0xFF;
  // a 16-bit RGB texel leaves the output's alpha untouched.
  const int32_t n = (layout.sizeBits & VO_TEXEL_32BIT) ? 4 : image->components;
  Decode(bits, layout.sizeBits, n, t);
  if (n == 2) {
    out->luminance = t[0];
    out->alpha = t[1];
    return;
  }
  out->red = t[0];
  out->green = t[1];
  out->blue = t[2];
  if (n == 4) {
    out->alpha = t[3];
  }
}

bool VO_CanPackTexelsDirect(VO_Context* context, const VO_TextureImage* image,
                            int32_t width, GLenum format, GLenum type) {
  const VO_PixelStore& unpack = context->pixel.unpack;
  if (format != image->baseFormat[0] ||
      (format != GL_RGB && format != GL_RGBA && format != GL_LUMINANCE &&
       format != GL_LUMINANCE_ALPHA)) {
    return false;
  }
  // Byte swapping matters only for shorts, since single bytes have no order.
  if ((unpack.rowLength != 0 && unpack.rowLength != width) || unpack.skipRows != 0 ||
      unpack.skipPixels != 0 || (type == GL_UNSIGNED_SHORT && unpack.swapBytes != 0)) {
    return false;
  }
  const uint64_t rowBytes = static_cast<uint64_t>(width) *
                            static_cast<uint64_t>(VO_BaseFormatFloats(format)) *
                            (type == GL_UNSIGNED_SHORT ? 2u : 1u);
  // Rows must end on the alignment by themselves: five RGB byte texels take 15 bytes and fail at
  // alignment 4, four take 12 and pass. The first test also prevents a division by zero.
  return unpack.alignment > 0 && rowBytes % static_cast<uint64_t>(unpack.alignment) == 0;
}

uint32_t* VO_TileStippleTexels(const uint8_t* texels) {
  auto* block = static_cast<uint32_t*>(VO_AllocMemory(VO_STIPPLE_TILED_BYTES));
  if (block == nullptr) {
    return nullptr;
  }
  const VO_TiledLayout layout = VO_MakeTiledLayout(VO_TEXEL_16BIT, VO_STIPPLE_TEXELS, 1);
  VO_ForEachTileRow(layout, [&](int32_t, int32_t first, uint32_t index, int32_t count) {
    for (int32_t c = first; c < first + count; ++c) {
      const uint8_t* pair = texels + 4 * c;
      // The first pair goes to the low half: bytes 0x11, 0x22, 0x33, 0x44 give 0x33441122.
      block[index++] = static_cast<uint32_t>(pair[0]) << 8 | pair[1] |
                       (static_cast<uint32_t>(pair[2]) << 8 | pair[3]) << 16;
    }
  });
  // The 2048 texels fill words 0 to 1023; these two are the slack, which the loop does not reach.
  block[1024] = block[1025] = 0;
  return block;
}
