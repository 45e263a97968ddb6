// Triangle scan conversion: coverage by the rasterizer's own rules, shared edges, colours,
// depth and texture coordinates of the spans handed to the flush.
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "soft/raster_tables.h"
#include "soft/triangles.h"
#include "soft_fixture.h"

namespace {

using namespace soft_test;

class TriangleTest : public soft_test::CaptureWorld {
 protected:
  using Routine = void (*)(VO_Vertex*, VO_Vertex*, VO_Vertex*);
  static std::vector<Pixel> Fill(Routine routine, VO_Vertex a, VO_Vertex b, VO_Vertex c) {
    Captured().clear();
    routine(&a, &b, &c);
    return PixelsOf(Captured());
  }
  // Rows as (row, first column, count) relative to the window's corner.
  static std::vector<std::array<int32_t, 3>> Rows() {
    std::vector<std::array<int32_t, 3>> rows;
    for (const auto& b : Captured()) {
      rows.push_back({b.span.y - kWindow.top, b.span.x - kWindow.left, b.span.count});
    }
    return rows;
  }
};

TEST_F(TriangleTest, TheRightTriangleFillsRowsOfFourThreeTwoAndOne) {
  for (Routine routine : {VO_SwTriangleSmooth, VO_SwTriangleFlat, VO_SwTriangleSmoothDepth,
                          VO_SwTriangleFlatDepth, VO_SwTrianglePersp, VO_SwTriangleTextured,
                          VO_SwTriangleTexturedPersp}) {
    Fill(routine, Vertex(L, T, 0.5f), Vertex(L + 4, T, 0.5f), Vertex(L, T + 4, 0.5f));
    EXPECT_EQ(Rows(), (std::vector<std::array<int32_t, 3>>{
                          {0, 0, 4}, {1, 0, 3}, {2, 0, 2}, {3, 0, 1}}));
  }
}

TEST_F(TriangleTest, CentresOnTheTopAndLeftEdgesAreOutsideOnTheBottomAndRightInside) {
  // Vertices on pixel centres (x.5): the top row's centre lies on the top vertex's height, the
  // bottom row's on the bottom vertex's.
  Fill(VO_SwTriangleSmooth, Vertex(L + 2.5f, T + 0.5f), Vertex(L + 6.5f, T + 4.5f),
       Vertex(L + 2.5f, T + 4.5f));
  // Row 0 (centre at the top vertex) is not drawn, row 4 (centre at the bottom) is; along each
  // row the centre on the left edge x = 2.5 is outside, the one on the right edge inside.
  EXPECT_EQ(Rows(), (std::vector<std::array<int32_t, 3>>{
                        {1, 3, 1}, {2, 3, 2}, {3, 3, 3}, {4, 3, 4}}));
}

TEST_F(TriangleTest, SharedEdgesOfStripsAndFansAreDrawnOnce) {
  std::map<Pixel, int> hits;
  const auto add = [&](const std::vector<Pixel>& pixels) {
    for (const Pixel& p : pixels) ++hits[p];
  };
  // A strip of two triangles over a square on pixel centres, and a fan around an off-grid centre.
  add(Fill(VO_SwTriangleSmooth, Vertex(L + 0.5f, T + 0.5f), Vertex(L + 8.5f, T + 0.5f),
           Vertex(L + 0.5f, T + 8.5f)));
  add(Fill(VO_SwTriangleSmooth, Vertex(L + 8.5f, T + 0.5f), Vertex(L + 0.5f, T + 8.5f),
           Vertex(L + 8.5f, T + 8.5f)));
  const float cx = L + 40.3f, cy = T + 30.7f;
  const float ring[][2] = {{20, 10}, {60, 12}, {70, 40}, {45, 60}, {15, 50}, {20, 10}};
  for (int i = 0; i + 1 < 6; ++i) {
    add(Fill(VO_SwTriangleSmoothDepth, Vertex(cx, cy), Vertex(L + ring[i][0], T + ring[i][1]),
             Vertex(L + ring[i + 1][0], T + ring[i + 1][1])));
  }
  size_t square = 0;
  for (const auto& [pixel, count] : hits) {
    EXPECT_EQ(count, 1) << pixel[0] << ", " << pixel[1];
    if (pixel[0] < L + 9 && pixel[1] < T + 9) ++square;
  }
  EXPECT_EQ(square, 64u) << "the square's 8 x 8 pixels, each once";
}

TEST_F(TriangleTest, GouraudColourAndDepthFollowThePlaneAtSamplePixels) {
  // Red 0 at the left, 256 at the right; alpha 256 at the bottom; depth 0 .. 1 left to right.
  Fill(VO_SwTriangleSmoothDepth, Vertex(L + 10.2f, T + 10.3f, 0.0f, {0, 0, 0, 0}),
       Vertex(L + 210.2f, T + 10.3f, 1.0f, {0, 256, 0, 0}),
       Vertex(L + 10.2f, T + 110.3f, 0.0f, {256, 0, 0, 0}));
  const auto plane = [](float x, float y, float at0, float dx, float dy) {
    return at0 + (x - (L + 10.2f)) * dx + (y - (T + 10.3f)) * dy;
  };
  int checked = 0;
  for (const auto& b : Captured()) {
    for (int32_t k = 0; k < b.span.count; k += 17) {
      const float x = b.span.x + k + 0.5f, y = b.span.y + 0.5f;
      const float red = plane(x, y, 0.5f, 255.0f / 200.0f, 0.0f);
      const float alpha = plane(x, y, 0.5f, 0.0f, 255.0f / 100.0f);
      EXPECT_NEAR(VO_SwChannel(b.colors[k], 1), red, 1.5f) << x << ", " << y;
      EXPECT_NEAR(VO_SwChannel(b.colors[k], 0), alpha, 1.5f);
      EXPECT_NEAR(b.depths[k], plane(x, y, 0.0f, 16777215.0f / 200.0f, 0.0f), 8.0f) << "single-precision set-up";
      ++checked;
    }
  }
  EXPECT_GT(checked, 100);
  // zStart is the first pixel centre's depth and zStep the change per pixel.
  const auto& first = Captured().front();
  EXPECT_NEAR(first.span.zStep, 16777215.0f / 200.0f, 0.05f);
  EXPECT_NEAR(first.span.zStart, plane(first.span.x + 0.5f, first.span.y + 0.5f, 0, 83886.075f, 0),
              1.0f);
}

TEST_F(TriangleTest, DegenerateTrianglesCallNoHookAndSliversHaveNoGradient) {
  Fill(VO_SwTriangleSmooth, Vertex(L + 1, T + 1), Vertex(L + 5, T + 5), Vertex(L + 9, T + 9));
  EXPECT_TRUE(Captured().empty()) << "collinear";
  Fill(VO_SwTriangleSmooth, Vertex(L + 1.2f, T + 1.2f), Vertex(L + 1.4f, T + 1.3f),
       Vertex(L + 1.3f, T + 1.4f));
  EXPECT_TRUE(Captured().empty()) << "no pixel centre inside";
  Fill(VO_SwTriangleSmooth, Vertex(L + 10, T, 0, {0, 0, 0, 0}), Vertex(L + 10.9f, T + 20, 0,
       {0, 256, 0, 0}), Vertex(L + 10, T + 40, 0, {0, 0, 256, 0}));
  ASSERT_FALSE(Captured().empty());
  for (const auto& b : Captured()) {
    for (uint32_t c : b.colors) EXPECT_EQ(c, b.colors[0]) << "one pixel wide: the left colour";
  }
  Captured().clear();
  VO_Vertex nan = Vertex(NAN, T);
  VO_Vertex a = Vertex(L, T), b = Vertex(L + 100, T + 50);
  VO_SwTriangleSmooth(&nan, &a, &b);
  VO_Vertex far = Vertex(INFINITY, T + 20);
  VO_SwTriangleTexturedPersp(&a, &far, &b);
  EXPECT_TRUE(Captured().empty()) << "non-finite coordinates draw nothing";
}

TEST_F(TriangleTest, TheFlatColourComesFromTheProvokingVertexOfTheMode) {
  vo_liveState.stateFlags |= VO_SF_FLAT;
  VO_StateBlock& s = vo_liveState;
  std::copy_n(std::array<float, 4>{256, 0, 0, 256}.data(), 4, s.vertexSlots[0].rasterColor);
  VO_Vertex last = Vertex(L + 4, T + 8, 0, {256, 128, 0, 0});
  VO_SlotDescriptor descriptor{};
  descriptor.vertex = &last;
  s.currentDescriptor = &descriptor;
  const auto colorOf = [&](GLenum mode) {
    s.beginMode = mode;
    Fill(VO_SwTriangleFlat, Vertex(L, T, 0, {0, 10, 10, 10}), Vertex(L + 8, T), last);
    return Captured().at(0).colors.at(0);
  };
  EXPECT_EQ(colorOf(GL_POLYGON), soft_test::Word(255, 0, 0, 255));
  EXPECT_EQ(colorOf(GL_QUADS), soft_test::Word(255, 128, 0, 0));
  EXPECT_EQ(colorOf(GL_TRIANGLE_FAN), soft_test::Word(255, 128, 0, 0));
  // With fog a flat triangle goes through the Gouraud routine, each vertex fogged by its own fog.
  s.stateFlags |= VO_SF_FOG;
  s.fogColor[1] = 100.0f;
  s.beginMode = GL_TRIANGLES;
  VO_Vertex a = Vertex(L, T), b = Vertex(L + 40, T), c = last;
  a.swFog = 0.0f;
  Captured().clear();
  VO_SwTriangleSmooth(&a, &b, &c);
  EXPECT_NEAR(VO_SwChannel(Captured().at(0).colors.at(0), 1), 100u, 1.0) << "the fog colour at a";
  EXPECT_GT(VO_SwChannel(Captured().back().colors.back(), 1), 110u) << "unfogged towards c";
}

TEST_F(TriangleTest, ColoursAreClampedInTheRecordAndTheTopColourIsTwoFiftyFive) {
  VO_Vertex a = Vertex(L, T, 0, {256, -0.5f, 300, 256});
  VO_Vertex b = Vertex(L + 4, T, 0, {256, 256, 256, 256});
  VO_Vertex c = Vertex(L, T + 4, 0, {256, 256, 256, 256});
  VO_SwTriangleFlat(&a, &b, &c);
  EXPECT_EQ(a.rasterColor[1], 0.0f);
  EXPECT_EQ(a.rasterColor[2], 256.0f);
  EXPECT_EQ(Captured().at(0).colors.at(0), soft_test::Word(255, 0, 255, 255));
}

TEST_F(TriangleTest, PolygonSmoothDrawsTheSamePixels) {
  const auto a = Vertex(L + 3.3f, T + 2.1f), b = Vertex(L + 40.7f, T + 9.9f),
             c = Vertex(L + 12.5f, T + 33.3f);
  const auto plain = Fill(vo_swTriangleTable[VO_SW_TRIANGLE_HALF + 0], a, b, c);
  for (uint32_t slot : {8u, 9u, 10u, 11u}) {
    EXPECT_EQ(Fill(vo_swTriangleTable[slot], a, b, c), plain) << slot;
    EXPECT_EQ(vo_swTriangleTable[slot], vo_swTriangleTable[VO_SW_TRIANGLE_HALF + slot]);
  }
}

TEST_F(TriangleTest, PerspectiveWeightsReduceToLinearForEqualDepthsAndToZeroForZeroDepths) {
  const auto a = Vertex(L + 3.3f, T + 2.1f, 0.5f, {0, 0, 0, 0});
  const auto b = Vertex(L + 90.7f, T + 9.9f, 0.5f, {0, 256, 0, 0});
  const auto c = Vertex(L + 12.5f, T + 63.3f, 0.5f, {0, 0, 256, 0});
  EXPECT_EQ(Fill(VO_SwTrianglePersp, a, b, c), Fill(VO_SwTriangleSmoothDepth, a, b, c));
  const auto linear = Captured();
  Fill(VO_SwTrianglePersp, a, b, c);
  for (size_t i = 0; i < linear.size(); ++i) {
    for (size_t k = 0; k < linear[i].colors.size(); ++k) {
      EXPECT_NEAR(VO_SwChannel(Captured()[i].colors[k], 1), VO_SwChannel(linear[i].colors[k], 1), 1.0);
      EXPECT_NEAR(VO_SwChannel(Captured()[i].colors[k], 2), VO_SwChannel(linear[i].colors[k], 2), 1.0);
    }
  }
  // All depths 0: every row after the first carries the upper ends' values, every fragment the
  // left boundary's.
  auto a0 = a, b0 = b, c0 = c;
  a0.swWindow[2] = b0.swWindow[2] = c0.swWindow[2] = 0.0f;
  Fill(VO_SwTrianglePersp, a0, b0, c0);
  for (size_t i = 1; i < Captured().size(); ++i) {
    for (uint32_t color : Captured()[i].colors) EXPECT_EQ(color, Captured()[i].colors[0]);
  }
}

TEST_F(TriangleTest, PerspectiveTextureCoordinatesFollowTheDepthWeights) {
  // s runs 0 .. 1 from a near vertex (depth 0.25) to a far one (depth 1.0) across a row.
  const auto a = Vertex(L + 0.5f, T + 0.5f, 0.25f, {}, 0.0f, 0.25f);
  const auto b = Vertex(L + 100.5f, T + 0.5f, 1.0f, {}, 1.0f, 0.25f);
  const auto c = Vertex(L + 0.5f, T + 10.5f, 0.25f, {}, 0.0f, 0.25f);
  Fill(VO_SwTriangleTexturedPersp, a, b, c);
  ASSERT_FALSE(Captured().empty());
  const auto& row = Captured().front();  // row 1, centres x + 0.5 from column 0
  const float zl = 0.25f * 16777215.0f;
  for (size_t k = 0; k < row.tex.size(); k += 9) {
    EXPECT_EQ(row.tex[k].t, 16384);
    // The weight across the span: t = (x - xL) zL / ((xR - x) zR + (x - xL) zL).
    const float x = static_cast<float>(row.span.x + 1 + static_cast<int32_t>(k) - kWindow.left);
    const float xL = 0.5f + 0.5f, xR = 100.5f + 0.5f - 1.0f * 100.0f / 10.0f;
    const float zr = (0.25f + (1.0f - 0.25f) * (xR - 1.0f) / 100.0f) * 16777215.0f;
    const float w = (x - xL) * zl / ((xR - x) * zr + (x - xL) * zl);
    const float sR = (xR - 1.0f) / 100.0f * 65536.0f;
    EXPECT_NEAR(row.tex[k].s, w * sR, 80.0f) << k;
  }
  // Constant coordinates reach every fragment as 16.16 in both textured routines.
  for (Routine routine : {VO_SwTriangleTextured, VO_SwTriangleTexturedPersp}) {
    Fill(routine, Vertex(L, T, 0.5f, {}, 0.5f, 0.25f), Vertex(L + 30, T, 0.5f, {}, 0.5f, 0.25f),
         Vertex(L, T + 30, 0.5f, {}, 0.5f, 0.25f));
    for (const auto& b : Captured()) {
      for (const VO_SwTexCoord& t : b.tex) {
        EXPECT_EQ(t.s, 32768);
        EXPECT_EQ(t.t, 16384);
      }
    }
  }
}

TEST_F(TriangleTest, AWindowWiderThanTheBatchGetsSpansCutIntoPieces) {
  VO_DeviceSetWindowRect(context->device, {0, 0, 3000, 40});
  VO_SwBindContext(context.get());
  Fill(VO_SwTriangleSmoothDepth, Vertex(0, 0, 0.0f, {0, 0, 0, 0}),
       Vertex(3000, 0, 1.0f, {0, 256, 0, 0}), Vertex(0, 20, 0.0f));
  ASSERT_GE(Captured().size(), 3u);
  // Row 0 reaches 2850 columns: pieces of 1280, 1280 and the rest, continuing the ramp.
  const auto& p = Captured();
  EXPECT_EQ(p[0].span.count, VO_SW_BATCH);
  EXPECT_EQ(p[1].span.x, VO_SW_BATCH);
  EXPECT_EQ(p[1].span.count, VO_SW_BATCH);
  EXPECT_EQ(p[0].span.y, p[2].span.y);
  EXPECT_NEAR(p[1].depths[0], p[0].depths[VO_SW_BATCH - 1] + p[0].span.zStep, 1.0);
  for (const auto& b : p) EXPECT_LE(b.span.x + b.span.count, 3000);
}

}  // namespace
