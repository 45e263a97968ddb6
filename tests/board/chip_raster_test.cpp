// The board's rasterizer model on hand-built chains: triangle coverage by the top-left rule,
// lines and points, the depth functions, every blend pair and logic operations, the clip
// words, the colour mask, alpha and stencil tests, smooth colours and flat-alias colours.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <vector>

#include "board/chain_builder.h"
#include "oglnt/register_image.h"
#include "support/board_fixture.h"

namespace board_test {
namespace {

using board::Plane;

constexpr uint32_t kBackground = 0xFF000000;

uint32_t Word(float f) { return std::bit_cast<uint32_t>(f); }

// A component word for the 8-bit channel c.
float Component(uint32_t c) { return static_cast<float>(c) * 256.0f / 255.0f; }

struct Color {
  uint32_t a, r, g, b;
  uint32_t Pixel() const { return a << 24 | r << 16 | g << 8 | b; }
};

struct Point2 {
  float x, y;  // relative to the window's top-left corner, in pixels
};

class ChipRasterTest : public BoardTest {
 protected:
  void SetUp() override {
    BoardTest::SetUp();
    // The register image of a context on the main plane drawing into the front buffer:
    // clip to the window, every colour bit writable, copy, no tests, size 1.
    SetSharedWord(VO_SI_MAIN_DRAW_BUFFER, VO_DRAW_FRONT);
    SetClip(kWindow.left, kWindow.top, kWindow.right, kWindow.bottom);
    SetSharedWord(VO_RI_COLOR_WRITE_MASK, 0xFFFFFFFF);
    SetSharedWord(VO_RI_ALPHA_BLEND, 0x10000000);
    SetSharedWord(VO_RI_BLEND_A, 0x03030303);
    SetSharedWord(VO_RI_SIZE, 1 << 11 | 0x20011);
    SetSharedWord(VO_RI_ANCILLARY_WRITE_MASK, 0xF0000000);
    SetSharedWord(VO_RI_STENCIL_CONTROL, 0x33300000);
    // A first empty submission makes the drawable; it starts black and opaque.
    const board::Batch empty = Builder().Close();
    ASSERT_EQ(Submit(empty.chainStart, empty.length), 1);
    Fill(Plane::Front, kBackground);
  }

  board::ChainBuilder Builder() {
    return board::ChainBuilder(channel_.bufferA, channel_.aperture, board::SlotLayout::Plain);
  }
  board::DrawableBuffers& Drawable() { return *board().FindDrawable(window_.hwnd); }
  void Fill(Plane plane, uint32_t value, uint32_t mask = 0xFFFFFFFF) {
    Drawable().Fill(plane, kWindow, value, mask);
  }
  void SetClip(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    SetSharedWord(VO_RI_CLIP_LEFT, static_cast<uint32_t>(left) * 16);
    SetSharedWord(VO_RI_CLIP_TOP, static_cast<uint32_t>(top) * 16);
    SetSharedWord(VO_RI_CLIP_RIGHT, static_cast<uint32_t>(right) * 16);
    SetSharedWord(VO_RI_CLIP_BOTTOM, static_cast<uint32_t>(bottom) * 16);
  }
  void SetBlend(uint32_t control, uint32_t a, uint32_t b) {
    SetSharedWord(VO_RI_ALPHA_BLEND, control);
    SetSharedWord(VO_RI_BLEND_A, a);
    SetSharedWord(VO_RI_BLEND_B, b);
  }
  // Additive blending: overlapping fragments add up.
  void Additive() { SetBlend(0x10000000, 0x10101010, 0); }

  // A plain vertex packet into `set`, through its flat alias when `alias`.
  void Vertex(board::ChainBuilder& builder, uint32_t set, Point2 p, float z, Color c,
              uint32_t kick, bool alias = false) {
    const std::vector<uint32_t> words = {
        Word(Component(c.a)), Word(Component(c.r)), Word(Component(c.g)), Word(Component(c.b)),
        Word(kWindow.left + p.x), Word(kWindow.top + p.y), Word(z), kick};
    builder.Vertex(VO_REG_VERTEX_SET0 + set * VO_REG_SET_BYTES + (alias ? VO_REG_FLAT_ALIAS : 0),
                   words);
  }
  void Send(board::ChainBuilder& builder) {
    const board::Batch batch = builder.Close();
    ASSERT_EQ(Submit(batch.chainStart, batch.length), 1);
  }
  void Triangle(Point2 a, Point2 b, Point2 c, Color color, float z = 0.5f) {
    board::ChainBuilder builder = Builder();
    Vertex(builder, 0, a, z, color, 0);
    Vertex(builder, 1, b, z, color, 0);
    Vertex(builder, 2, c, z, color, VO_KICK_TRIANGLE);
    Send(builder);
  }
  void Line(Point2 a, Point2 b, Color color) {
    board::ChainBuilder builder = Builder();
    Vertex(builder, 0, a, 0.5f, color, 0);
    Vertex(builder, 1, b, 0.5f, color, VO_KICK_LINE);
    Send(builder);
  }
  void PointAt(Point2 p, Color color) {
    board::ChainBuilder builder = Builder();
    Vertex(builder, 0, p, 0.5f, color, VO_KICK_POINT);
    Send(builder);
  }
  uint32_t At(int32_t x, int32_t y, Plane plane = Plane::Front) {
    return Drawable().Get(plane, kWindow.left + x, kWindow.top + y);
  }
  // Window-relative pixels that differ from the background.
  std::vector<std::pair<int, int>> Covered() {
    std::vector<std::pair<int, int>> pixels;
    for (int y = 0; y < kWindow.bottom - kWindow.top; ++y)
      for (int x = 0; x < kWindow.right - kWindow.left; ++x)
        if (At(x, y) != kBackground) pixels.emplace_back(x, y);
    return pixels;
  }
};

constexpr Color kRed{255, 255, 0, 0};
constexpr Color kLayer{255, 16, 0, 0};  // one unit of the additive count

TEST_F(ChipRasterTest, TopLeftRuleSplitsASquareWithoutGapOrOverlap) {
  Additive();
  // The square of pixel centres 0..3 split along its diagonal; the upper-left triangle owns
  // its top and left edges, the lower-right one the diagonal.
  Triangle({0.5f, 0.5f}, {4.5f, 0.5f}, {0.5f, 4.5f}, kLayer);
  std::vector<std::pair<int, int>> upper;
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x + y <= 3; ++x) upper.emplace_back(x, y);
  std::sort(upper.begin(), upper.end(), [](auto a, auto b) {
    return a.second != b.second ? a.second < b.second : a.first < b.first;
  });
  EXPECT_EQ(Covered(), upper);

  Triangle({4.5f, 0.5f}, {4.5f, 4.5f}, {0.5f, 4.5f}, kLayer);  // the other winding
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 6; ++x)
      EXPECT_EQ(At(x, y), x < 4 && y < 4 ? 0xFF100000u : kBackground) << x << "," << y;
}

// Whether the centre of pixel (x, y) lies strictly inside, on, or outside a convex polygon
// (clockwise on screen), in 1/16 pixel.
int Side(const std::vector<Point2>& hull, int x, int y) {
  int result = 1;
  for (size_t i = 0; i < hull.size(); ++i) {
    const Point2 a = hull[i], b = hull[(i + 1) % hull.size()];
    const auto f = [](float v) { return static_cast<int64_t>(std::lround(v * 16)); };
    const int64_t e = (f(b.x) - f(a.x)) * (y * 16 + 8 - f(a.y)) -
                      (f(b.y) - f(a.y)) * (x * 16 + 8 - f(a.x));
    if (e < 0) return -1;
    if (e == 0) result = 0;
  }
  return result;
}

TEST_F(ChipRasterTest, FanCoversItsPolygonOnceWithoutGaps) {
  Additive();
  const std::vector<Point2> hull = {{10.1875f, 5.3125f}, {40.625f, 8.0625f}, {52.4375f, 30.5f},
                                    {33.0f, 50.75f},    {9.8125f, 44.1875f}, {3.3125f, 20.0f}};
  const Point2 centre{25.3125f, 26.0625f};
  for (size_t i = 0; i < hull.size(); ++i)
    Triangle(centre, hull[i], hull[(i + 1) % hull.size()], kLayer);
  for (int y = 0; y < 60; ++y) {
    for (int x = 0; x < 60; ++x) {
      const int side = Side(hull, x, y);
      if (side == 0) continue;  // a centre on the outline belongs to one side or the other
      ASSERT_EQ(At(x, y), side > 0 ? 0xFF100000u : kBackground) << x << "," << y;
    }
  }
}

TEST_F(ChipRasterTest, StripCoversItsPolygonOnceWithoutGaps) {
  Additive();
  // A strip zig-zagging between two rows of vertices, alternating windings as a strip does.
  const Point2 top[] = {{2.25f, 4.5f}, {17.0625f, 3.1875f}, {31.5f, 5.5f}, {47.8125f, 2.0f}};
  const Point2 bottom[] = {{4.0f, 40.6875f}, {20.4375f, 43.0f}, {35.125f, 38.5f}, {50.5f, 45.25f}};
  std::vector<Point2> strip;
  for (int i = 0; i < 4; ++i) {
    strip.push_back(top[i]);
    strip.push_back(bottom[i]);
  }
  for (size_t i = 2; i < strip.size(); ++i) Triangle(strip[i - 2], strip[i - 1], strip[i], kLayer);
  // The strip's outline is not convex: check each quad between two columns.
  for (int i = 0; i < 3; ++i) {
    const std::vector<Point2> quad = {top[i], top[i + 1], bottom[i + 1], bottom[i]};
    for (int y = 0; y < 50; ++y)
      for (int x = 0; x < 55; ++x)
        if (Side(quad, x, y) > 0) {
          ASSERT_EQ(At(x, y), 0xFF100000u) << x << "," << y;
        }
  }
  for (int y = 0; y < 50; ++y)
    for (int x = 0; x < 55; ++x) ASSERT_NE(At(x, y), 0xFF200000u) << "overlap at " << x << "," << y;
}

TEST_F(ChipRasterTest, LinesTakeThePixelsWhoseDiamondsTheyLeave) {
  Additive();
  Line({10.5f, 10.5f}, {20.5f, 10.5f}, kLayer);  // last pixel's diamond holds the end
  Line({30.5f, 10.5f}, {30.5f, 14.5f}, kLayer);
  Line({40.5f, 10.5f}, {44.5f, 14.5f}, kLayer);
  std::vector<std::pair<int, int>> expected;
  for (int x = 10; x < 20; ++x) expected.emplace_back(x, 10);
  for (int i = 0; i < 4; ++i) expected.emplace_back(30, 10 + i);
  for (int i = 0; i < 4; ++i) expected.emplace_back(40 + i, 10 + i);
  std::sort(expected.begin(), expected.end(), [](auto a, auto b) {
    return a.second != b.second ? a.second < b.second : a.first < b.first;
  });
  EXPECT_EQ(Covered(), expected);

  // Two segments of a strip meet at one pixel, drawn once (by the second).
  Line({10.5f, 30.5f}, {15.5f, 30.5f}, kLayer);
  Line({15.5f, 30.5f}, {15.5f, 35.5f}, kLayer);
  EXPECT_EQ(At(15, 30), 0xFF100000u);
  EXPECT_EQ(At(14, 30), 0xFF100000u);
  EXPECT_EQ(At(15, 35), kBackground);
}

TEST_F(ChipRasterTest, WideLinesAndPointsTakeTheSentSize) {
  SetSharedWord(VO_RI_SIZE, 3 << 11 | 0x20011);
  Line({10.5f, 10.5f}, {20.5f, 10.5f}, kRed);
  for (int y = 8; y <= 12; ++y) EXPECT_EQ(At(15, y), y >= 9 && y <= 11 ? kRed.Pixel() : kBackground);
  PointAt({30.5f, 40.5f}, kRed);  // odd size: centred on its pixel
  for (int y = 38; y <= 42; ++y)
    for (int x = 28; x <= 32; ++x)
      EXPECT_EQ(At(x, y), x >= 29 && x <= 31 && y >= 39 && y <= 41 ? kRed.Pixel() : kBackground);

  SetSharedWord(VO_RI_SIZE, 2 << 11 | 0x20011);
  PointAt({50.2f, 40.7f}, kRed);  // even size: around the nearest pixel corner
  EXPECT_EQ(At(49, 40), kRed.Pixel());
  EXPECT_EQ(At(50, 41), kRed.Pixel());
  EXPECT_EQ(At(51, 41), kBackground);
  EXPECT_EQ(At(50, 42), kBackground);
  EXPECT_EQ(At(50, 39), kBackground);

  SetSharedWord(VO_RI_SIZE, 1 << 11 | 0x20011);
  PointAt({60.9f, 40.1f}, kRed);
  EXPECT_EQ(At(60, 40), kRed.Pixel());
  EXPECT_EQ(At(61, 40), kBackground);
}

struct DepthCase {
  uint32_t code;  // depth function code of the depth control word
  bool nearer, equal, farther;
};

class ChipDepthTest : public ChipRasterTest, public ::testing::WithParamInterface<DepthCase> {};

TEST_P(ChipDepthTest, FunctionComparesTheFragmentWithTheStoredDepth) {
  // A first square at depth 0.5 written with the test on and always passing.
  SetSharedWord(VO_RI_DEPTH_CONTROL, 0x200 | 0);
  SetSharedWord(VO_RI_ANCILLARY_WRITE_MASK, 0xF0000000 | 0x0fff0fff);
  Triangle({0, 0}, {30, 0}, {0, 30}, kRed, 0.5f);
  EXPECT_EQ(At(1, 1, Plane::Ancillary) & board::kDepthMask, 0x7FFFFFu);
  SetSharedWord(VO_RI_DEPTH_CONTROL, 0x200 | GetParam().code);
  SetSharedWord(VO_RI_ANCILLARY_WRITE_MASK, 0xF0000000);  // no depth writes
  const Color colors[] = {{255, 0, 255, 0}, {255, 0, 0, 255}, {255, 255, 255, 0}};
  const float depths[] = {0.25f, 0.5f, 0.75f};
  const bool passes[] = {GetParam().nearer, GetParam().equal, GetParam().farther};
  for (int i = 0; i < 3; ++i) {
    Fill(Plane::Front, kRed.Pixel());
    Triangle({0, 0}, {30, 0}, {0, 30}, colors[i], depths[i]);
    EXPECT_EQ(At(1, 1), passes[i] ? colors[i].Pixel() : kRed.Pixel()) << "depth " << depths[i];
  }
  EXPECT_EQ(At(1, 1, Plane::Ancillary) & board::kDepthMask, 0x7FFFFFu);
}

INSTANTIATE_TEST_SUITE_P(
    Functions, ChipDepthTest,
    ::testing::Values(DepthCase{0, true, true, true},     // always
                      DepthCase{1, false, false, true},   // greater
                      DepthCase{2, false, true, false},   // equal
                      DepthCase{3, false, true, true},    // greater or equal
                      DepthCase{4, false, false, false},  // never
                      DepthCase{5, true, true, false},    // less or equal
                      DepthCase{6, true, false, true},    // not equal
                      DepthCase{7, true, false, false}),  // less
    [](const auto& info) { return "Code" + std::to_string(info.param.code); });

TEST_F(ChipRasterTest, DepthTestOffNeitherTestsNorWrites) {
  SetSharedWord(VO_RI_ANCILLARY_WRITE_MASK, 0xF0000000 | 0x0fff0fff);
  Fill(Plane::Ancillary, 0x123456, board::kDepthMask);
  Triangle({0, 0}, {30, 0}, {0, 30}, kRed, 0.9f);
  EXPECT_EQ(At(1, 1), kRed.Pixel());
  EXPECT_EQ(At(1, 1, Plane::Ancillary) & board::kDepthMask, 0x123456u);
}

enum class GlFactor { Zero, One, SrcColor, OneMinusSrcColor, DstColor, OneMinusDstColor, SrcAlpha,
                      OneMinusSrcAlpha, DstAlpha, OneMinusDstAlpha, Saturate };

struct BlendCase {
  const char* name;
  uint32_t control, a, b;  // alpha and blend word, blend words A and B
  GlFactor source, dest;
};

uint32_t FactorOf(GlFactor f, const uint32_t* s, const uint32_t* d, int i) {
  switch (f) {
    case GlFactor::Zero: return 0;
    case GlFactor::One: return 255;
    case GlFactor::SrcColor: return s[i];
    case GlFactor::OneMinusSrcColor: return 255 - s[i];
    case GlFactor::DstColor: return d[i];
    case GlFactor::OneMinusDstColor: return 255 - d[i];
    case GlFactor::SrcAlpha: return s[0];
    case GlFactor::OneMinusSrcAlpha: return 255 - s[0];
    case GlFactor::DstAlpha: return d[0];
    case GlFactor::OneMinusDstAlpha: return 255 - d[0];
    case GlFactor::Saturate: return i == 0 ? 255 : std::min(s[0], 255 - d[0]);
  }
  return 0;
}

class ChipBlendTest : public ChipRasterTest, public ::testing::WithParamInterface<BlendCase> {};

TEST_P(ChipBlendTest, PairBlendsKnownColours) {
  const BlendCase& c = GetParam();
  const uint32_t s[4] = {0x40, 0xC0, 0x80, 0x20};  // a, r, g, b
  const uint32_t d[4] = {0x80, 0x40, 0x60, 0xF0};
  Fill(Plane::Front, d[0] << 24 | d[1] << 16 | d[2] << 8 | d[3]);
  SetBlend(c.control, c.a, c.b);
  Triangle({0, 0}, {10, 0}, {0, 10}, {s[0], s[1], s[2], s[3]});
  uint32_t expected = 0;
  for (int i = 0; i < 4; ++i) {
    const uint32_t sum = s[i] * FactorOf(c.source, s, d, i) + d[i] * FactorOf(c.dest, s, d, i);
    expected = expected << 8 | std::min<uint32_t>(255, (sum + 127) / 255);
  }
  EXPECT_EQ(At(1, 1), expected);
}

using G = GlFactor;
// The words the client sends for each pair the chip blends.
INSTANTIATE_TEST_SUITE_P(
    Pairs, ChipBlendTest,
    ::testing::Values(
        BlendCase{"ZeroZero", 0x10000000, 0x63636363, 0, G::Zero, G::Zero},
        BlendCase{"ZeroOne", 0x10000000, 0x05050505, 0, G::Zero, G::One},
        BlendCase{"ZeroSrcColor", 0x10000000, 0xb0b0b0b0, 0, G::Zero, G::SrcColor},
        BlendCase{"ZeroOneMinusSrcColor", 0x100000c0, 0xb0b0b0b0, 0, G::Zero, G::OneMinusSrcColor},
        BlendCase{"ZeroSrcAlpha", 0x10000000, 0xf0f0f0f0, 0, G::Zero, G::SrcAlpha},
        BlendCase{"ZeroOneMinusSrcAlpha", 0x10000080, 0xf0f0f0f0, 0, G::Zero, G::OneMinusSrcAlpha},
        BlendCase{"ZeroDstAlpha", 0x10000000, 0x30303030, 0x2a0a0a0a, G::Zero, G::DstAlpha},
        BlendCase{"ZeroOneMinusDstAlpha", 0x10000000, 0x30303030, 0x3a0a0a0a, G::Zero,
                  G::OneMinusDstAlpha},
        BlendCase{"OneZero", 0x10000000, 0x03030303, 0, G::One, G::Zero},
        BlendCase{"OneOne", 0x10000000, 0x10101010, 0, G::One, G::One},
        BlendCase{"OneSrcColor", 0x10000000, 0x90909090, 0, G::One, G::SrcColor},
        BlendCase{"OneSrcAlpha", 0x10000000, 0xd0d0d0d0, 0, G::One, G::SrcAlpha},
        BlendCase{"OneOneMinusSrcAlpha", 0x10000080, 0xd0d0d0d0, 0, G::One, G::OneMinusSrcAlpha},
        BlendCase{"OneDstAlpha", 0x10000000, 0x10101010, 0x2a0a0a0a, G::One, G::DstAlpha},
        BlendCase{"OneOneMinusDstAlpha", 0x10000000, 0x10101010, 0x3a0a0a0a, G::One,
                  G::OneMinusDstAlpha},
        BlendCase{"DstColorZero", 0x10000000, 0xb0b0b0b0, 0, G::DstColor, G::Zero},
        BlendCase{"DstColorOne", 0x10000000, 0xb0b0b0b0, 0x01010101, G::DstColor, G::One},
        BlendCase{"SrcAlphaZero", 0x10000000, 0xb0b0b0b0, 0x18080808, G::SrcAlpha, G::Zero},
        BlendCase{"SrcAlphaOne", 0x10000000, 0xb0b0b0b0, 0x19090909, G::SrcAlpha, G::One},
        BlendCase{"SrcAlphaSrcAlpha", 0x20000000, 0xd0d0d0d0, 0, G::SrcAlpha, G::SrcAlpha},
        BlendCase{"SrcAlphaOneMinusSrcAlpha", 0x20000080, 0xd0d0d0d0, 0, G::SrcAlpha,
                  G::OneMinusSrcAlpha},
        BlendCase{"SrcAlphaDstAlpha", 0x20000000, 0x10101010, 0x2a0a0a0a, G::SrcAlpha, G::DstAlpha},
        BlendCase{"SrcAlphaOneMinusDstAlpha", 0x20000000, 0x10101010, 0x3a0a0a0a, G::SrcAlpha,
                  G::OneMinusDstAlpha},
        BlendCase{"OneMinusSrcAlphaZero", 0x30000000, 0x03030303, 0, G::OneMinusSrcAlpha, G::Zero},
        BlendCase{"OneMinusSrcAlphaOne", 0x30000000, 0x10101010, 0, G::OneMinusSrcAlpha, G::One},
        BlendCase{"OneMinusSrcAlphaSrcAlpha", 0x30000000, 0xd0d0d0d0, 0, G::OneMinusSrcAlpha,
                  G::SrcAlpha},
        BlendCase{"OneMinusSrcAlphaOneMinusSrcAlpha", 0x30000080, 0xd0d0d0d0, 0,
                  G::OneMinusSrcAlpha, G::OneMinusSrcAlpha},
        BlendCase{"OneMinusSrcAlphaDstAlpha", 0x30000000, 0x10101010, 0x2a0a0a0a,
                  G::OneMinusSrcAlpha, G::DstAlpha},
        BlendCase{"OneMinusSrcAlphaOneMinusDstAlpha", 0x30000000, 0x10101010, 0x3a0a0a0a,
                  G::OneMinusSrcAlpha, G::OneMinusDstAlpha},
        BlendCase{"SaturateZero", 0x10000000, 0x50b0b0b0, 0x00080808, G::Saturate, G::Zero},
        BlendCase{"SaturateOne", 0x10000000, 0x10909090, 0x00090909, G::Saturate, G::One}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ChipRasterTest, LogicOpsCombinePackedPixels) {
  struct Case {
    uint32_t op;
    uint32_t expected;
  };
  const uint32_t source = kRed.Pixel();  // 0xFFFF0000
  const uint32_t dest = 0x80F0F0F0;
  const Case cases[] = {{0, 0}, {1, source & dest}, {6, source ^ dest}, {7, source | dest},
                        {10, ~dest}, {12, ~source}, {15, 0xFFFFFFFF}};
  for (const Case& c : cases) {
    Fill(Plane::Front, dest);
    SetBlend(0x10000000, c.op * 0x01010101, 0);
    Triangle({0, 0}, {10, 0}, {0, 10}, kRed);
    EXPECT_EQ(At(1, 1), c.expected) << "op " << c.op;
  }
}

TEST_F(ChipRasterTest, ClipWordsBoundTheDrawnPixels) {
  SetClip(kWindow.left + 5, kWindow.top + 7, kWindow.left + 20, kWindow.top + 12);
  Triangle({0, 0}, {60, 0}, {0, 60}, kRed);
  const auto covered = Covered();
  ASSERT_EQ(covered.size(), 15u * 5u);
  EXPECT_EQ(covered.front(), std::make_pair(5, 7));
  EXPECT_EQ(covered.back(), std::make_pair(19, 11));
}

TEST_F(ChipRasterTest, ColourMaskKeepsTheMaskedBits) {
  Fill(Plane::Front, 0x11223344);
  SetSharedWord(VO_RI_COLOR_WRITE_MASK, 0x00FF00FF);  // red and blue
  Triangle({0, 0}, {10, 0}, {0, 10}, {255, 0xAA, 0xBB, 0xCC});
  EXPECT_EQ(At(1, 1), 0x11AA33CCu);
}

TEST_F(ChipRasterTest, AlphaTestDropsFragmentsByTheReference) {
  // Greater than 0x80 (code 3 in bits 25-27, reference in bits 16-23).
  SetSharedWord(VO_RI_ALPHA_BLEND, 0x10000000 | 3u << 25 | 0x80u << 16);
  Triangle({0, 0}, {10, 0}, {0, 10}, {0x80, 255, 0, 0});
  EXPECT_EQ(At(1, 1), kBackground);
  Triangle({0, 0}, {10, 0}, {0, 10}, {0x81, 255, 0, 0});
  EXPECT_EQ(At(1, 1), 0x81FF0000u);
}

TEST_F(ChipRasterTest, StencilTestAndOperations) {
  // Equal to reference 3 under value mask 0xff; fail: zero, depth fail: keep, pass: increment.
  SetSharedWord(VO_RI_STENCIL_ENABLE, 1);
  SetSharedWord(VO_SI_COLOR_INDEX, 3);
  SetSharedWord(VO_RI_STENCIL_MASK, 0xFFFFFFFFu << 20);
  SetSharedWord(VO_RI_STENCIL_CONTROL, 0u << 28 | 1u << 24 | 4u << 20 | 2u << 16);
  Fill(Plane::Ancillary, 3u << board::kStencilShift, ~board::kDepthMask);
  Drawable().Fill(Plane::Ancillary, {kWindow.left, kWindow.top, kWindow.left + 1, kWindow.top + 1},
                  7u << board::kStencilShift, ~board::kDepthMask);
  Triangle({0, 0}, {10, 0}, {0, 10}, kRed);
  EXPECT_EQ(At(0, 0), kBackground);  // 7 != 3: dropped, stencil zeroed
  EXPECT_EQ(At(0, 0, Plane::Ancillary) >> board::kStencilShift, 0u);
  EXPECT_EQ(At(1, 1), kRed.Pixel());  // passed: incremented
  EXPECT_EQ(At(1, 1, Plane::Ancillary) >> board::kStencilShift, 4u);
}

TEST_F(ChipRasterTest, SmoothColoursMeetTheVertices) {
  board::ChainBuilder builder = Builder();
  Vertex(builder, 0, {0.5f, 0.5f}, 0.5f, {255, 255, 0, 0}, 0);
  Vertex(builder, 1, {60.5f, 0.5f}, 0.5f, {255, 0, 255, 0}, 0);
  Vertex(builder, 2, {0.5f, 60.5f}, 0.5f, {255, 0, 0, 255}, VO_KICK_TRIANGLE);
  Send(builder);
  EXPECT_EQ(At(0, 0), 0xFFFF0000u);  // the first vertex's centre
  EXPECT_EQ(At(59, 0), 0xFF04FB00u);
  EXPECT_EQ(At(0, 59), 0xFF0400FBu);
  EXPECT_EQ(At(30, 0), 0xFF808000u);  // halfway: 128 of 256
}

// A colour word is stored as its integer part, 256 and above saturating at 255: the driver's
// 1.0 (256) and its software fragments' 8-bit channels (255 for 1.0) both give 255, and a
// word just below a whole number is not rounded up.
TEST_F(ChipRasterTest, ColourWordsAreStoredAsTheirIntegerPart) {
  struct Case {
    float a, r, g, b;
    uint32_t pixel;
  };
  const Case cases[] = {
      {256.0f, 255.0f, 128.0f, 64.0f, 0xFFFF8040u},
      {255.5f, 127.99f, 0.99f, 300.0f, 0xFF7F00FFu},
      {-3.0f, 1.0f, 17.5f, 254.999f, 0x000111FEu},
  };
  for (const Case& c : cases) {
    board::ChainBuilder builder = Builder();
    const std::vector<uint32_t> words = {Word(c.a), Word(c.r), Word(c.g), Word(c.b),
                                         Word(kWindow.left + 3.5f), Word(kWindow.top + 4.5f),
                                         Word(0.5f), VO_KICK_POINT};
    builder.Vertex(VO_REG_VERTEX_SET0, words);
    Send(builder);
    EXPECT_EQ(At(3, 4), c.pixel) << std::hex << c.pixel;
  }
}

TEST_F(ChipRasterTest, FlatAliasColourPaintsTheWholePrimitive) {
  board::ChainBuilder builder = Builder();
  Vertex(builder, 0, {0.5f, 0.5f}, 0.5f, {255, 255, 0, 0}, 0, true);
  Vertex(builder, 1, {60.5f, 0.5f}, 0.5f, {255, 0, 255, 0}, 0, true);
  Vertex(builder, 2, {0.5f, 60.5f}, 0.5f, {255, 0, 0, 255}, VO_KICK_TRIANGLE, true);
  // A point from set 0 afterwards shows the last flat colour too.
  Vertex(builder, 0, {80.5f, 80.5f}, 0.5f, {255, 0, 0, 0}, VO_KICK_POINT);
  builder.Control(VO_KICK_POINT);
  Send(builder);
  EXPECT_EQ(At(0, 0), 0xFF0000FFu);
  EXPECT_EQ(At(59, 0), 0xFF0000FFu);
  EXPECT_EQ(At(20, 20), 0xFF0000FFu);
  EXPECT_EQ(At(80, 80), 0xFF000000u);  // a direct write takes its own colour
}

TEST_F(ChipRasterTest, LayerPlaneDrawsAreLeftAlone) {
  SetSharedWord(VO_SI_LAYER_CURRENT, 1);
  Triangle({0, 0}, {10, 0}, {0, 10}, kRed);
  EXPECT_TRUE(Covered().empty());
}

}  // namespace
}  // namespace board_test
