// Line rasterization and wide runs: the pixels, colours, depths and texture values of the
// pixel lists handed to the flush, and what reaches the chip at the window's edges.
#include <gtest/gtest.h>

#include "soft/lines.h"
#include "soft/raster_tables.h"
#include "soft_fixture.h"

namespace {

using namespace soft_test;

// Runs segments through the software line routines and compares the result with values worked out
// by hand. Draw empties the captured batches, gives the routine its own copies of both ends and
// returns that call's pixels relative to the window's corner; a test then reads the colours,
// depths or texture values of the same draw from Captured(). Line width, flags and begin mode are
// global state in vo_liveState, so they must be set before the call. Tests of the final output
// install the flush hooks first and read Emitted() instead, whose positions include the window's
// offset.
class LineTest : public soft_test::CaptureWorld {
 protected:
  using Routine = void (*)(VO_Vertex*, VO_Vertex*);
  // The pixels of a segment relative to the window's corner.
  static Pixels Draw(Routine routine, VO_Vertex a, VO_Vertex b) {
    Captured().clear();
    routine(&a, &b);
    return WindowPixels();
  }
  static Pixels Run(int32_t x0, int32_t y0, int32_t n, int32_t dx, int32_t dy) {
    Pixels out;
    for (int32_t i = 0; i < n; ++i) out.push_back({x0 + i * dx, y0 + i * dy});
    return out;
  }
};

// Ends are offsets from the window's corner. The order of the expected pixels counts, because the
// lists are compared element by element.
struct PixelCase {
  const char* name;
  float x0, y0, x1, y1;
  Pixels pixels;
};

TEST_F(LineTest, SegmentsLightTheirOwnPixels) {
  // The higher end is left out whichever end comes first, so 10.5 to 20.5 and its reverse both
  // give 10 to 19 from left to right. The expected range follows from each end less 0.5, rounded
  // down: 10.0 and 20.0 give 9 up to but not including 19, while 1.5 and 1.6 both give 1 and leave
  // nothing.
  const PixelCase cases[] = {
      {"on centres", 10.5f, 5.5f, 20.5f, 5.5f, Run(10, 5, 10, 1, 0)},
      {"reversed", 20.5f, 5.5f, 10.5f, 5.5f, Run(10, 5, 10, 1, 0)},
      {"off centres", 10.0f, 5.5f, 20.0f, 5.5f, Run(9, 5, 10, 1, 0)},
      {"45 degrees", 0.5f, 0.5f, 4.5f, 4.5f, Run(0, 0, 4, 1, 1)},
      {"steep", 0.5f, 0.5f, 2.5f, 6.5f, {{0, 0}, {0, 1}, {0, 2}, {1, 3}, {1, 4}, {1, 5}}},
      {"one pixel", 1.5f, 1.5f, 2.5f, 1.5f, {{1, 1}}},
      {"too short", 1.5f, 1.5f, 1.6f, 1.5f, {}},
  };
  for (Routine routine : {VO_SwLineSmooth, VO_SwLineFlat, VO_SwLineTextured, VO_SwLinePersp,
                          VO_SwLinePerspTextured, VO_SwLineAntialiased}) {
    for (const PixelCase& c : cases) {
      SCOPED_TRACE(c.name);
      EXPECT_EQ(Draw(routine, Vertex(L + c.x0, T + c.y0, 0.5f), Vertex(L + c.x1, T + c.y1, 0.5f)),
                c.pixels);
      ASSERT_EQ(Captured().size(), 1u) << "one flush, also with no fragment";
    }
  }
}

TEST_F(LineTest, ColoursStepInSixteenthsAndLongLinesKeepTheirStartColour) {
  Draw(VO_SwLineSmooth, Vertex(L + 0.5f, T + 2.5f, 0, {0, 0, 0, 0}),
       Vertex(L + 16.5f, T + 2.5f, 0, {0, 256, 0, 0}));
  std::vector<uint32_t> red;
  for (const VO_SwPixel& p : Captured().at(0).pixels) red.push_back(VO_SwChannel(p.color, 1));
  // Ends of 0 and 256 behave as 0.5 and 255.5, so pixel k shows the whole part of 0.5 + 255k / 16:
  // 128.0 at k = 8, but 143.9 at k = 9, hence 143 and not 144.
  EXPECT_EQ(red, (std::vector<uint32_t>{0, 16, 32, 48, 64, 80, 96, 112, 128, 143, 159, 175, 191,
                                        207, 223, 239}));
  // This window starts at 0, 0, so the vertices below carry no L and T, and it is wide enough for
  // the whole line.
  VO_DeviceSetWindowRect(context->device, {0, 0, 3000, 40});
  VO_SwBindContext(context.get());
  Draw(VO_SwLineSmooth, Vertex(0.5f, 2.5f, 0, {0, 0, 0, 0}), Vertex(2000.5f, 2.5f, 0, {0, 256, 0, 0}));
  ASSERT_EQ(Captured().size(), 2u) << "2000 fragments in two pieces";
  EXPECT_EQ(Captured()[0].pixels.size(), static_cast<size_t>(VO_SW_BATCH));
  for (const auto& b : Captured()) {
    // Exact interpolation would add 0.1275 a pixel and show 1 by k = 4; zero throughout both
    // batches proves that the colour never steps.
    for (const VO_SwPixel& p : b.pixels) ASSERT_EQ(VO_SwChannel(p.color, 1), 0u);
  }
}

TEST_F(LineTest, FlatSegmentsTakeTheProvokingColourAndPolygonEdgesTheirFirst) {
  VO_StateBlock& s = vo_liveState;
  s.stateFlags |= VO_SF_FLAT;
  VO_Vertex a = Vertex(L + 1.5f, T + 1.5f, 0, {256, 256, 0, 0});
  VO_Vertex b = Vertex(L + 9.5f, T + 1.5f, 0, {256, 0, 256, 0});
  VO_SlotDescriptor descriptor{};
  // The provoking vertex is reached through the live descriptor, not the routine's arguments. It
  // points at the test's own b, since Draw passes on copies.
  descriptor.vertex = &b;
  s.currentDescriptor = &descriptor;
  s.beginMode = GL_LINE_STRIP;
  Draw(VO_SwLineFlat, a, b);
  for (const VO_SwPixel& p : Captured().at(0).pixels) EXPECT_EQ(p.color, soft_test::Word(255, 0, 255, 0));
  // The descriptor still names b, so only the begin mode can make the colour switch to that of a.
  s.beginMode = GL_POLYGON;
  Draw(VO_SwLineFlat, a, b);
  for (const VO_SwPixel& p : Captured().at(0).pixels) EXPECT_EQ(p.color, soft_test::Word(255, 255, 0, 0));
}

TEST_F(LineTest, DepthUsesTheTwoToTheTwentyFourScaleAndIsSentAsTheFarDepth) {
  Draw(VO_SwLineSmooth, Vertex(L + 1.5f, T + 1.5f, 1.0f), Vertex(L + 4.5f, T + 1.5f, 1.0f));
  // This is 2^24, one more than 24 bits can hold, which is why the value sent on is checked
  // separately below.
  EXPECT_EQ(Captured().at(0).pixels.at(0).z, 16777216u);
  // Through the real flush the chip receives window z 1.0, not above it.
  VO_SwInstallFlushHooks();
  VO_Vertex a = Vertex(L + 1.5f, T + 1.5f, 1.0f), b = Vertex(L + 4.5f, T + 1.5f, 1.0f);
  VO_SwLineSmoothDepth(&a, &b);
  const auto seen = Emitted();
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[0].z, 1.0f);
}

TEST_F(LineTest, WideLinesAreRunsAcrossTheMajorAxis) {
  struct WideCase {
    int32_t width;
    bool steep;
    Pixels firstRun;
  };
  // A run starts width / 2 pixels, in whole numbers, before the line's own pixel: around row 5,
  // width 3 starts at 4 and width 4 at 3, so an even width has its extra pixel on the lower side.
  // Width 0 still lights one pixel.
  const WideCase cases[] = {
      {3, false, {{2, 4}, {2, 5}, {2, 6}}},
      {4, false, {{2, 3}, {2, 4}, {2, 5}, {2, 6}}},
      {3, true, {{4, 2}, {5, 2}, {6, 2}}},
      {0, false, {{2, 5}}},
  };
  for (const WideCase& c : cases) {
    SCOPED_TRACE(c.width);
    vo_liveState.lineWidthInt = c.width;
    const auto a = c.steep ? Vertex(L + 5.5f, T + 2.5f) : Vertex(L + 2.5f, T + 5.5f);
    const auto b = c.steep ? Vertex(L + 5.5f, T + 12.5f) : Vertex(L + 12.5f, T + 5.5f);
    for (Routine routine : {VO_SwLineWide, VO_SwLineWideTextured, VO_SwLinePerspWide,
                            VO_SwLineAntialiasedTextured}) {
      const Pixels pixels = Draw(routine, a, b);
      const size_t run = std::max(c.width, 1);
      ASSERT_EQ(pixels.size(), 10 * run);
      EXPECT_EQ(Pixels(pixels.begin(), pixels.begin() + run), c.firstRun);
      for (const auto& batch : Captured()) EXPECT_EQ(batch.pixels.size(), 1u) << "one per flush";
    }
  }
  // Line smoothing: untextured segments of width 5 are drawn one pixel wide.
  vo_liveState.lineWidthInt = 5;
  // Entries 14 and 15 get the same segment and width: the first lights 10 pixels, the second 10
  // runs of 5.
  EXPECT_EQ(Draw(vo_swLineTable[14], Vertex(L + 2.5f, T + 5.5f), Vertex(L + 12.5f, T + 5.5f)),
            Run(2, 5, 10, 1, 0));
  EXPECT_EQ(Draw(vo_swLineTable[15], Vertex(L + 2.5f, T + 5.5f), Vertex(L + 12.5f, T + 5.5f)).size(),
            50u);
}

TEST_F(LineTest, TexturedAndPerspectiveValues) {
  for (Routine routine : {VO_SwLineTextured, VO_SwLinePerspTextured}) {
    // Both ends share one coordinate pair, so every fragment must carry exactly 0.5 and 0.25 in
    // 16.16, whatever the slope or the division.
    Draw(routine, Vertex(L + 1.5f, T + 1.5f, 0.5f, {}, 0.5f, 0.25f),
         Vertex(L + 30.5f, T + 9.5f, 0.5f, {}, 0.5f, 0.25f));
    ASSERT_EQ(Captured().at(0).tex.size(), 29u);
    for (const VO_SwTexCoord& t : Captured()[0].tex) {
      EXPECT_EQ(t.s, 32768);
      EXPECT_EQ(t.t, 16384);
    }
  }
  // Equal depths: fragment k carries C0 + 16k (C1 - C0) / L.
  Draw(VO_SwLinePersp, Vertex(L + 0.5f, T + 1.5f, 0.5f, {0, 0, 0, 0}),
       Vertex(L + 16.5f, T + 1.5f, 0.5f, {0, 256, 0, 0}));
  // The same half offsets as in the smooth test, in 16.16. The divisor 256 below is the 16-pixel
  // length in sixteenths, so k = 8 gives 128.
  const double c0 = 0.5 * 65536, c1 = 255.5 * 65536;
  const auto& pixels = Captured().at(0).pixels;
  for (size_t k = 0; k < pixels.size(); ++k) {
    const int32_t expected = static_cast<int32_t>(c0 + 16.0 * k * (c1 - c0) / 256.0) >> 16;
    EXPECT_NEAR(VO_SwChannel(pixels[k].color, 1), expected, 1.0) << k;
  }
}

TEST_F(LineTest, NothingIsWrittenOutsideTheWindowOrTheHostCopy) {
  VO_SwInstallFlushHooks();
  // GL_DST_ALPHA makes the result depend on the destination's alpha, so blending needs the
  // destination pixel as well as the source.
  BlendWith(GL_DST_ALPHA, GL_ZERO, soft_test::Word(255, 0, 0, 0));
  const float w = kWindow.right - kWindow.left, h = kWindow.bottom - kWindow.top;
  for (int32_t width : {1, 2, 5, 11}) {
    vo_liveState.lineWidthInt = width;
    for (Routine routine : {VO_SwLineSmooth, VO_SwLineWide, VO_SwLinePerspWideTextured}) {
      // Three segments hug the top, left and bottom edges and the last joins opposite corners.
      // Ends this close to an edge start outside it: 0.2 less 0.5 rounds down to -1, and width 11
      // reaches five pixels further across.
      const float ends[][4] = {{0.2f, 0.2f, w - 0.1f, 0.3f}, {0.1f, 0.2f, 0.3f, h - 0.1f},
                               {w - 0.2f, h - 0.2f, 0.2f, h - 0.3f}, {0.0f, 0.0f, w, h}};
      for (const auto& e : ends) {
        VO_Vertex a = Vertex(L + e[0], T + e[1], 0, {256, 256, 256, 256});
        VO_Vertex b = Vertex(L + e[2], T + e[3], 0, {256, 256, 256, 256});
        routine(&a, &b);
      }
    }
  }
  // The right and bottom bounds are exclusive: a fragment exactly on them is already outside.
  for (const auto& f : Emitted()) {
    ASSERT_GE(f.x, kWindow.left);
    ASSERT_LT(f.x, kWindow.right);
    ASSERT_GE(f.y, kWindow.top);
    ASSERT_LT(f.y, kWindow.bottom);
  }
}

}  // namespace
