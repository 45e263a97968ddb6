// Mipmapped textures on the software path through plain GL calls: a square of S pixels showing
// the whole of a 64 x 64 texture minifies it by 64 / S, and each mipmap filter samples the
// levels that level of detail selects. Every level is one grey, distinct from the others, so
// the picture tells which levels were read and how they were mixed.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "gl_draw_fixture.h"

namespace {

using board::Primitive;
using gl_test::Drawn;
using gl_test::FloatOf;

constexpr int kLog2Size = 6;  // 64 x 64, levels 0 .. 6
constexpr int kX0 = 20;
constexpr int kY0 = 20;
constexpr int kWindowHeight = 240;

// The grey of level k: far enough apart that a mix of two levels matches neither.
int Grey(int level) { return 15 + 40 * level; }

// Per byte a + floor((b - a) (fraction + 1) / 256): the blend of two levels' texels.
int Mixed(int a, int b, int fraction) {
  return a + static_cast<int>(std::floor((b - a) * (fraction + 1) / 256.0));
}

class SoftTextureLodDrawTest : public gl_test::SoftPathWorld {
 protected:
  void SetUp() override {
    SoftPathWorld::SetUp();
    if (HasFatalFailure()) return;
    // Window units are pixels (a new context's viewport spans one pixel less each way).
    glViewport(0, 0, 320, kWindowHeight);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0.0, 320.0, 0.0, 240.0, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);  // the small levels' rows are 1 or 2 bytes apart
    for (int level = 0; level <= kLog2Size; ++level) {
      const int side = 1 << (kLog2Size - level);
      const std::vector<GLubyte> texels(static_cast<size_t>(side) * side,
                                        static_cast<GLubyte>(Grey(level)));
      glTexImage2D(GL_TEXTURE_2D, level, GL_LUMINANCE, side, side, 0, GL_LUMINANCE,
                   GL_UNSIGNED_BYTE, texels.data());
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    glEnable(GL_TEXTURE_2D);
    ASSERT_EQ(glGetError(), GLenum{GL_NO_ERROR});
    TakeDraws();
  }

  // The square of `size` pixels at (x0, kY0) under the minification filter, the texture once
  // across it, in the begin mode. Wound clockwise in GL's window coordinates: the chip's word
  // for the other winding is 1/128 of a level higher.
  void DrawSquare(GLenum filter, float size, GLenum mode = GL_TRIANGLES, float x0 = kX0) {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, static_cast<GLint>(filter));
    struct Corner {
      float s, t;
    };
    const Corner c[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    std::vector<int> order = {0, 1, 2, 3};
    if (mode == GL_TRIANGLES) order = {0, 1, 2, 0, 2, 3};
    if (mode == GL_TRIANGLE_STRIP || mode == GL_QUAD_STRIP) order = {0, 1, 3, 2};
    glBegin(mode);
    for (const int i : order) {
      glTexCoord2f(c[i].s, c[i].t);
      glVertex2f(x0 + c[i].s * size, kY0 + c[i].t * size);
    }
    glEnd();
  }

  // The grey every fragment of the draw carried (-1 when they differ or there were none), and
  // checks that the picture shows it at the square's centre.
  int DrawnGrey(float size, int x0 = kX0) {
    const std::vector<Drawn> drawn = TakeDraws();
    if (drawn.empty()) {
      ADD_FAILURE() << "nothing drawn";
      return -1;
    }
    int grey = -1;
    for (const Drawn& d : drawn) {
      EXPECT_EQ(d.primitive, Primitive::Point) << "software fragments reach the chip as points";
      const auto& v = d.vertices[0];
      const int r = static_cast<int>(FloatOf(v[4]));
      if (grey == -1) grey = r;
      if (r != grey || FloatOf(v[5]) != FloatOf(v[4]) || FloatOf(v[6]) != FloatOf(v[4])) return -1;
    }
    const int half = static_cast<int>(size) / 2;
    const uint32_t pixel = Picture(x0 + half, kWindowHeight - 1 - (kY0 + half));
    const uint32_t g = static_cast<uint32_t>(grey);
    EXPECT_EQ(pixel & 0xFFFFFF, g << 16 | g << 8 | g) << "the picture shows the fragments";
    return grey;
  }
};

// Nearest-level filters take the level nearest to lambda = log2(64 / S) (level 0 while the
// texture is magnified, 0 .. 0.5 included); bilinear sampling of a one-grey level gives that grey.
TEST_F(SoftTextureLodDrawTest, TheNearestLevelFiltersTakeTheLevelOfTheSquaresSize) {
  struct Case {
    float size;
    int level;
  };
  const Case cases[] = {
      {128.0f, 0},  // magnified twice
      {64.0f, 0},   // one texel a pixel: the switch-over
      {56.0f, 0},   // lambda 0.25
      {40.0f, 1},   // lambda 0.75
      {32.0f, 1}, {16.0f, 2}, {8.0f, 3},
  };
  for (const GLenum filter : {GL_NEAREST_MIPMAP_NEAREST, GL_LINEAR_MIPMAP_NEAREST}) {
    for (const Case& c : cases) {
      DrawSquare(filter, c.size);
      EXPECT_EQ(DrawnGrey(c.size), Grey(c.level)) << "filter " << std::hex << filter << std::dec
                                                  << ", square of " << c.size;
    }
  }
}

// The mixing filters blend level A = floor(lambda) + 1 toward the finer level A - 1 by the
// fraction of lambda, so an integer lambda n gives level n moved by floor((B - A) / 256).
// Magnified, both levels are level 0.
TEST_F(SoftTextureLodDrawTest, TheMixingFiltersBlendTheTwoLevelsAroundTheLevelOfDetail) {
  struct Case {
    float size;
    int levelA;
    int levelB;
    int fraction;
  };
  const Case cases[] = {
      {128.0f, 0, 0, 0},  // magnified
      {64.0f, 0, 0, 0},   // the switch-over
      {32.0f, 1, 0, 0},   // lambda 1
      {16.0f, 2, 1, 0},   // lambda 2
      {8.0f, 3, 2, 0},    // lambda 3
  };
  for (const GLenum filter : {GL_NEAREST_MIPMAP_LINEAR, GL_LINEAR_MIPMAP_LINEAR}) {
    for (const Case& c : cases) {
      DrawSquare(filter, c.size);
      EXPECT_EQ(DrawnGrey(c.size), Mixed(Grey(c.levelA), Grey(c.levelB), c.fraction))
          << "filter " << std::hex << filter << std::dec << ", square of " << c.size;
    }
    // lambda 0.5 from a square of 48: half way between levels 1 and 0 (the fraction the chip's
    // word carries may be one off the half).
    DrawSquare(filter, 48.0f);
    const int grey = DrawnGrey(48.0f);
    EXPECT_GE(grey, Mixed(Grey(1), Grey(0), 129)) << std::hex << filter;
    EXPECT_LE(grey, Mixed(Grey(1), Grey(0), 127)) << std::hex << filter;
  }
}

// GL_NEAREST and GL_LINEAR read level 0 however small the square.
TEST_F(SoftTextureLodDrawTest, TheNonMipmapFiltersReadLevelZeroAtAnySize) {
  for (const GLenum filter : {GL_NEAREST, GL_LINEAR}) {
    for (const float size : {128.0f, 16.0f, 8.0f}) {
      DrawSquare(filter, size);
      EXPECT_EQ(DrawnGrey(size), Grey(0)) << std::hex << filter << std::dec << " " << size;
    }
  }
}

// Every way of drawing the square takes the level of detail of the primitive being drawn:
// on the vertex-by-vertex path, clipped at the window's left edge, and on the batch path that
// a user clip plane (here cutting nothing) sends the vertices through.
TEST_F(SoftTextureLodDrawTest, EveryBeginModeAndAClippedSquareTakeTheSquaresLevel) {
  for (const bool batch : {false, true}) {
    if (batch) {
      const GLdouble everything[4] = {0.0, 0.0, 0.0, 1.0};
      glClipPlane(GL_CLIP_PLANE0, everything);
      glEnable(GL_CLIP_PLANE0);
    }
    for (const GLenum mode : {GL_TRIANGLES, GL_TRIANGLE_STRIP, GL_TRIANGLE_FAN, GL_QUADS,
                              GL_QUAD_STRIP, GL_POLYGON}) {
      DrawSquare(GL_NEAREST_MIPMAP_NEAREST, 16.0f, mode);
      EXPECT_EQ(DrawnGrey(16.0f), Grey(2)) << "mode " << mode << (batch ? ", batch" : "");
      DrawSquare(GL_NEAREST_MIPMAP_NEAREST, 16.0f, mode, -8.0f);
      EXPECT_EQ(DrawnGrey(16.0f, -8), Grey(2))
          << "clipped, mode " << mode << (batch ? ", batch" : "");
    }
  }
}

// A point's texture coordinates do not change across it: it is never minified and shows level 0.
TEST_F(SoftTextureLodDrawTest, APointShowsLevelZero) {
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glPointSize(3.0f);
  glBegin(GL_POINTS);
  glTexCoord2f(0.5f, 0.5f);
  glVertex2f(kX0 + 0.5f, kY0 + 0.5f);
  glEnd();
  const std::vector<Drawn> drawn = TakeDraws();
  EXPECT_EQ(drawn.size(), 9u);
  for (const Drawn& d : drawn) EXPECT_EQ(FloatOf(d.vertices[0][4]), Grey(0));
}

}  // namespace
