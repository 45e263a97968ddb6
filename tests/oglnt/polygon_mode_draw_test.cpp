// Polygons drawn as points and lines through plain GL calls: a face change at a primitive's
// completing vertex while line stipple is on, culling next to stippled outlines, and polygons
// clipped by the view volume. Each primitive shows its own face's mode, and every edge and
// point of a drawn polygon reaches the board once.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <ostream>
#include <string>
#include <vector>

#include "gl_draw_fixture.h"

namespace {

using board::Primitive;
using gl_test::Drawn;
using gl_test::FloatOf;

using Point = std::array<float, 2>;
// Counter-clockwise in object space (front with GL_CCW), and a clockwise one.
const std::vector<Point> kFront = {{-0.5f, -0.5f}, {0.0f, -0.5f}, {-0.5f, 0.0f}};
const std::vector<Point> kBack = {{0.1f, 0.1f}, {0.1f, 0.6f}, {0.6f, 0.1f}};

void Put(GLenum mode, const std::vector<Point>& points) {
  glBegin(mode);
  for (const Point& p : points) glVertex2f(p[0], p[1]);
  glEnd();
}

class PolygonModeDrawTest : public gl_test::GlDrawWorld {};

struct FaceModeCase {
  const char* name;
  GLenum mode;
  GLenum frontMode, backMode;
};

const FaceModeCase kFaceModes[] = {
    {"TrianglesPointFront", GL_TRIANGLES, GL_POINT, GL_LINE},
    {"TrianglesLineFront", GL_TRIANGLES, GL_LINE, GL_POINT},
    {"StripPointFront", GL_TRIANGLE_STRIP, GL_POINT, GL_LINE},
    {"StripLineFront", GL_TRIANGLE_STRIP, GL_LINE, GL_POINT},
    {"FanPointFront", GL_TRIANGLE_FAN, GL_POINT, GL_LINE},
    {"FanLineFront", GL_TRIANGLE_FAN, GL_LINE, GL_POINT},
    {"PolygonPointFront", GL_POLYGON, GL_POINT, GL_LINE},
    {"PolygonLineFront", GL_POLYGON, GL_LINE, GL_POINT},
};

void PrintTo(const FaceModeCase& c, std::ostream* os) { *os << c.name; }

class FaceModeDrawTest : public gl_test::GlDrawWorld,
                         public ::testing::WithParamInterface<FaceModeCase> {};

// What the face's mode draws for one triangle: three points, or the edges of its outline.
void ExpectFaceMode(const std::vector<Drawn>& drawn, GLenum mode) {
  EXPECT_EQ(gl_test::CountOf(drawn, Primitive::Triangle), 0u);
  if (mode == GL_POINT) {
    EXPECT_EQ(gl_test::CountOf(drawn, Primitive::Point), 3u);
    EXPECT_EQ(drawn.size(), 3u);
  } else {
    EXPECT_EQ(gl_test::CountOf(drawn, Primitive::Point), 0u);
    EXPECT_GE(gl_test::CountOf(drawn, Primitive::Line), 3u);
  }
}

TEST_P(FaceModeDrawTest, APrimitiveTurnedAtItsLastVertexIsDrawnInItsFacesMode) {
  const FaceModeCase& c = GetParam();
  glPolygonMode(GL_FRONT, c.frontMode);
  glPolygonMode(GL_BACK, c.backMode);
  glEnable(GL_LINE_STIPPLE);
  glLineStipple(1, 0xffff);
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    Put(c.mode, kBack);
    {
      SCOPED_TRACE("back");
      ExpectFaceMode(TakeDraws(), c.backMode);
    }
    Put(c.mode, kFront);
    {
      SCOPED_TRACE("front");
      ExpectFaceMode(TakeDraws(), c.frontMode);
    }
  }
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

INSTANTIATE_TEST_SUITE_P(Modes, FaceModeDrawTest, ::testing::ValuesIn(kFaceModes),
                         [](const auto& info) { return std::string(info.param.name); });

// Lines with their ends in a fixed order, sorted.
std::vector<Drawn> Segments(std::vector<Drawn> drawn) {
  for (Drawn& d : drawn) std::sort(d.vertices.begin(), d.vertices.end());
  std::sort(drawn.begin(), drawn.end(), [](const Drawn& a, const Drawn& b) {
    return a.vertices < b.vertices;
  });
  return drawn;
}

// A culled back triangle after a front one in the same glBegin keeps every dash of the front
// triangle's outline.
TEST_F(PolygonModeDrawTest, ACulledTriangleLeavesTheStippledOutlineBeforeItWhole) {
  glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
  glEnable(GL_LINE_STIPPLE);
  glLineStipple(2, 0x0f0f);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  Put(GL_TRIANGLES, kFront);
  const std::vector<Drawn> alone = TakeDraws();
  ASSERT_FALSE(alone.empty());

  std::vector<Point> both = kFront;
  both.insert(both.end(), kBack.begin(), kBack.end());
  Put(GL_TRIANGLES, both);
  EXPECT_EQ(TakeDraws(), alone);

  // A front triangle after the culled one: the first outline stays whole.
  both.insert(both.end(), kFront.begin(), kFront.end());
  Put(GL_TRIANGLES, both);
  // It starts on the culled face: the batch path draws it, its dashes in either direction.
  const std::vector<Drawn> three = TakeDraws();
  ASSERT_GT(three.size(), alone.size());
  EXPECT_EQ(Segments(std::vector<Drawn>(three.begin(), three.begin() + alone.size())),
            Segments(alone));
}

// The polygon's last fan triangle crosses x = 1: clipped, the polygon has five corners, two of
// them on the boundary.
const std::vector<Point> kCrossing = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {1.5f, 0.5f}};

std::array<uint32_t, 2> Key(const std::array<uint32_t, 7>& v) { return {v[0], v[1]}; }

struct ClipCase {
  const char* name;
  GLenum polygonMode;
  bool stipple;
};

const ClipCase kClipCases[] = {
    {"Lines", GL_LINE, false}, {"StippledLines", GL_LINE, true}, {"Points", GL_POINT, false}};

void PrintTo(const ClipCase& c, std::ostream* os) { *os << c.name; }

class ClippedPolygonDrawTest : public gl_test::GlDrawWorld,
                               public ::testing::WithParamInterface<ClipCase> {};

TEST_P(ClippedPolygonDrawTest, EveryEdgeAndCornerOfAClippedPolygonIsDrawnOnce) {
  const ClipCase& c = GetParam();
  glPolygonMode(GL_FRONT_AND_BACK, c.polygonMode);
  if (c.stipple) {
    glEnable(GL_LINE_STIPPLE);
    glLineStipple(1, 0xffff);
  }
  Put(GL_POLYGON, kCrossing);
  const std::vector<Drawn> drawn = TakeDraws();
  using Element = std::vector<std::array<uint32_t, 2>>;
  std::vector<Element> elements;
  for (const Drawn& d : drawn) {
    EXPECT_NE(d.primitive, Primitive::Triangle);
    Element e;
    for (const auto& v : d.vertices) e.push_back(Key(v));
    std::sort(e.begin(), e.end());
    elements.push_back(e);
  }
  std::sort(elements.begin(), elements.end());
  EXPECT_EQ(std::adjacent_find(elements.begin(), elements.end()), elements.end())
      << "an element drawn twice";
  EXPECT_EQ(elements.size(), 5u) << ::testing::PrintToString(drawn);
}

// As points, a clipped polygon shows each corner of the clipped outline once, wherever its fan
// was cut: none where a diagonal of the fan crosses the boundary.
TEST_F(PolygonModeDrawTest, AClippedPolygonDrawnAsPointsShowsEachCornerOnce) {
  struct Shape {
    std::vector<Point> points;
    size_t corners;
  };
  const Shape shapes[] = {
      {kCrossing, 5},
      // Its fan's first diagonal crosses x = 1 between two corners on the boundary.
      {{{-0.5f, -0.5f}, {1.5f, -0.5f}, {1.5f, 0.5f}, {0.5f, 0.8f}, {-0.5f, 0.5f}}, 5},
      // The first vertex outside.
      {{{1.5f, 0.0f}, {0.0f, -0.5f}, {0.5f, 0.0f}, {0.0f, 0.5f}}, 5},
      // Wholly inside, after clipped ones.
      {{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}}, 4},
  };
  glPolygonMode(GL_FRONT_AND_BACK, GL_POINT);
  for (const Shape& shape : shapes) {
    SCOPED_TRACE(shape.corners);
    Put(GL_POLYGON, shape.points);
    const std::vector<Drawn> drawn = TakeDraws();
    std::vector<std::array<uint32_t, 2>> corners;
    for (const Drawn& d : drawn) {
      ASSERT_EQ(d.primitive, Primitive::Point);
      corners.push_back(Key(d.vertices[0]));
    }
    std::sort(corners.begin(), corners.end());
    EXPECT_EQ(std::adjacent_find(corners.begin(), corners.end()), corners.end())
        << ::testing::PrintToString(drawn);
    EXPECT_EQ(corners.size(), shape.corners) << ::testing::PrintToString(drawn);
  }
}

INSTANTIATE_TEST_SUITE_P(Modes, ClippedPolygonDrawTest, ::testing::ValuesIn(kClipCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
