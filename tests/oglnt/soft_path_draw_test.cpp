// Primitives on the software path through plain GL calls: with a blend pair the chip lacks,
// triangles, lines and points reach the board as one-pixel points and appear in its picture.
// (GL_DST_ALPHA, GL_ZERO) over a destination alpha of 1.0 leaves the source exactly.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "gl_draw_fixture.h"

namespace {

using board::Primitive;
using gl_test::Drawn;
using gl_test::FloatOf;

class SoftPathDrawTest : public gl_test::SoftPathWorld {
 protected:
  // The window pixels the points lit, and checks that nothing but points was drawn.
  static std::set<std::pair<int, int>> Lit(const std::vector<Drawn>& drawn) {
    std::set<std::pair<int, int>> pixels;
    for (const Drawn& d : drawn) {
      EXPECT_EQ(d.primitive, Primitive::Point);
      const auto& v = d.vertices[0];
      const bool fresh =
          pixels.insert({static_cast<int>(FloatOf(v[0])), static_cast<int>(FloatOf(v[1]))}).second;
      EXPECT_TRUE(fresh) << "each pixel once";
    }
    return pixels;
  }
};

TEST_F(SoftPathDrawTest, ATriangleFanReachesTheBoardAsPointsWithTheSourceColour) {
  glColor4f(1.0f, 0.5f, 0.25f, 1.0f);
  glBegin(GL_TRIANGLE_FAN);
  glVertex2f(0.0f, 0.0f);
  glVertex2f(0.5f, 0.0f);
  glVertex2f(0.4f, 0.4f);
  glVertex2f(-0.1f, 0.5f);
  glVertex2f(-0.5f, 0.1f);
  glEnd();
  const auto drawn = TakeDraws();
  const auto lit = Lit(drawn);
  EXPECT_GT(lit.size(), 3000u);
  for (const Drawn& d : drawn) {
    const auto& v = d.vertices[0];
    ASSERT_EQ(FloatOf(v[3]), 255.0f);
    ASSERT_EQ(FloatOf(v[4]), 255.0f);
    ASSERT_EQ(FloatOf(v[5]), 128.0f);
    ASSERT_EQ(FloatOf(v[6]), 64.0f);
  }
  // The picture holds the points where they were sent and nothing elsewhere.
  const auto [x, y] = *lit.begin();
  // The chip stores a colour word's integer part (256 saturating at 255): the fragment's 255,
  // 128 and 64 show as sent.
  EXPECT_EQ(Picture(x, y) & 0xFFFFFF, 0xFF8040u);
  EXPECT_EQ(Picture(2, 2) & 0xFFFFFF, 0u);
}

TEST_F(SoftPathDrawTest, LinesOfSeveralWidthsAndStippledLinesAreDrawnInSoftware) {
  glColor4f(0.0f, 1.0f, 0.0f, 1.0f);
  std::vector<size_t> counts;
  for (float width : {1.0f, 3.0f, 4.0f}) {
    glLineWidth(width);
    glBegin(GL_LINES);
    glVertex2f(-0.5f, -0.2f);
    glVertex2f(0.5f, 0.1f);
    glEnd();
    counts.push_back(Lit(TakeDraws()).size());
  }
  EXPECT_EQ(counts[1], 3 * counts[0]);
  EXPECT_EQ(counts[2], 4 * counts[0]);
  // The rasterizer applies no stipple: a stippled line lights every pixel of the solid one.
  glLineWidth(1.0f);
  glEnable(GL_LINE_STIPPLE);
  glLineStipple(1, 0x00FF);
  glBegin(GL_LINES);
  glVertex2f(-0.5f, -0.2f);
  glVertex2f(0.5f, 0.1f);
  glEnd();
  EXPECT_EQ(Lit(TakeDraws()).size(), counts[0]);
}

TEST_F(SoftPathDrawTest, PointsOfSeveralSizesAndAtTheWindowsEdges) {
  glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
  for (float size : {1.0f, 2.0f, 5.0f}) {
    glPointSize(size);
    glBegin(GL_POINTS);
    glVertex2f(0.0f, 0.0f);
    glEnd();
    const size_t n = static_cast<size_t>(size) * static_cast<size_t>(size);
    EXPECT_EQ(Lit(TakeDraws()).size(), n) << size;
  }
  // The chip draws each fragment as one pixel: the picture holds the 1 + 4 + 25 fragments.
  const auto litInPicture = [&] {
    size_t n = 0;
    for (int y = 0; y < 240; ++y)
      for (int x = 0; x < 320; ++x) n += (Picture(x, y) & 0xFFFFFF) != 0 ? 1 : 0;
    return n;
  };
  EXPECT_EQ(litInPicture(), 25u) << "the three squares overlap at the centre";
  // Back on the hardware path the chip's point is 5 x 5 pixels again.
  glDisable(GL_BLEND);
  glBegin(GL_POINTS);
  glVertex2f(0.5f, 0.5f);
  glEnd();
  ASSERT_EQ(TakeDraws().size(), 1u);
  EXPECT_EQ(litInPicture(), 50u);
  glEnable(GL_BLEND);
  glPointSize(5.0f);
  glBegin(GL_POINTS);
  glVertex2f(-1.0f, -1.0f);
  glVertex2f(0.999f, 0.999f);
  glEnd();
  for (const auto& [x, y] : Lit(TakeDraws())) {
    EXPECT_GE(x, 0);
    EXPECT_LT(x, 320);
    EXPECT_GE(y, 0);
    EXPECT_LT(y, 240);
  }
}

// The chip model fills by GL's rule (a centre on a left edge is inside), the software rasterizer
// by its own (a centre on a left edge is outside, on a right edge inside): a triangle whose left
// edge runs through pixel centres loses that column on the software path.
TEST_F(SoftPathDrawTest, ALeftEdgeOnPixelCentresIsDrawnByTheChipButNotInSoftware) {
  glViewport(0, 0, 256, 256);
  const auto draw = [] {
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    glBegin(GL_TRIANGLES);
    for (const auto& [x, y] : {std::pair{50.5f, 20.5f}, {120.25f, 60.75f}, {50.5f, 100.5f}}) {
      glVertex2f(x / 128.0f - 1.0f, y / 128.0f - 1.0f);
    }
    glEnd();
  };
  const auto column = [&](int x) {
    int lit = 0;
    for (int y = 0; y < 240; ++y) lit += (Picture(x, y) & 0xFFFFFF) != 0 ? 1 : 0;
    return lit;
  };
  draw();
  EXPECT_GT(column(51), 70) << "the software path drew the triangle";
  EXPECT_EQ(column(50), 0) << "software: the centres on the left edge are outside";
  glDisable(GL_BLEND);
  glClear(GL_COLOR_BUFFER_BIT);
  draw();
  EXPECT_GT(column(50), 70) << "chip: the centres on the left edge are inside";
}

}  // namespace
