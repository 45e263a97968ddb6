// A glTexImage compiled into a list keeps its level as tiles alone: each client pixel unpacked
// and packed straight into the chip texel (8-bit levels k = nearest(255 c) of each component,
// cut to the texel's fields), with no float texels. Shown for a table of internal formats and
// client types, with pixel transfer and with GL_FLOAT data: the list's block, the board's bytes
// at residency and glGetTexImage after glCallList. Also: the context's textureImageHook
// refusing, glTexSubImage2D into a level a list installed, and the tiled block's memory failing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "captured_list_fixture.h"
#include "context.h"
#include "escape_protocol.h"
#include "kernel32.h"
#include "list.h"
#include "list_stored.h"
#include "state_block.h"
#include "state_words.h"
#include "texel_layout.h"
#include "texture_image.h"
#include "texture_objects.h"

namespace {

using captured_test::CapturedWorld;
using captured_test::Gl;
using list_test::Error;

// ---- What the list's conversion gives, worked out here ----------------------------------------

// The 8-bit level of a component: nearest(255 c), the product in float, ties to even.
uint32_t Level(float c) {
  const float clamped = std::clamp(c, 0.0f, 1.0f);
  return static_cast<uint32_t>(std::lrint(255.0f * clamped));
}

// The components of one client pixel, as the unpacking reads them (0..1 before clamping).
struct Rgba {
  float r, g, b, a;
};

// Client element i of a type: bytes, shorts, signed bytes or floats of a known pattern, and the
// component value each stands for.
struct ClientData {
  GLenum type;
  std::vector<uint8_t> bytes;
  std::vector<float> values;
};

ClientData MakeData(GLenum type, size_t elements) {
  ClientData data{type, {}, {}};
  for (size_t i = 0; i < elements; ++i) {
    switch (type) {
      case GL_UNSIGNED_BYTE: {
        const uint8_t v = static_cast<uint8_t>(i * 37 + 11);
        data.bytes.push_back(v);
        data.values.push_back(v / 255.0f);
        break;
      }
      case GL_UNSIGNED_SHORT: {
        const uint16_t v = static_cast<uint16_t>(i * 9001 + 300);
        data.bytes.resize(data.bytes.size() + 2);
        std::memcpy(&data.bytes[data.bytes.size() - 2], &v, 2);
        data.values.push_back(static_cast<float>(v * double{1.0f / 65535.0f}));
        break;
      }
      case GL_BYTE: {
        const int8_t v = static_cast<int8_t>(static_cast<int>((i * 29) % 256) - 128);
        data.bytes.push_back(static_cast<uint8_t>(v));
        data.values.push_back(static_cast<float>((2.0 * v + 1.0) * double{1.0f / 255.0f}));
        break;
      }
      default: {  // GL_FLOAT, past both ends of 0..1 too
        const float v = static_cast<float>(i) * 0.173f - 0.4f;
        data.bytes.resize(data.bytes.size() + 4);
        std::memcpy(&data.bytes[data.bytes.size() - 4], &v, 4);
        data.values.push_back(v);
        break;
      }
    }
  }
  return data;
}

// The pixel a client format's elements give (luminance goes to red, green and blue).
Rgba PixelOf(GLenum format, const float* e) {
  switch (format) {
    case GL_RGBA: return {e[0], e[1], e[2], e[3]};
    case GL_RGB: return {e[0], e[1], e[2], 1.0f};
    case GL_LUMINANCE_ALPHA: return {e[0], e[0], e[0], e[1]};
    case GL_ALPHA: return {0.0f, 0.0f, 0.0f, e[0]};
    default: return {e[0], e[0], e[0], 1.0f};  // GL_LUMINANCE
  }
}

int Elements(GLenum format) {
  switch (format) {
    case GL_RGBA: return 4;
    case GL_RGB: return 3;
    case GL_LUMINANCE_ALPHA: return 2;
    default: return 1;
  }
}

// The chip texel of a pixel in a level of the base format and chip format.
uint32_t ChipTexel(GLenum base, uint32_t chip, const Rgba& p) {
  const uint32_t r = Level(p.r), g = Level(p.g), b = Level(p.b), a = Level(p.a);
  switch (chip) {
    case VO_TEXEL_RGBA8888: return a << 24 | r << 16 | g << 8 | b;
    case VO_TEXEL_RGB888: return 0xFF000000u | r << 16 | g << 8 | b;
    case VO_TEXEL_RGBA4444: return (a >> 4) << 12 | (r >> 4) << 8 | (g >> 4) << 4 | b >> 4;
    case VO_TEXEL_RGB565: return (r >> 3) << 11 | (g >> 2) << 5 | b >> 3;
    case VO_TEXEL_LA88: return r << 8 | a;  // luminance high, alpha low
    default: return base == GL_ALPHA ? a : r;  // 8-bit
  }
}

// What glGetTexImage(GL_RGBA, GL_FLOAT) gives for a texel's bits.
Rgba Decoded(GLenum base, uint32_t chip, uint32_t bits) {
  const auto f = [bits](int shift, uint32_t max) {
    return static_cast<float>((bits >> shift) & max) / static_cast<float>(max);
  };
  switch (chip) {
    case VO_TEXEL_RGBA8888: return {f(16, 255), f(8, 255), f(0, 255), f(24, 255)};
    case VO_TEXEL_RGB888: return {f(16, 255), f(8, 255), f(0, 255), 1.0f};
    case VO_TEXEL_RGBA4444: return {f(8, 15), f(4, 15), f(0, 15), f(12, 15)};
    case VO_TEXEL_RGB565: return {f(11, 31), f(5, 63), f(0, 31), 1.0f};
    case VO_TEXEL_LA88: return {f(8, 255), 0.0f, 0.0f, f(0, 255)};
    default:
      if (base == GL_ALPHA) return {0.0f, 0.0f, 0.0f, f(0, 255)};
      return {f(0, 255), 0.0f, 0.0f, 1.0f};
  }
}

// The bits of texel (row, column) in a tiled block.
uint32_t BitsAt(const uint8_t* block, uint32_t chip, int32_t width, int32_t height, int32_t row,
                int32_t column) {
  const VO_TiledLayout layout = VO_MakeTiledLayout(chip, width, height);
  const uint32_t offset = VO_TiledTexelOffset(layout, row, column);
  const uint32_t bytes = (chip & VO_TEXEL_32BIT) ? 4 : (chip & VO_TEXEL_16BIT) ? 2 : 1;
  uint32_t bits = 0;
  std::memcpy(&bits, block + offset, bytes);
  return bits;
}

// ---- The table ---------------------------------------------------------------------------------

struct FormatCase {
  const char* name;
  GLint internalFormat;
  GLenum base;
  GLenum format, type;
  uint32_t chip;
  bool wideTexels = false;  // the channel's 32-bit texels
  bool transfer = false;    // red scale 0.5, alpha bias 0.25
  int32_t side = 4;
};

const FormatCase kFormats[] = {
    {"RgbaBytes", GL_RGBA, GL_RGBA, GL_RGBA, GL_UNSIGNED_BYTE, VO_TEXEL_RGBA4444},
    {"RgbShorts", GL_RGB, GL_RGB, GL_RGB, GL_UNSIGNED_SHORT, VO_TEXEL_RGB565},
    {"Rgb5FromLuminance", GL_RGB5, GL_RGB, GL_LUMINANCE, GL_UNSIGNED_BYTE, VO_TEXEL_RGB565},
    {"LuminanceAlphaFloats", GL_LUMINANCE_ALPHA, GL_LUMINANCE_ALPHA, GL_LUMINANCE_ALPHA,
     GL_FLOAT, VO_TEXEL_LA88},
    {"Luminance8SignedBytes", GL_LUMINANCE8, GL_LUMINANCE, GL_LUMINANCE, GL_BYTE, VO_TEXEL_L8},
    {"AlphaBytes", GL_ALPHA, GL_ALPHA, GL_ALPHA, GL_UNSIGNED_BYTE, VO_TEXEL_L8},
    {"IntensityFromRgba", GL_INTENSITY, GL_INTENSITY, GL_RGBA, GL_UNSIGNED_BYTE, VO_TEXEL_L8},
    {"Rgba8FromRgbFloats", GL_RGBA8, GL_RGBA, GL_RGB, GL_FLOAT, VO_TEXEL_RGBA4444},
    {"RgbaBytesWide", GL_RGBA, GL_RGBA, GL_RGBA, GL_UNSIGNED_BYTE, VO_TEXEL_RGBA8888, true},
    {"RgbFloatsWide", 3, GL_RGB, GL_RGB, GL_FLOAT, VO_TEXEL_RGB888, true},
    {"RgbaBytesTransferred", GL_RGBA, GL_RGBA, GL_RGBA, GL_UNSIGNED_BYTE, VO_TEXEL_RGBA4444,
     false, true},
    {"RgbaBytesWideTransferred", GL_RGBA, GL_RGBA, GL_RGBA, GL_UNSIGNED_BYTE,
     VO_TEXEL_RGBA8888, true, true},
    {"LuminanceAlphaOneTexel", GL_LUMINANCE_ALPHA, GL_LUMINANCE_ALPHA, GL_LUMINANCE_ALPHA,
     GL_UNSIGNED_BYTE, VO_TEXEL_LA88, false, false, 1},
    {"LuminanceTwoTexels", GL_LUMINANCE, GL_LUMINANCE, GL_LUMINANCE, GL_UNSIGNED_BYTE,
     VO_TEXEL_L8, false, false, 2},
};

class ListTiledImageTest : public CapturedWorld, public ::testing::WithParamInterface<FormatCase> {
 protected:
  // The level's pixels as the list's conversion sees them: transfer and clamping applied.
  static std::vector<Rgba> Pixels(const FormatCase& c, const ClientData& data) {
    const int n = Elements(c.format);
    std::vector<Rgba> pixels;
    for (int32_t i = 0; i < c.side * c.side; ++i) {
      Rgba p = PixelOf(c.format, &data.values[static_cast<size_t>(i * n)]);
      if (c.transfer) {
        p.r *= 0.5f;
        p.a += 0.25f;
      }
      pixels.push_back(p);
    }
    return pixels;
  }
};

TEST_P(ListTiledImageTest, TheListsLevelHoldsTheChipTexelsOfThePixels) {
  const FormatCase& c = GetParam();
  if (c.wideTexels) vo_liveState.rasterFlags |= VO_RF_32BIT_TEXELS;
  if (c.transfer) {
    Gl<VO_CMD_PixelTransferf>()(GL_RED_SCALE, 0.5f);
    Gl<VO_CMD_PixelTransferf>()(GL_ALPHA_BIAS, 0.25f);
  }
  Gl<VO_CMD_PixelStorei>()(GL_UNPACK_ALIGNMENT, 1);
  const ClientData data =
      MakeData(c.type, static_cast<size_t>(c.side * c.side * Elements(c.format)));
  const std::vector<Rgba> pixels = Pixels(c, data);
  Gl<VO_CMD_NewList>()(1, GL_COMPILE);
  Gl<VO_CMD_TexImage2D>()(GL_TEXTURE_2D, 0, c.internalFormat, c.side, c.side, 0, c.format,
                          c.type, data.bytes.data());
  Gl<VO_CMD_EndList>()();
  ASSERT_EQ(Error(), GLenum{GL_NO_ERROR});
  // The transfer state of the call does not matter: the texels were made when compiled.
  Gl<VO_CMD_PixelTransferf>()(GL_RED_SCALE, 1.0f);
  Gl<VO_CMD_PixelTransferf>()(GL_ALPHA_BIAS, 0.0f);

  const VO_TextureImage* image = ListOf(1)->stored->images;
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->floatTexels, nullptr) << "a list's image holds its tiles alone";
  ASSERT_NE(image->tiledTexels, nullptr);
  EXPECT_EQ(image->fetch, VO_FetchTiledTexel);
  EXPECT_EQ(image->texelSizeBits, c.chip & VO_TEXEL_SIZE_BITS);
  const VO_TiledLayout layout = VO_MakeTiledLayout(c.chip, c.side, c.side);
  EXPECT_EQ(image->tiledSize, VO_TiledSize(layout, 0));
  const auto* block = static_cast<const uint8_t*>(image->tiledTexels);
  for (int32_t row = 0; row < c.side; ++row) {
    for (int32_t column = 0; column < c.side; ++column) {
      const Rgba& p = pixels[static_cast<size_t>(row * c.side + column)];
      EXPECT_EQ(BitsAt(block, c.chip, c.side, c.side, row, column), ChipTexel(c.base, c.chip, p))
          << "texel " << row << "," << column;
    }
  }

  // Installed by the call and drawn: the board receives the block's words.
  Gl<VO_CMD_CallList>()(1);
  Gl<VO_CMD_TexParameteri>()(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  Gl<VO_CMD_Enable>()(GL_TEXTURE_2D);
  core_test::Board().ClearRecords();
  Gl<VO_CMD_Begin>()(GL_TRIANGLES);
  Gl<VO_CMD_End>()();
  ASSERT_EQ(Error(), GLenum{GL_NO_ERROR});
  const auto uploads = core_test::EscapesOf(VO_ESC_LOAD_TEXTURE);
  ASSERT_EQ(uploads.size(), 1u);
  const auto upload = uploads[0].As<VO_LoadTexturePacket>();
  EXPECT_EQ(upload.width, static_cast<uint32_t>(layout.wordsWide));
  EXPECT_EQ(upload.height, static_cast<uint32_t>(layout.wordsHigh));
  const uint8_t* board = core_test::Board().textureMemory().data() + upload.offset;
  for (int32_t row = 0; row < c.side; ++row) {
    for (int32_t column = 0; column < c.side; ++column) {
      const Rgba& p = pixels[static_cast<size_t>(row * c.side + column)];
      EXPECT_EQ(BitsAt(board, c.chip, c.side, c.side, row, column), ChipTexel(c.base, c.chip, p))
          << "board texel " << row << "," << column;
    }
  }

  // Read back through the tiles.
  std::vector<float> read(static_cast<size_t>(c.side * c.side) * 4, -1.0f);
  Gl<VO_CMD_GetTexImage>()(GL_TEXTURE_2D, 0, GL_RGBA, GL_FLOAT, read.data());
  ASSERT_EQ(Error(), GLenum{GL_NO_ERROR});
  for (int32_t i = 0; i < c.side * c.side; ++i) {
    const Rgba want = Decoded(c.base, c.chip, ChipTexel(c.base, c.chip, pixels[static_cast<size_t>(i)]));
    const float* got = &read[static_cast<size_t>(i) * 4];
    EXPECT_EQ(got[0], want.r) << i;
    EXPECT_EQ(got[1], want.g) << i;
    EXPECT_EQ(got[2], want.b) << i;
    EXPECT_EQ(got[3], want.a) << i;
  }
}

INSTANTIATE_TEST_SUITE_P(Formats, ListTiledImageTest, ::testing::ValuesIn(kFormats),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Worked examples ---------------------------------------------------------------------------

using ListTiledImageExamples = CapturedWorld;

// List 1 holds an RGBA image; its level, or null.
const VO_TextureImage* CompileRgba(GLsizei side, const void* texels, GLenum type) {
  Gl<VO_CMD_NewList>()(1, GL_COMPILE);
  Gl<VO_CMD_TexImage2D>()(GL_TEXTURE_2D, 0, GL_RGBA, side, side, 0, GL_RGBA, type, texels);
  Gl<VO_CMD_EndList>()();
  VO_List** link = VO_LookupList(vo_currentContext, 1);
  return link != nullptr && *link != nullptr ? (*link)->stored->images : nullptr;
}

// A few pixels by hand: the list rounds each component to 8 bits first and cuts that to the
// field; the float route rounds to the field at once.
TEST_F(ListTiledImageExamples, APixelIsRoundedToEightBitsThenCut) {
  // 0.3 x 255 is 76.5 as a float product: 76 (to even), nibble 4 (the float route gives 5).
  // Bytes 0x18 and 0xE8 give nibbles 1 and 0xE; GL_FLOAT 1.5 clamps to 1.
  const float texel[4] = {0.3f, 0x18 / 255.0f, 0xE8 / 255.0f, 1.5f};
  const VO_TextureImage* image = CompileRgba(1, texel, GL_FLOAT);
  ASSERT_NE(image, nullptr);
  uint32_t word;
  std::memcpy(&word, image->tiledTexels, 4);
  EXPECT_EQ(word, 0xF000u << 16 | 0xF41Eu) << "the pair's missing texel is (0, 0, 0, 1)";
  // The same under GL_RED_SCALE 2 (0.6: 153, nibble 9) and GL_BLUE_BIAS -0.5 (0.4098: 104.5,
  // nibble 6).
  Gl<VO_CMD_DeleteLists>()(1, 1);
  Gl<VO_CMD_PixelTransferf>()(GL_RED_SCALE, 2.0f);
  Gl<VO_CMD_PixelTransferf>()(GL_BLUE_BIAS, -0.5f);
  image = CompileRgba(1, texel, GL_FLOAT);
  ASSERT_NE(image, nullptr);
  std::memcpy(&word, image->tiledTexels, 4);
  EXPECT_EQ(word & 0xFFFF, 0xF916u);
}

// A 1 x 1 luminance level is one 8-bit block: the three texels past its edges are 0.
TEST_F(ListTiledImageExamples, AnEightBitEdgeBlockIsFilledWithZero) {
  const uint8_t texel = 0x80;
  Gl<VO_CMD_NewList>()(1, GL_COMPILE);
  Gl<VO_CMD_TexImage2D>()(GL_TEXTURE_2D, 0, GL_LUMINANCE, 1, 1, 0, GL_LUMINANCE,
                          GL_UNSIGNED_BYTE, &texel);
  Gl<VO_CMD_EndList>()();
  const VO_TextureImage* image = ListOf(1)->stored->images;
  ASSERT_NE(image, nullptr);
  uint32_t word;
  std::memcpy(&word, image->tiledTexels, 4);
  EXPECT_EQ(word, 0x80u) << "rounded, where the float route truncates an edge block (127)";
  EXPECT_EQ(image->tiledSize, 512);
}

// A bordered 1-D level is three rows high: its texels lie in the middle row (the rows around it
// are packed from zero pixels), and glGetTexImage reads that row back.
TEST_F(ListTiledImageExamples, AOneDimensionalLevelHoldsItsPixelsInItsRow) {
  std::vector<uint8_t> texels(6 * 4);
  for (size_t i = 0; i < texels.size(); ++i) texels[i] = uint8_t(i * 41 + 3);
  Gl<VO_CMD_NewList>()(1, GL_COMPILE);
  Gl<VO_CMD_TexImage1D>()(GL_TEXTURE_1D, 0, GL_RGBA, 6, 1, GL_RGBA, GL_UNSIGNED_BYTE,
                          texels.data());
  Gl<VO_CMD_EndList>()();
  ASSERT_EQ(Error(), GLenum{GL_NO_ERROR});
  const VO_TextureImage* image = ListOf(1)->stored->images;
  ASSERT_NE(image, nullptr);
  ASSERT_EQ(image->height, 3);
  const auto* block = static_cast<const uint8_t*>(image->tiledTexels);
  std::vector<float> want;
  for (int32_t column = 0; column < 6; ++column) {
    const uint8_t* t = &texels[static_cast<size_t>(column) * 4];
    const uint32_t bits =
        ChipTexel(GL_RGBA, VO_TEXEL_RGBA4444, {t[0] / 255.0f, t[1] / 255.0f, t[2] / 255.0f, t[3] / 255.0f});
    EXPECT_EQ(BitsAt(block, VO_TEXEL_RGBA4444, 6, 3, 1, column), bits) << column;
    EXPECT_EQ(BitsAt(block, VO_TEXEL_RGBA4444, 6, 3, 0, column), 0u) << column;
    EXPECT_EQ(BitsAt(block, VO_TEXEL_RGBA4444, 6, 3, 2, column), 0u) << column;
    const Rgba d = Decoded(GL_RGBA, VO_TEXEL_RGBA4444, bits);
    want.insert(want.end(), {d.r, d.g, d.b, d.a});
  }
  Gl<VO_CMD_CallList>()(1);
  EXPECT_EQ(captured_test::Texels(GL_TEXTURE_1D, 6), want);
  EXPECT_EQ(Error(), GLenum{GL_NO_ERROR});
}

// The context's hook refusing: nothing is converted. The record is written all the same and
// its image kept without texels: the call installs a level of the image's size that holds
// none, which glGetTexImage leaves untouched and a sub-image refuses.
int32_t Refuse(VO_Context*, VO_TextureImage* image, GLenum format, GLenum type) {
  EXPECT_NE(image, nullptr);
  EXPECT_EQ(format, GLenum{GL_RGBA});
  EXPECT_EQ(type, GLenum{GL_UNSIGNED_BYTE});
  return 0;
}

TEST_F(ListTiledImageExamples, AHookAnsweringZeroLeavesTheListsImageWithoutTexels) {
  context->hooks.textureImageHook = Refuse;
  const std::vector<uint8_t> texels(4 * 4 * 4, 0x55);
  const uint32_t blocks = platform::heap::LiveBlocks();
  const VO_TextureImage* image = CompileRgba(4, texels.data(), GL_UNSIGNED_BYTE);
  EXPECT_EQ(Error(), GLenum{GL_NO_ERROR});
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->tiledTexels, nullptr);
  EXPECT_EQ(image->floatTexels, nullptr);
  EXPECT_EQ(image->width, 4);
  EXPECT_EQ(Opcodes(ListOf(1)), std::vector<uint32_t>{VO_OP_TEX_IMAGE2D});
  EXPECT_GT(platform::heap::LiveBlocks(), blocks) << "the record and its image";

  Gl<VO_CMD_CallList>()(1);
  GLint width = 0;
  Gl<VO_CMD_GetTexLevelParameteriv>()(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
  EXPECT_EQ(width, 4);
  std::vector<float> read(16 * 4, -1.0f);
  Gl<VO_CMD_GetTexImage>()(GL_TEXTURE_2D, 0, GL_RGBA, GL_FLOAT, read.data());
  EXPECT_EQ(read, std::vector<float>(16 * 4, -1.0f));
  Gl<VO_CMD_TexSubImage2D>()(GL_TEXTURE_2D, 0, 0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE,
                             texels.data());
  EXPECT_EQ(Error(), GLenum{GL_INVALID_OPERATION});
  Gl<VO_CMD_BindTexture>()(GL_TEXTURE_2D, 0);
}

// The tiled block cannot be had: GL_OUT_OF_MEMORY, no record, no image, nothing left behind.
TEST_F(ListTiledImageExamples, ATiledBlockThatCannotBeHadRecordsNothing) {
  const std::vector<uint8_t> texels(64 * 64 * 4, 0x55);
  Gl<VO_CMD_NewList>()(1, GL_COMPILE);
  Gl<VO_CMD_ListBase>()(0);  // the list's run exists before the image is made
  ASSERT_EQ(Error(), GLenum{GL_NO_ERROR});
  const uint32_t blocks = platform::heap::LiveBlocks();
  // The allocations are the record, the unpacked pixels, then the tiles.
  platform::heap::FailNthCall(3);
  Gl<VO_CMD_TexImage2D>()(GL_TEXTURE_2D, 0, GL_RGBA, 64, 64, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                          texels.data());
  platform::heap::ResetFailures();
  EXPECT_EQ(Error(), GLenum{GL_OUT_OF_MEMORY});
  EXPECT_EQ(platform::heap::LiveBlocks(), blocks);
  EXPECT_EQ(context->compilingList->stored->images, nullptr);
  Gl<VO_CMD_EndList>()();
  EXPECT_TRUE(Opcodes(ListOf(1)).size() == 1) << "the glListBase record alone";
}

// ---- Sub-images into a level a list installed ---------------------------------------------------

// glTexSubImage2D into a level installed by glCallList writes a private copy of the list's
// image (untiled into float texels, written, tiled again): glGetTexImage and the drawn quad
// show the new texels, the list's image keeps its tiles alone, and a second call of the list
// puts its own texels back.
TEST_F(ListTiledImageExamples, ASubImageIntoALevelAListInstalledChangesOnlyThatLevel) {
  vo_liveState.rasterFlags |= VO_RF_32BIT_TEXELS;  // 8 bits a component: exact pictures
  constexpr int32_t kSide = 4;
  std::vector<uint8_t> texels(kSide * kSide * 4);
  for (size_t i = 0; i < texels.size(); ++i) texels[i] = i % 4 == 3 ? 255 : uint8_t(i * 29 + 17);
  const VO_TextureImage* image = CompileRgba(kSide, texels.data(), GL_UNSIGNED_BYTE);
  ASSERT_NE(image, nullptr);
  const std::vector<uint8_t> tiles(static_cast<const uint8_t*>(image->tiledTexels),
                                   static_cast<const uint8_t*>(image->tiledTexels) +
                                       image->tiledSize);
  Gl<VO_CMD_CallList>()(1);
  // A 2 x 2 block at (1, 2): red, green, blue, white.
  const uint8_t block[2 * 2 * 4] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
  Gl<VO_CMD_TexSubImage2D>()(GL_TEXTURE_2D, 0, 1, 2, 2, 2, GL_RGBA, GL_UNSIGNED_BYTE, block);
  ASSERT_EQ(Error(), GLenum{GL_NO_ERROR});
  std::vector<uint8_t> want = texels;
  for (int32_t y = 0; y < 2; ++y) {
    std::memcpy(&want[static_cast<size_t>(((2 + y) * kSide + 1) * 4)], &block[y * 8], 8);
  }
  std::vector<uint8_t> read(kSide * kSide * 4, 0);
  Gl<VO_CMD_GetTexImage>()(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, read.data());
  EXPECT_EQ(read, want);
  const VO_TextureImage* level = VO_GetBoundTexture(context, GL_TEXTURE_2D)->levels[0].image;
  EXPECT_NE(level, image) << "the level is the texture's own copy";
  EXPECT_EQ(level->floatTexels, nullptr) << "tiled again";
  EXPECT_EQ(image->floatTexels, nullptr);
  EXPECT_EQ(0, std::memcmp(image->tiledTexels, tiles.data(), tiles.size()));

  // The quad shows the texels, one texel per 8 x 8 pixels.
  Gl<VO_CMD_TexParameteri>()(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  Gl<VO_CMD_TexParameteri>()(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  Gl<VO_CMD_TexEnvi>()(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_DECAL);
  Gl<VO_CMD_Enable>()(GL_TEXTURE_2D);
  constexpr int32_t kOrigin = 8, kQuad = 32;
  const auto drawQuad = [] {
    Gl<VO_CMD_Begin>()(GL_QUADS);
    Gl<VO_CMD_TexCoord2f>()(0, 0);
    Gl<VO_CMD_Vertex2f>()(kOrigin, kOrigin);
    Gl<VO_CMD_TexCoord2f>()(1, 0);
    Gl<VO_CMD_Vertex2f>()(kOrigin + kQuad, kOrigin);
    Gl<VO_CMD_TexCoord2f>()(1, 1);
    Gl<VO_CMD_Vertex2f>()(kOrigin + kQuad, kOrigin + kQuad);
    Gl<VO_CMD_TexCoord2f>()(0, 1);
    Gl<VO_CMD_Vertex2f>()(kOrigin, kOrigin + kQuad);
    Gl<VO_CMD_End>()();
  };
  const auto expectPicture = [&](const std::vector<uint8_t>& shown, const char* what) {
    const std::vector<uint32_t> picture = Picture();
    int32_t wrong = 0;
    for (int32_t y = 0; y < kQuad; ++y) {
      for (int32_t x = 0; x < kQuad; ++x) {
        const uint8_t* t = &shown[static_cast<size_t>(((y / 8) * kSide + x / 8) * 4)];
        const uint32_t got =
            picture[static_cast<size_t>((kOrigin + y) * context_test::kWindowWidth + kOrigin + x)];
        const int channel[3] = {int(got >> 16 & 0xFF), int(got >> 8 & 0xFF), int(got & 0xFF)};
        for (int k = 0; k < 3; ++k) {
          if (std::abs(channel[k] - t[k]) > 3 && wrong++ < 5) {
            ADD_FAILURE() << what << ": pixel " << x << "," << y << " component " << k << ": "
                          << channel[k] << ", want " << int{t[k]};
          }
        }
      }
    }
    EXPECT_EQ(wrong, 0) << what;
  };
  drawQuad();
  ASSERT_EQ(Error(), GLenum{GL_NO_ERROR});
  expectPicture(want, "after the sub-image");

  // The list's own texels again.
  Gl<VO_CMD_CallList>()(1);
  Gl<VO_CMD_GetTexImage>()(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, read.data());
  EXPECT_EQ(read, texels);
  ClearPicture();
  drawQuad();
  expectPicture(texels, "the list called again");
  EXPECT_EQ(Error(), GLenum{GL_NO_ERROR});
}

// No memory for the texture's copy: GL_OUT_OF_MEMORY, the level is still the list's image and
// that image keeps its tiles alone.
TEST_F(ListTiledImageExamples, ASubImageWithoutMemoryForTheCopyLeavesTheListsImage) {
  const std::vector<uint8_t> texels(4 * 4 * 4, 0x33);
  const VO_TextureImage* image = CompileRgba(4, texels.data(), GL_UNSIGNED_BYTE);
  ASSERT_NE(image, nullptr);
  Gl<VO_CMD_CallList>()(1);
  const uint32_t blocks = platform::heap::LiveBlocks();
  platform::heap::FailNthCall(1);
  Gl<VO_CMD_TexSubImage2D>()(GL_TEXTURE_2D, 0, 0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE,
                             texels.data());
  platform::heap::ResetFailures();
  EXPECT_EQ(Error(), GLenum{GL_OUT_OF_MEMORY});
  EXPECT_EQ(VO_GetBoundTexture(context, GL_TEXTURE_2D)->levels[0].image, image);
  EXPECT_EQ(image->floatTexels, nullptr);
  EXPECT_EQ(platform::heap::LiveBlocks(), blocks);
  EXPECT_EQ(captured_test::TexelLevels(GL_TEXTURE_2D, 16), std::vector<uint32_t>(64, 0x33));
}

// glCopyTexSubImage2D into such a level goes the same way: the list's image is left alone.
TEST_F(ListTiledImageExamples, ACopiedSubImageIntoALevelAListInstalledLeavesTheListsImage) {
  const std::vector<uint8_t> texels(4 * 4 * 4, 0x33);
  const VO_TextureImage* image = CompileRgba(4, texels.data(), GL_UNSIGNED_BYTE);
  ASSERT_NE(image, nullptr);
  Gl<VO_CMD_CallList>()(1);
  Gl<VO_CMD_CopyTexSubImage2D>()(GL_TEXTURE_2D, 0, 0, 0, 0, 0, 2, 2);
  ASSERT_EQ(Error(), GLenum{GL_NO_ERROR});
  EXPECT_NE(VO_GetBoundTexture(context, GL_TEXTURE_2D)->levels[0].image, image);
  EXPECT_EQ(image->floatTexels, nullptr);
  std::vector<uint8_t> read(4 * 4 * 4, 0);
  Gl<VO_CMD_GetTexImage>()(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, read.data());
  EXPECT_NE(read, texels) << "the copied block from the window's background";
  Gl<VO_CMD_CallList>()(1);
  Gl<VO_CMD_GetTexImage>()(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, read.data());
  EXPECT_EQ(read, texels);
}

// The level queries of a level a list installed: the internal format, the base format's
// component sizes from the internal-format table.
TEST_F(ListTiledImageExamples, TheLevelQueriesReportTheInternalFormatAndItsSizes) {
  const std::vector<uint8_t> texels(4 * 4 * 2, 0x77);
  Gl<VO_CMD_NewList>()(1, GL_COMPILE);
  Gl<VO_CMD_TexImage2D>()(GL_TEXTURE_2D, 0, GL_LUMINANCE6_ALPHA2, 4, 4, 0, GL_LUMINANCE_ALPHA,
                          GL_UNSIGNED_BYTE, texels.data());
  Gl<VO_CMD_EndList>()();
  Gl<VO_CMD_CallList>()(1);
  const auto query = [](GLenum pname) {
    GLint v = -1;
    Gl<VO_CMD_GetTexLevelParameteriv>()(GL_TEXTURE_2D, 0, pname, &v);
    return v;
  };
  EXPECT_EQ(query(GL_TEXTURE_COMPONENTS), GL_LUMINANCE6_ALPHA2);
  EXPECT_EQ(query(GL_TEXTURE_LUMINANCE_SIZE), 6);
  EXPECT_EQ(query(GL_TEXTURE_ALPHA_SIZE), 2);
  EXPECT_EQ(query(GL_TEXTURE_RED_SIZE), 0);
  EXPECT_EQ(query(GL_TEXTURE_WIDTH), 4);
  EXPECT_EQ(Error(), GLenum{GL_NO_ERROR});
}

}  // namespace
