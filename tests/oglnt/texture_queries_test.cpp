// The texture queries through the proc table: environment and parameter values in both forms,
// level parameters of real, empty and proxy levels, and glGetTexImage round trips over base
// formats, client formats and types under a non-default pack state.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <vector>

#include "gl_fixture.h"
#include "state_block.h"
#include "state_words.h"

namespace {

using gl_test::Gl;

class TextureQueriesTest : public gl_test::CurrentContextTest {};

TEST_F(TextureQueriesTest, EnvironmentAnswersInBothForms) {
  const GLfloat colour[4] = {1.0f, 0.5f, 0.0f, 0.25f};
  Gl<VO_CMD_TexEnvfv>()(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, colour);
  Gl<VO_CMD_TexEnvi>()(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_DECAL);
  GLfloat f[4] = {};
  GLint i[4] = {};
  Gl<VO_CMD_GetTexEnvfv>()(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, f);
  EXPECT_EQ(std::vector<float>(f, f + 4), std::vector<float>(colour, colour + 4));
  // As integers the colour is scaled to the full range, 1.0 to INT_MAX and 0.0 to 0. An enum such
  // as the mode below comes back unscaled.
  Gl<VO_CMD_GetTexEnviv>()(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, i);
  EXPECT_EQ(i[0], INT_MAX);
  EXPECT_EQ(i[2], 0);
  Gl<VO_CMD_GetTexEnviv>()(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, i);
  EXPECT_EQ(i[0], GL_DECAL);
  // 108000 is answered with 108001 in both forms, but only for the target GL_TEXTURE_ENV. The same
  // name with GL_TEXTURE_2D is refused below.
  Gl<VO_CMD_GetTexEnviv>()(GL_TEXTURE_ENV, 108000, i);
  EXPECT_EQ(i[0], 108001);
  Gl<VO_CMD_GetTexEnvfv>()(GL_TEXTURE_ENV, 108000, f);
  EXPECT_EQ(f[0], 108001.0f);
  EXPECT_EQ(TakeError(), GLenum{GL_NO_ERROR});
  // A marker that has to survive both refused queries, showing that an error leaves the caller's
  // memory alone.
  i[0] = 77;
  Gl<VO_CMD_GetTexEnviv>()(GL_TEXTURE_2D, 108000, i);
  EXPECT_EQ(TakeError(), GLenum{GL_INVALID_ENUM});
  EXPECT_EQ(i[0], 77);
  EnterBegin();
  Gl<VO_CMD_GetTexEnviv>()(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, i);
  // The error is taken after the begin state is left, so it must outlast that step.
  LeaveBegin();
  EXPECT_EQ(TakeError(), GLenum{GL_INVALID_OPERATION});
  EXPECT_EQ(i[0], 77);
}

// Mixes values set here with defaults, so that a query reading the wrong target or the wrong field
// meets a different answer. The 1-D texture, for instance, has GL_CLAMP for T but still GL_REPEAT
// for S.
TEST_F(TextureQueriesTest, ParametersOfTheBoundTextures) {
  Gl<VO_CMD_TexParameteri>()(GL_TEXTURE_1D, GL_TEXTURE_WRAP_T, GL_CLAMP);
  Gl<VO_CMD_TexParameteri>()(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  const GLfloat border[4] = {0.0f, 1.0f, 0.5f, 1.0f};
  Gl<VO_CMD_TexParameterfv>()(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, border);
  const struct { GLenum target, pname; GLint value; } kCases[] = {
      {GL_TEXTURE_1D, GL_TEXTURE_WRAP_T, GL_CLAMP},
      {GL_TEXTURE_1D, GL_TEXTURE_WRAP_S, GL_REPEAT},
      {GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR},
      {GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR},
      {GL_TEXTURE_1D, GL_TEXTURE_MIN_FILTER, GL_NEAREST_MIPMAP_LINEAR},
      {GL_TEXTURE_2D, GL_TEXTURE_PRIORITY, 1},
      {GL_PROXY_TEXTURE_2D, GL_TEXTURE_PRIORITY, 1},
      {GL_TEXTURE_2D, GL_TEXTURE_RESIDENT, 0},
  };
  for (const auto& c : kCases) {
    // No row expects -1, so an answer that was not written fails the comparison. The float form
    // must give the same number unscaled, and enums of this size are exact in a float.
    GLint i = -1;
    GLfloat f = -1.0f;
    Gl<VO_CMD_GetTexParameteriv>()(c.target, c.pname, &i);
    Gl<VO_CMD_GetTexParameterfv>()(c.target, c.pname, &f);
    EXPECT_EQ(i, c.value) << c.target << " " << c.pname;
    EXPECT_EQ(f, static_cast<float>(c.value)) << c.target << " " << c.pname;
  }
  GLfloat f[4];
  Gl<VO_CMD_GetTexParameterfv>()(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, f);
  EXPECT_EQ(std::vector<float>(f, f + 4), std::vector<float>(border, border + 4));
  EXPECT_EQ(TakeError(), GLenum{GL_NO_ERROR});
  GLint i = 5;
  // The proxy target answers the priority in the table above but not a wrap mode. The width is
  // refused too, because it belongs to a level and not to the texture. Neither call may touch i.
  Gl<VO_CMD_GetTexParameteriv>()(GL_PROXY_TEXTURE_2D, GL_TEXTURE_WRAP_S, &i);
  EXPECT_EQ(TakeError(), GLenum{GL_INVALID_ENUM});
  Gl<VO_CMD_GetTexParameteriv>()(GL_TEXTURE_2D, GL_TEXTURE_WIDTH, &i);
  EXPECT_EQ(TakeError(), GLenum{GL_INVALID_ENUM});
  EXPECT_EQ(i, 5);
}

TEST_F(TextureQueriesTest, TheResidentAnswerFollowsTheBoard) {
  const std::vector<uint8_t> texels(16 * 4, 0x40);
  Gl<VO_CMD_TexImage2D>()(GL_TEXTURE_2D, 0, GL_RGBA, 4, 4, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                          texels.data());
  // Without this the default mipmapped filter would ask for the 2 by 2 and 1 by 1 levels as well,
  // and a texture with level 0 alone would be incomplete.
  Gl<VO_CMD_TexParameteri>()(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  Gl<VO_CMD_Enable>()(GL_TEXTURE_2D);
  GLint resident = -1;
  Gl<VO_CMD_GetTexParameteriv>()(GL_TEXTURE_2D, GL_TEXTURE_RESIDENT, &resident);
  EXPECT_EQ(resident, 0);
  // A pair without any vertices is enough: the answer changes from 0 to 1 between the two queries,
  // so a texture that is only specified and enabled does not yet count as resident.
  Gl<VO_CMD_Begin>()(GL_TRIANGLES);
  Gl<VO_CMD_End>()();
  Gl<VO_CMD_GetTexParameteriv>()(GL_TEXTURE_2D, GL_TEXTURE_RESIDENT, &resident);
  EXPECT_EQ(resident, 1);
}

TEST_F(TextureQueriesTest, LevelParametersOfLevelsProxiesAndEmptyLevels) {
  // Large enough for the biggest upload, 18 * 10 texels of 4 bytes. The contents don't matter, as
  // only the level's description is queried.
  const std::vector<uint8_t> texels(18 * 10 * 4);
  // Sizes include the border on both sides: 18 = 16 + 2 and 10 = 8 + 2. The queries must return
  // these full sizes and not the inner ones. Level 0 stays empty, so it can show the answer for a
  // level without an image.
  Gl<VO_CMD_TexImage2D>()(GL_TEXTURE_2D, 1, GL_LUMINANCE12_ALPHA4, 18, 10, 1, GL_RGBA,
                          GL_UNSIGNED_BYTE, texels.data());
  Gl<VO_CMD_TexImage1D>()(GL_TEXTURE_1D, 0, GL_RGB5, 10, 1, GL_RGB, GL_UNSIGNED_BYTE,
                          texels.data());
  // A proxy takes no texels, hence the null pointer. It only records the size and format, which
  // the queries then read like those of a real level.
  Gl<VO_CMD_TexImage2D>()(GL_PROXY_TEXTURE_2D, 0, GL_RGBA8, 64, 32, 0, GL_RGBA,
                          GL_UNSIGNED_BYTE, nullptr);
  ASSERT_EQ(TakeError(), GLenum{GL_NO_ERROR});
  // Component sizes are those of the requested format, 12 and 4 for GL_LUMINANCE12_ALPHA4, and 0
  // for a component the format lacks. An empty level answers 0 without an error.
  const struct { GLenum target; GLint level; GLenum pname; GLint value; } kCases[] = {
      {GL_TEXTURE_2D, 1, GL_TEXTURE_WIDTH, 18},
      {GL_TEXTURE_2D, 1, GL_TEXTURE_HEIGHT, 10},
      {GL_TEXTURE_2D, 1, GL_TEXTURE_BORDER, 1},
      {GL_TEXTURE_2D, 1, GL_TEXTURE_COMPONENTS, GL_LUMINANCE12_ALPHA4},
      {GL_TEXTURE_2D, 1, GL_TEXTURE_LUMINANCE_SIZE, 12},
      {GL_TEXTURE_2D, 1, GL_TEXTURE_ALPHA_SIZE, 4},
      {GL_TEXTURE_2D, 1, GL_TEXTURE_RED_SIZE, 0},
      {GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, 0},  // no image
      {GL_TEXTURE_1D, 0, GL_TEXTURE_WIDTH, 10},
      {GL_TEXTURE_1D, 0, GL_TEXTURE_HEIGHT, 1},
      {GL_TEXTURE_1D, 0, GL_TEXTURE_RED_SIZE, 5},
      {GL_PROXY_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, 64},
      {GL_PROXY_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, 32},
      {GL_PROXY_TEXTURE_2D, 0, GL_TEXTURE_COMPONENTS, GL_RGBA8},
      {GL_PROXY_TEXTURE_2D, 0, GL_TEXTURE_INTENSITY_SIZE, 0},
  };
  for (const auto& c : kCases) {
    GLint i = -1;
    GLfloat f = -1.0f;
    Gl<VO_CMD_GetTexLevelParameteriv>()(c.target, c.level, c.pname, &i);
    Gl<VO_CMD_GetTexLevelParameterfv>()(c.target, c.level, c.pname, &f);
    EXPECT_EQ(i, c.value) << c.target << " " << c.level << " " << c.pname;
    EXPECT_EQ(f, static_cast<float>(c.value));
  }
  EXPECT_EQ(TakeError(), GLenum{GL_NO_ERROR});
  GLint i = 9;
  // Three different refusals: a level out of range is a bad value, while a wrong target and a
  // parameter that belongs to the texture and not to a level are bad enums. The 9 in i must
  // survive them all.
  Gl<VO_CMD_GetTexLevelParameteriv>()(GL_TEXTURE_2D, 11, GL_TEXTURE_WIDTH, &i);
  EXPECT_EQ(TakeError(), GLenum{GL_INVALID_VALUE});
  Gl<VO_CMD_GetTexLevelParameteriv>()(GL_TEXTURE_ENV, 0, GL_TEXTURE_WIDTH, &i);
  EXPECT_EQ(TakeError(), GLenum{GL_INVALID_ENUM});
  Gl<VO_CMD_GetTexLevelParameteriv>()(GL_TEXTURE_2D, 0, GL_TEXTURE_WRAP_S, &i);
  EXPECT_EQ(TakeError(), GLenum{GL_INVALID_ENUM});
  EXPECT_EQ(i, 9);
}

// Read back by base format: luminance and intensity as red, alpha as alpha; what the level
// does not hold reads 0 (colour) or 1 (alpha). Rows come out under the pack state.
TEST_F(TextureQueriesTest, ImagesReadBackByBaseFormatUnderThePackState) {
  // Set before the uploads so that the levels keep full bytes. With 5-bit fields a value could
  // come back up to about 8 off and miss the 0.5 tolerance below.
  vo_liveState.rasterFlags |= VO_RF_32BIT_TEXELS;  // 8 bits a component
  const uint8_t texels[2 * 2 * 4] = {10, 20, 30, 40, 50, 60, 70, 80,
                                     90, 100, 110, 120, 130, 140, 150, 160};
  const struct {
    GLenum internal;
    // What pixel 3 (the last) reads as RGBA.
    uint8_t r, g, b, a;
  } kBases[] = {
      {GL_RGBA, 130, 140, 150, 160},   {GL_RGB, 130, 140, 150, 255},
      {GL_LUMINANCE, 130, 0, 0, 255},  {GL_LUMINANCE_ALPHA, 130, 0, 0, 160},
      {GL_ALPHA, 0, 0, 0, 160},        {GL_INTENSITY, 130, 0, 0, 255},
  };
  // An alignment of 8 differs from the default of 4 and pads the short rows, and the skipped pixel
  // shifts every row, so ignoring either setting moves the pixel that is checked.
  Gl<VO_CMD_PixelStorei>()(GL_PACK_ALIGNMENT, 8);
  Gl<VO_CMD_PixelStorei>()(GL_PACK_SKIP_PIXELS, 1);
  for (const auto& base : kBases) {
    Gl<VO_CMD_TexImage2D>()(GL_TEXTURE_2D, 0, static_cast<GLint>(base.internal), 2, 2, 0,
                            GL_RGBA, GL_UNSIGNED_BYTE, texels);
    ASSERT_EQ(TakeError(), GLenum{GL_NO_ERROR});
    const struct { GLenum format, type; } kOut[] = {
        {GL_RGBA, GL_UNSIGNED_BYTE}, {GL_BGRA_EXT, GL_UNSIGNED_BYTE}, {GL_RGBA, GL_FLOAT},
        {GL_ALPHA, GL_UNSIGNED_SHORT}, {GL_LUMINANCE, GL_UNSIGNED_BYTE}};
    for (const auto& out : kOut) {
      // The largest output, RGBA floats, ends at byte 32 + 32 + 16 = 80, well inside the buffer.
      std::vector<uint8_t> pixels(256, 0xEE);
      Gl<VO_CMD_GetTexImage>()(GL_TEXTURE_2D, 0, out.format, out.type, pixels.data());
      ASSERT_EQ(TakeError(), GLenum{GL_NO_ERROR});
      // Rows of 2 pixels aligned to 8 bytes, starting one pixel in; pixel (1, 1) is the last.
      const uint32_t elements = out.format == GL_ALPHA || out.format == GL_LUMINANCE ? 1 : 4;
      const uint32_t size = out.type == GL_FLOAT ? 4 : out.type == GL_UNSIGNED_SHORT ? 2 : 1;
      // For RGBA bytes a row takes 8 bytes and the last pixel starts at 8 + 8 = 16: one row, the
      // skipped pixel and one more pixel. For alpha as shorts the 4 bytes of a row are padded to 8
      // and the pixel starts at 8 + 4 = 12.
      const uint32_t rowBytes = (2 * elements * size + 7) / 8 * 8;
      const uint8_t* at = pixels.data() + rowBytes + 2 * elements * size;
      // Brings every client type back to the 0..255 scale of the table: floats times 255, shorts
      // divided by 257, since 65535 / 255 = 257. The bytes are copied out because the buffer is
      // not an array of those types.
      const auto component = [&](uint32_t k) -> float {
        if (out.type == GL_FLOAT) {
          float v;
          std::memcpy(&v, at + 4 * k, 4);
          return v * 255.0f;
        }
        if (out.type == GL_UNSIGNED_SHORT) {
          uint16_t v;
          std::memcpy(&v, at + 2 * k, 2);
          return v / 257.0f;
        }
        return at[k];
      };
      if (out.format == GL_RGBA) {
        EXPECT_NEAR(component(0), base.r, 0.5) << base.internal << " " << out.type;
        EXPECT_NEAR(component(1), base.g, 0.5) << base.internal;
        EXPECT_NEAR(component(2), base.b, 0.5) << base.internal;
        EXPECT_NEAR(component(3), base.a, 0.5) << base.internal;
      } else if (out.format == GL_BGRA_EXT) {
        EXPECT_NEAR(component(0), base.b, 0.5) << base.internal;
        EXPECT_NEAR(component(2), base.r, 0.5) << base.internal;
      } else if (out.format == GL_ALPHA) {
        EXPECT_NEAR(component(0), base.a, 0.5) << base.internal;
      } else {
        // Luminance is the clamped sum of the three colours: 130 + 140 + 150 = 420 becomes 255 for
        // an RGB level, while a luminance level holds only red and gives 130.
        EXPECT_NEAR(component(0), std::min(255, base.r + base.g + base.b), 0.5)
            << base.internal;
      }
      EXPECT_EQ(pixels[0], 0xEE) << "the skipped pixel is left alone";
    }
  }
  // Far too small for the 2 by 2 image, so each of these calls has to be refused before anything
  // is stored.
  GLubyte dummy[4];
  Gl<VO_CMD_GetTexImage>()(GL_PROXY_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, dummy);
  EXPECT_EQ(TakeError(), GLenum{GL_INVALID_ENUM});
  Gl<VO_CMD_GetTexImage>()(GL_TEXTURE_2D, 0, GL_COLOR_INDEX, GL_UNSIGNED_BYTE, dummy);
  EXPECT_EQ(TakeError(), GLenum{GL_INVALID_ENUM});
  Gl<VO_CMD_GetTexImage>()(GL_TEXTURE_2D, 0, GL_RGBA, GL_BITMAP, dummy);
  EXPECT_EQ(TakeError(), GLenum{GL_INVALID_ENUM});
  Gl<VO_CMD_GetTexImage>()(GL_TEXTURE_2D, 12, GL_RGBA, GL_UNSIGNED_BYTE, dummy);
  EXPECT_EQ(TakeError(), GLenum{GL_INVALID_VALUE});
}

TEST_F(TextureQueriesTest, AnRgbLevelReadsOpaqueAndTheTransferApplies) {
  const std::vector<uint8_t> texels(4 * 4 * 3, 200);
  Gl<VO_CMD_TexImage2D>()(GL_TEXTURE_2D, 0, GL_RGB, 4, 4, 0, GL_RGB, GL_UNSIGNED_BYTE,
                          texels.data());
  std::vector<uint8_t> pixels(4 * 4 * 4);
  Gl<VO_CMD_GetTexImage>()(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  // Every fourth byte from index 3 is an alpha. The level holds none, so each must read as full.
  for (size_t i = 3; i < pixels.size(); i += 4) EXPECT_EQ(pixels[i], 255) << i;
  // Set after the upload, so the stored green is still there and the 0 below can only come from
  // the transfer applied while reading back.
  Gl<VO_CMD_PixelTransferf>()(GL_GREEN_SCALE, 0.0f);
  Gl<VO_CMD_GetTexImage>()(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  EXPECT_EQ(pixels[1], 0);
  // Red 200 becomes 24 or 25 of 31 in such a field, depending on rounding, and reads back as about
  // 197 or 206. Both lie within one step, about 8.2.
  EXPECT_NEAR(pixels[0], 200, 255.0 / 31);  // one step of the 5-bit field
}

}  // namespace
