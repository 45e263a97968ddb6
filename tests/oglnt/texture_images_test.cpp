// Texture images through the proc table: glTexImage over formats x types x sizes with the
// texels read back through the level's fetch, the errors in their order, sub-images, copies
// from the frame buffer, proxies, completeness and the direct 2-D path.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <string>
#include <vector>

#include "context.h"
#include "gl_fixture.h"
#include "state_block.h"
#include "state_words.h"
#include "texture_images.h"
#include "texture_objects.h"

namespace {

using gl_test::Gl;

// A colour in the 0 to 1 range, the form in which source pixels and fetched texels are compared.
struct Rgba {
  float r, g, b, a;
};

// The client value of component c of pixel i, as a byte.
uint8_t SourceByte(int32_t i, int32_t c) { return static_cast<uint8_t>(i * 37 + c * 91 + 11); }

// Components per pixel in client memory; GL_LUMINANCE, GL_ALPHA and GL_RED share the default of 1.
int32_t Elements(GLenum format) {
  switch (format) {
    case GL_RGBA: return 4;
    case GL_RGB: return 3;
    case GL_LUMINANCE_ALPHA: return 2;
    default: return 1;
  }
}

// A client image of w x h pixels with rows aligned to 4 bytes.
std::vector<uint8_t> ClientImage(GLenum format, GLenum type, int32_t w, int32_t h) {
  const int32_t size = type == GL_FLOAT ? 4 : type == GL_UNSIGNED_SHORT ? 2 : 1;
  // Rounding up to 4 matches the default GL_UNPACK_ALIGNMENT: one RGB pixel of bytes takes 3 bytes
  // but its row takes 4. Without it GL would read later rows from the wrong place.
  const int32_t rowBytes = (w * Elements(format) * size + 3) / 4 * 4;
  std::vector<uint8_t> image(static_cast<size_t>(rowBytes) * h);
  for (int32_t y = 0; y < h; ++y) {
    for (int32_t x = 0; x < w; ++x) {
      for (int32_t c = 0; c < Elements(format); ++c) {
        // Pixels are numbered without the row padding, so SourceColor can work out the same value
        // from y * w + x alone.
        const uint8_t v = SourceByte(y * w + x, c);
        uint8_t* at = image.data() + y * rowBytes + (x * Elements(format) + c) * size;
        if (type == GL_FLOAT) {
          const float f = v / 255.0f;
          std::memcpy(at, &f, 4);
        } else if (type == GL_UNSIGNED_SHORT) {
          // Multiplying by 257 repeats the byte in both halves, and 65535 is 255 * 257, so the
          // short stands for exactly the same fraction as the byte: 0x0B becomes 0x0B0B.
          const uint16_t s = static_cast<uint16_t>(v * 257);
          std::memcpy(at, &s, 2);
        } else {
          *at = v;
        }
      }
    }
  }
  return image;
}

// The colour GL makes of pixel i of the client format.
Rgba SourceColor(GLenum format, int32_t i) {
  // Follows GL's expansion to RGBA: luminance is copied to red, green and blue, missing colours
  // become 0 and a missing alpha becomes 1.
  const auto v = [i](int32_t c) { return SourceByte(i, c) / 255.0f; };
  switch (format) {
    case GL_RGBA: return {v(0), v(1), v(2), v(3)};
    case GL_RGB: return {v(0), v(1), v(2), 1.0f};
    case GL_LUMINANCE: return {v(0), v(0), v(0), 1.0f};
    case GL_LUMINANCE_ALPHA: return {v(0), v(0), v(0), v(1)};
    case GL_ALPHA: return {0.0f, 0.0f, 0.0f, v(0)};
    default: return {v(0), 0.0f, 0.0f, 1.0f};  // GL_RED
  }
}

// One internal format with the base format the level must report and the tolerance its texels
// need.
struct ImageCase {
  GLenum internalFormat;
  GLenum base;
  float step;  // one step of the level's chip field
};
// For RGB the step is that of the five-bit red and blue; green has six bits and falls well within
// it.
const ImageCase kInternalFormats[] = {
    // A level's chip format follows its component count: 4444 and 565 without 32-bit texels.
    {GL_RGBA, GL_RGBA, 1.0f / 15},       {GL_RGBA8, GL_RGBA, 1.0f / 15},
    {GL_RGB, GL_RGB, 1.0f / 31},         {GL_RGB8, GL_RGB, 1.0f / 31},
    {GL_LUMINANCE, GL_LUMINANCE, 1.0f / 255},
    {GL_LUMINANCE_ALPHA, GL_LUMINANCE_ALPHA, 1.0f / 255},
    {GL_ALPHA, GL_ALPHA, 1.0f / 255},    {GL_INTENSITY, GL_INTENSITY, 1.0f / 255},
};
const GLenum kClientFormats[] = {GL_RGBA, GL_RGB, GL_LUMINANCE, GL_LUMINANCE_ALPHA, GL_ALPHA,
                                 GL_RED};
const GLenum kTypes[] = {GL_UNSIGNED_BYTE, GL_UNSIGNED_SHORT, GL_FLOAT};
// Sides of 1 and unequal sides are included so that swapped width and height, or a level narrower
// than a tile, would show up.
const struct { int32_t w, h; } kSizes[] = {{1, 1}, {2, 2}, {4, 2}, {16, 16}, {64, 8}, {1, 32}};

// Calls go in through the proc table and results are read from the texture bound in the context,
// so a test sees both the GL error and the stored level.
class TextureImagesTest : public gl_test::CurrentContextTest {
 protected:
  void TexImage2D(GLenum target, GLint level, GLint internal, GLsizei w, GLsizei h,
                  GLint border, GLenum format, GLenum type, const void* pixels) {
    Gl<VO_CMD_TexImage2D>()(target, level, internal, w, h, border, format, type, pixels);
  }
  VO_Texture* Bound(GLenum target) { return VO_GetBoundTexture(context, target); }
  // Null until the level has been specified. Tests take the pointer again after a call that may
  // replace the image.
  VO_TextureImage* Level(GLenum target, int32_t level) {
    return Bound(target)->levels[level].image;
  }
  // Row comes before column, and both count from inside the border, so a bordered level also
  // accepts -1.
  VO_TexelValue Fetch(GLenum target, int32_t level, int32_t row, int32_t column) {
    VO_TexelValue value{};
    VO_FetchLevelTexel(Bound(target), Level(target, level), row, column, &value);
    return value;
  }
  // The level's texels against the colours, component by component within one field step.
  void ExpectTexels(GLenum target, int32_t level, GLenum base, float step, int32_t w,
                    int32_t h, Rgba (*color)(GLenum, int32_t), GLenum format) {
    for (int32_t y = 0; y < h; ++y) {
      for (int32_t x = 0; x < w; ++x) {
        const Rgba want = color(format, y * w + x);
        const VO_TexelValue got = Fetch(target, level, y, x);
        // One field step covers truncation as well as rounding; the small extra absorbs float
        // error in the division.
        const float tolerance = step + 1e-4f;
        // The cases fall through from more components to fewer: RGBA checks alpha and then the
        // three colours, luminance-alpha checks alpha and then luminance.
        switch (base) {
          case GL_RGBA:
            ASSERT_NEAR(got.alpha, want.a, tolerance) << x << "," << y;
            [[fallthrough]];
          case GL_RGB:
            ASSERT_NEAR(got.red, want.r, tolerance) << x << "," << y;
            ASSERT_NEAR(got.green, want.g, tolerance) << x << "," << y;
            ASSERT_NEAR(got.blue, want.b, tolerance) << x << "," << y;
            break;
          case GL_LUMINANCE_ALPHA:
            ASSERT_NEAR(got.alpha, want.a, tolerance) << x << "," << y;
            [[fallthrough]];
          // GL takes luminance and intensity from the red component, so red is the value wanted
          // unless the level is GL_ALPHA. A GL_ALPHA image loaded into a luminance level must
          // therefore read 0.
          default:
            // One-component levels are stored as L8 bytes of their single component.
            ASSERT_NEAR(got.luminance, base == GL_ALPHA ? want.a : want.r, tolerance)
                << x << "," << y;
        }
      }
    }
  }
};

TEST_F(TextureImagesTest, FormatsTypesAndSizesReadBackThroughTheFetch) {
  // Eight internal formats, six client formats, three types and six sizes make 864 uploads. They
  // all replace level 0 of the same texture, so a stale field from an earlier image would be
  // caught too.
  for (const ImageCase& internal : kInternalFormats) {
    for (GLenum format : kClientFormats) {
      for (GLenum type : kTypes) {
        for (const auto& size : kSizes) {
          SCOPED_TRACE(std::to_string(internal.internalFormat) + " from " +
                       std::to_string(format) + "/" + std::to_string(type) + " " +
                       std::to_string(size.w) + "x" + std::to_string(size.h));
          const std::vector<uint8_t> pixels = ClientImage(format, type, size.w, size.h);
          // The pixels are in the layout of the default unpack state, which this test leaves
          // alone.
          TexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(internal.internalFormat), size.w,
                     size.h, 0, format, type, pixels.data());
          ASSERT_EQ(TakeError(), GLenum{GL_NO_ERROR});
          const VO_TextureImage* image = Level(GL_TEXTURE_2D, 0);
          ASSERT_NE(image, nullptr);
          ASSERT_NE(image->tiledTexels, nullptr);
          EXPECT_EQ(image->baseFormat[0], internal.base);
          // The sides are powers of two, so the logarithm is whole: 64x8 must give 6 and 3, and a
          // side of 1 gives 0.
          EXPECT_EQ(image->log2Width, static_cast<int32_t>(std::log2(size.w)));
          EXPECT_EQ(image->log2Height, static_cast<int32_t>(std::log2(size.h)));
          ExpectTexels(GL_TEXTURE_2D, 0, internal.base, internal.step, size.w, size.h,
                       SourceColor, format);
        }
      }
    }
  }
}

// One call of glTexImage2D with its arguments and the single error it must raise.
struct ErrorCase {
  const char* title;
  GLenum target;
  GLint level, internal;
  GLsizei w, h;
  GLint border;
  GLenum format, type;
  GLenum error;
};
// Rows with two faults fix the order of the checks: level 20 alone would be GL_INVALID_VALUE, but
// the type GL_BITMAP is reported first as GL_INVALID_ENUM. The largest side is 1024, so level 10
// is the last one, and 2050 is 2048 plus a border on both sides.
const ErrorCase kErrors[] = {
    {"a 1-D target", GL_TEXTURE_1D, 0, GL_RGBA, 4, 4, 0, GL_RGBA, GL_UNSIGNED_BYTE, GL_INVALID_ENUM},
    {"no such target", GL_TEXTURE_ENV, 0, GL_RGBA, 4, 4, 0, GL_RGBA, GL_UNSIGNED_BYTE, GL_INVALID_ENUM},
    {"a bad type before a bad level", GL_TEXTURE_2D, 20, GL_RGBA, 4, 4, 0, GL_RGBA, GL_BITMAP,
     GL_INVALID_ENUM},
    {"a bad format before a bad internal format", GL_TEXTURE_2D, 0, 77, 4, 4, 0,
     GL_DEPTH_COMPONENT, GL_UNSIGNED_BYTE, GL_INVALID_ENUM},
    {"level 11", GL_TEXTURE_2D, 11, GL_RGBA, 4, 4, 0, GL_RGBA, GL_UNSIGNED_BYTE, GL_INVALID_VALUE},
    {"level -1", GL_TEXTURE_2D, -1, GL_RGBA, 4, 4, 0, GL_RGBA, GL_UNSIGNED_BYTE, GL_INVALID_VALUE},
    {"internal format 5", GL_TEXTURE_2D, 0, 5, 4, 4, 0, GL_RGBA, GL_UNSIGNED_BYTE, GL_INVALID_VALUE},
    {"BGR as internal format", GL_TEXTURE_2D, 0, GL_BGR_EXT, 4, 4, 0, GL_RGBA, GL_UNSIGNED_BYTE,
     GL_INVALID_VALUE},
    {"border 2", GL_TEXTURE_2D, 0, GL_RGBA, 4, 4, 2, GL_RGBA, GL_UNSIGNED_BYTE, GL_INVALID_VALUE},
    {"width 3", GL_TEXTURE_2D, 0, GL_RGBA, 3, 4, 0, GL_RGBA, GL_UNSIGNED_BYTE, GL_INVALID_VALUE},
    {"height 6 with border 0", GL_TEXTURE_2D, 0, GL_RGBA, 4, 6, 0, GL_RGBA, GL_UNSIGNED_BYTE,
     GL_INVALID_VALUE},
    {"width -2", GL_TEXTURE_2D, 0, GL_RGBA, -2, 4, 0, GL_RGBA, GL_UNSIGNED_BYTE, GL_INVALID_VALUE},
    {"width INT_MIN", GL_TEXTURE_2D, 0, GL_RGBA, INT_MIN, 4, 0, GL_RGBA, GL_UNSIGNED_BYTE,
     GL_INVALID_VALUE},
    {"width 2048", GL_TEXTURE_2D, 0, GL_RGBA, 2048, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE,
     GL_INVALID_VALUE},
    {"height 2050 with a border", GL_TEXTURE_2D, 0, GL_RGBA, 4, 2050, 1, GL_RGBA,
     GL_UNSIGNED_BYTE, GL_INVALID_VALUE},
};

TEST_F(TextureImagesTest, ErrorsComeInTheirOrderAndKeepTheOldLevel) {
  const std::vector<uint8_t> texels(16 * 4, 0x80);
  TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 4, 4, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
  ASSERT_EQ(TakeError(), GLenum{GL_NO_ERROR});
  // Both the pointer and the id are remembered: the pointer shows that the image was not replaced,
  // the id that it was not specified again in place.
  const VO_TextureImage* kept = Level(GL_TEXTURE_2D, 0);
  const uint32_t keptId = kept->imageId;
  for (const ErrorCase& c : kErrors) {
    TexImage2D(c.target, c.level, c.internal, c.w, c.h, c.border, c.format, c.type,
               texels.data());
    EXPECT_EQ(TakeError(), c.error) << c.title;
    EXPECT_EQ(Level(GL_TEXTURE_2D, 0), kept) << c.title;
    EXPECT_EQ(Level(GL_TEXTURE_2D, 0)->imageId, keptId) << c.title;
  }
  // The same arguments succeeded above, so the open Begin is the only cause of the error here.
  EnterBegin();
  TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 4, 4, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
  LeaveBegin();
  EXPECT_EQ(TakeError(), GLenum{GL_INVALID_OPERATION});
  EXPECT_EQ(Level(GL_TEXTURE_2D, 0), kept);
}

TEST_F(TextureImagesTest, WidthZeroGivesALevelWithoutTexels) {
  // GL accepts a zero size. The level then exists but holds no texels, which is different from a
  // level never specified, whose image pointer is null.
  TexImage2D(GL_TEXTURE_2D, 0, GL_RGB, 0, 0, 0, GL_RGB, GL_UNSIGNED_BYTE, nullptr);
  ASSERT_EQ(TakeError(), GLenum{GL_NO_ERROR});
  const VO_TextureImage* image = Level(GL_TEXTURE_2D, 0);
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->floatTexels, nullptr);
  EXPECT_EQ(image->tiledTexels, nullptr);
  // The level still gets a fetch function, so a fetch through it has something to call. Without
  // texels the texture cannot be complete.
  EXPECT_EQ(image->fetch, &VO_FetchTexelNone);
  EXPECT_FALSE(VO_IsTextureComplete(context, Bound(GL_TEXTURE_2D)));
}

// Null pixels give zero texels that a sub-image can then fill, on the direct path (RGB bytes)
// and on the general path (floats).
TEST_F(TextureImagesTest, NullPixelsGiveZeroTexelsThatSubImagesFill) {
  // With 8-bit fields the patches can be checked to 1/255; the 4444 format would allow only steps
  // of 1/15.
  vo_liveState.rasterFlags |= VO_RF_32BIT_TEXELS;
  for (GLenum type : {GL_UNSIGNED_BYTE, GL_FLOAT}) {
    TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 8, 8, 0, GL_RGBA, type, nullptr);
    ASSERT_EQ(TakeError(), GLenum{GL_NO_ERROR});
    ASSERT_NE(Level(GL_TEXTURE_2D, 0)->tiledTexels, nullptr);
    // Alpha must be 0, not the opaque 1 of a filled-in component, which shows that the texels
    // themselves were zeroed.
    EXPECT_EQ(Fetch(GL_TEXTURE_2D, 0, 7, 7).alpha, 0.0f);
    const std::vector<uint8_t> patch = ClientImage(GL_RGBA, GL_UNSIGNED_BYTE, 2, 2);
    for (int32_t pass = 0; pass < 2; ++pass) {
      // The first pass writes columns 3 and 4, the second columns 5 and 6, both in rows 5 and 6.
      // No position is aligned to a tile or, in x, to an even column.
      Gl<VO_CMD_TexSubImage2D>()(GL_TEXTURE_2D, 0, 3 + pass * 2, 5, 2, 2, GL_RGBA,
                                 GL_UNSIGNED_BYTE, patch.data());
      ASSERT_EQ(TakeError(), GLenum{GL_NO_ERROR});
    }
    // Checked only after both writes, so the second sub-image is also shown to keep the texels of
    // the first.
    for (int32_t pass = 0; pass < 2; ++pass) {
      for (int32_t y = 0; y < 2; ++y) {
        for (int32_t x = 0; x < 2; ++x) {
          const Rgba want = SourceColor(GL_RGBA, y * 2 + x);
          const VO_TexelValue got = Fetch(GL_TEXTURE_2D, 0, 5 + y, 3 + pass * 2 + x);
          EXPECT_NEAR(got.red, want.r, 1.0f / 255);
          EXPECT_NEAR(got.alpha, want.a, 1.0f / 255);
        }
      }
    }
    EXPECT_EQ(Fetch(GL_TEXTURE_2D, 0, 4, 3).alpha, 0.0f);  // outside the patches
  }
}

TEST_F(TextureImagesTest, SubImageRangesAndLevelsWithoutTexels) {
  // Enough bytes for the largest legal range, 8x8 RGBA.
  const std::vector<uint8_t> texels(64 * 4);
  Gl<VO_CMD_TexSubImage2D>()(GL_TEXTURE_2D, 0, 0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE,
                             texels.data());
  EXPECT_EQ(TakeError(), GLenum{GL_INVALID_OPERATION});  // no level 0 yet
  TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 8, 8, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
  // An empty range is legal and an end exactly at the edge passes, while 7 + 2 = 9 is past a width
  // of 8. The INT_MAX rows need a check that does not depend on offset plus size, since that sum
  // overflows an int.
  const struct { GLint x, y; GLsizei w, h; GLenum error; } kRanges[] = {
      {0, 0, 8, 8, GL_NO_ERROR},         {7, 7, 1, 1, GL_NO_ERROR},
      {0, 0, 0, 0, GL_NO_ERROR},         {-1, 0, 1, 1, GL_INVALID_VALUE},
      {7, 0, 2, 1, GL_INVALID_VALUE},    {0, 0, -1, 1, GL_INVALID_VALUE},
      {INT_MAX, 0, 1, 1, GL_INVALID_VALUE}, {0, INT_MAX, 1, 1, GL_INVALID_VALUE},
      {1, 1, INT_MAX, 1, GL_INVALID_VALUE},
  };
  for (const auto& r : kRanges) {
    Gl<VO_CMD_TexSubImage2D>()(GL_TEXTURE_2D, 0, r.x, r.y, r.w, r.h, GL_RGBA,
                               GL_UNSIGNED_BYTE, texels.data());
    EXPECT_EQ(TakeError(), r.error) << r.x << "," << r.y << " " << r.w << "x" << r.h;
  }
  // A proxy has no texels to write, so as a sub-image target it is a bad enum, unlike in
  // glTexImage2D.
  Gl<VO_CMD_TexSubImage2D>()(GL_PROXY_TEXTURE_2D, 0, 0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE,
                             texels.data());
  EXPECT_EQ(TakeError(), GLenum{GL_INVALID_ENUM});
  Gl<VO_CMD_TexSubImage2D>()(GL_TEXTURE_2D, 11, 0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE,
                             texels.data());
  EXPECT_EQ(TakeError(), GLenum{GL_INVALID_VALUE});
}

TEST_F(TextureImagesTest, BorderedOneDimensionalWritesShareTheRow) {
  std::vector<uint8_t> texels(10);
  // Ten texels are eight inside plus one border texel at each end, with values from 0 to 180.
  for (int32_t i = 0; i < 10; ++i) texels[i] = static_cast<uint8_t>(20 * i);
  Gl<VO_CMD_TexImage1D>()(GL_TEXTURE_1D, 0, GL_LUMINANCE, 10, 1, GL_LUMINANCE,
                          GL_UNSIGNED_BYTE, texels.data());
  ASSERT_EQ(TakeError(), GLenum{GL_NO_ERROR});
  const VO_TextureImage* image = Level(GL_TEXTURE_1D, 0);
  EXPECT_EQ(image->width, 10);
  // A bordered 1-D level is stored as three rows, the real one between two border rows.
  // innerHeight stays 1, and log2Width counts only the eight inner texels.
  EXPECT_EQ(image->height, 3);
  EXPECT_EQ(image->innerHeight, 1);
  EXPECT_EQ(image->log2Width, 3);
  const uint8_t patch[2] = {255, 254};
  Gl<VO_CMD_TexSubImage1D>()(GL_TEXTURE_1D, 0, 3, 2, GL_LUMINANCE, GL_UNSIGNED_BYTE, patch);
  ASSERT_EQ(TakeError(), GLenum{GL_NO_ERROR});
  // Inner position i is client texel i + 1, so -1 reads 0 and 8 reads 180. The patch at offset 3
  // replaces positions 3 and 4 and nothing beside them.
  for (int32_t i = -1; i <= 8; ++i) {
    const float want = (i == 3 ? 255 : i == 4 ? 254 : 20 * (i + 1)) / 255.0f;
    EXPECT_NEAR(Fetch(GL_TEXTURE_1D, 0, 0, i).luminance, want, 1e-5f) << i;
  }
  // Offset -1 with width 10 covers the level with both its border texels; -2 begins before the
  // border and is refused.
  Gl<VO_CMD_TexSubImage1D>()(GL_TEXTURE_1D, 0, -1, 10, GL_LUMINANCE, GL_UNSIGNED_BYTE,
                             texels.data());
  EXPECT_EQ(TakeError(), GLenum{GL_NO_ERROR});
  Gl<VO_CMD_TexSubImage1D>()(GL_TEXTURE_1D, 0, -2, 1, GL_LUMINANCE, GL_UNSIGNED_BYTE,
                             texels.data());
  EXPECT_EQ(TakeError(), GLenum{GL_INVALID_VALUE});
}

TEST_F(TextureImagesTest, ProxiesRecordSizesWithoutTexelsOrLiveState) {
  // A copy taken before the proxy calls, compared bytewise at the end: a proxy must not reach the
  // state that drawing uses.
  const VO_TexImageLevel before = vo_liveState.texImage2D;
  TexImage2D(GL_PROXY_TEXTURE_2D, 0, GL_RGBA, 1024, 1024, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  ASSERT_EQ(TakeError(), GLenum{GL_NO_ERROR});
  const VO_TextureImage* image = Level(GL_PROXY_TEXTURE_2D, 0);
  EXPECT_EQ(image->width, 1024);
  EXPECT_EQ(image->internalFormat, GLenum{GL_RGBA});
  EXPECT_EQ(image->floatTexels, nullptr);
  EXPECT_EQ(image->tiledTexels, nullptr);
  // A proxy that is too large raises no error. The refusal shows as zeros in the recorded size and
  // format, which is how GL lets a program ask whether an image would fit.
  TexImage2D(GL_PROXY_TEXTURE_2D, 0, GL_RGBA, 2048, 2048, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  EXPECT_EQ(TakeError(), GLenum{GL_NO_ERROR});
  image = Level(GL_PROXY_TEXTURE_2D, 0);
  EXPECT_EQ(image->width, 0);
  EXPECT_EQ(image->height, 0);
  EXPECT_EQ(image->internalFormat, 0u);
  EXPECT_EQ(image->floatTexels, nullptr);
  EXPECT_EQ(0, std::memcmp(&before, &vo_liveState.texImage2D, sizeof(before)));
  // The proxy calls must not create a level in the real 2-D texture either.
  EXPECT_EQ(Level(GL_TEXTURE_2D, 0), nullptr);
}

TEST_F(TextureImagesTest, CompletenessFollowsTheChainAndTheFilter) {
  // The chain is 8, 4, 2 and 1, levels 0 to 3, and only the last differs in internal format.
  for (int32_t level = 0, side = 8; side >= 1; ++level, side /= 2) {
    TexImage2D(GL_TEXTURE_2D, level, level == 3 ? GL_RGB : GL_RGBA, side, side, 0, GL_RGBA,
               GL_UNSIGNED_BYTE, nullptr);
  }
  ASSERT_EQ(TakeError(), GLenum{GL_NO_ERROR});
  // The default minifying filter uses mipmaps, so the odd level 3 makes the texture incomplete.
  // GL_LINEAR reads level 0 alone, and the same chain is then complete.
  EXPECT_FALSE(VO_IsTextureComplete(context, Bound(GL_TEXTURE_2D)));
  Gl<VO_CMD_TexParameteri>()(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  EXPECT_TRUE(VO_IsTextureComplete(context, Bound(GL_TEXTURE_2D)));
  Gl<VO_CMD_TexParameteri>()(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST_MIPMAP_NEAREST);
  // Giving level 3 the common format completes the chain. Completeness has to be worked out again
  // after each change of a level or a filter.
  TexImage2D(GL_TEXTURE_2D, 3, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  EXPECT_TRUE(VO_IsTextureComplete(context, Bound(GL_TEXTURE_2D)));
  // Level 2 of an 8x8 texture must be 2x2, so 1x2 breaks the chain although it is a valid image by
  // itself.
  TexImage2D(GL_TEXTURE_2D, 2, GL_RGBA, 1, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  EXPECT_FALSE(VO_IsTextureComplete(context, Bound(GL_TEXTURE_2D)));
  TexImage2D(GL_TEXTURE_2D, 2, GL_RGBA, 2, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  EXPECT_TRUE(VO_IsTextureComplete(context, Bound(GL_TEXTURE_2D)));
  // The largest side is 8, so the chain ends at level 3.
  EXPECT_EQ(Bound(GL_TEXTURE_2D)->log2Largest, 3);
}

// Three ways to the chip's 16-bit formats quantize differently: the direct path truncates by
// shifts, the general path rounds the float. Red 0x0F in RGB565 is 1 by shift, 2 rounded.
TEST_F(TextureImagesTest, TheDirectPathTruncatesOnlyUnderItsConditions) {
  // Red 0x0F shifted right by 3 is 1, while 15 / 255 * 31 is 1.82 and rounds to 2, so this one
  // value tells the two paths apart.
  const uint8_t texel[4] = {0x0F, 0, 0, 0};
  const struct {
    const char* title;
    GLenum format, type;
    float redScale;
    GLint alignment;
    float red;
  } kCases[] = {
      {"direct", GL_RGB, GL_UNSIGNED_BYTE, 1.0f, 1, 1.0f / 31},
      {"direct, shorts (the high byte)", GL_RGB, GL_UNSIGNED_SHORT, 1.0f, 1, 1.0f / 31},
      {"red scale", GL_RGB, GL_UNSIGNED_BYTE, 0.5f, 1, 1.0f / 31},
      {"floats", GL_RGB, GL_FLOAT, 1.0f, 1, 2.0f / 31},
      {"row padded by the alignment", GL_RGB, GL_UNSIGNED_BYTE, 1.0f, 4, 2.0f / 31},
      {"format not the level's", GL_RGBA, GL_UNSIGNED_BYTE, 1.0f, 1, 2.0f / 31},
  };
  for (const auto& c : kCases) {
    // Scale and alignment belong to the context and would carry over, so each case sets both.
    Gl<VO_CMD_PixelTransferf>()(GL_RED_SCALE, c.redScale);
    Gl<VO_CMD_PixelStorei>()(GL_UNPACK_ALIGNMENT, c.alignment);
    const float asFloat[4] = {0x0F / 255.0f, 0, 0, 0};
    // The low byte is set on purpose: the high byte alone shifts to 1, but 4095 / 65535 * 31 is
    // 1.94 and would round to 2.
    const uint16_t asShort[4] = {0x0FFF, 0, 0, 0};
    const void* pixels = c.type == GL_FLOAT ? static_cast<const void*>(asFloat)
                         : c.type == GL_UNSIGNED_SHORT ? static_cast<const void*>(asShort)
                                                       : texel;
    TexImage2D(GL_TEXTURE_2D, 0, GL_RGB, 1, 1, 0, c.format, c.type, pixels);
    ASSERT_EQ(TakeError(), GLenum{GL_NO_ERROR}) << c.title;
    // The scaled case is computed by rounding: 15 / 255 * 0.5 * 31 is 0.91, which gives 1 / 31.
    const float expected = c.redScale == 0.5f ? std::nearbyint(0x0F / 255.0f * 0.5f * 31) / 31
                                              : c.red;
    EXPECT_NEAR(Fetch(GL_TEXTURE_2D, 0, 0, 0).red, expected, 1e-6f) << c.title;
  }
}

// A colour read of 0xAARRGGBB words for every pixel of the copy: red = x, green = y.
void ReadRampHook(VO_Context*, GLenum, GLint x, GLint y, GLsizei w, GLsizei h,
                  uint32_t* out) {
  // Rows are written tightly, w words each. Each position is multiplied by 8 to fill a byte, so
  // coordinates must stay below 32 or the value would spill into the next field.
  for (GLsizei r = 0; r < h; ++r) {
    for (GLsizei c = 0; c < w; ++c) {
      out[r * w + c] = 0xFF000000u | static_cast<uint32_t>((x + c) * 8) << 16 |
                       static_cast<uint32_t>((y + r) * 8) << 8 | 0x40;
    }
  }
}

TEST_F(TextureImagesTest, CopiesTakeTheFrameBufferWithOneTransfer) {
  vo_liveState.rasterFlags |= VO_RF_32BIT_TEXELS;
  // The hook stands in for the frame buffer and must be in place before the first copy.
  context->hooks.readRectHook = ReadRampHook;
  // A scale of one half shows how often the transfer is applied: a second pass would leave a
  // quarter of the red.
  Gl<VO_CMD_PixelTransferf>()(GL_RED_SCALE, 0.5f);
  // The copy starts at x 2, y 3, so texel 0,0 holds red 16 halved to 8 and green 24, out of 255.
  Gl<VO_CMD_CopyTexImage2D>()(GL_TEXTURE_2D, 0, GL_RGBA8, 2, 3, 8, 4, 0);
  ASSERT_EQ(TakeError(), GLenum{GL_NO_ERROR});
  for (int32_t y = 0; y < 4; ++y) {
    for (int32_t x = 0; x < 8; ++x) {
      const VO_TexelValue t = Fetch(GL_TEXTURE_2D, 0, y, x);
      EXPECT_NEAR(t.red, (2 + x) * 8 / 255.0f * 0.5f, 1.0f / 255) << x << "," << y;
      EXPECT_NEAR(t.green, (3 + y) * 8 / 255.0f, 1.0f / 255) << x << "," << y;
      EXPECT_NEAR(t.blue, 0x40 / 255.0f, 1.0f / 255);
    }
  }
  // Resetting the scale affects later copies only; texels already stored stay halved.
  Gl<VO_CMD_PixelTransferf>()(GL_RED_SCALE, 1.0f);
  Gl<VO_CMD_CopyTexSubImage2D>()(GL_TEXTURE_2D, 0, 6, 2, 0, 0, 2, 2);
  ASSERT_EQ(TakeError(), GLenum{GL_NO_ERROR});
  // The 2x2 block from the origin lands at column 6, row 2, so row 3, column 7 holds pixel 1,1
  // with red 8. Row 1 lies above the block and keeps the first copy's red, 9 * 8 halved to 36.
  EXPECT_NEAR(Fetch(GL_TEXTURE_2D, 0, 3, 7).red, 8 / 255.0f, 1.0f / 255);
  EXPECT_NEAR(Fetch(GL_TEXTURE_2D, 0, 1, 7).red, 9 * 8 / 255.0f * 0.5f, 1.0f / 255);
  // Column 7 plus two texels passes the width of 8.
  Gl<VO_CMD_CopyTexSubImage2D>()(GL_TEXTURE_2D, 0, 7, 0, 0, 0, 2, 2);
  EXPECT_EQ(TakeError(), GLenum{GL_INVALID_VALUE});
  // The copy starts at x 4, so texel 1 comes from x 5, and its luminance is that pixel's red, 40.
  Gl<VO_CMD_CopyTexImage1D>()(GL_TEXTURE_1D, 0, GL_LUMINANCE, 4, 0, 4, 0);
  ASSERT_EQ(TakeError(), GLenum{GL_NO_ERROR});
  EXPECT_NEAR(Fetch(GL_TEXTURE_1D, 0, 0, 1).luminance, 5 * 8 / 255.0f, 1.0f / 255);
  EnterBegin();
  Gl<VO_CMD_CopyTexImage2D>()(GL_TEXTURE_2D, 0, GL_RGBA8, 0, 0, 8, 4, 0);
  LeaveBegin();
  EXPECT_EQ(TakeError(), GLenum{GL_INVALID_OPERATION});
}

}  // namespace
