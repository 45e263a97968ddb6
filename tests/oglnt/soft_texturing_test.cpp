// Software texturing and fog: texel addresses and wrap, each minification filter against texels
// worked out here, the environments, fog after texturing, and a textured triangle.
#include <gtest/gtest.h>

#include <memory>

#include "texture_image.h"
#include "texture_image.h"
#include "soft/texturing.h"
#include "soft/triangles.h"
#include "soft_fixture.h"
#include "texture_objects.h"
#include "texture_state.h"

namespace {

using namespace soft_test;
using Texel = std::array<uint8_t, 4>;  // A, R, G, B

// The test's own texel of level `level` at (column, row): distinct per level and position.
uint32_t PatternWord(int32_t level, int32_t column, int32_t row) {
  return VO_SwColorWord(255 - 20 * level, 10 * column + 1, 10 * row + 2, 40 * level + 3);
}

class TexturingTest : public CaptureWorld {
 protected:
  void SetUp() override {
    CaptureWorld::SetUp();
    if (HasFatalFailure()) return;
    vo_liveState.rasterFlags |= VO_RF_32BIT_TEXELS;
    vo_liveState.texEnv = {GL_REPLACE, 0, 0.0f, 0.0f, 0.0f, 0.0f};
    params.wrapS = params.wrapT = GL_REPEAT;
  }
  void TearDown() override {
    VO_SwSetTexture(nullptr, nullptr);
    CaptureWorld::TearDown();
  }

  // A square RGBA texture of 2^log2 texels with every level down to 1 x 1, 32-bit texels
  // (levels at most one tile wide lie row after row).
  void MakeTexture(int32_t log2, uint32_t (*word)(int32_t, int32_t, int32_t) = PatternWord,
                   int32_t components = 4) {
    texture.log2Largest = log2;
    for (int32_t level = 0; level <= log2; ++level) {
      const int32_t side = 1 << (log2 - level);
      auto& texels = blocks[level];
      texels.assign(static_cast<size_t>(side) * side, 0);
      for (int32_t row = 0; row < side; ++row)
        for (int32_t column = 0; column < side; ++column)
          texels[static_cast<size_t>(row) * side + column] = word(level, column, row);
      VO_TextureImage& image = images[level];
      image = {};
      image.tiledTexels = texels.data();
      image.tiledSize = static_cast<int32_t>(texels.size() * 4);
      image.width = image.height = image.innerWidth = image.innerHeight = side;
      image.log2Width = image.log2Height = log2 - level;
      image.components = components;
      image.internalFormat = static_cast<GLenum>(components);  // the count names the format
      texture.levels[level].image = &image;
    }
    VO_SwSetTexture(&texture, &params);
  }

  // Samples fragments with coordinates (s, t, lod) under the filter, REPLACE on 4 components.
  std::vector<Texel> Sample(GLenum filter, const std::vector<VO_SwTexCoord>& coords) {
    params.minFilter = filter;
    vo_swSpan.count = static_cast<int32_t>(coords.size());
    std::copy(coords.begin(), coords.end(), vo_swTexCoords);
    VO_SwTextureSpan();
    std::vector<Texel> out;
    for (size_t k = 0; k < coords.size(); ++k) {
      const uint32_t w = vo_swColors[k];
      out.push_back({static_cast<uint8_t>(VO_SwChannel(w, 0)), static_cast<uint8_t>(VO_SwChannel(w, 1)),
                     static_cast<uint8_t>(VO_SwChannel(w, 2)), static_cast<uint8_t>(VO_SwChannel(w, 3))});
    }
    return out;
  }

  static Texel Of(uint32_t word) {
    return {static_cast<uint8_t>(VO_SwChannel(word, 0)), static_cast<uint8_t>(VO_SwChannel(word, 1)),
            static_cast<uint8_t>(VO_SwChannel(word, 2)), static_cast<uint8_t>(VO_SwChannel(word, 3))};
  }
  // a moved towards b by (fraction + 1) / 256, rounded down.
  static Texel Lerp(Texel a, Texel b, int32_t fraction) {
    Texel out;
    for (int i = 0; i < 4; ++i) out[i] = static_cast<uint8_t>(a[i] + ((b[i] - a[i]) * (fraction + 1) >> 8));
    return out;
  }
  // The 16.16 coordinate of texel i's centre on a side of n texels.
  static int32_t Centre(int32_t i, int32_t n) { return (2 * i + 1) * 32768 / n; }

  VO_Texture texture{};
  VO_TexParams params{};
  VO_TextureImage images[VO_TEXTURE_LEVELS];
  std::vector<uint32_t> blocks[VO_TEXTURE_LEVELS];
};

TEST_F(TexturingTest, CoordinatesWrapOrClampToTexelIndexes) {
  EXPECT_EQ(VO_SwExpandTexelField(0x8000, 2, GL_REPEAT), 2);
  EXPECT_EQ(VO_SwExpandTexelField(-0x4000, 3, GL_REPEAT), 6);
  EXPECT_EQ(VO_SwExpandTexelField(-0x4000, 3, GL_CLAMP), 0);
  EXPECT_EQ(VO_SwExpandTexelField(0x30000, 3, GL_CLAMP), 7);
  EXPECT_EQ(VO_SwExpandTexelField(0x18000, 3, GL_REPEAT), 4);
}

// The chip's level-of-detail word, a float of 2^(lambda - 56) with the budget in its low four
// bits, becomes the samplers' 8.8 level counted from the smallest level (6 here).
TEST_F(TexturingTest, TheChipsLevelWordBecomesTheSamplersLevel) {
  struct Case {
    uint32_t word;
    float level;
    const char* what;
  };
  const Case cases[] = {
      {0x23800005, 6 * 256, "2^-56: lambda 0, level 0"},
      {0x24000005, 5 * 256, "2^-55: lambda 1"},
      {0x23C00003, 6 * 256 - 128, "1.5 x 2^-56: lambda 0.5"},
      {0x25800005, 2 * 256, "lambda 4"},
      {0x26800005, 0, "lambda 6: the smallest level"},
      {0x27000005, 0, "beyond the smallest level"},
      {0x00000005, 6 * 256, "the budget alone: magnified"},
      {0x20000005, 6 * 256, "magnified"},
      {0xA3800005, 6 * 256, "negative: magnified"},
      {0x7F800005, 0, "infinite: minified past every level"},
  };
  for (const Case& c : cases) EXPECT_EQ(VO_SwLodFromChipWord(c.word, 6), c.level) << c.what;
  EXPECT_EQ(VO_SwLodFromChipWord(0x24000005, 0), 0.0f) << "a texture of one level";
}

TEST_F(TexturingTest, TexelsAreFoundInTheTiledLayout) {
  // A 16 x 16 level of 32-bit texels is two tiles across: (row 0, column 8) is word 128.
  std::vector<uint32_t> block(256, 0);
  block[128] = 0x11223344;
  block[8 * 1 + 7] = 0x55667788;  // row 1, column 7 in the first tile
  VO_TextureImage image{};
  image.tiledTexels = block.data();
  image.tiledSize = 1024;
  image.width = image.height = 16;
  uint8_t out[4];
  VO_SwFetchTexel(out, 8, 0, VO_TEXEL_RGBA8888, &image);
  EXPECT_EQ((Texel{out[0], out[1], out[2], out[3]}), (Texel{0x11, 0x22, 0x33, 0x44}));
  VO_SwFetchTexel(out, 7, 1, VO_TEXEL_RGBA8888, &image);
  EXPECT_EQ((Texel{out[0], out[1], out[2], out[3]}), (Texel{0x55, 0x66, 0x77, 0x88}));
  VO_SwFetchTexel(out, 16, 0, VO_TEXEL_RGBA8888, &image);
  EXPECT_EQ((Texel{out[0], out[1], out[2], out[3]}), (Texel{0, 0, 0, 0})) << "outside";
  // A 16 x 16 RGB565 level is one tile: (row 1, column 1) is half-word 17.
  std::vector<uint32_t> half(128, 0);
  half[8] = 0xBEEF0000;
  image.tiledTexels = half.data();
  image.tiledSize = 512;
  VO_SwFetchTexel(out, 1, 1, VO_TEXEL_RGB565, &image);
  EXPECT_EQ((Texel{out[0], out[1], out[2], out[3]}), (Texel{0xFF, 0xBF, 0xDF, 0x7F}));
  // 4444 fields f become f << 4 | 0xF; a luminance texel fills every byte.
  half[0] = 0x1234;
  VO_SwFetchTexel(out, 0, 0, VO_TEXEL_RGBA4444, &image);
  EXPECT_EQ((Texel{out[0], out[1], out[2], out[3]}), (Texel{0x1F, 0x2F, 0x3F, 0x4F}));
  VO_SwFetchTexel(out, 0, 0, VO_TEXEL_L8, &image);
  EXPECT_EQ((Texel{out[0], out[1], out[2], out[3]}), (Texel{0xFF, 0x34, 0x34, 0x34}));
}

// The texel size comes from the level's component count, the one the level was tiled with:
// a sized internal format names another chip format (GL_RGBA8 RGBA8888, GL_RGBA4 RGBA4444) that
// the level is not stored in. One-component levels read as their internal format says.
TEST_F(TexturingTest, ALevelIsReadInTheChipFormatOfItsComponentCount) {
  struct Case {
    const char* what;
    bool wideTexels;
    GLenum internalFormat;
    int32_t components;
    uint32_t word;  // texel (0, 0) and the next ones of the word
    Texel expected;  // the sampled texel as A, R, G, B
  };
  const Case cases[] = {
      {"GL_RGBA8 in 16-bit texels", false, GL_RGBA8, 4, 0xABCD1234, Texel{0x1F, 0x2F, 0x3F, 0x4F}},
      {"GL_RGBA4 in 32-bit texels", true, GL_RGBA4, 4, 0xABCD1234, Texel{0xAB, 0xCD, 0x12, 0x34}},
      {"GL_RGB8 in 16-bit texels", false, GL_RGB8, 3, 0xF800, Texel{0xFF, 0xFF, 0x03, 0x07}},
      {"GL_ALPHA8 as alpha", false, GL_ALPHA8, 1, 0x5A, Texel{0x5A, 0xFF, 0xFF, 0xFF}},
      {"GL_INTENSITY as intensity", false, GL_INTENSITY, 1, 0x5A, Texel{0x5A, 0x5A, 0x5A, 0x5A}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.wideTexels) {
      vo_liveState.rasterFlags |= VO_RF_32BIT_TEXELS;
    } else {
      vo_liveState.rasterFlags &= ~VO_RF_32BIT_TEXELS;
    }
    MakeTexture(1, [](int32_t, int32_t, int32_t) { return 0u; }, c.components);
    blocks[0][0] = c.word;
    images[0].internalFormat = c.internalFormat;
    vo_swTexCoords[0] = {Centre(0, 2), Centre(0, 2), 0};
    VO_SwSampleNearest(1);
    const uint8_t* got = vo_swTexels[0];
    EXPECT_EQ((Texel{got[0], got[1], got[2], got[3]}), c.expected);
  }
}

TEST_F(TexturingTest, EachMinificationFilterGivesTheTexelsWorkedOutHere) {
  MakeTexture(3);  // levels 8, 4, 2, 1
  const auto texel = [](int32_t level, int32_t c, int32_t r) { return Of(PatternWord(level, c, r)); };
  // Nearest: the texel the coordinate falls in.
  EXPECT_EQ(Sample(GL_NEAREST, {{Centre(5, 8), Centre(2, 8), 0}, {0x8000, 0xE000, 0}}),
            (std::vector<Texel>{texel(0, 5, 2), texel(0, 4, 7)}));
  // Linear: at a texel's centre nothing of the neighbour but the +1 rounding; half way, half.
  const int32_t between = Centre(3, 8) + 4096;  // half way from texel 3 to texel 4
  EXPECT_EQ(Sample(GL_LINEAR, {{Centre(3, 8), Centre(6, 8), 0}, {between, Centre(1, 8), 0}}),
            (std::vector<Texel>{
                Lerp(Lerp(texel(0, 3, 6), texel(0, 4, 6), 0), Lerp(texel(0, 3, 7), texel(0, 4, 7), 0), 0),
                Lerp(Lerp(texel(0, 3, 1), texel(0, 4, 1), 128), Lerp(texel(0, 3, 2), texel(0, 4, 2), 128),
                     0)}));
  // Mipmaps: LOD n.f counts levels from the smallest (n = 0 the 1 x 1 level, 3 or more level 0).
  const int32_t s = Centre(0, 8), t = Centre(0, 8);
  EXPECT_EQ(Sample(GL_NEAREST_MIPMAP_NEAREST, {{s, t, 0x000}, {s, t, 0x17F}, {s, t, 0x180}, {s, t, 0x900}}),
            (std::vector<Texel>{texel(3, 0, 0), texel(2, 0, 0), texel(1, 0, 0), texel(0, 0, 0)}));
  // Bilinear in level 3 (1 x 1, repeating) is its one texel moved by nothing.
  EXPECT_EQ(Sample(GL_LINEAR_MIPMAP_NEAREST, {{s, t, 0x000}, {s, t, -0x500}}),
            (std::vector<Texel>{texel(3, 0, 0), texel(3, 0, 0)}))
      << "a negative LOD keeps to the smallest level";
  EXPECT_EQ(Sample(GL_NEAREST_MIPMAP_LINEAR, {{s, t, 0x240}, {s, t, 0x0FF}, {s, t, 0x000}}),
            (std::vector<Texel>{Lerp(texel(1, 0, 0), texel(0, 0, 0), 0x40),
                                Lerp(texel(3, 0, 0), texel(2, 0, 0), 0xFF),
                                Lerp(texel(3, 0, 0), texel(2, 0, 0), 0)}));
  // Linear mipmap linear at level 3 and 2 (sides 1 and 2, repeating): level 2's 2 x 2 bilinear
  // at (0.0625, 0.0625) mixes texel 0 with texel 1 (the repeat's neighbour) at fraction 160.
  const auto level2 = [&](int32_t f) {
    const Texel top = Lerp(Lerp(texel(2, 1, 1), texel(2, 0, 1), f), Lerp(texel(2, 1, 0), texel(2, 0, 0), f), f);
    return top;
  };
  const Texel mixed = Lerp(texel(3, 0, 0), level2(160), 0x80);
  EXPECT_EQ(Sample(GL_LINEAR_MIPMAP_LINEAR, {{s, t, 0x080}}), (std::vector<Texel>{mixed}));
}

struct EnvCase {
  const char* name;
  GLenum mode;
  int32_t components;
  uint32_t texelWord;  // every texel
  std::array<int32_t, 3> fragment;
  uint32_t alphaIn;
  uint32_t expected;   // A, R, G, B word
};

TEST_F(TexturingTest, TheEnvironmentsCombineTexelAndFragment) {
  const EnvCase cases[] = {
      {"modulate L255", GL_MODULATE, 1, 0xFFFFFFFF, {200, 100, 50}, 77, Word(77, 200, 100, 50)},
      {"modulate L0", GL_MODULATE, 1, 0, {200, 100, 50}, 77, Word(77, 0, 0, 0)},
      {"blend L0 keeps the fragment", GL_BLEND, 1, 0, {200, 100, 50}, 77, Word(77, 200, 100, 50)},
      {"replace rgba", GL_REPLACE, 4, Word(10, 20, 30, 40), {1, 2, 3}, 9, Word(10, 20, 30, 40)},
      {"replace rgb keeps alpha", GL_REPLACE, 3, Word(10, 20, 30, 40), {1, 2, 3}, 9, Word(9, 20, 30, 40)},
      {"decal rgb", GL_DECAL, 3, Word(10, 20, 30, 40), {1, 2, 3}, 9, Word(9, 20, 30, 40)},
      {"decal rgba", GL_DECAL, 4, Word(127, 255, 0, 100), {100, 100, 100}, 9,
       Word(9, (100 * 129 + 255 * 128) >> 8, (100 * 129) >> 8, (100 * 129 + 100 * 128) >> 8)},
      {"modulate rgba", GL_MODULATE, 4, Word(127, 255, 0, 63), {200, 200, 200}, 200,
       Word(100, 200, 0, 50)},
      {"blend rgba", GL_BLEND, 4, Word(255, 255, 0, 127), {200, 200, 200}, 200,
       Word(200, (200 * 1 + 51 * 256) >> 8, (200 * 256 + 102 * 1) >> 8, (200 * 129 + 153 * 128) >> 8)},
  };
  vo_liveState.texEnv = {GL_MODULATE, 0, 0.0f, 0.2f, 0.4f, 0.6f};
  for (const EnvCase& c : cases) {
    SCOPED_TRACE(c.name);
    static uint32_t word;
    word = c.texelWord;
    MakeTexture(1, [](int32_t, int32_t, int32_t) { return word; }, c.components);
    vo_liveState.texEnv.mode = c.mode;
    params.minFilter = GL_NEAREST;
    vo_swPixelCount = 1;
    vo_swPixelList[0] = {150, 60, 0, VO_SwColorWord(c.alphaIn, 0, 0, 0)};
    std::copy(c.fragment.begin(), c.fragment.end(), vo_swFragmentColors[0]);
    vo_swTexCoords[0] = {0, 0, 0};
    VO_SwTexturePixelList();
    EXPECT_EQ(vo_swPixelList[0].color, c.expected);
  }
}

TEST_F(TexturingTest, FogFollowsTexturing) {
  MakeTexture(0, [](int32_t, int32_t, int32_t) { return Word(255, 200, 100, 0); });
  params.minFilter = GL_NEAREST;
  vo_liveState.stateFlags |= VO_SF_FOG;
  vo_liveState.fogColor[1] = 10.0f;
  vo_liveState.fogColor[2] = 20.0f;
  vo_liveState.fogColor[3] = 30.0f;
  vo_swSpan.count = 3;
  const float factors[] = {255.0f, 0.0f, -40.0f};
  std::copy(factors, factors + 3, vo_swFogFactors);
  for (int k = 0; k < 3; ++k) vo_swTexCoords[k] = {0, 0, 0};
  VO_SwTextureSpan();
  EXPECT_EQ(vo_swColors[0], Word(255, 200, 100, 0));
  EXPECT_EQ(vo_swColors[1], Word(255, 10, 20, 30));
  EXPECT_EQ(vo_swColors[2], Word(255, 10, 20, 30));
}

TEST_F(TexturingTest, ATexturedTriangleShowsItsTexels) {
  MakeTexture(3);
  params.minFilter = GL_NEAREST;
  // s from 0 at the left to 1 at the right over 80 pixels: each texel column spans 10 pixels.
  VO_Vertex a = Vertex(L, T, 0.5f, {256, 256, 256, 256}, 0.0f, 0.3f);
  VO_Vertex b = Vertex(L + 80, T, 0.5f, {256, 256, 256, 256}, 1.0f, 0.3f);
  VO_Vertex c = Vertex(L, T + 20, 0.5f, {256, 256, 256, 256}, 0.0f, 0.3f);
  VO_SwTriangleTextured(&a, &b, &c);
  ASSERT_FALSE(Captured().empty());
  const auto& row = Captured().front();
  for (int32_t k = 0; k < row.span.count; k += 7) {
    const int32_t column = VO_SwExpandTexelField(row.tex[k].s, 3, GL_REPEAT);
    EXPECT_EQ(row.colors[k], PatternWord(0, column, 2)) << k;
    EXPECT_NEAR(column, (row.span.x - kWindow.left + k) / 10, 1);
  }
}

}  // namespace
