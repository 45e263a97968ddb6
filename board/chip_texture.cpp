/*
 * Decodes the texture registers and applies the texture to fragment colours. ReadTextureUnit
 * builds a TextureUnit from the image; Texture then passes coordinates to Sample, which finds the
 * texels and weights them, and combines the result with the fragment by the environment mode. Wrap
 * has to come before Texel, since the tile arithmetic there expects a row and column inside the
 * level. Texture memory is only read.
 */
#include "board/chip_texture.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "oglnt/register_image.h"

namespace board {
namespace {

constexpr uint32_t kOn = 0x80000000;
// With neither size bit set a texel has 8 bits. Texel tests the 32-bit flag first.
constexpr uint32_t kSize32 = 0x08000000;
constexpr uint32_t kSize16 = 0x04000000;
constexpr uint32_t kFormatBits = 0x0f003000;
constexpr uint32_t kEnvDecalMask = 0x18000;  // 0: decal, 0x8000 modulate, 0x10000 blend
constexpr uint32_t kMagLinear = 0x80000;
constexpr uint32_t kDimension2D = 0x40000;
constexpr uint32_t kWrapS = 8, kWrapT = 4;

struct Rgba {
  double r, g, b, a;  // 0..1
};

// The level's words: (word row, word column) to the word index, band by band and tile by
// tile, edge tiles cut to the level.
uint32_t WordIndex(int32_t wordsWide, int32_t wordsHigh, int32_t row, int32_t column) {
  // Bands before this one are full, and each earlier tile of the band holds 8 x bandRows words. In
  // a level of 16 x 8 words, row 3 and column 10 lie in tile 1: 8 x 8 + 3 x 8 + 2 = word 90.
  const int32_t band = row / 16, tile = column / 8;
  const int32_t bandRows = std::min(16, wordsHigh - band * 16);
  const int32_t tileWords = std::min(8, wordsWide - tile * 8);
  return static_cast<uint32_t>(band * 16 * wordsWide + tile * 8 * bandRows +
                               (row % 16) * tileWords + column % 8);
}

// The maximum is also the bit mask, so it must be a power of two less one. A full field gives
// exactly 1.0, whatever its width.
double Field(uint32_t bits, int shift, uint32_t max) {
  return static_cast<double>((bits >> shift) & max) / max;
}

Rgba Texel(const TextureUnit& unit, const TextureMemory& memory, int32_t row, int32_t column) {
  const bool wide = (unit.format & kSize32) != 0, half = (unit.format & kSize16) != 0;
  // Rounding up gives a level one texel wide or high a whole word.
  const int32_t wordsWide = wide ? unit.width : (unit.width + 1) / 2;
  const int32_t wordsHigh = wide || half ? unit.height : (unit.height + 1) / 2;
  uint32_t byte = 0;
  if (wide) {
    byte = WordIndex(wordsWide, wordsHigh, row, column) * 4;
  } else if (half) {
    byte = WordIndex(wordsWide, wordsHigh, row, column / 2) * 4 + (column & 1) * 2;
  } else {
    // The low bits of row and column choose the byte in the 2 x 2 block: row 5, column 3 is word
    // row 2, word column 1, byte 3.
    byte = WordIndex(wordsWide, wordsHigh, row / 2, column / 2) * 4 + (row & 1) * 2 +
           (column & 1);
  }
  // The sum is taken in 64 bits so that a large board offset cannot wrap round and pass the check.
  // A texel beyond the memory reads as opaque black.
  const uint64_t at = static_cast<uint64_t>(unit.level0) + byte;
  const uint32_t size = wide ? 4 : half ? 2 : 1;
  if (at + size > memory.capacity()) return {0, 0, 0, 1};
  uint32_t bits = 0;
  // On a little-endian host a short texel lands in the low bits, and the upper ones stay zero from
  // the initialisation.
  std::memcpy(&bits, memory.data() + at, size);
  switch (unit.format & kFormatBits) {
    case 0x8003000: return {Field(bits, 16, 255), Field(bits, 8, 255), Field(bits, 0, 255),
                            Field(bits, 24, 255)};
    case 0x9002000: return {Field(bits, 16, 255), Field(bits, 8, 255), Field(bits, 0, 255), 1};
    case 0x5003000: return {Field(bits, 8, 15), Field(bits, 4, 15), Field(bits, 0, 15),
                            Field(bits, 12, 15)};
    case 0x6002000: return {Field(bits, 11, 31), Field(bits, 5, 63), Field(bits, 0, 31), 1};
    case 0x4001000: {
      const double l = Field(bits, 8, 255);
      return {l, l, l, Field(bits, 0, 255)};
    }
    case 0x2000000: return {0, 0, 0, Field(bits, 0, 255)};  // alpha
    case 0x0000000: {                                         // intensity
      const double i = Field(bits, 0, 255);
      return {i, i, i, i};
    }
    // Format codes without a case of their own also end here, read from their low 8 bits.
    default: {  // luminance
      const double l = Field(bits, 0, 255);
      return {l, l, l, 1};
    }
  }
}

// The remainder of a negative index is negative in C++, so it is moved up by one size: -1 in 8
// texels becomes 7 when repeating, 0 when clamping. The size must be at least 1.
int32_t Wrap(int32_t i, int32_t size, bool clamp) {
  if (clamp) return std::clamp(i, 0, size - 1);
  const int32_t m = i % size;
  return m < 0 ? m + size : m;
}

Rgba Sample(const TextureUnit& unit, const TextureMemory& memory, double s, double t) {
  const double u = s * unit.width, v = t * unit.height;
  if (!unit.linear) {
    // Rounding down, not towards zero, matters left of the origin: -0.25 must be texel -1, not
    // texel 0 again.
    const int32_t column = Wrap(static_cast<int32_t>(std::floor(u)), unit.width, unit.clampS);
    const int32_t row = Wrap(static_cast<int32_t>(std::floor(v)), unit.height, unit.clampT);
    return Texel(unit, memory, row, column);
  }
  // Texel centres lie at halves, hence the shift. With width 4, s = 0.5 gives u = 2 and x = 1.5,
  // so columns 1 and 2 count half each.
  const double x = u - 0.5, y = v - 0.5;
  const int32_t x0 = static_cast<int32_t>(std::floor(x)), y0 = static_cast<int32_t>(std::floor(y));
  const double fx = x - x0, fy = y - y0;
  Rgba out{0, 0, 0, 0};
  for (int32_t dy = 0; dy < 2; ++dy) {
    for (int32_t dx = 0; dx < 2; ++dx) {
      // Each neighbour is wrapped by itself, so a repeating texture blends its last column with
      // its first. The four weights add up to 1.
      const Rgba c = Texel(unit, memory, Wrap(y0 + dy, unit.height, unit.clampT),
                           Wrap(x0 + dx, unit.width, unit.clampS));
      const double w = (dx ? fx : 1 - fx) * (dy ? fy : 1 - fy);
      out.r += w * c.r;
      out.g += w * c.g;
      out.b += w * c.b;
      out.a += w * c.a;
    }
  }
  return out;
}

}  // namespace

TextureUnit ReadTextureUnit(const SubmitRecord& submit) {
  TextureUnit unit;
  const uint32_t control = submit.ImageWord(VO_RI_TEXTURE_CONTROL);
  unit.on = (control & kOn) != 0 && submit.ImageWord(VO_RI_LEVEL_COUNT) != 0;
  // The other fields keep their defaults here; Texture returns the fragment unchanged for such a
  // unit before reading them.
  if (!unit.on) return unit;
  unit.format = control & kFormatBits;
  // Sizes are stored as powers of two: 6 in bits 8-11 means 64 texels. The exponent is capped at
  // 11, or 2048 texels, and a texture that is not 2D has one row.
  unit.width = 1 << std::min<uint32_t>((control >> 8) & 0xF, 11);
  unit.height = (control & kDimension2D) != 0 ? 1 << std::min<uint32_t>((control >> 4) & 0xF, 11)
                                              : 1;
  unit.clampS = (control & kWrapS) != 0;
  unit.clampT = (control & kWrapT) != 0;
  unit.linear = (control & kMagLinear) != 0;
  switch (control & kEnvDecalMask) {
    case 0: unit.env = TextureUnit::Env::Decal; break;
    case 0x10000: unit.env = TextureUnit::Env::Blend; break;
    // Both 0x8000 and 0x18000 select modulate.
    default: unit.env = TextureUnit::Env::Modulate; break;
  }
  const uint32_t env = submit.ImageWord(VO_RI_ENV_COLOR);
  unit.envColor[0] = ((env >> 20) & 1023) / 1023.0;
  unit.envColor[1] = ((env >> 10) & 1023) / 1023.0;
  unit.envColor[2] = (env & 1023) / 1023.0;
  unit.level0 = submit.ImageWord(VO_RI_LEVELS);
  return unit;
}

FragmentColor Texture(const TextureUnit& unit, const TextureMemory& memory, double s, double t,
                      const FragmentColor& fragment) {
  if (!unit.on) return fragment;
  const Rgba c = Sample(unit, memory, s, t);
  constexpr double k = 256.0;  // fragment components are x 256
  switch (unit.env) {
    case TextureUnit::Env::Decal:
      // Decal mixes by texel alpha and keeps the fragment's alpha: red 100 under a texel of red
      // 1.0 and alpha 0.25 gives 75 + 64 = 139. The texel needs the factor 256, the fragment
      // already has it.
      return {fragment.a, fragment.r * (1 - c.a) + c.r * k * c.a,
              fragment.g * (1 - c.a) + c.g * k * c.a, fragment.b * (1 - c.a) + c.b * k * c.a};
    case TextureUnit::Env::Blend:
      // Each colour channel of the texel is the weight between fragment and environment colour;
      // alpha is simply multiplied.
      return {fragment.a * c.a, fragment.r * (1 - c.r) + unit.envColor[0] * k * c.r,
              fragment.g * (1 - c.g) + unit.envColor[1] * k * c.g,
              fragment.b * (1 - c.b) + unit.envColor[2] * k * c.b};
    default:
      return {fragment.a * c.a, fragment.r * c.r, fragment.g * c.g, fragment.b * c.b};
  }
}

}  // namespace board
