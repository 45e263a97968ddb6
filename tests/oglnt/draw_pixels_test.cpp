// glDrawPixels and glCopyPixels on the board's pictures: formats and types, zoom factors and
// raster positions inside, at and past every window edge, the scissor box (nothing written
// outside), the routes' escapes, depth images as points, feedback and selection, and the
// prepared record of display lists.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "support/board_world.h"
#include "context_hooks.h"
#include "escape_protocol.h"
#include "escape_senders.h"
#include "gl_fixture.h"
#include "pixel_clip.h"

namespace {

using gl_test::Gl;
using context_test::kWindowHeight;
using context_test::kWindowRect;
using context_test::kWindowWidth;

constexpr uint32_t kBackground = 0x11223344;

// A 3 x 2 image, bottom row first, of fully on or off channels so that every type carries the
// levels exactly: 0xAARRGGBB.
constexpr int kImageWidth = 3;
constexpr int kImageHeight = 2;
const uint32_t kImage[kImageWidth * kImageHeight] = {0xffff0000, 0xff00ff00, 0x000000ff,
                                                     0xffffffff, 0x00ffff00, 0xff00ffff};

struct Box {
  int32_t x0, y0, x1, y1;  // window pixels [x0, x1) x [y0, y1), y upwards
  bool Contains(int32_t x, int32_t y) const { return x >= x0 && x < x1 && y >= y0 && y < y1; }
};
constexpr Box kWholeWindow{0, 0, kWindowWidth, kWindowHeight};

uint8_t Channel(uint32_t word, int shift) { return static_cast<uint8_t>(word >> shift); }

class PixelsTest : public gl_test::CurrentContextTest {
 protected:
  // Object coordinates are window pixels.
  void SetUp() override {
    CurrentContextTest::SetUp();
    if (HasFatalFailure()) return;
    Gl<VO_CMD_Viewport>()(0, 0, kWindowWidth, kWindowHeight);
    Gl<VO_CMD_MatrixMode>()(GL_PROJECTION);
    Gl<VO_CMD_Ortho>()(0, kWindowWidth, 0, kWindowHeight, -1, 1);
    Gl<VO_CMD_MatrixMode>()(GL_MODELVIEW);
    Reset();
  }
  void Fill(uint32_t word) {
    std::vector<uint32_t> words(kWindowWidth * kWindowHeight, word);
    VO_WriteRect(context, kWindowRect.left, kWindowRect.bottom - 1, kWindowWidth, kWindowHeight,
                 words.data());
  }
  void Reset() {
    Fill(kBackground);
    MoveTo(0, 0);
  }
  // The raster position to window (x, y), which may lie outside the window: set at the origin,
  // then moved by an empty bitmap.
  void MoveTo(float x, float y) {
    Gl<VO_CMD_RasterPos2i>()(0, 0);
    Gl<VO_CMD_Bitmap>()(0, 0, 0, 0, x, y, nullptr);
  }
  // The picture equals `want` (a word per window pixel, or kBackground where it gives 0).
  void ExpectPicture(const std::function<uint32_t(int32_t, int32_t)>& want) {
    const std::vector<uint32_t> picture = Picture();
    int mismatches = 0;
    for (int32_t y = 0; y < kWindowHeight; ++y) {
      for (int32_t x = 0; x < kWindowWidth; ++x) {
        const uint32_t expected = want(x, y);
        if (picture[y * kWindowWidth + x] != expected && ++mismatches <= 4) {
          ADD_FAILURE() << "pixel " << x << "," << y << " is " << std::hex
                        << picture[y * kWindowWidth + x] << " not " << expected;
        }
      }
    }
    EXPECT_EQ(mismatches, 0);
  }
  // Every pixel write since `from` lies inside the box (screen rows grow downwards).
  void ExpectWritesInside(size_t from, const Box& box) {
    const auto writes = core_test::EscapesOf(VO_ESC_WRITE_PIXELS);
    for (size_t k = from; k < writes.size(); ++k) {
      VO_WritePixelsPacket p{};
      std::memcpy(&p, writes[k].packet.data(), sizeof p);
      const int32_t x0 = p.x - kWindowRect.left;
      const int32_t yLow = kWindowRect.bottom - 1 - p.y;  // window row of the first row
      EXPECT_TRUE(p.width > 0 && p.height > 0 && x0 >= box.x0 && x0 + p.width <= box.x1 &&
                  yLow >= box.y0 && yLow + p.height <= box.y1)
          << "write " << x0 << "," << yLow << " " << p.width << "x" << p.height;
    }
  }
  size_t Writes() { return core_test::EscapesOf(VO_ESC_WRITE_PIXELS).size(); }
  size_t Copies() { return core_test::EscapesOf(VO_ESC_COPY_PIXELS).size(); }
  VO_CopyPixelsPacket LastCopy() {
    VO_CopyPixelsPacket p{};
    std::memcpy(&p, core_test::EscapesOf(VO_ESC_COPY_PIXELS).back().packet.data(), sizeof p);
    return p;
  }
  void DrawImage() {
    Gl<VO_CMD_DrawPixels>()(kImageWidth, kImageHeight, GL_BGRA_EXT, GL_UNSIGNED_BYTE, kImage);
  }
};

// Which image pixel covers window pixel (x, y) of an image at (rx, ry) zoomed by (zx, zy): the
// pixel whose zoomed square holds the pixel's centre; -1 for none.
int Covering(double centre, double origin, double zoom, int count) {
  for (int k = 0; k < count; ++k) {
    double a = origin + k * zoom, b = origin + (k + 1) * zoom;
    if (a > b) std::swap(a, b);
    if (centre >= a && centre < b) return k;
  }
  return -1;
}

uint32_t Zoomed(int32_t x, int32_t y, float rx, float ry, float zx, float zy, const Box& box) {
  if (!box.Contains(x, y) || !kWholeWindow.Contains(x, y)) return kBackground;
  const int j = Covering(x + 0.5, rx, zx, kImageWidth);
  const int i = Covering(y + 0.5, ry, zy, kImageHeight);
  return j < 0 || i < 0 ? kBackground : kImage[i * kImageWidth + j];
}

// ---- Formats and types -------------------------------------------------------------------

struct FormatCase {
  GLenum format;
  // The drawn word of an image word.
  uint32_t (*drawn)(uint32_t);
  // Channel shifts of the format's components in the image word, in client order.
  std::vector<int> shifts;
};

uint32_t Keep(uint32_t w) { return w; }
uint32_t Opaque(uint32_t w) { return w | 0xff000000; }
uint32_t RedOnly(uint32_t w) { return 0xff000000 | (w & 0xff0000); }
uint32_t GreenOnly(uint32_t w) { return 0xff000000 | (w & 0xff00); }
uint32_t BlueOnly(uint32_t w) { return 0xff000000 | (w & 0xff); }
uint32_t AlphaOnly(uint32_t w) { return w & 0xff000000; }
uint32_t Luminance(uint32_t w) { return 0xff000000 | (w & 0xff0000 ? 0xffffff : 0); }
uint32_t LuminanceAlpha(uint32_t w) { return (w & 0xff000000) | (w & 0xff0000 ? 0xffffff : 0); }

// A client image of the format and type from kImage: every channel fully on or off.
std::vector<uint8_t> ClientImage(const FormatCase& f, GLenum type) {
  const int size = type == GL_UNSIGNED_BYTE || type == GL_BYTE      ? 1
                   : type == GL_UNSIGNED_SHORT || type == GL_SHORT ? 2
                                                                    : 4;
  std::vector<uint8_t> bytes;
  for (uint32_t word : kImage) {
    for (int shift : f.shifts) {
      const bool on = Channel(word, shift) != 0;
      uint8_t element[4] = {};
      switch (type) {
        case GL_UNSIGNED_BYTE: element[0] = on ? 0xff : 0; break;
        case GL_BYTE: element[0] = on ? 0x7f : 0x80; break;
        case GL_UNSIGNED_SHORT: { uint16_t v = on ? 0xffff : 0; std::memcpy(element, &v, 2); break; }
        case GL_SHORT: { int16_t v = on ? 32767 : -32768; std::memcpy(element, &v, 2); break; }
        case GL_UNSIGNED_INT: { uint32_t v = on ? 0xffffffffu : 0; std::memcpy(element, &v, 4); break; }
        case GL_INT: { int32_t v = on ? 2147483647 : -2147483647 - 1; std::memcpy(element, &v, 4); break; }
        default: { float v = on ? 1.5f : -0.5f; std::memcpy(element, &v, 4); break; }  // clamped
      }
      bytes.insert(bytes.end(), element, element + size);
    }
  }
  return bytes;
}

TEST_F(PixelsTest, EveryFormatAndTypeDrawsItsChannels) {
  const FormatCase formats[] = {
      {GL_RGBA, Keep, {16, 8, 0, 24}},
      {GL_BGRA_EXT, Keep, {0, 8, 16, 24}},
      {GL_RGB, Opaque, {16, 8, 0}},
      {GL_BGR_EXT, Opaque, {0, 8, 16}},
      {GL_RED, RedOnly, {16}},
      {GL_GREEN, GreenOnly, {8}},
      {GL_BLUE, BlueOnly, {0}},
      {GL_ALPHA, AlphaOnly, {24}},
      {GL_LUMINANCE, Luminance, {16}},
      {GL_LUMINANCE_ALPHA, LuminanceAlpha, {16, 24}},
  };
  const GLenum types[] = {GL_UNSIGNED_BYTE, GL_BYTE, GL_UNSIGNED_SHORT, GL_SHORT,
                          GL_UNSIGNED_INT,  GL_INT,  GL_FLOAT};
  Gl<VO_CMD_PixelStorei>()(GL_UNPACK_ALIGNMENT, 1);
  for (const FormatCase& f : formats) {
    for (GLenum type : types) {
      SCOPED_TRACE(std::to_string(f.format) + " " + std::to_string(type));
      Reset();
      MoveTo(10, 20);
      const std::vector<uint8_t> image = ClientImage(f, type);
      const size_t before = Writes();
      Gl<VO_CMD_DrawPixels>()(kImageWidth, kImageHeight, f.format, type, image.data());
      EXPECT_EQ(Writes() - before, 1u);
      ExpectPicture([&](int32_t x, int32_t y) {
        const uint32_t w = Zoomed(x, y, 10, 20, 1, 1, kWholeWindow);
        return w == kBackground ? w : f.drawn(w);
      });
      EXPECT_EQ(TakeError(), GLenum{GL_NO_ERROR});
    }
  }
}

// Index images reach the colour buffer through the index-to-colour maps; a bitmap's bits are
// indexes 0 and 1.
TEST_F(PixelsTest, IndexImagesAndBitmapsGoThroughTheColourMaps) {
  const GLfloat red[2] = {0.0f, 1.0f}, green[2] = {1.0f, 0.0f}, blue[2] = {0.0f, 1.0f},
                alpha[2] = {1.0f, 1.0f};
  Gl<VO_CMD_PixelMapfv>()(GL_PIXEL_MAP_I_TO_R, 2, red);
  Gl<VO_CMD_PixelMapfv>()(GL_PIXEL_MAP_I_TO_G, 2, green);
  Gl<VO_CMD_PixelMapfv>()(GL_PIXEL_MAP_I_TO_B, 2, blue);
  Gl<VO_CMD_PixelMapfv>()(GL_PIXEL_MAP_I_TO_A, 2, alpha);
  Gl<VO_CMD_PixelStorei>()(GL_UNPACK_ALIGNMENT, 1);
  const uint32_t one = 0xffff00ff, zero = 0xff00ff00;
  const uint8_t indexes[3] = {1, 0, 1};
  const uint8_t bits[1] = {0xa0};  // 1, 0, 1
  for (const bool bitmap : {false, true}) {
    SCOPED_TRACE(bitmap ? "bitmap" : "bytes");
    Reset();
    MoveTo(kWindowWidth - 2, 3);  // the third pixel lies past the right edge
    if (bitmap) {
      Gl<VO_CMD_DrawPixels>()(3, 1, GL_COLOR_INDEX, GL_BITMAP, bits);
    } else {
      Gl<VO_CMD_DrawPixels>()(3, 1, GL_COLOR_INDEX, GL_UNSIGNED_BYTE, indexes);
    }
    ExpectPicture([&](int32_t x, int32_t y) {
      if (y != 3 || x < kWindowWidth - 2) return kBackground;
      return x == kWindowWidth - 2 ? one : zero;
    });
  }
  EXPECT_EQ(TakeError(), GLenum{GL_NO_ERROR});
}

// ---- Zoom and raster positions ------------------------------------------------------------

struct Zoom {
  float x, y;
};
const Zoom kZooms[] = {{1, 1}, {2, 2}, {3, 3}, {0.5f, 0.5f}, {-1, -1}, {2, -3}, {-2, 0.5f}};

struct Position {
  float x, y;
};
const Position kPositions[] = {
    {10, 20},  {0, 0},   {kWindowWidth - 3, kWindowHeight - 2},
    {-2, 50},  {kWindowWidth - 2, 50},  {40, -1}, {40, kWindowHeight - 1},
    {kWindowWidth - 1, kWindowHeight - 1}, {1, 1}, {kWindowWidth, kWindowHeight}};

// Runs `body` for every zoom at every raster position, with the zoom set and both traced.
template <typename Body>
void ForEachZoomAndPosition(Body body) {
  for (const Zoom& zoom : kZooms) {
    for (const Position& at : kPositions) {
      SCOPED_TRACE("zoom " + std::to_string(zoom.x) + "," + std::to_string(zoom.y) + " at " +
                   std::to_string(at.x) + "," + std::to_string(at.y));
      Gl<VO_CMD_PixelZoom>()(zoom.x, zoom.y);
      body(zoom, at);
    }
  }
}

// Whether a raster position is valid: glBitmap moves it anywhere, but a zoomed copy or draw
// starting outside the window must still write only inside.
TEST_F(PixelsTest, ZoomedImagesAtAndPastEveryEdgeWriteOnlyInsideTheWindow) {
  ForEachZoomAndPosition([&](const Zoom& zoom, const Position& at) {
    Reset();
    MoveTo(at.x, at.y);
    const size_t before = Writes();
    DrawImage();
    ExpectWritesInside(before, kWholeWindow);
    ExpectPicture([&](int32_t x, int32_t y) {
      return Zoomed(x, y, at.x, at.y, zoom.x, zoom.y, kWholeWindow);
    });
  });
  EXPECT_EQ(TakeError(), GLenum{GL_NO_ERROR});
}

// The raster position is set before scissoring starts: a glRasterPos outside the scissor box
// would leave it invalid.
TEST_F(PixelsTest, NothingIsWrittenOutsideTheScissorBox) {
  Gl<VO_CMD_Scissor>()(11, 20, 3, 2);
  const Box scissor{11, 20, 14, 22};
  for (const Zoom& zoom : kZooms) {
    SCOPED_TRACE("zoom " + std::to_string(zoom.x) + "," + std::to_string(zoom.y));
    Gl<VO_CMD_PixelZoom>()(zoom.x, zoom.y);
    Gl<VO_CMD_Disable>()(GL_SCISSOR_TEST);
    Reset();
    MoveTo(11, 20);
    Gl<VO_CMD_Enable>()(GL_SCISSOR_TEST);
    const size_t before = Writes();
    DrawImage();
    ExpectWritesInside(before, scissor);
    ExpectPicture([&](int32_t x, int32_t y) { return Zoomed(x, y, 11, 20, zoom.x, zoom.y, scissor); });
  }
}

TEST_F(PixelsTest, TheTransferScalesTakeTheRectangleRoute) {
  Gl<VO_CMD_PixelTransferf>()(GL_RED_SCALE, 0.0f);
  MoveTo(-1, 5);
  DrawImage();
  Gl<VO_CMD_PixelTransferf>()(GL_RED_SCALE, 1.0f);  // the read back untransferred
  ExpectPicture([&](int32_t x, int32_t y) {
    const uint32_t w = Zoomed(x, y, -1, 5, 1, 1, kWholeWindow);
    return w == kBackground ? w : w & 0xff00ffff;
  });
}

// A clear waits for the next submission; pixels written after it are not cleared away.
TEST_F(PixelsTest, PixelsWrittenAfterAClearStay) {
  const uint32_t cleared = 0xff336699;
  struct Case {
    const char* name;
    std::function<void()> draw;
    std::function<uint32_t(int32_t, int32_t)> picture;
  };
  const uint8_t bit[4] = {0x80};
  const Case cases[] = {
      {"draw", [&] { DrawImage(); },
       [&](int32_t x, int32_t y) {
         const uint32_t w = Zoomed(x, y, 10, 20, 1, 1, kWholeWindow);
         return w == kBackground ? cleared : w;
       }},
      {"copy", [&] { Gl<VO_CMD_CopyPixels>()(10, 20, 1, 1, GL_COLOR); },
       [&](int32_t, int32_t) { return cleared; }},
      {"bitmap", [&] { Gl<VO_CMD_Bitmap>()(1, 1, 0, 0, 0, 0, bit); },
       [&](int32_t x, int32_t y) { return x == 10 && y == 20 ? 0xffffffffu : cleared; }},
  };
  Gl<VO_CMD_ClearColor>()(0.2f, 0.4f, 0.6f, 1.0f);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MoveTo(10, 20);
    Gl<VO_CMD_Translatef>()(0, 0, 0);  // state to validate: the clear waits
    Gl<VO_CMD_Clear>()(GL_COLOR_BUFFER_BIT);
    c.draw();
    ExpectPicture(c.picture);
  }
}

TEST_F(PixelsTest, WithoutADrawBufferNothingIsWritten) {
  const uint8_t bits[4] = {0xff};
  Gl<VO_CMD_DrawBuffer>()(GL_NONE);
  MoveTo(10, 20);
  DrawImage();
  Gl<VO_CMD_PixelZoom>()(2, 2);
  DrawImage();
  Gl<VO_CMD_Bitmap>()(8, 1, 0, 0, 0, 0, bits);
  Gl<VO_CMD_DrawBuffer>()(GL_BACK);
  ExpectPicture([](int32_t, int32_t) { return kBackground; });
}

// ---- Points: alpha test and depth images -------------------------------------------------

TEST_F(PixelsTest, WithAlphaTestingTheImageGoesOutAsPointsThroughTheTest) {
  Gl<VO_CMD_AlphaFunc>()(GL_GREATER, 0.5f);
  Gl<VO_CMD_Enable>()(GL_ALPHA_TEST);
  for (const Position& at : kPositions) {
    SCOPED_TRACE(std::to_string(at.x) + "," + std::to_string(at.y));
    Reset();
    MoveTo(at.x, at.y);
    const size_t before = Writes();
    DrawImage();
    EXPECT_EQ(Writes(), before);
    // The pixels of alpha 0 fail the test.
    ExpectPicture([&](int32_t x, int32_t y) {
      const uint32_t w = Zoomed(x, y, at.x, at.y, 1, 1, kWholeWindow);
      return (w >> 24) == 0 ? kBackground : w;
    });
  }
}

TEST_F(PixelsTest, ADepthImageIsDrawnAsPointsAtItsDepthsInTheRasterColour) {
  Gl<VO_CMD_Clear>()(GL_DEPTH_BUFFER_BIT);
  Gl<VO_CMD_DepthFunc>()(GL_ALWAYS);
  Gl<VO_CMD_Enable>()(GL_DEPTH_TEST);
  Gl<VO_CMD_Color4f>()(0.0f, 1.0f, 0.0f, 1.0f);
  Gl<VO_CMD_RasterPos2f>()(0.0f, 0.0f);  // takes the colour
  MoveTo(kWindowWidth - 2, 7);
  const float depths[4] = {0.25f, 0.5f, 0.75f, 1.0f};
  Gl<VO_CMD_PixelZoom>()(1, 1);
  const size_t before = Writes();
  Gl<VO_CMD_DrawPixels>()(4, 1, GL_DEPTH_COMPONENT, GL_FLOAT, depths);
  EXPECT_EQ(Writes(), before);
  std::vector<float> read(4, -1.0f);
  Gl<VO_CMD_ReadPixels>()(kWindowWidth - 2, 7, 2, 1, GL_DEPTH_COMPONENT, GL_FLOAT, read.data());
  EXPECT_NEAR(read[0], 0.25f, 1e-6f);
  EXPECT_NEAR(read[1], 0.5f, 1e-6f);
  ExpectPicture([&](int32_t x, int32_t y) {
    return y == 7 && x >= kWindowWidth - 2 ? 0xff00ff00u : kBackground;
  });
}

// ---- The depth bracket ------------------------------------------------------------------------

// Every colour write carries the raster depth, and the pixel depth is off again afterwards.
TEST_F(PixelsTest, PixelWritesCarryTheRasterDepthOnEveryRoute) {
  Gl<VO_CMD_RasterPos3f>()(0.0f, 0.0f, -0.5f);  // window depth 0.75
  const uint32_t depth = 12582911;             // nearest(0.75 x 16777215), ties to even
  struct Route {
    const char* name;
    std::function<void()> draw;
  };
  const Route routes[] = {
      {"direct", [&] { DrawImage(); }},
      {"rectangle",
       [&] {
         Gl<VO_CMD_PixelTransferf>()(GL_RED_BIAS, 0.5f);
         DrawImage();
         Gl<VO_CMD_PixelTransferf>()(GL_RED_BIAS, 0.0f);
       }},
      {"zoom",
       [&] {
         Gl<VO_CMD_PixelZoom>()(2, 2);
         DrawImage();
         Gl<VO_CMD_PixelZoom>()(1, 1);
       }},
      {"host copy",
       [&] {
         Gl<VO_CMD_PixelZoom>()(2, 2);
         Gl<VO_CMD_CopyPixels>()(0, 0, 4, 4, GL_COLOR);
         Gl<VO_CMD_PixelZoom>()(1, 1);
       }},
  };
  for (const Route& route : routes) {
    SCOPED_TRACE(route.name);
    const size_t before = Writes();
    route.draw();
    ASSERT_EQ(Writes() - before, 1u);
    const auto& transfers = core_test::Board().records().transfers;
    ASSERT_FALSE(transfers.empty());
    EXPECT_EQ(transfers.back().command, VO_ESC_WRITE_PIXELS);
    EXPECT_EQ(transfers.back().pixelDepth, std::optional<uint32_t>{depth});
    Fill(kBackground);
    EXPECT_EQ(core_test::Board().records().transfers.back().pixelDepth, std::nullopt);
  }
}

// ---- Render modes, invalid raster position, errors -----------------------------------------

TEST_F(PixelsTest, FeedbackWritesTheTokensAndTheRasterPositionAndSelectionDrawsNothing) {
  Gl<VO_CMD_RasterPos2f>()(12.5f, 34.25f);
  std::vector<float> at(4);
  Gl<VO_CMD_GetFloatv>()(GL_CURRENT_RASTER_POSITION, at.data());
  GLfloat buffer[16] = {};
  Gl<VO_CMD_FeedbackBuffer>()(16, GL_3D, buffer);
  Gl<VO_CMD_RenderMode>()(GL_FEEDBACK);
  DrawImage();
  Gl<VO_CMD_CopyPixels>()(0, 0, 4, 4, GL_COLOR);
  EXPECT_EQ(Gl<VO_CMD_RenderMode>()(GL_RENDER), 8);
  EXPECT_EQ(buffer[0], 1797.0f);
  EXPECT_EQ(buffer[1], at[0]);
  EXPECT_NEAR(buffer[2], at[1], 1.0f);
  EXPECT_EQ(buffer[4], 1798.0f);
  EXPECT_EQ(buffer[5], at[0]);

  GLuint names[4] = {};
  Gl<VO_CMD_SelectBuffer>()(4, names);
  Gl<VO_CMD_RenderMode>()(GL_SELECT);
  const size_t writes = Writes(), copies = Copies();
  DrawImage();
  Gl<VO_CMD_CopyPixels>()(0, 0, 4, 4, GL_COLOR);
  Gl<VO_CMD_RenderMode>()(GL_RENDER);
  EXPECT_EQ(Writes(), writes);
  EXPECT_EQ(Copies(), copies);
  ExpectPicture([](int32_t, int32_t) { return kBackground; });
}

TEST_F(PixelsTest, AnInvalidRasterPositionDrawsAndCopiesNothingWithoutAnError) {
  Gl<VO_CMD_RasterPos4f>()(0.0f, 0.0f, 0.0f, 0.0f);  // w 0: clipped away
  const size_t writes = Writes(), copies = Copies();
  DrawImage();
  Gl<VO_CMD_CopyPixels>()(0, 0, 4, 4, GL_COLOR);
  EXPECT_EQ(Writes(), writes);
  EXPECT_EQ(Copies(), copies);
  EXPECT_EQ(TakeError(), GLenum{GL_NO_ERROR});
}

TEST_F(PixelsTest, ErrorsDrawNothing) {
  struct Case {
    std::function<void()> call;
    GLenum error;
  };
  const Case cases[] = {
      {[] { Gl<VO_CMD_DrawPixels>()(-1, 1, GL_RGBA, GL_UNSIGNED_BYTE, kImage); }, GL_INVALID_VALUE},
      {[] { Gl<VO_CMD_DrawPixels>()(1, 1, GL_RGBA, GL_BITMAP, kImage); }, GL_INVALID_ENUM},
      {[] { Gl<VO_CMD_DrawPixels>()(1, 1, 0x1234, GL_UNSIGNED_BYTE, kImage); }, GL_INVALID_ENUM},
      {[] { Gl<VO_CMD_DrawPixels>()(1, 1, GL_RGBA, GL_BYTE + 100, kImage); }, GL_INVALID_ENUM},
      {[] { Gl<VO_CMD_CopyPixels>()(0, 0, -1, 1, GL_COLOR); }, GL_INVALID_VALUE},
      {[] { Gl<VO_CMD_CopyPixels>()(0, 0, 1, 1, GL_RGBA); }, GL_INVALID_ENUM},
  };
  MoveTo(5, 5);
  // Empty rectangles are no error and draw nothing.
  const size_t copies = Copies();
  Gl<VO_CMD_CopyPixels>()(0, 0, 0, 5, GL_COLOR);
  Gl<VO_CMD_CopyPixels>()(0, 0, 5, 0, GL_DEPTH);
  Gl<VO_CMD_DrawPixels>()(0, 3, GL_RGBA, GL_UNSIGNED_BYTE, kImage);
  EXPECT_EQ(Copies(), copies);
  EXPECT_EQ(TakeError(), GLenum{GL_NO_ERROR});
  for (const Case& c : cases) {
    c.call();
    EXPECT_EQ(TakeError(), c.error);
  }
  EnterBegin();
  DrawImage();
  Gl<VO_CMD_CopyPixels>()(0, 0, 1, 1, GL_COLOR);
  LeaveBegin();
  EXPECT_EQ(TakeError(), GLenum{GL_INVALID_OPERATION});
  ExpectPicture([](int32_t, int32_t) { return kBackground; });
}

// ---- glCopyPixels ----------------------------------------------------------------------------

class CopyPixelsTest : public PixelsTest {
 protected:
  // The image at window (30, 40) as the source.
  void SetUp() override {
    PixelsTest::SetUp();
    if (HasFatalFailure()) return;
    MoveTo(30, 40);
    DrawImage();
  }
  void Copy(float x, float y) {
    MoveTo(x, y);
    Gl<VO_CMD_CopyPixels>()(30, 40, kImageWidth, kImageHeight, GL_COLOR);
  }
  void ExpectCopy(float x, float y, float zx, float zy, const Box& box = kWholeWindow) {
    ExpectPicture([&](int32_t px, int32_t py) {
      const uint32_t copied = Zoomed(px, py, x, y, zx, zy, box);
      return copied != kBackground ? copied : Zoomed(px, py, 30, 40, 1, 1, kWholeWindow);
    });
  }
};

TEST_F(CopyPixelsTest, APlainCopyIsOneBoardCopyFromTheBackBuffer) {
  for (const Position& at : kPositions) {
    SCOPED_TRACE(std::to_string(at.x) + "," + std::to_string(at.y));
    const size_t copies = Copies(), writes = Writes();
    Copy(at.x, at.y);
    EXPECT_LE(Copies() - copies, 1u);
    EXPECT_EQ(Writes(), writes);
    if (Copies() > copies) {
      EXPECT_EQ(core_test::EscapesOf(VO_ESC_COPY_PIXELS).back().refusal, "");
      EXPECT_EQ(LastCopy().readBuffer, 3u);
      EXPECT_EQ(LastCopy().drawBuffer, 3u);
    }
    ExpectCopy(at.x, at.y, 1, 1);
    Reset();
    MoveTo(30, 40);
    DrawImage();
  }
}

TEST_F(CopyPixelsTest, AnOverlappingCopyReadsBeforeItWrites) {
  MoveTo(31, 41);
  VO_SettlePixelState();  // nothing left to validate, which would mark the copy stale anyway
  vo_liveState.frameFlags &= ~VO_FLAG_CHIP_DREW;
  Gl<VO_CMD_CopyPixels>()(30, 40, kImageWidth, kImageHeight, GL_COLOR);
  // The software blend's host copy of the window is stale now.
  EXPECT_NE(vo_liveState.frameFlags & VO_FLAG_CHIP_DREW, 0u);
  ExpectPicture([&](int32_t px, int32_t py) {
    const uint32_t copied = Zoomed(px, py, 31, 41, 1, 1, kWholeWindow);
    return copied != kBackground ? copied : Zoomed(px, py, 30, 40, 1, 1, kWholeWindow);
  });
}

TEST_F(CopyPixelsTest, TheScissorBoxClipsTheBoardCopy) {
  Gl<VO_CMD_Scissor>()(51, 60, 2, 1);
  MoveTo(50, 60);
  Gl<VO_CMD_Enable>()(GL_SCISSOR_TEST);
  Gl<VO_CMD_CopyPixels>()(30, 40, kImageWidth, kImageHeight, GL_COLOR);
  ExpectCopy(50, 60, 1, 1, Box{51, 60, 53, 61});
}

TEST_F(CopyPixelsTest, BothBuffersReceiveTheCopyUnderFrontAndBack) {
  Gl<VO_CMD_DrawBuffer>()(GL_FRONT_AND_BACK);
  const size_t copies = Copies();
  Copy(31, 40);
  EXPECT_EQ(Copies() - copies, 2u);
  ExpectCopy(31, 40, 1, 1);
  // No draw buffer: nothing is copied.
  Gl<VO_CMD_DrawBuffer>()(GL_NONE);
  Copy(60, 40);
  EXPECT_EQ(Copies() - copies, 2u);
  Gl<VO_CMD_ReadBuffer>()(GL_FRONT);
  // The front buffer holds only the copy (the source was drawn into the back buffer).
  ExpectPicture([&](int32_t px, int32_t py) {
    const uint32_t copied = Zoomed(px, py, 31, 40, 1, 1, kWholeWindow);
    return copied == kBackground ? 0u : copied;
  });
}

TEST_F(CopyPixelsTest, ZoomedAndTransferredCopiesGoThroughTheHost) {
  ForEachZoomAndPosition([&](const Zoom& zoom, const Position& at) {
    Reset();
    Gl<VO_CMD_PixelZoom>()(1, 1);
    MoveTo(30, 40);
    DrawImage();
    Gl<VO_CMD_PixelZoom>()(zoom.x, zoom.y);
    const size_t writes = Writes();
    Copy(at.x, at.y);
    ExpectWritesInside(writes, kWholeWindow);
    ExpectCopy(at.x, at.y, zoom.x, zoom.y);
  });
  // A scale makes an unzoomed copy go through the host too.
  Gl<VO_CMD_PixelZoom>()(1, 1);
  Gl<VO_CMD_PixelTransferf>()(GL_GREEN_SCALE, 0.0f);
  Reset();
  MoveTo(30, 40);
  Gl<VO_CMD_PixelTransferf>()(GL_GREEN_SCALE, 1.0f);
  DrawImage();
  Gl<VO_CMD_PixelTransferf>()(GL_GREEN_SCALE, 0.0f);
  const size_t copies = Copies();
  Copy(100, 100);
  EXPECT_EQ(Copies(), copies);
  Gl<VO_CMD_PixelTransferf>()(GL_GREEN_SCALE, 1.0f);  // the read back untransferred
  ExpectPicture([&](int32_t px, int32_t py) {
    const uint32_t copied = Zoomed(px, py, 100, 100, 1, 1, kWholeWindow);
    return copied != kBackground ? copied & 0xffff00ff : Zoomed(px, py, 30, 40, 1, 1, kWholeWindow);
  });
}

TEST_F(CopyPixelsTest, ADepthCopyDrawsPointsAtTheCopiedDepthsAndNoColourRectangle) {
  Gl<VO_CMD_Clear>()(GL_DEPTH_BUFFER_BIT);
  Gl<VO_CMD_DepthFunc>()(GL_ALWAYS);
  Gl<VO_CMD_Enable>()(GL_DEPTH_TEST);
  MoveTo(30, 40);
  const float depths[2] = {0.25f, 0.75f};
  Gl<VO_CMD_DrawPixels>()(2, 1, GL_DEPTH_COMPONENT, GL_FLOAT, depths);
  MoveTo(60, 70);
  const size_t writes = Writes();
  Gl<VO_CMD_CopyPixels>()(30, 40, 2, 1, GL_DEPTH);
  EXPECT_EQ(Writes(), writes);
  std::vector<float> read(2, -1.0f);
  Gl<VO_CMD_ReadPixels>()(60, 70, 2, 1, GL_DEPTH_COMPONENT, GL_FLOAT, read.data());
  EXPECT_NEAR(read[0], 0.25f, 1e-6f);
  EXPECT_NEAR(read[1], 0.75f, 1e-6f);
}

// ---- The prepared record of display lists -----------------------------------------------------

TEST_F(PixelsTest, ACompiledDrawPixelsKeepsTheImageUnpackedWhenCompiled) {
  // The image in the right half of rows of 6 pixels, after one skipped row.
  std::vector<uint32_t> wide(6 * (kImageHeight + 1), 0xff123456);
  for (int i = 0; i < kImageHeight; ++i)
    for (int j = 0; j < kImageWidth; ++j) wide[(i + 1) * 6 + 3 + j] = kImage[i * kImageWidth + j];
  Gl<VO_CMD_PixelStorei>()(GL_UNPACK_ROW_LENGTH, 6);
  Gl<VO_CMD_PixelStorei>()(GL_UNPACK_SKIP_PIXELS, 3);
  Gl<VO_CMD_PixelStorei>()(GL_UNPACK_SKIP_ROWS, 1);
  const GLuint list = Gl<VO_CMD_GenLists>()(1);
  const uint32_t blocks = BlocksSinceAttach();
  Gl<VO_CMD_NewList>()(list, GL_COMPILE);
  Gl<VO_CMD_DrawPixels>()(kImageWidth, kImageHeight, GL_BGRA_EXT, GL_UNSIGNED_BYTE, wide.data());
  Gl<VO_CMD_EndList>()();
  ExpectPicture([](int32_t, int32_t) { return kBackground; });  // GL_COMPILE draws nothing
  const std::vector<uint32_t> wanted = [&] {
    MoveTo(8, 9);
    Gl<VO_CMD_PixelZoom>()(2, 1);
    Gl<VO_CMD_DrawPixels>()(kImageWidth, kImageHeight, GL_BGRA_EXT, GL_UNSIGNED_BYTE, wide.data());
    return Picture();
  }();
  Reset();
  Gl<VO_CMD_PixelStorei>()(GL_UNPACK_ROW_LENGTH, 0);
  Gl<VO_CMD_PixelStorei>()(GL_UNPACK_SKIP_PIXELS, 0);
  Gl<VO_CMD_PixelStorei>()(GL_UNPACK_SKIP_ROWS, 0);
  // Zoom and raster position are those in force when the list runs.
  MoveTo(8, 9);
  Gl<VO_CMD_CallList>()(list);
  EXPECT_EQ(Picture(), wanted);
  // The list's record and its image go with the list.
  Gl<VO_CMD_DeleteLists>()(list, 1);
  EXPECT_EQ(BlocksSinceAttach(), blocks);
  EXPECT_EQ(TakeError(), GLenum{GL_NO_ERROR});
}

TEST_F(PixelsTest, CompileAndExecuteDrawsOnceAndRecordsOnce) {
  const GLuint list = Gl<VO_CMD_GenLists>()(1);
  MoveTo(20, 20);
  const size_t before = Writes();
  Gl<VO_CMD_NewList>()(list, GL_COMPILE_AND_EXECUTE);
  DrawImage();
  Gl<VO_CMD_DrawPixels>()(-1, 1, GL_RGBA, GL_UNSIGNED_BYTE, kImage);  // reported now, not kept
  Gl<VO_CMD_EndList>()();
  EXPECT_EQ(TakeError(), GLenum{GL_INVALID_VALUE});
  EXPECT_EQ(Writes() - before, 1u);
  Reset();
  MoveTo(50, 60);
  const size_t replayed = Writes();
  Gl<VO_CMD_CallList>()(list);
  EXPECT_EQ(Writes() - replayed, 1u);
  EXPECT_EQ(TakeError(), GLenum{GL_NO_ERROR});
  ExpectPicture([](int32_t x, int32_t y) { return Zoomed(x, y, 50, 60, 1, 1, kWholeWindow); });
  // Replacing the list frees its record as deleting it would.
  Gl<VO_CMD_NewList>()(list, GL_COMPILE);
  DrawImage();
  Gl<VO_CMD_EndList>()();
  Gl<VO_CMD_DeleteLists>()(list, 1);
}

}  // namespace
