// Pictures of textured quads drawn by the chip model: a 4 x 4 texture over a 32 x 32 pixel
// quad, read back with glReadPixels and compared with the texels by nearest and bilinear
// filtering, repeat and clamp, modulate and decal.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "gl_fixture.h"
#include "state_block.h"
#include "state_words.h"

namespace {

using gl_test::Gl;

// A small texture is drawn over a square of pixels, read back and compared with a software sampler
// working from the same texels. Each row of kCases gives a filter, wrap mode, environment and
// coordinate range; the test draws it through GL, and Expected, using Wrap and TexelAt, works out
// what each pixel should show. These constants tie the texture, the quad and the area read back
// together, so a change to one affects the drawing and the comparison alike.
constexpr int32_t kSide = 4;     // texels
constexpr int32_t kQuad = 32;    // pixels
constexpr int32_t kOrigin = 8;   // the quad's lower left corner in the window

struct Texel {
  double r, g, b, a;
};

// The row and column must already lie in 0 to 3, so callers pass them through Wrap first. Row 0 is
// the one at t = 0.
Texel TexelAt(const std::vector<uint8_t>& texels, int32_t row, int32_t column) {
  const uint8_t* p = &texels[static_cast<size_t>(row * kSide + column) * 4];
  return {p[0] / 255.0, p[1] / 255.0, p[2] / 255.0, p[3] / 255.0};
}

// C++ keeps the sign in a remainder, hence the added kSide: repeat turns -1 into 3 and 4 into 0.
// Clamp turns them into 0 and 3, so the edge texel serves and no border colour comes in.
int32_t Wrap(int32_t i, bool clamp) {
  return clamp ? std::clamp(i, 0, kSide - 1) : ((i % kSide) + kSide) % kSide;
}

struct PictureCase {
  const char* name;
  GLenum filter, wrap, env;
  float s0, s1;  // texture coordinates across the quad (t the same)
  float red;     // the vertex colour's red (green, blue and alpha 1)
};

// Ranges beyond 0 to 1 bring the wrap mode into play: from -0.5 to 1.5 the quad spans eight
// texels, two of them past each edge. Linear filtering wraps even from 0 to 1, because the outer
// half texel blends with a neighbour across the edge.
const PictureCase kCases[] = {
    {"nearest repeat modulate", GL_NEAREST, GL_REPEAT, GL_MODULATE, 0.0f, 1.0f, 1.0f},
    {"nearest repeat twice", GL_NEAREST, GL_REPEAT, GL_MODULATE, 0.0f, 2.0f, 1.0f},
    {"nearest clamp", GL_NEAREST, GL_CLAMP, GL_MODULATE, -0.5f, 1.5f, 1.0f},
    {"modulate by a half red", GL_NEAREST, GL_REPEAT, GL_MODULATE, 0.0f, 1.0f, 0.5f},
    {"decal ignores the vertex colour", GL_NEAREST, GL_REPEAT, GL_DECAL, 0.0f, 1.0f, 0.25f},
    {"linear repeat", GL_LINEAR, GL_REPEAT, GL_MODULATE, 0.0f, 1.0f, 1.0f},
    {"linear clamp", GL_LINEAR, GL_CLAMP, GL_MODULATE, -0.25f, 1.25f, 1.0f},
};

class TexturedPictureTest : public gl_test::CurrentContextTest,
                            public ::testing::WithParamInterface<PictureCase> {};

// What GL gives at texture coordinates (s, t) of the case.
Texel Expected(const PictureCase& c, const std::vector<uint8_t>& texels, double s, double t) {
  const bool clamp = c.wrap == GL_CLAMP;
  const double u = s * kSide, v = t * kSide;
  if (c.filter == GL_NEAREST) {
    // Rounding down matters below zero: u = -0.3 belongs to texel -1, while a plain cast would
    // give 0.
    return TexelAt(texels, Wrap(static_cast<int32_t>(std::floor(v)), clamp),
                   Wrap(static_cast<int32_t>(std::floor(u)), clamp));
  }
  // Texel centres lie at halves, so 0.5 is taken off first. For u = 0.25, x0 is -1 and fx is 0.75:
  // texel -1 weighs a quarter and texel 0 three quarters. Repeat takes texel 3 for the -1, clamp
  // takes texel 0.
  const int32_t x0 = static_cast<int32_t>(std::floor(u - 0.5));
  const int32_t y0 = static_cast<int32_t>(std::floor(v - 0.5));
  const double fx = u - 0.5 - x0, fy = v - 0.5 - y0;
  Texel out{0, 0, 0, 0};
  for (int32_t dy = 0; dy < 2; ++dy) {
    for (int32_t dx = 0; dx < 2; ++dx) {
      const Texel k = TexelAt(texels, Wrap(y0 + dy, clamp), Wrap(x0 + dx, clamp));
      // The four weights add up to 1, so the sum needs no scaling afterwards.
      const double w = (dx ? fx : 1 - fx) * (dy ? fy : 1 - fy);
      out = {out.r + w * k.r, out.g + w * k.g, out.b + w * k.b, out.a + w * k.a};
    }
  }
  return out;
}

TEST_P(TexturedPictureTest, TheQuadShowsTheTexels) {
  const PictureCase& c = GetParam();
  // The tolerance of 3 below depends on this: with four bits a component, values would come in
  // steps of 17.
  vo_liveState.rasterFlags |= VO_RF_32BIT_TEXELS;  // 8 bits a component
  std::vector<uint8_t> texels(kSide * kSide * 4);
  // Red runs from 40 to 235 and green from 250 down to 25, so no byte overflows. Neighbouring
  // values differ by at least 13, far more than the tolerance, so a wrong texel shows. Blue
  // repeats along each row and marks the column.
  for (int32_t i = 0; i < kSide * kSide; ++i) {
    texels[4 * i + 0] = static_cast<uint8_t>(40 + 13 * i);
    texels[4 * i + 1] = static_cast<uint8_t>(250 - 15 * i);
    texels[4 * i + 2] = static_cast<uint8_t>((i % 4) * 80);
    texels[4 * i + 3] = 255;
  }
  Gl<VO_CMD_TexImage2D>()(GL_TEXTURE_2D, 0, GL_RGBA, kSide, kSide, 0, GL_RGBA,
                          GL_UNSIGNED_BYTE, texels.data());
  // The minifying filter has to be set, as GL's default needs mipmaps: with level 0 alone the
  // texture would be incomplete and the quad untextured.
  Gl<VO_CMD_TexParameteri>()(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, static_cast<GLint>(c.filter));
  Gl<VO_CMD_TexParameteri>()(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, static_cast<GLint>(c.filter));
  Gl<VO_CMD_TexParameteri>()(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, static_cast<GLint>(c.wrap));
  Gl<VO_CMD_TexParameteri>()(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, static_cast<GLint>(c.wrap));
  Gl<VO_CMD_TexEnvi>()(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, static_cast<GLint>(c.env));
  Gl<VO_CMD_Enable>()(GL_TEXTURE_2D);
  Gl<VO_CMD_MatrixMode>()(GL_PROJECTION);
  Gl<VO_CMD_LoadIdentity>()();
  GLint viewport[4];
  Gl<VO_CMD_GetIntegerv>()(GL_VIEWPORT, viewport);
  // One unit becomes one pixel, so the corners at 8 and 40 fall on pixel edges and the quad covers
  // exactly 32 pixels each way.
  Gl<VO_CMD_Ortho>()(0, viewport[2], 0, viewport[3], -1, 1);
  Gl<VO_CMD_MatrixMode>()(GL_MODELVIEW);
  Gl<VO_CMD_Color4f>()(c.red, 1.0f, 1.0f, 1.0f);
  Gl<VO_CMD_Begin>()(GL_QUADS);
  const float lo = kOrigin, hi = kOrigin + kQuad;
  // A vertex takes the coordinates current when it is issued, so each glTexCoord has to come
  // before its glVertex.
  Gl<VO_CMD_TexCoord2f>()(c.s0, c.s0);
  Gl<VO_CMD_Vertex2f>()(lo, lo);
  Gl<VO_CMD_TexCoord2f>()(c.s1, c.s0);
  Gl<VO_CMD_Vertex2f>()(hi, lo);
  Gl<VO_CMD_TexCoord2f>()(c.s1, c.s1);
  Gl<VO_CMD_Vertex2f>()(hi, hi);
  Gl<VO_CMD_TexCoord2f>()(c.s0, c.s1);
  Gl<VO_CMD_Vertex2f>()(lo, hi);
  Gl<VO_CMD_End>()();
  Gl<VO_CMD_Finish>()();
  ASSERT_EQ(TakeError(), GLenum{GL_NO_ERROR});
  std::vector<uint8_t> pixels(kQuad * kQuad * 4);
  Gl<VO_CMD_ReadBuffer>()(GL_BACK);
  // Rows come back from the bottom up, so y grows with t just as in the drawing.
  Gl<VO_CMD_ReadPixels>()(kOrigin, kOrigin, kQuad, kQuad, GL_RGBA, GL_UNSIGNED_BYTE,
                          pixels.data());
  ASSERT_EQ(TakeError(), GLenum{GL_NO_ERROR});
  int32_t wrong = 0;
  for (int32_t y = 0; y < kQuad; ++y) {
    for (int32_t x = 0; x < kQuad; ++x) {
      // Nearest texels are exact at the pixel centres. The chip's bilinear sample may sit up
      // to a quarter pixel from the GL centre (the window coordinates' bias); it must lie
      // between what GL gives over that span.
      double low[3] = {1e9, 1e9, 1e9}, high[3] = {-1e9, -1e9, -1e9};
      const std::vector<double> offsets = c.filter == GL_NEAREST
                                              ? std::vector<double>{0.5}
                                              : std::vector<double>{0.0, 0.25, 0.5, 0.75};
      for (double offset : offsets) {
        // From 0 to 1, pixel 8 has its centre at s = 8.5 / 32, which is u = 1.0625 and thus texel
        // 1; each texel covers eight pixels.
        const double s = c.s0 + (c.s1 - c.s0) * (x + offset) / kQuad;
        const double t = c.s0 + (c.s1 - c.s0) * (y + offset) / kQuad;
        const Texel e = Expected(c, texels, s, t);
        // The texels are opaque, so decal shows them unaltered. Modulate scales red alone, since
        // the other vertex components are 1.
        const double red = c.env == GL_DECAL ? e.r : e.r * c.red;
        const double want[3] = {red * 255, e.g * 255, e.b * 255};
        for (int k = 0; k < 3; ++k) {
          low[k] = std::min(low[k], want[k]);
          high[k] = std::max(high[k], want[k]);
        }
      }
      const uint8_t* p = &pixels[static_cast<size_t>(y * kQuad + x) * 4];
      for (int k = 0; k < 3; ++k) {
        // The count goes up only for a component out of range, because && stops before it
        // otherwise. The first five are reported in detail and the rest are just counted.
        if ((p[k] < low[k] - 3.0 || p[k] > high[k] + 3.0) && wrong++ < 5) {
          ADD_FAILURE() << "pixel " << x << "," << y << " component " << k << ": "
                        << int{p[k]} << ", want " << low[k] << " .. " << high[k];
        }
      }
    }
  }
  EXPECT_EQ(wrong, 0);
}

INSTANTIATE_TEST_SUITE_P(Pictures, TexturedPictureTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) {
                           std::string name = info.param.name;
                           // Test names may hold only letters, digits and underscores, so "nearest
                           // clamp" becomes "nearest_clamp". The cast is needed because isalnum is
                           // undefined for negative characters.
                           for (char& ch : name) if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           return name;
                         });

}  // namespace
