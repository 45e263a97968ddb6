/*
 * Fetches texels for a batch of fragments: the batch samplers read vo_swTexCoords and leave four
 * bytes per fragment in vo_swTexels. VO_SwSetTexture has to come first, since sampling follows the
 * recorded texture and parameter pointers without testing them. The plain samplers read level 0;
 * the mipmap ones go through SampleLevels, which turns the level value into one or two levels and
 * runs Nearest or VO_SwSampleBilinear on each. Both of these unpack texels with VO_SwFetchTexel,
 * and give opaque white for a level without an image.
 */
#include <algorithm>
#include <cstring>

#include "texel_layout.h"
#include "texture_image.h"
#include "soft/texture_inputs.h"
#include "soft/texturing.h"
#include "texture_objects.h"
#include "texture_state.h"

uint8_t vo_swTexels[VO_SW_BATCH][4];

namespace {

// Borrowed pointers, not copies: wrap modes, border colour and level images are read through them
// at each sample, so changes to those objects show in the next one, and both must outlive their
// use here.
struct SwTexture {
  const VO_Texture* texture;
  const VO_TexParams* params;
};
SwTexture vo_swTexFilter = {};

// Level L - n with n held to 0..L, so that no level outside the table is read.
int32_t LevelFrom(int32_t n) {
  // With a smallest level of 8, n = 6 gives level 2, n = -1 gives level 8 and n = 12 gives level
  // 0.
  const int32_t smallest = VO_SwSmallestLevel();
  return smallest - std::clamp(n, 0, smallest);
}

const VO_TextureImage* Image(int32_t level) {
  return vo_swTexFilter.texture->levels[level].image;
}

// The chip format the texture's levels are tiled in: that of the base level's component
// count. A one-component level keeps the alpha or intensity reading of its internal format.
uint32_t Format() {
  const VO_TextureImage* base = Image(0);
  // Other levels may have an image when the base has none, so they still need a format to be read
  // in.
  if (base == nullptr) return VO_TEXEL_RGBA4444;
  uint32_t code = VO_LevelTexelFormat(*base);
  if (code == VO_TEXEL_L8) VO_GetHwTexelFormat(base->internalFormat, &code);
  return code;
}

// The texel's bits (8, 16 or 32 by the format's size bits) at (column, row) of the level's
// tiled block; 0 outside the level or the block.
uint32_t TiledTexel(const VO_TextureImage* image, uint32_t format, int32_t column, int32_t row) {
  if (image->tiledTexels == nullptr || column < 0 || row < 0 || column >= image->width ||
      row >= image->height) {
    return 0;
  }
  const uint32_t sizeBits = format & VO_TEXEL_SIZE_BITS;
  const VO_TiledLayout layout = VO_MakeTiledLayout(sizeBits, image->width, image->height);
  const uint32_t offset = VO_TiledTexelOffset(layout, row, column);
  const uint32_t bytes = (sizeBits & VO_TEXEL_32BIT) ? 4 : (sizeBits & VO_TEXEL_16BIT) ? 2 : 1;
  // The test above covers the sides of the image, this one the size of the block: in 64 bytes a
  // 2-byte texel fits at offset 62 but reads as 0 at 63.
  if (offset + bytes > static_cast<uint32_t>(image->tiledSize)) return 0;
  // Cleared first because memcpy may fill only one or two of the four bytes; on a little-endian
  // machine these are the low ones, where VO_SwFetchTexel looks for them.
  uint32_t texel = 0;
  std::memcpy(&texel, static_cast<const uint8_t*>(image->tiledTexels) + offset, bytes);
  return texel;
}

void Opaque(uint8_t* out) { std::fill_n(out, 4, uint8_t{0xFF}); }

// Shares its signature with VO_SwSampleBilinear so that either can be the template argument of
// SampleLevels.
void Nearest(int32_t s, int32_t t, int32_t level, uint8_t* out) {
  const VO_TextureImage* image = Image(level);
  if (image == nullptr) return Opaque(out);
  const VO_TexParams& p = *vo_swTexFilter.params;
  VO_SwFetchTexel(out, VO_SwExpandTexelField(s, image->log2Width, p.wrapS),
                  VO_SwExpandTexelField(t, image->log2Height, p.wrapT), Format(), image);
}

// Per byte a + floor((b - a) (fraction + 1) / 256).
void Mix(uint8_t* a, const uint8_t* b, int32_t fraction) {
  // Adding 1 lets fraction 255 reach b exactly. From 100 to 200 at 127 the step is 100 x 128 >> 8
  // = 50, giving 150. Negative differences round down, so 200 towards 100 at fraction 0 gives 199.
  for (int i = 0; i < 4; ++i) a[i] = static_cast<uint8_t>(a[i] + (((b[i] - a[i]) * (fraction + 1)) >> 8));
}

// One axis of a bilinear sample: the texel, its neighbour (-1: the border colour) and the
// fraction between them.
struct Axis {
  int32_t i0, i1, f;
};
Axis BilinearAxis(int32_t coordinate, int32_t n, GLenum wrap) {
  const int32_t size = 1 << n;
  // Moves back half a texel so that whole values of i fall on texel centres. For n = 3 a texel is
  // 8192 wide: coordinate 32768 gives x = 28672, i = 3 and f = 128, halfway between texels 3 and
  // 4.
  const int32_t x = coordinate - (1 << (15 - n));
  const int32_t i = x >> (16 - n);
  // Widened because x << 8 leaves 32 bits once the coordinate reaches 128 repeats.
  const int32_t f = static_cast<int32_t>((int64_t{x} << 8) >> (16 - n)) & 0xFF;
  if (i >= 0 && i < size - 1) return {i, i + 1, f};
  if (wrap == GL_REPEAT) {
    // The mask also wraps negative indices: with n = 3, coordinate 0 gives i = -1, so texels 7 and
    // 0 are mixed half and half.
    const int32_t wrapped = i & (size - 1);
    return {wrapped, (wrapped + 1) & (size - 1), f};
  }
  // Beyond either end the edge texel and the border colour are mixed at a constant 128; within the
  // last texel the real fraction applies.
  if (i < 0) return {0, -1, 128};
  return {size - 1, -1, i == size - 1 ? f : 128};
}

template <void (*Sample)(int32_t, int32_t, int32_t, uint8_t*)>
void SampleLevels(int32_t count, bool mixed, bool rounded, bool masked) {
  for (int32_t k = 0; k < count; ++k) {
    const VO_SwTexCoord& c = vo_swTexCoords[k];
    // Adding half a level picks the nearer one: 0x680 (6.5) becomes 0x700, so n = 7 instead of 6.
    const int32_t lod = rounded ? c.lod + 128 : c.lod;
    int32_t n = lod >> 8;
    if (masked) n &= 15;
    const int32_t a = LevelFrom(n);
    Sample(c.s, c.t, a, vo_swTexels[k]);
    if (!mixed) continue;
    // The next larger image, one index lower. Below value 0 the unmasked path gets the smallest
    // level twice, so mixing has nothing to blend between levels.
    const int32_t b = masked ? std::max(a - 1, 0) : LevelFrom(n + 1);
    uint8_t second[4];
    Sample(c.s, c.t, b, second);
    Mix(vo_swTexels[k], second, c.lod & 0xFF);
  }
}

}  // namespace

void VO_SwSetTexture(const VO_Texture* texture, const VO_TexParams* params) {
  vo_swTexFilter = {texture, params};
}

const VO_Texture* VO_SwCurrentTexture() {
  // A texture set without parameters counts as none, because the samplers need both.
  return vo_swTexFilter.params != nullptr ? vo_swTexFilter.texture : nullptr;
}
const VO_TexParams* VO_SwCurrentParams() { return vo_swTexFilter.params; }

int32_t VO_SwSmallestLevel() {
  if (vo_swTexFilter.texture == nullptr) return 0;
  // Bounds the index that LevelFrom builds on, so it stays within the texture's level table.
  return std::clamp(vo_swTexFilter.texture->log2Largest, 0,
                    static_cast<int32_t>(VO_TEXTURE_LEVELS) - 1);
}

int32_t VO_SwExpandTexelField(int32_t coordinate, int32_t log2Size, GLenum wrap) {
  const int32_t n = std::clamp(log2Size, 0, 16);
  // The shift rounds down, so coordinate -1 gives index -1: the last texel under GL_REPEAT, texel
  // 0 otherwise. Exactly 1.0 on 8 texels gives 8, which becomes 0 or 7.
  const int32_t i = coordinate >> (16 - n);
  const int32_t last = (1 << n) - 1;
  return wrap == GL_REPEAT ? i & last : std::clamp(i, 0, last);
}

void VO_SwFetchTexel(uint8_t* out, int32_t column, int32_t row, uint32_t format,
                     const VO_TextureImage* image) {
  // A position outside the image arrives as 0 and is still expanded by the format, so in RGBA4444
  // it gives 15 in each byte.
  const uint32_t v = TiledTexel(image, format, column, row);
  const auto put = [out](uint32_t a, uint32_t r, uint32_t g, uint32_t b) {
    out[0] = static_cast<uint8_t>(a);
    out[1] = static_cast<uint8_t>(r);
    out[2] = static_cast<uint8_t>(g);
    out[3] = static_cast<uint8_t>(b);
  };
  // Every byte is written: luminance is repeated into green and blue, alpha is opaque where
  // the format has none.
  switch (format) {
    case VO_TEXEL_LA88: put(v & 0xFF, v >> 8, v >> 8, v >> 8); break;
    case VO_TEXEL_A8: put(v, 0xFF, 0xFF, 0xFF); break;
    case VO_TEXEL_I8: put(v, v, v, v); break;
    case VO_TEXEL_RGB565:
      // The missing low bits are filled with ones: a 5-bit 31 becomes 255 and 0 becomes 7.
      put(0xFF, (v >> 11 & 0x1F) << 3 | 7, (v >> 5 & 0x3F) << 2 | 3, (v & 0x1F) << 3 | 7);
      break;
    case VO_TEXEL_RGBA4444:
      put((v >> 12 & 0xF) << 4 | 0xF, (v >> 8 & 0xF) << 4 | 0xF, (v >> 4 & 0xF) << 4 | 0xF,
          (v & 0xF) << 4 | 0xF);
      break;
    case VO_TEXEL_RGB888: put(0xFF, v >> 16 & 0xFF, v >> 8 & 0xFF, v & 0xFF); break;
    case VO_TEXEL_RGBA8888: put(v >> 24, v >> 16 & 0xFF, v >> 8 & 0xFF, v & 0xFF); break;
    default: put(0xFF, v, v, v); break;  // 8-bit luminance
  }
}

void VO_SwSampleBilinear(int32_t s, int32_t t, int32_t level, uint8_t* out) {
  const VO_TextureImage* image = Image(level);
  if (image == nullptr) return Opaque(out);
  const VO_TexParams& p = *vo_swTexFilter.params;
  // Held to 15, not 16, because BilinearAxis shifts by 15 - n.
  const Axis u = BilinearAxis(s, std::clamp(image->log2Width, 0, 15), p.wrapS);
  const Axis v = BilinearAxis(t, std::clamp(image->log2Height, 0, 15), p.wrapT);
  const uint32_t format = Format();
  // Same byte order as a fetched texel, alpha first, so Mix can blend the two; 0.5 truncates to
  // 127.
  const uint8_t border[4] = {
      static_cast<uint8_t>(std::clamp(p.borderAlpha, 0.0f, 1.0f) * 255.0f),
      static_cast<uint8_t>(std::clamp(p.borderRed, 0.0f, 1.0f) * 255.0f),
      static_cast<uint8_t>(std::clamp(p.borderGreen, 0.0f, 1.0f) * 255.0f),
      static_cast<uint8_t>(std::clamp(p.borderBlue, 0.0f, 1.0f) * 255.0f)};
  uint8_t texel[2][2][4];  // [row][column]
  for (int r = 0; r < 2; ++r) {
    for (int c = 0; c < 2; ++c) {
      const int32_t column = c == 0 ? u.i0 : u.i1;
      const int32_t row = r == 0 ? v.i0 : v.i1;
      if (column < 0 || row < 0) {
        std::copy_n(border, 4, texel[r][c]);
      } else {
        VO_SwFetchTexel(texel[r][c], column, row, format, image);
      }
    }
  }
  // Each row is blended across first, in place, then the two results are blended down into out.
  Mix(texel[0][0], texel[0][1], u.f);
  Mix(texel[1][0], texel[1][1], u.f);
  std::copy_n(texel[0][0], 4, out);
  Mix(out, texel[1][0], v.f);
}

void VO_SwSampleNearest(int32_t count) {
  for (int32_t k = 0; k < count; ++k) {
    Nearest(vo_swTexCoords[k].s, vo_swTexCoords[k].t, 0, vo_swTexels[k]);
  }
}

void VO_SwSampleLinear(int32_t count) {
  for (int32_t k = 0; k < count; ++k) {
    VO_SwSampleBilinear(vo_swTexCoords[k].s, vo_swTexCoords[k].t, 0, vo_swTexels[k]);
  }
}

// The flags are mixed, rounded, masked. Single-level filters round to the nearer level; two-level
// ones leave the value unrounded, since its low 8 bits are the blend fraction.
void VO_SwSampleNearestMipmapNearest(int32_t count) {
  SampleLevels<Nearest>(count, false, true, true);
}
void VO_SwSampleLinearMipmapNearest(int32_t count) {
  SampleLevels<VO_SwSampleBilinear>(count, false, true, false);
}
void VO_SwSampleNearestMipmapLinear(int32_t count) {
  SampleLevels<Nearest>(count, true, false, true);
}
void VO_SwSampleLinearMipmapLinear(int32_t count) {
  SampleLevels<VO_SwSampleBilinear>(count, true, false, false);
}
