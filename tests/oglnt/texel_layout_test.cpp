// The tiled texel layout: a reference encoder here walks bands, tiles and word rows as the
// board stores them; every chip format and level of a 1024 chain, narrow and bordered levels
// tile to exactly its block, untile back to the same floats, and single-texel fetches agree.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "gl_fixture.h"
#include "memory.h"
#include "state_block.h"
#include "state_words.h"
#include "texel_layout.h"

namespace {

// One chip format as the round trips need it. MakeLevel turns wide into the VO_RF_32BIT_TEXELS
// flag, which together with the component count decides the chip format of the level; code is the
// format expected.
struct ChipFormat {
  const char* name;
  int32_t components;
  bool wide;  // 32-bit texels for three and four components
  uint32_t code;
};
const ChipFormat kFormats[] = {
    {"L8", 1, false, VO_TEXEL_L8},           {"LA88", 2, false, VO_TEXEL_LA88},
    {"RGB565", 3, false, VO_TEXEL_RGB565},   {"RGBA4444", 4, false, VO_TEXEL_RGBA4444},
    {"RGB888", 3, true, VO_TEXEL_RGB888},    {"RGBA8888", 4, true, VO_TEXEL_RGBA8888},
};

// The 32-bit flag is tested before the 16-bit one, and a code with neither is an 8-bit format.
int32_t Bits(uint32_t code) {
  return (code & VO_TEXEL_32BIT) ? 32 : (code & VO_TEXEL_16BIT) ? 16 : 8;
}

// Floats of one texel of the format, from its bits.
void Decode(uint32_t code, uint32_t bits, float* t) {
  // scale is both the mask and the largest value of the field, so it must be all ones: a 5-bit
  // field of 31 gives exactly 1.0.
  const auto f = [bits](int shift, uint32_t scale) {
    return static_cast<float>((bits >> shift) & scale) / static_cast<float>(scale);
  };
  switch (code) {
    case VO_TEXEL_L8: t[0] = f(0, 255); break;
    case VO_TEXEL_LA88: t[0] = f(8, 255); t[1] = f(0, 255); break;
    case VO_TEXEL_RGB565: t[0] = f(11, 31); t[1] = f(5, 63); t[2] = f(0, 31); break;
    case VO_TEXEL_RGBA4444: t[0] = f(8, 15); t[1] = f(4, 15); t[2] = f(0, 15); t[3] = f(12, 15); break;
    case VO_TEXEL_RGB888: t[0] = f(16, 255); t[1] = f(8, 255); t[2] = f(0, 255); break;
    default: t[0] = f(16, 255); t[1] = f(8, 255); t[2] = f(0, 255); t[3] = f(24, 255); break;
  }
}

// The top byte of an RGB888 texel is fixed at 0xFF because Decode drops it: the tiler gets no
// float for it and must write the filler itself, or the word compare in RoundTrip fails.
uint32_t RandomTexel(uint32_t code, std::mt19937& random) {
  const uint32_t r = static_cast<uint32_t>(random());
  switch (code) {
    case VO_TEXEL_L8: return r & 0xFF;
    case VO_TEXEL_RGB888: return 0xFF000000u | (r & 0xFFFFFF);
    case VO_TEXEL_RGBA8888: return r;
    default: return r & 0xFFFF;
  }
}

// The block as the board stores it: tiles of 8 words x 16 word rows, band after band, edge
// tiles cut to the level, words appended in storage order.
std::vector<uint32_t> ReferenceBlock(uint32_t code, int32_t w, int32_t h,
                                     const std::vector<uint32_t>& texels) {
  const int32_t bits = Bits(code);
  // Words of 16-bit and 8-bit texels cover two columns, and 8-bit words also cover two rows, both
  // rounded up: a 3x3 L8 level takes 2x2 words.
  const int32_t ww = bits == 32 ? w : (w + 1) / 2;
  const int32_t hw = bits == 8 ? (h + 1) / 2 : h;
  const uint32_t pad = code == VO_TEXEL_RGBA4444 ? 0xF000u : 0u;
  std::vector<uint32_t> block;
  // An 18x18 level of 32-bit texels has tiles of 128, 128 and 32 words in its first band, then 16,
  // 16 and 4 in the two rows left, 324 words in all.
  for (int32_t band = 0; band < hw; band += 16) {
    for (int32_t tile = 0; tile < ww; tile += 8) {
      for (int32_t wr = band; wr < std::min(band + 16, hw); ++wr) {
        for (int32_t wc = tile; wc < std::min(tile + 8, ww); ++wc) {
          uint32_t word = 0;
          if (bits == 32) {
            word = texels[wr * w + wc];
          } else if (bits == 16) {
            // The even column goes in the low half. At an odd width the last word has no right
            // neighbour; index 2 * wc + 1 would belong to the next row or lie past the vector, so
            // the pad is used.
            word = texels[wr * w + 2 * wc] |
                   (2 * wc + 1 < w ? texels[wr * w + 2 * wc + 1] : pad) << 16;
          } else {
            for (int32_t b = 0; b < 4; ++b) {
              // Bit 0 of b picks the column and bit 1 the row of the 2x2 block, so byte 3 is the
              // texel at odd row and odd column. Bytes outside the level stay 0.
              const int32_t x = 2 * wc + (b & 1), y = 2 * wr + (b >> 1);
              if (x < w && y < h) word |= texels[y * w + x] << (8 * b);
            }
          }
          block.push_back(word);
        }
      }
    }
  }
  return block;
}

class TexelLayoutTest : public gl_test::CurrentContextTest {
 protected:
  // A level of w x h texels (border included) holding random texels of the format.
  VO_TextureImage* MakeLevel(const ChipFormat& format, int32_t w, int32_t h, int32_t border,
                             std::vector<uint32_t>* texels) {
    // The flag lives in the shared state and outlasts a level, so both branches write it; a narrow
    // format must not inherit it from a wide one.
    if (format.wide) {
      vo_liveState.rasterFlags |= VO_RF_32BIT_TEXELS;
    } else {
      vo_liveState.rasterFlags &= ~VO_RF_32BIT_TEXELS;
    }
    // The seed depends only on the size and the component count, so a failing level gets the same
    // texels on the next run.
    std::mt19937 random(static_cast<uint32_t>(w * 7919 + h * 31 + format.components));
    auto* image = static_cast<VO_TextureImage*>(VO_AllocZeroed(1, sizeof(VO_TextureImage)));
    image->width = w;
    image->height = h;
    image->border = border;
    image->components = format.components;
    const size_t n = static_cast<size_t>(w) * h * format.components;
    // floatSize counts bytes; RoundTrip divides it by 4 to get the number of floats.
    image->floatSize = static_cast<int32_t>(n * sizeof(float));
    image->floatTexels = static_cast<float*>(VO_AllocMemory(n * sizeof(float)));
    texels->resize(static_cast<size_t>(w) * h);
    for (size_t i = 0; i < texels->size(); ++i) {
      (*texels)[i] = RandomTexel(format.code, random);
      // Each float is a field divided by its maximum, so tiling has to return the same bits and
      // untiling the same floats, with no tolerance.
      Decode(format.code, (*texels)[i], image->floatTexels + i * format.components);
    }
    return image;
  }
  // The texel arrays go first because their pointers are read from the image.
  void Free(VO_TextureImage* image) {
    VO_FreeMemory(image->tiledTexels);
    VO_FreeMemory(image->floatTexels);
    VO_FreeMemory(image);
  }
  // Tile, compare with the reference, fetch, untile, compare the floats.
  void RoundTrip(const ChipFormat& format, int32_t w, int32_t h, int32_t border) {
    SCOPED_TRACE(std::string(format.name) + " " + std::to_string(w) + "x" + std::to_string(h) +
                 " border " + std::to_string(border));
    std::vector<uint32_t> texels;
    VO_TextureImage* image = MakeLevel(format, w, h, border, &texels);
    // The floats are copied before tiling, which leaves floatTexels null.
    const std::vector<float> floats(image->floatTexels,
                                    image->floatTexels + image->floatSize / 4);
    const std::vector<uint32_t> expected = ReferenceBlock(format.code, w, h, texels);
    // The tiler returns the number of 32-bit words stored, not bytes: 324 for an 18x18 level of
    // 32-bit texels.
    ASSERT_EQ(VO_TileTextureImage(image), static_cast<int32_t>(expected.size()));
    ASSERT_EQ(image->floatTexels, nullptr);
    ASSERT_EQ(image->texelSizeBits, format.code & VO_TEXEL_SIZE_BITS);
    ASSERT_EQ(0, std::memcmp(image->tiledTexels, expected.data(), expected.size() * 4));
    // Every stored texel fetched alone, through the addressing function.
    for (int32_t row = 0; row < h; ++row) {
      for (int32_t column = 0; column < w; ++column) {
        VO_TexelValue value{};
        // The fetch counts from the first texel inside the border, so a border of 1 makes the
        // first stored texel row -1, column -1. The null texture means the image alone must be
        // enough for it.
        VO_FetchTiledTexel(nullptr, image, row - border, column - border, &value);
        const float* t = &floats[(static_cast<size_t>(row) * w + column) * format.components];
        const bool wide = (format.code & VO_TEXEL_32BIT) != 0;
        if (format.components == 1) {
          ASSERT_EQ(value.luminance, t[0]) << row << "," << column;
        } else if (format.components == 2) {
          ASSERT_EQ(value.luminance, t[0]) << row << "," << column;
          ASSERT_EQ(value.alpha, t[1]);
        } else {
          ASSERT_EQ(value.red, t[0]) << row << "," << column;
          ASSERT_EQ(value.green, t[1]);
          ASSERT_EQ(value.blue, t[2]);
          // A three-component level has no alpha of its own: the fetch is expected to give 1 for
          // RGB888 and 0 for RGB565.
          ASSERT_EQ(value.alpha, format.components == 4 ? t[3] : (wide ? 1.0f : 0.0f));
        }
      }
    }
    // Untiling returns nonzero on success and fills floatTexels again, which the compare below
    // reads and Free releases.
    ASSERT_NE(VO_UntileTextureImage(image), 0);
    ASSERT_EQ(0, std::memcmp(image->floatTexels, floats.data(), floats.size() * 4));
    Free(image);
  }
};

TEST_F(TexelLayoutTest, EveryLevelOfA1024ChainRoundTripsInEveryFormat) {
  for (const ChipFormat& format : kFormats) {
    for (int32_t side = 1024; side >= 1; side /= 2) {
      RoundTrip(format, side, side, 0);
    }
  }
}

TEST_F(TexelLayoutTest, NarrowAndBorderedLevelsRoundTrip) {
  // Bordered sizes are a power of two plus 2, so 1026x3 is 1024x1 inside. They leave cut tiles at
  // the right and bottom, and a side of 3 also leaves half-filled words.
  const struct { int32_t w, h, border; } kSizes[] = {
      {1024, 1, 0}, {1, 1024, 0}, {2, 64, 0},  {64, 2, 0},  {8, 8, 0},   {16, 8, 0},
      {4, 32, 0},   {3, 3, 1},    {4, 4, 1},   {6, 6, 1},   {10, 18, 1}, {34, 34, 1},
      {66, 3, 1},   {1026, 3, 1}, {3, 1026, 1}, {258, 130, 1},
  };
  for (const ChipFormat& format : kFormats) {
    for (const auto& size : kSizes) {
      RoundTrip(format, size.w, size.h, size.border);
    }
  }
}

// Positions, tiled sizes and block words of worked examples; full-tile-width levels also
// match the closed-form addresses of a level 2^lw texels wide.
TEST_F(TexelLayoutTest, WorkedPositionsAndSizes) {
  // tiledSize is not the byte count of the words: a 16x8 level of 32-bit texels stores 128 words,
  // 512 bytes, but its expected size is 1024, the room of two whole tiles.
  const struct {
    uint32_t sizeBits;
    int32_t w, h, border;
    int32_t row, column;
    uint32_t byteOffset;
    int32_t tiledSize;
    int32_t words;
  } kCases[] = {
      {VO_TEXEL_32BIT, 16, 16, 0, 0, 8, 128 * 4, 1024, 256},
      {VO_TEXEL_16BIT, 16, 16, 0, 1, 1, 17 * 2, 512, 128},
      {0, 32, 32, 0, 1, 1, 3, 1024, 256},
      // Narrower than a tile: rows four words wide, the block 32 words.
      {VO_TEXEL_16BIT, 8, 8, 0, 7, 7, (7 * 4 + 3) * 4 + 2, 512, 32},
      // Half a band: tile 1 starts after tile 0's eight rows.
      {VO_TEXEL_32BIT, 16, 8, 0, 0, 8, 64 * 4, 1024, 128},
      {VO_TEXEL_32BIT, 18, 18, 1, 17, 17, 323 * 4, 4096, 324},  // the last word
  };
  for (const auto& c : kCases) {
    const VO_TiledLayout layout = VO_MakeTiledLayout(c.sizeBits, c.w, c.h);
    // Row and column count from the stored corner here, border included. For texel 17,17 of the
    // 18x18 level, the first band takes 288 words, two tiles of the second 32, and the last tile
    // adds 1 * 2 + 1, giving word 323.
    EXPECT_EQ(VO_TiledTexelOffset(layout, c.row, c.column), c.byteOffset) << c.w << "x" << c.h;
    EXPECT_EQ(VO_TiledSize(layout, c.border), c.tiledSize) << c.w << "x" << c.h;
    EXPECT_EQ(layout.wordsWide * layout.wordsHigh, c.words);
  }
  // All three layouts are w words wide and a multiple of 16 word rows high, so no tile is cut and
  // an address splits into plain bit fields.
  for (int32_t lw = 4; lw <= 10; ++lw) {
    const int32_t w = 1 << lw;
    const VO_TiledLayout wide = VO_MakeTiledLayout(VO_TEXEL_32BIT, w, 64);
    const VO_TiledLayout half = VO_MakeTiledLayout(VO_TEXEL_16BIT, 2 * w, 64);
    const VO_TiledLayout byte = VO_MakeTiledLayout(0, 2 * w, 128);
    for (int32_t row = 0; row < 64; row += 5) {
      for (int32_t column = 0; column < w; column += 3) {
        // A band holds 16 << lw words, a tile 128 and a tile row 8. With lw 4, row 17 and column 9
        // give 256 + 128 + 8 + 1 = 393.
        const uint32_t word = ((row >> 4) << (lw + 4)) | ((column >> 3) << 7) |
                              ((row & 15) << 3) | (column & 7);
        ASSERT_EQ(VO_TiledTexelOffset(wide, row, column), word * 4);
        // Counted in 16-bit texels: a tile is 16 texels wide and 16 rows high, 256 in all.
        const uint32_t halfIndex = ((row >> 4) << (lw + 1 + 4)) | ((column >> 4) << 8) |
                                   ((row & 15) << 4) | (column & 15);
        ASSERT_EQ(VO_TiledTexelOffset(half, row, column), halfIndex * 2);
        // A tile of bytes covers 16 columns and 32 rows, 512 bytes, and the two lowest bits choose
        // within a 2x2 word. Row 3, column 5 gives 32 + 8 + 2 + 1 = 43.
        const uint32_t byteIndex = ((row >> 5) << (lw + 1 + 5)) | ((column >> 4) << 9) |
                                   (((row >> 1) & 15) << 5) | (((column >> 1) & 7) << 2) |
                                   ((row & 1) << 1) | (column & 1);
        ASSERT_EQ(VO_TiledTexelOffset(byte, row, column), byteIndex);
      }
    }
  }
}

TEST_F(TexelLayoutTest, FloatsRoundExceptInEightBitEdgeBlocks) {
  // Each case fits in one word. In eight bits 0.5 is 127.5, which truncates to 127 or rounds to
  // 0x80. The words for three and four components need VO_RF_32BIT_TEXELS clear.
  const struct {
    int32_t components;
    int32_t w, h;
    float value;
    uint32_t word;
  } kCases[] = {
      {4, 2, 1, 0.5f, 0x88888888u},  // 7.5 rounds to 8 in every nibble
      {1, 1, 1, 0.5f, 127},          // an edge block truncates
      {1, 2, 2, 0.5f, 0x80808080u},  // an inner block rounds
      {3, 1, 1, 1.0f, 0xFFFF},       // the missing odd texel is 0
      {4, 1, 1, 1.0f, 0xF000FFFFu},  // ... or opaque black for RGBA4444
  };
  for (const auto& c : kCases) {
    auto* image = static_cast<VO_TextureImage*>(VO_AllocZeroed(1, sizeof(VO_TextureImage)));
    image->width = c.w;
    image->height = c.h;
    image->components = c.components;
    const size_t n = static_cast<size_t>(c.w) * c.h * c.components;
    image->floatTexels = static_cast<float*>(VO_AllocMemory(n * 4));
    std::fill(image->floatTexels, image->floatTexels + n, c.value);
    ASSERT_EQ(VO_TileTextureImage(image), 1);
    uint32_t word;
    std::memcpy(&word, image->tiledTexels, 4);
    EXPECT_EQ(word, c.word) << c.components << " " << c.w << "x" << c.h;
    // Tiling has already left floatTexels null, so only the block and the image remain to free.
    VO_FreeMemory(image->tiledTexels);
    VO_FreeMemory(image);
  }
}

TEST_F(TexelLayoutTest, ChipFormatsOfCountsAndInternalFormats) {
  // The flag changes the answer only for the bare counts 3 and 4; the symbolic formats listed give
  // the same code with it clear or set.
  const struct {
    GLenum format;
    uint32_t narrow, wide;
  } kCases[] = {
      {1, VO_TEXEL_L8, VO_TEXEL_L8},
      {2, VO_TEXEL_LA88, VO_TEXEL_LA88},
      {3, VO_TEXEL_RGB565, VO_TEXEL_RGB888},
      {4, VO_TEXEL_RGBA4444, VO_TEXEL_RGBA8888},
      {GL_LUMINANCE12, VO_TEXEL_L8, VO_TEXEL_L8},
      {GL_LUMINANCE6_ALPHA2, VO_TEXEL_LA88, VO_TEXEL_LA88},
      {GL_R3_G3_B2, VO_TEXEL_RGB565, VO_TEXEL_RGB565},
      {GL_RGBA4, VO_TEXEL_RGBA4444, VO_TEXEL_RGBA4444},
      {GL_RGB10, VO_TEXEL_RGB888, VO_TEXEL_RGB888},
      {GL_RGB5_A1, VO_TEXEL_RGBA8888, VO_TEXEL_RGBA8888},
      {GL_ALPHA8, VO_TEXEL_A8, VO_TEXEL_A8},
      {GL_INTENSITY4, VO_TEXEL_I8, VO_TEXEL_I8},
      {GL_BGRA_EXT, VO_TEXEL_RGBA4444, VO_TEXEL_RGBA4444},
  };
  for (const auto& c : kCases) {
    uint32_t code = 0xDEAD;
    vo_liveState.rasterFlags &= ~VO_RF_32BIT_TEXELS;
    ASSERT_TRUE(VO_GetHwTexelFormat(c.format, &code));
    EXPECT_EQ(code, c.narrow) << std::hex << c.format;
    vo_liveState.rasterFlags |= VO_RF_32BIT_TEXELS;
    ASSERT_TRUE(VO_GetHwTexelFormat(c.format, &code));
    EXPECT_EQ(code, c.wide) << std::hex << c.format;
  }
  // The marker value shows that a refused format returns false without writing the code; 5 is the
  // first number past the component counts.
  uint32_t code = 0xDEAD;
  EXPECT_FALSE(VO_GetHwTexelFormat(5, &code));
  EXPECT_FALSE(VO_GetHwTexelFormat(GL_COLOR_INDEX, &code));
  EXPECT_EQ(code, 0xDEADu);
}

TEST_F(TexelLayoutTest, StippleTexelsPackAsLuminanceAlphaPairs) {
  std::vector<uint8_t> texels(2 * VO_STIPPLE_TEXELS);
  // Luminance and alpha are complements, so swapped bytes would show; both wrap every 256 texels.
  for (int32_t i = 0; i < VO_STIPPLE_TEXELS; ++i) {
    texels[2 * i] = static_cast<uint8_t>(i);       // luminance
    texels[2 * i + 1] = static_cast<uint8_t>(~i);  // alpha
  }
  uint32_t* block = VO_TileStippleTexels(texels.data());
  ASSERT_NE(block, nullptr);
  // The block is expected in plain texel order, two texels to a word with luminance in the high
  // byte of each half: texels 0 and 1 make 0x01FE00FF.
  for (uint32_t word = 0; word < 1024; ++word) {
    const uint32_t even = 2 * word, odd = even + 1;
    const uint32_t expected = ((even & 0xFF) << 8 | (~even & 0xFF)) |
                              ((odd & 0xFF) << 8 | (~odd & 0xFF)) << 16;
    ASSERT_EQ(block[word], expected) << word;
  }
  VO_FreeMemory(block);
}

}  // namespace
