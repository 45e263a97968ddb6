// glBitmap on the board's pictures: by escape inside the window, by points with unpacking or
// across the window's and the scissor box's edges (nothing drawn outside), the raster
// advance, feedback and selection, and the errors.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "support/board_world.h"
#include "escape_protocol.h"
#include "escape_senders.h"
#include "gl_fixture.h"

namespace {

using gl_test::Gl;
using context_test::kWindowHeight;
using context_test::kWindowRect;
using context_test::kWindowWidth;

constexpr uint32_t kBackground = 0x11223344;
constexpr uint32_t kRed = 0xffff0000;  // glColor 1, 0, 0, 1 at 0..255

// An 8 x 8 pattern, bottom row first, one byte a row, most significant bit leftmost: rows
// differ so that a misplaced row shows.
const uint8_t kPattern[8] = {0x81, 0x42, 0x24, 0x18, 0xF0, 0x0F, 0xAA, 0x55};

bool PatternBit(int32_t column, int32_t row) { return ((kPattern[row] >> (7 - column)) & 1) != 0; }

class BitmapTest : public gl_test::CurrentContextTest {
 protected:
  void SetUp() override {
    CurrentContextTest::SetUp();
    if (HasFatalFailure()) return;
    Gl<VO_CMD_Color4f>()(1.0f, 0.0f, 0.0f, 1.0f);
    Gl<VO_CMD_PixelStorei>()(GL_UNPACK_ALIGNMENT, 1);  // kPattern's rows are one byte apart
    Reset();
  }
  // The background everywhere and the raster position back at window (0, 0).
  void Reset() {
    std::vector<uint32_t> words(kWindowWidth * kWindowHeight, kBackground);
    VO_WriteRect(context, kWindowRect.left, kWindowRect.bottom - 1, kWindowWidth, kWindowHeight,
                 words.data());
    const std::vector<float> r = Raster();
    Move(-r[0], -r[1]);
  }
  // Moves the raster position from where it is by (dx, dy) without drawing.
  void Move(float dx, float dy) { Gl<VO_CMD_Bitmap>()(0, 0, 0, 0, dx, dy, nullptr); }
  std::vector<float> Raster() {
    std::vector<float> r(4);
    Gl<VO_CMD_GetFloatv>()(GL_CURRENT_RASTER_POSITION, r.data());
    return r;
  }
  // The picture holds the pattern with its bottom-left pixel at window (x0, y0), clipped to
  // the window and to the box [bx0, bx1) x [by0, by1), and the background everywhere else.
  void ExpectPattern(int32_t x0, int32_t y0, int32_t bx0 = 0, int32_t by0 = 0,
                     int32_t bx1 = kWindowWidth, int32_t by1 = kWindowHeight) {
    const std::vector<uint32_t> picture = Picture();
    int mismatches = 0;
    for (int32_t y = 0; y < kWindowHeight; ++y) {
      for (int32_t x = 0; x < kWindowWidth; ++x) {
        const int32_t c = x - x0, r = y - y0;
        const bool set = c >= 0 && c < 8 && r >= 0 && r < 8 && PatternBit(c, r) && x >= bx0 &&
                         x < bx1 && y >= by0 && y < by1;
        const uint32_t want = set ? kRed : kBackground;
        if (picture[y * kWindowWidth + x] != want && ++mismatches <= 5) {
          ADD_FAILURE() << "pixel " << x << "," << y << " is " << std::hex
                        << picture[y * kWindowWidth + x] << " not " << want;
        }
      }
    }
    EXPECT_EQ(mismatches, 0);
  }
  size_t BitmapEscapes() { return core_test::EscapesOf(VO_ESC_BITMAP).size(); }
  VO_BitmapPacket LastPacket() {
    VO_BitmapPacket packet{};
    const auto escapes = core_test::EscapesOf(VO_ESC_BITMAP);
    std::memcpy(&packet, escapes.back().packet.data(), sizeof packet);
    return packet;
  }
};

// The pattern at raster positions inside and at and past each edge of the window.
TEST_F(BitmapTest, RasterPositionsAtAndPastTheWindowsEdges) {
  struct Case {
    int32_t x, y;
    bool byEscape;
  };
  const Case cases[] = {
      {10, 20, true},
      {0, 0, true},
      {kWindowWidth - 8, kWindowHeight - 8, true},
      {kWindowWidth - 3, 50, false},
      {-3, 50, false},
      {40, -5, false},
      {40, kWindowHeight - 2, false},
      {-4, -4, false},
      {kWindowWidth - 1, kWindowHeight - 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
    Reset();
    Move(static_cast<float>(c.x), static_cast<float>(c.y));
    const size_t before = BitmapEscapes();
    Gl<VO_CMD_Bitmap>()(8, 8, 0, 0, 0, 0, kPattern);
    EXPECT_EQ(BitmapEscapes() - before, c.byEscape ? 1u : 0u);
    // Both routes draw every pixel of the pattern that lies inside the window.
    ExpectPattern(c.x, c.y);
    EXPECT_EQ(TakeError(), GLenum{GL_NO_ERROR});
  }
}

TEST_F(BitmapTest, NothingOutsideTheScissorBox) {
  Gl<VO_CMD_Scissor>()(12, 22, 4, 3);
  Gl<VO_CMD_Enable>()(GL_SCISSOR_TEST);
  Move(10, 20);
  Gl<VO_CMD_Bitmap>()(8, 8, 0, 0, 0, 0, kPattern);
  ExpectPattern(10, 20, 12, 22, 16, 25);
}

TEST_F(BitmapTest, TheEscapeCarriesTheUnpackedRowAndTheColour) {
  // Alignment 4: the rows lie 4 bytes apart.
  uint8_t aligned[32] = {};
  for (int r = 0; r < 8; ++r) aligned[r * 4] = kPattern[r];
  Gl<VO_CMD_PixelStorei>()(GL_UNPACK_ALIGNMENT, 4);
  Move(10, 20);
  Gl<VO_CMD_Bitmap>()(8, 8, 0, 0, 0, 0, aligned);
  EXPECT_EQ(LastPacket().rowBytes, 4u);
  ExpectPattern(10, 20);
  Gl<VO_CMD_PixelStorei>()(GL_UNPACK_ALIGNMENT, 1);
  Reset();
  Move(10, 20);
  Gl<VO_CMD_Bitmap>()(8, 8, 0, 0, 0, 0, kPattern);
  const VO_BitmapPacket packet = LastPacket();
  EXPECT_EQ(packet.rowBytes, 1u);
  EXPECT_EQ(packet.x, kWindowRect.left + 10);
  EXPECT_EQ(packet.y, kWindowRect.bottom - 1 - 20);
  EXPECT_EQ(packet.color & 0xffffff, 0xff0000u);
  ExpectPattern(10, 20);
}

// Unpacking that the escape does not take goes by points, with the same picture.
TEST_F(BitmapTest, RowLengthSkipsAndLsbFirstGoByPoints) {
  Gl<VO_CMD_PixelStorei>()(GL_UNPACK_ALIGNMENT, 1);
  // Row length 16 with skip pixels 8 and skip rows 1: the pattern in the right half of
  // 16-pixel rows, one row down.
  std::vector<uint8_t> wide(2 * 9, 0xff);
  for (int r = 0; r < 8; ++r) wide[(r + 1) * 2 + 1] = kPattern[r];
  Gl<VO_CMD_PixelStorei>()(GL_UNPACK_ROW_LENGTH, 16);
  Gl<VO_CMD_PixelStorei>()(GL_UNPACK_SKIP_PIXELS, 8);
  Gl<VO_CMD_PixelStorei>()(GL_UNPACK_SKIP_ROWS, 1);
  Move(30, 40);
  const size_t before = BitmapEscapes();
  Gl<VO_CMD_Bitmap>()(8, 8, 0, 0, 0, 0, wide.data());
  EXPECT_EQ(BitmapEscapes(), before);
  ExpectPattern(30, 40);

  // LSB first: bytes bit-reversed give the same picture; by escape.
  Gl<VO_CMD_PixelStorei>()(GL_UNPACK_ROW_LENGTH, 0);
  Gl<VO_CMD_PixelStorei>()(GL_UNPACK_SKIP_PIXELS, 0);
  Gl<VO_CMD_PixelStorei>()(GL_UNPACK_SKIP_ROWS, 0);
  Gl<VO_CMD_PixelStorei>()(GL_UNPACK_LSB_FIRST, GL_TRUE);
  Reset();
  uint8_t reversed[8];
  for (int r = 0; r < 8; ++r) {
    uint8_t b = 0;
    for (int i = 0; i < 8; ++i) b |= ((kPattern[r] >> i) & 1) << (7 - i);
    reversed[r] = b;
  }
  Move(30, 40);
  const size_t escapes = BitmapEscapes();
  Gl<VO_CMD_Bitmap>()(8, 8, 0, 0, 0, 0, reversed);
  EXPECT_EQ(BitmapEscapes(), escapes + 1);
  ExpectPattern(30, 40);
  // And by points across the edge.
  Reset();
  Move(-2, -2);
  Gl<VO_CMD_Bitmap>()(8, 8, 0, 0, 0, 0, reversed);
  ExpectPattern(-2, -2);
}

TEST_F(BitmapTest, TheRasterPositionAdvancesByTheMove) {
  Move(10, 20);
  Gl<VO_CMD_Bitmap>()(8, 8, 2.0f, 3.0f, 9.5f, -2.25f, kPattern);
  EXPECT_EQ(Raster(), (std::vector<float>{19.5f, 17.75f, 0.0f, 1.0f}));
  // The origin moves the picture left and down.
  ExpectPattern(8, 17);
}

TEST_F(BitmapTest, FeedbackWritesTheTokenAndTheRasterPositionAndDrawsNothing) {
  Gl<VO_CMD_RasterPos2f>()(-0.5f, -0.5f);
  const std::vector<float> at = Raster();
  GLfloat buffer[16] = {};
  Gl<VO_CMD_FeedbackBuffer>()(16, GL_3D, buffer);
  Gl<VO_CMD_RenderMode>()(GL_FEEDBACK);
  const size_t before = BitmapEscapes();
  Gl<VO_CMD_Bitmap>()(8, 8, 0, 0, 4.0f, 1.0f, kPattern);
  EXPECT_EQ(Gl<VO_CMD_RenderMode>()(GL_RENDER), 4);
  // The position before the advance, as GL_CURRENT_RASTER_POSITION reports it.
  EXPECT_EQ(std::vector<float>(buffer, buffer + 4),
            (std::vector<float>{1796.0f, at[0], at[1], at[2]}));
  EXPECT_EQ(Raster()[0], at[0] + 4.0f);
  EXPECT_EQ(BitmapEscapes(), before);
  ExpectPattern(-100, -100);

  GLuint names[4] = {};
  Gl<VO_CMD_SelectBuffer>()(4, names);
  Gl<VO_CMD_RenderMode>()(GL_SELECT);
  Gl<VO_CMD_Bitmap>()(8, 8, 0, 0, 4.0f, 1.0f, kPattern);
  Gl<VO_CMD_RenderMode>()(GL_RENDER);
  EXPECT_EQ(Raster()[0], at[0] + 8.0f);
  ExpectPattern(-100, -100);
}

// A new context's raster position is window (0, 0, 0) with colour (1, 1, 1, 1); after an
// advance the token carries the moved position.
TEST_F(BitmapTest, FeedbackOfANewContextsRasterPositionAndAfterAnAdvance) {
  GLfloat buffer[16] = {};
  Gl<VO_CMD_FeedbackBuffer>()(16, GL_3D_COLOR, buffer);
  Gl<VO_CMD_RenderMode>()(GL_FEEDBACK);
  Gl<VO_CMD_Bitmap>()(8, 8, 0, 0, 4.5f, 2.25f, kPattern);
  Gl<VO_CMD_Bitmap>()(8, 8, 0, 0, 0, 0, kPattern);
  EXPECT_EQ(Gl<VO_CMD_RenderMode>()(GL_RENDER), 16);
  EXPECT_EQ(std::vector<float>(buffer, buffer + 16),
            (std::vector<float>{1796.0f, 0.0f, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f, 1.0f,  //
                                1796.0f, 4.5f, 2.25f, 0.0f, 1.0f, 1.0f, 1.0f, 1.0f}));
}

TEST_F(BitmapTest, ErrorsNeitherDrawNorMove) {
  Move(10, 20);
  Gl<VO_CMD_Bitmap>()(-1, 8, 0, 0, 5, 5, kPattern);
  EXPECT_EQ(TakeError(), GLenum{GL_INVALID_VALUE});
  Gl<VO_CMD_Bitmap>()(8, -1, 0, 0, 5, 5, kPattern);
  EXPECT_EQ(TakeError(), GLenum{GL_INVALID_VALUE});
  EnterBegin();
  Gl<VO_CMD_Bitmap>()(8, 8, 0, 0, 5, 5, kPattern);
  EXPECT_EQ(vo_liveState.callFailed, GLenum{GL_INVALID_OPERATION});
  LeaveBegin();
  EXPECT_EQ(TakeError(), GLenum{GL_INVALID_OPERATION});
  EXPECT_EQ(Raster()[0], 10.0f);
  ExpectPattern(-100, -100);
}

}  // namespace
