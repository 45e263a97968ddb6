// Point rasterization: the pixel of a size-1 point, the squares of the other routines in their
// record order, colours with and without fog, and points at the window's edges.
#include <gtest/gtest.h>

#include "soft/points.h"
#include "soft/raster_tables.h"
#include "soft_fixture.h"

namespace {

using namespace soft_test;

// Draws single points with the software point routines, mostly picked from vo_swPointTable by
// index, and checks the recorded pixels and their values. Draw stores the size in vo_liveState,
// empties the captured batches and runs the routine on its own copy of the vertex, so Captured()
// afterwards holds that one point alone. The size stays set after the call. The edge test bypasses
// Draw, sets the size itself and reads what the real flush emitted.
class PointTest : public soft_test::CaptureWorld {
 protected:
  using Routine = void (*)(VO_Vertex*);
  static Pixels Draw(Routine routine, VO_Vertex v, int32_t size) {
    vo_liveState.pointSizeInt = size;
    Captured().clear();
    routine(&v);
    return WindowPixels();
  }
  // Columns x0 .. x0 + n - 1 by rows y0 .. y0 + n - 1, column by column.
  static Pixels Square(int32_t x0, int32_t y0, int32_t n) {
    // The x loop must stay outermost, because the comparison with the recorded pixels depends on
    // order.
    Pixels out;
    for (int32_t x = x0; x < x0 + n; ++x)
      for (int32_t y = y0; y < y0 + n; ++y) out.push_back({x, y});
    return out;
  }
};

TEST_F(PointTest, SizeOneLightsItsPixelAndTheSquaresStartAtTheNearestCorner) {
  // Entry 4 rounds the position down, 10.7 to 10; the entries below round it to the nearest pixel
  // corner, 11.
  EXPECT_EQ(Draw(vo_swPointTable[4], Vertex(L + 10.7f, T + 3.2f), 1), (Pixels{{10, 3}}));
  EXPECT_EQ(Draw(vo_swPointTable[1], Vertex(L + 10.7f, T + 3.2f), 1), (Pixels{{11, 3}}));
  EXPECT_EQ(Draw(vo_swPointTable[2], Vertex(L + 10.7f, T + 3.2f), 1), (Pixels{{11, 3}}));
  for (uint32_t entry : {0u, 1u, 2u, 3u}) {
    SCOPED_TRACE(entry);
    // The first column and row are the rounded position less size / 2 in whole numbers: 11 - 1 =
    // 10 and 3 - 1 = 2. Halves round up, so 10.5 at size 4 gives 11 - 2 = 9.
    EXPECT_EQ(Draw(vo_swPointTable[entry], Vertex(L + 10.7f, T + 3.2f), 3), Square(10, 2, 3));
    ASSERT_EQ(Captured().size(), 1u) << "one flush";
    EXPECT_EQ(Draw(vo_swPointTable[entry], Vertex(L + 10.5f, T + 3.5f), 2), Square(10, 3, 2));
    EXPECT_EQ(Draw(vo_swPointTable[entry], Vertex(L + 10.5f, T + 3.5f), 4), Square(9, 2, 4));
    EXPECT_EQ(Draw(vo_swPointTable[entry], Vertex(L + 60.5f, T + 30.5f), 11), Square(56, 26, 11));
    EXPECT_TRUE(Draw(vo_swPointTable[entry], Vertex(L + 10.5f, T + 3.5f), 0).empty());
    EXPECT_EQ(Captured().size(), 1u) << "an empty square still flushes";
  }
}

TEST_F(PointTest, ColoursRoundAndFogTheWayEachRoutineDoes) {
  // The colour values 300 and -3 lie outside the range on purpose and must clamp to 255 and 0.
  Draw(VO_SwPoint, Vertex(L + 1, T + 1, 1.0f, {256, 256, 300, -3}), 1);
  EXPECT_EQ(Captured()[0].pixels[0].color, Word(255, 255, 255, 0));
  EXPECT_EQ(Captured()[0].pixels[0].z, 16777215u);
  VO_StateBlock& s = vo_liveState;
  s.stateFlags |= VO_SF_FOG;
  s.fogColor[1] = s.fogColor[2] = s.fogColor[3] = 127.6f;
  auto fogged = Vertex(L + 1, T + 1, 0.0f, {256, 256, 256, 256});
  // A factor of 0 leaves only the fog colour, so 127.6 exposes the rounding: 128 from one routine,
  // 127 from the other.
  fogged.swFog = 0.0f;
  Draw(VO_SwPoint, fogged, 1);
  EXPECT_EQ(Captured()[0].pixels[0].color, Word(255, 128, 128, 128)) << "rounded";
  Draw(VO_SwPointWide, fogged, 2);
  EXPECT_EQ(Captured()[0].pixels[0].color, Word(255, 127, 127, 127)) << "truncated";
}

TEST_F(PointTest, TexturedSquaresCarryTheirTextureValuesToEveryFragment) {
  auto v = Vertex(L + 10.5f, T + 3.5f, 0.5f, {256, 128, 64, 32}, 0.5f, 0.25f);
  // Above the range on purpose: the fragments must carry 255.
  v.swFog = 300.0f;
  Draw(VO_SwPointTextured, v, 3);
  const auto& b = Captured().at(0);
  ASSERT_EQ(b.tex.size(), 9u);
  for (size_t k = 0; k < 9; ++k) {
    EXPECT_EQ(b.tex[k].s, 32768);
    EXPECT_EQ(b.tex[k].t, 16384);
    EXPECT_EQ(b.fragmentColors[k], (std::array<int32_t, 3>{128, 64, 32}));
    EXPECT_EQ(b.fog[k], 255.0f);
    EXPECT_EQ(VO_SwChannel(b.pixels[k].color, 0), 255u);
  }
}

TEST_F(PointTest, PointsAtTheWindowEdgesWriteNothingOutsideIt) {
  VO_SwInstallFlushHooks();
  BlendWith(GL_DST_ALPHA, GL_ZERO, Word(255, 0, 0, 0));
  const float w = kWindow.right - kWindow.left, h = kWindow.bottom - kWindow.top;
  size_t inside = 0;
  for (int32_t size : {1, 2, 5, 11}) {
    for (uint32_t entry = 0; entry < VO_SW_POINT_ENTRIES; ++entry) {
      // Points near the far corner round to column w and row h, already outside at size 1; at 0.2,
      // size 11 starts at -5.
      for (auto [x, y] : {std::pair{0.2f, 0.2f}, {w - 0.2f, h - 0.2f}, {0.1f, h / 2}, {w / 2, 0.0f}}) {
        VO_Vertex v = Vertex(L + x, T + y, 0.0f, {256, 256, 256, 256});
        vo_liveState.pointSizeInt = size;
        vo_swPointTable[entry](&v);
      }
    }
  }
  for (const auto& f : Emitted()) {
    ASSERT_GE(f.x, kWindow.left);
    ASSERT_LT(f.x, kWindow.right);
    ASSERT_GE(f.y, kWindow.top);
    ASSERT_LT(f.y, kWindow.bottom);
    ++inside;
  }
  // Without this count the bounds checks would also pass if nothing had been emitted.
  EXPECT_GT(inside, 0u);
}

}  // namespace
