/*
 * Maps an OpenGL internal format to the base format, chip texel format and component bit counts of
 * a texture level, and gives how many floats a texel of a base format takes. The lookup returns a
 * pointer into a constant table, so a row stays valid for the whole run and must not be freed. The
 * level code copies the base and sizes into the level and uses the float count to size and step
 * through its float texels. Rows with base 0 are found like the others, so a caller that needs a
 * level format must test the base as well as the pointer.
 */
#include "texture_formats.h"

#include "texture_image.h"

namespace {

// Sizes as the level queries report them: 8 bits for the unsized forms and the small sized
// ones, the named size otherwise.
constexpr VO_InternalFormat kFormats[] = {
    {1, GL_LUMINANCE, VO_TEXEL_L8, 0, 0, 0, 0, 8, 0},
    {GL_LUMINANCE, GL_LUMINANCE, VO_TEXEL_L8, 0, 0, 0, 0, 8, 0},
    {GL_LUMINANCE4, GL_LUMINANCE, VO_TEXEL_L8, 0, 0, 0, 0, 4, 0},
    {GL_LUMINANCE8, GL_LUMINANCE, VO_TEXEL_L8, 0, 0, 0, 0, 8, 0},
    {GL_LUMINANCE12, GL_LUMINANCE, VO_TEXEL_L8, 0, 0, 0, 0, 12, 0},
    {GL_LUMINANCE16, GL_LUMINANCE, VO_TEXEL_L8, 0, 0, 0, 0, 16, 0},
    {2, GL_LUMINANCE_ALPHA, VO_TEXEL_LA88, 0, 0, 0, 8, 8, 0},
    {GL_LUMINANCE_ALPHA, GL_LUMINANCE_ALPHA, VO_TEXEL_LA88, 0, 0, 0, 8, 8, 0},
    {GL_LUMINANCE4_ALPHA4, GL_LUMINANCE_ALPHA, VO_TEXEL_LA88, 0, 0, 0, 4, 4, 0},
    {GL_LUMINANCE6_ALPHA2, GL_LUMINANCE_ALPHA, VO_TEXEL_LA88, 0, 0, 0, 2, 6, 0},
    {GL_LUMINANCE8_ALPHA8, GL_LUMINANCE_ALPHA, VO_TEXEL_LA88, 0, 0, 0, 8, 8, 0},
    {GL_LUMINANCE12_ALPHA4, GL_LUMINANCE_ALPHA, VO_TEXEL_LA88, 0, 0, 0, 4, 12, 0},
    {GL_LUMINANCE12_ALPHA12, GL_LUMINANCE_ALPHA, VO_TEXEL_LA88, 0, 0, 0, 12, 12, 0},
    {GL_LUMINANCE16_ALPHA16, GL_LUMINANCE_ALPHA, VO_TEXEL_LA88, 0, 0, 0, 16, 16, 0},
    {3, GL_RGB, VO_TEXEL_RGB565, 8, 8, 8, 0, 0, 0},
    {GL_RGB, GL_RGB, VO_TEXEL_RGB565, 8, 8, 8, 0, 0, 0},
    {GL_R3_G3_B2, GL_RGB, VO_TEXEL_RGB565, 3, 3, 2, 0, 0, 0},
    {GL_RGB4, GL_RGB, VO_TEXEL_RGB565, 4, 4, 4, 0, 0, 0},
    {GL_RGB5, GL_RGB, VO_TEXEL_RGB565, 5, 5, 5, 0, 0, 0},
    {GL_RGB8, GL_RGB, VO_TEXEL_RGB888, 8, 8, 8, 0, 0, 0},
    {GL_RGB10, GL_RGB, VO_TEXEL_RGB888, 10, 10, 10, 0, 0, 0},
    {GL_RGB12, GL_RGB, VO_TEXEL_RGB888, 12, 12, 12, 0, 0, 0},
    {GL_RGB16, GL_RGB, VO_TEXEL_RGB888, 16, 16, 16, 0, 0, 0},
    {4, GL_RGBA, VO_TEXEL_RGBA4444, 8, 8, 8, 8, 0, 0},
    {GL_RGBA, GL_RGBA, VO_TEXEL_RGBA4444, 8, 8, 8, 8, 0, 0},
    {GL_RGBA2, GL_RGBA, VO_TEXEL_RGBA4444, 2, 2, 2, 2, 0, 0},
    {GL_RGBA4, GL_RGBA, VO_TEXEL_RGBA4444, 4, 4, 4, 4, 0, 0},
    {GL_RGB5_A1, GL_RGBA, VO_TEXEL_RGBA8888, 5, 5, 5, 1, 0, 0},
    {GL_RGBA8, GL_RGBA, VO_TEXEL_RGBA8888, 8, 8, 8, 8, 0, 0},
    {GL_RGB10_A2, GL_RGBA, VO_TEXEL_RGBA8888, 10, 10, 10, 2, 0, 0},
    {GL_RGBA12, GL_RGBA, VO_TEXEL_RGBA8888, 12, 12, 12, 12, 0, 0},
    {GL_RGBA16, GL_RGBA, VO_TEXEL_RGBA8888, 16, 16, 16, 16, 0, 0},
    {GL_ALPHA, GL_ALPHA, VO_TEXEL_A8, 0, 0, 0, 8, 0, 0},
    {GL_ALPHA4, GL_ALPHA, VO_TEXEL_A8, 0, 0, 0, 4, 0, 0},
    {GL_ALPHA8, GL_ALPHA, VO_TEXEL_A8, 0, 0, 0, 8, 0, 0},
    {GL_ALPHA12, GL_ALPHA, VO_TEXEL_A8, 0, 0, 0, 12, 0, 0},
    {GL_ALPHA16, GL_ALPHA, VO_TEXEL_A8, 0, 0, 0, 16, 0, 0},
    {GL_INTENSITY, GL_INTENSITY, VO_TEXEL_I8, 0, 0, 0, 0, 0, 8},
    {GL_INTENSITY4, GL_INTENSITY, VO_TEXEL_I8, 0, 0, 0, 0, 0, 4},
    {GL_INTENSITY8, GL_INTENSITY, VO_TEXEL_I8, 0, 0, 0, 0, 0, 8},
    {GL_INTENSITY12, GL_INTENSITY, VO_TEXEL_I8, 0, 0, 0, 0, 0, 12},
    {GL_INTENSITY16, GL_INTENSITY, VO_TEXEL_I8, 0, 0, 0, 0, 0, 16},
    // Chip formats only: no level has them (glTexImage refuses them).
    {GL_BGR_EXT, 0, VO_TEXEL_RGB565, 0, 0, 0, 0, 0, 0},
    {GL_BGRA_EXT, 0, VO_TEXEL_RGBA4444, 0, 0, 0, 0, 0, 0},
};

}  // namespace

// Walks the table from the top and stops at the first match. The old component counts are ordinary
// rows: 3 finds the GL_RGB row with 8 bits each for red, green and blue.
const VO_InternalFormat* VO_FindInternalFormat(GLenum format) {
  for (const VO_InternalFormat& row : kFormats) {
    if (row.format == format) {
      return &row;
    }
  }
  return nullptr;
}

// Alpha, luminance and intensity share the default, as does a base of 0. A 4 by 4
// GL_LUMINANCE_ALPHA level thus needs 4 * 4 * 2 floats, or 128 bytes.
int32_t VO_BaseFormatFloats(GLenum base) {
  switch (base) {
    case GL_LUMINANCE_ALPHA: return 2;
    case GL_RGB: return 3;
    case GL_RGBA: return 4;
    default: return 1;
  }
}
