// glReadPixels of what the board holds: a pattern written into the window through the pixel
// escape, read back in every format and type, in bands and strips, partly outside the window,
// through the transfer routes, and depth and stencil.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "board/drawable_buffers.h"
#include "escape_senders.h"
#include "gl_fixture.h"
#include "kernel32.h"

namespace {

using gl_test::Gl;
using context_test::kWindowHeight;
using context_test::kWindowRect;
using context_test::kWindowWidth;

// The pattern's word at window pixel (x, y), y from the bottom.
uint32_t Word(int32_t x, int32_t y) {
  // Each channel depends on the position in its own way, so a shifted row, a shifted column or
  // exchanged channels give other values. Pixel (10, 10) has red 10, green 10, blue 100 and alpha
  // 235. The pattern repeats every 256 pixels in x and y.
  const uint32_t r = x & 0xff, g = y & 0xff, b = (x * 7 + y * 3) & 0xff, a = (255 - x - y) & 0xff;
  return a << 24 | r << 16 | g << 8 | b;
}

// Bytes of a word: red, green, blue, alpha.
uint32_t Channel(uint32_t word, int slot) {
  // The word has alpha in its top byte, then red, green and blue. The slots are numbered in GL's
  // order instead, so the shifts are not in sequence.
  static constexpr int kShift[] = {16, 8, 0, 24};
  return (word >> kShift[slot]) & 0xff;
}

struct FormatCase {
  GLenum format;
  std::vector<int> slots;  // channels in element order; 4 = luminance
};
// Some tests pick rows by index: 4 is GL_RGB, 5 is GL_RGBA and 8 is GL_LUMINANCE. A new format
// therefore belongs at the end.
const FormatCase kFormats[] = {
    {GL_RED, {0}},          {GL_GREEN, {1}},         {GL_BLUE, {2}},
    {GL_ALPHA, {3}},        {GL_RGB, {0, 1, 2}},     {GL_RGBA, {0, 1, 2, 3}},
    {GL_BGR_EXT, {2, 1, 0}}, {GL_BGRA_EXT, {2, 1, 0, 3}}, {GL_LUMINANCE, {4}},
    {GL_LUMINANCE_ALPHA, {4, 3}},
};
const GLenum kTypes[] = {GL_BYTE, GL_UNSIGNED_BYTE, GL_SHORT, GL_UNSIGNED_SHORT,
                         GL_INT,  GL_UNSIGNED_INT,  GL_FLOAT};

double Nearest(double y) { return std::nearbyint(y); }

// An element as the read must give it: the byte shifted on the transfer-free route; for
// luminance the clamped channel sum, and alpha 1.0, stored with the rounding of the store.
double Expected(GLenum type, uint32_t word, int slot, bool transferred) {
  if (!transferred) {
    const uint32_t c = Channel(word, slot);
    // Shifting does not reach the full range of the wider types: 255 gives 127 as a byte, 32640 as
    // a short and 65280 as an unsigned short.
    switch (type) {
      case GL_BYTE: return c >> 1;
      case GL_UNSIGNED_BYTE: return c;
      case GL_SHORT: return c << 7;
      case GL_UNSIGNED_SHORT: return c << 8;
      case GL_INT: return static_cast<double>(c << 23);
      case GL_UNSIGNED_INT: return static_cast<double>(uint64_t{c} << 24);
      // Multiplied by the reciprocal and not divided by 255, since the comparison is exact and the
      // two can differ in the last bit.
      default: return static_cast<float>(c) * (1.0f / 255.0f);
    }
  }
  // This branch knows luminance and alpha only. For slots 0 to 2 it would return 1.0 as well, so
  // it must not be used for red, green or blue on the transfer route.
  float x = 1.0f;
  if (slot == 4) {
    const float inverse = 1.0f / 255.0f;  // each channel times the inverse scale, then summed
    const float sum = Channel(word, 0) * inverse + Channel(word, 1) * inverse +
                      Channel(word, 2) * inverse;
    // Three bright channels add up to as much as 3.0, so the sum is limited before it is
    // converted.
    x = std::min(sum, 1.0f);
  }
  switch (type) {
    // A signed type maps 0..1 through (max * x - 1) / 2: 1.0 gives 127, and 0 gives -0.5, which
    // rounds to 0. The product is formed in float and only then widened, because the result has to
    // match exactly.
    case GL_BYTE: return Nearest((double{255.0f * x} - 1) / 2);
    case GL_UNSIGNED_BYTE: return Nearest(255.0f * x);
    case GL_SHORT: return Nearest((double{65535.0f * x} - 1) / 2);
    case GL_UNSIGNED_SHORT: return Nearest(65535.0f * x);
    // Computed in double throughout, as float cannot hold 4294967295.
    case GL_INT: return Nearest((4294967295.0 * x - 1) / 2);
    case GL_UNSIGNED_INT: return Nearest(4294967295.0 * x);
    default: return x;
  }
}

double Element(GLenum type, const std::vector<uint8_t>& bytes, size_t i) {
  // The argument only carries the element type. Copying the bytes avoids reading through a cast
  // pointer, and a double holds every value of the 32-bit integer types exactly.
  auto load = [&](auto sample) {
    decltype(sample) v;
    std::memcpy(&v, bytes.data() + i * sizeof v, sizeof v);
    return static_cast<double>(v);
  };
  switch (type) {
    case GL_BYTE: return load(int8_t{});
    case GL_UNSIGNED_BYTE: return load(uint8_t{});
    case GL_SHORT: return load(int16_t{});
    case GL_UNSIGNED_SHORT: return load(uint16_t{});
    case GL_INT: return load(int32_t{});
    case GL_UNSIGNED_INT: return load(uint32_t{});
    default: return load(float{});
  }
}

uint32_t TypeSize(GLenum type) {
  return type == GL_BYTE || type == GL_UNSIGNED_BYTE ? 1 : type == GL_SHORT || type == GL_UNSIGNED_SHORT ? 2 : 4;
}

class ReadPixelsTest : public gl_test::CurrentContextTest {
 protected:
  void SetUp() override {
    CurrentContextTest::SetUp();
    if (HasFatalFailure()) return;
    std::vector<uint32_t> words(kWindowWidth * kWindowHeight);
    // Row 0 of the array is the bottom row of the window, matching the y of Word and of
    // glReadPixels.
    for (int32_t y = 0; y < kWindowHeight; ++y)
      for (int32_t x = 0; x < kWindowWidth; ++x) words[y * kWindowWidth + x] = Word(x, y);
    // The lowest row first, at the window's bottom screen row.
    VO_WriteRect(context, kWindowRect.left, kWindowRect.bottom - 1, kWindowWidth, kWindowHeight,
                 words.data());
    // ExpectPattern takes the rows as closely packed. Under GL's default alignment of 4, a row of
    // 37 RGB byte pixels would be padded from 111 to 112 bytes and every later row would be off.
    Gl<VO_CMD_PixelStorei>()(GL_PACK_ALIGNMENT, 1);
    ASSERT_EQ(TakeError(), GLenum{GL_NO_ERROR});
  }
  board::DrawableBuffers& Drawable() { return *core_test::Board().FindDrawable(Window(Format())); }
  // The count runs on over the whole test, including reads made earlier, so the tests compare it
  // before and after.
  size_t Reads() { return core_test::EscapesOf(VO_ESC_READ_PIXELS).size(); }
  std::vector<uint8_t> Read(int32_t x, int32_t y, int32_t w, int32_t h, GLenum format,
                            GLenum type, size_t bytes) {
    // Prefilled with 0xCD, so that bytes the read did not write can be recognised. The caller must
    // pass a size that covers the image under the current pack state.
    std::vector<uint8_t> out(bytes, 0xCD);
    Gl<VO_CMD_ReadPixels>()(x, y, w, h, format, type, out.data());
    return out;
  }
  void ExpectPattern(int32_t x0, int32_t y0, int32_t w, int32_t h, const FormatCase& fc,
                     GLenum type, const std::vector<uint8_t>& bytes, bool transferred) {
    const size_t n = fc.slots.size();
    // Luminance goes the general route, which converts through the transfer.
    if (fc.slots[0] == 4) transferred = true;
    for (int32_t r = 0; r < h; ++r) {
      for (int32_t c = 0; c < w; ++c) {
        const int32_t x = x0 + c, y = y0 + r;
        const bool inside = x >= 0 && y >= 0 && x < kWindowWidth && y < kWindowHeight;
        // Pixels outside the window are expected to read as 0 in every colour channel.
        const uint32_t word = inside ? Word(x, y) : 0;
        for (size_t k = 0; k < n; ++k) {
          // Counts elements, not bytes: n per pixel and w pixels per row, with no gap between
          // rows.
          const size_t i = (static_cast<size_t>(r) * w + c) * n + k;
          ASSERT_EQ(Element(type, bytes, i), Expected(type, word, fc.slots[k], transferred))
              << "pixel " << x << "," << y << " element " << k;
        }
      }
    }
  }
};

TEST_F(ReadPixelsTest, EveryFormatAndTypeOfTheBoardsPixels) {
  for (const FormatCase& fc : kFormats) {
    for (GLenum type : kTypes) {
      SCOPED_TRACE("format " + std::to_string(fc.format) + " type " + std::to_string(type));
      // An odd size and an offset from the corner, so that an error in the row stride or the start
      // shows.
      const int32_t w = 37, h = 23;
      const auto bytes = Read(5, 7, w, h, fc.format, type, w * h * fc.slots.size() * TypeSize(type));
      ExpectPattern(5, 7, w, h, fc, type, bytes, false);
      ASSERT_EQ(TakeError(), GLenum{GL_NO_ERROR});
    }
  }
}

TEST_F(ReadPixelsTest, BandsOfAtMost2048PixelsAndStripsOfWiderRows) {
  size_t before = Reads();
  Read(0, 0, 64, 64, GL_RGBA, GL_UNSIGNED_BYTE, 64 * 64 * 4);
  // 2048 / 64 = 32 rows fit into one band, so 64 rows need two.
  EXPECT_EQ(Reads() - before, 2u);  // 32 rows a band
  before = Reads();
  Read(0, 0, 100, 50, GL_RGB, GL_FLOAT, 100 * 50 * 12);
  // 2048 / 100 leaves 20 whole rows a band.
  EXPECT_EQ(Reads() - before, 3u);  // 20, 20 and 10 rows
  const auto reads = core_test::EscapesOf(VO_ESC_READ_PIXELS);
  // Rows wider than the band buffer: strips of 2048 and the rest, and what lies outside the
  // window reads 0.
  before = Reads();
  // Each row splits into strips of 2048 and 952 pixels, so two rows take four reads. The first 500
  // pixels of a row lie to the left of the window.
  const int32_t w = 3000, h = 2;
  const auto wide = Read(-500, 100, w, h, GL_RGBA, GL_UNSIGNED_BYTE, w * h * 4);
  EXPECT_EQ(Reads() - before, 4u);
  ExpectPattern(-500, 100, w, h, kFormats[5], GL_UNSIGNED_BYTE, wide, false);
  EXPECT_EQ(TakeError(), GLenum{GL_NO_ERROR});
}

TEST_F(ReadPixelsTest, EmptyAndPartlyOutsideRectangles) {
  const size_t before = Reads();
  std::vector<uint8_t> untouched(16, 0xCD);
  // A zero width or height is a valid request that does nothing: no error, no read from the board
  // and no byte written. A negative width is an error.
  Gl<VO_CMD_ReadPixels>()(3, 3, 0, 5, GL_RGBA, GL_UNSIGNED_BYTE, untouched.data());
  Gl<VO_CMD_ReadPixels>()(3, 3, 5, 0, GL_RGBA, GL_UNSIGNED_BYTE, untouched.data());
  EXPECT_EQ(Reads(), before);
  EXPECT_EQ(TakeError(), GLenum{GL_NO_ERROR});
  EXPECT_EQ(untouched, std::vector<uint8_t>(16, 0xCD));
  Gl<VO_CMD_ReadPixels>()(3, 3, -1, 5, GL_RGBA, GL_UNSIGNED_BYTE, untouched.data());
  EXPECT_EQ(TakeError(), GLenum{GL_INVALID_VALUE});
  // Only 4 columns and 3 rows of this rectangle are inside, at its lower left. The next one
  // overlaps the window at its upper right instead, with 2 columns and 3 rows outside.
  const auto corner = Read(kWindowWidth - 4, kWindowHeight - 3, 10, 8, GL_RGB, GL_UNSIGNED_SHORT,
                           10 * 8 * 6);
  ExpectPattern(kWindowWidth - 4, kWindowHeight - 3, 10, 8, kFormats[4], GL_UNSIGNED_SHORT,
                corner, false);
  const auto below = Read(-2, -3, 6, 6, GL_LUMINANCE, GL_FLOAT, 6 * 6 * 4);
  ExpectPattern(-2, -3, 6, 6, kFormats[8], GL_FLOAT, below, false);
}

TEST_F(ReadPixelsTest, TransferRoutesScaleAndReturnAlphaFromTheScale) {
  Gl<VO_CMD_PixelTransferf>()(GL_RED_SCALE, 0.5f);
  const auto bytes = Read(10, 10, 4, 4, GL_RGBA, GL_UNSIGNED_BYTE, 64);
  for (int i = 0; i < 16; ++i) {
    const uint32_t word = Word(10 + i % 4, 10 + i / 4);
    // Multiplied in this order in float, so that the rounding to a byte starts from the same
    // number.
    const float red = Channel(word, 0) * (1.0f / 255.0f) * 0.5f;
    EXPECT_EQ(bytes[i * 4], Nearest(255.0f * red)) << i;
    // Scaling by 1/255 and back must return the same byte for a channel without a scale.
    EXPECT_EQ(bytes[i * 4 + 1], Channel(word, 1));
    EXPECT_EQ(bytes[i * 4 + 3], 255);  // the transfer routes do not read the stored alpha
  }
  // Bias and maps go the same way for the single-channel formats.
  Gl<VO_CMD_PixelTransferf>()(GL_RED_SCALE, 1.0f);
  Gl<VO_CMD_PixelTransferf>()(GL_GREEN_BIAS, 2.0f);
  const auto green = Read(10, 10, 1, 1, GL_GREEN, GL_FLOAT, 4);
  float g;
  std::memcpy(&g, green.data(), 4);
  // Even a float result is clamped to 1.0 after the bias of 2.
  EXPECT_EQ(g, 1.0f);
  Gl<VO_CMD_PixelTransferf>()(GL_GREEN_BIAS, 0.0f);
  // A map with a single entry sends every blue value to 0.5, whatever the pixel holds. As a byte
  // that is 127.5, rounded to 128.
  const GLfloat half[] = {0.5f};
  Gl<VO_CMD_PixelMapfv>()(GL_PIXEL_MAP_B_TO_B, 1, half);
  Gl<VO_CMD_PixelTransferi>()(GL_MAP_COLOR, 1);
  const auto mapped = Read(10, 10, 1, 1, GL_BGR_EXT, GL_UNSIGNED_BYTE, 3);
  // Blue through B_TO_B; red and green through their default one-entry maps.
  EXPECT_EQ(mapped, (std::vector<uint8_t>{128, 0, 0}));
  EXPECT_EQ(TakeError(), GLenum{GL_NO_ERROR});
}

TEST_F(ReadPixelsTest, DepthAndStencil) {
  // The second word also carries stencil bits above its 24 depth bits. They must be masked off, or
  // the depth read from it would be wrong.
  std::vector<uint32_t> depth = {0xFFFFFF, 0x800000 | (0x5Au << board::kStencilShift), 0, 0x123456};
  // The board counts rows from the top of the screen, so window row 4 is four rows above the last
  // one.
  Drawable().Write(board::Plane::Ancillary, {kWindowRect.left + 8, kWindowRect.bottom - 1 - 4, 4, 1},
                   depth.data());
  auto bytes = Read(8, 4, 4, 1, GL_DEPTH_COMPONENT, GL_FLOAT, 16);
  float f[4];
  std::memcpy(f, bytes.data(), 16);
  EXPECT_EQ(f[0], 1.0f);
  // Depth is divided by the largest 24-bit value, 16777215, so 0xFFFFFF gives exactly 1.0, or
  // 4294967295 as an unsigned integer.
  EXPECT_EQ(f[1], static_cast<float>(0x800000) * (1.0f / 16777215.0f));
  EXPECT_EQ(f[2], 0.0f);
  bytes = Read(8, 4, 1, 1, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, 4);
  uint32_t u;
  std::memcpy(&u, bytes.data(), 4);
  EXPECT_EQ(u, 4294967295u);
  Gl<VO_CMD_PixelTransferf>()(GL_DEPTH_SCALE, 0.5f);
  bytes = Read(8, 4, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, 4);
  std::memcpy(f, bytes.data(), 4);
  EXPECT_EQ(f[0], 0.5f);

  // The stencil is the host copy: rows from the window's top.
  auto* stencil = static_cast<uint8_t*>(context->stencilBuffer.data);
  ASSERT_NE(stencil, nullptr);
  const int32_t pitch = context->stencilBuffer.width;
  // Window row 2 counted from the bottom. The five values are 1, 11, 21, 31 and 41.
  for (int x = 0; x < 5; ++x) stencil[(kWindowHeight - 1 - 2) * pitch + 3 + x] = static_cast<uint8_t>(10 * x + 1);
  Gl<VO_CMD_PixelTransferi>()(GL_INDEX_SHIFT, 1);
  Gl<VO_CMD_PixelTransferi>()(GL_INDEX_OFFSET, 3);
  bytes = Read(3, 2, 5, 1, GL_STENCIL_INDEX, GL_UNSIGNED_BYTE, 5);
  // A shift of 1 doubles the index and then 3 is added: 1 gives 5, 11 gives 25 and 41 gives 85.
  EXPECT_EQ(bytes, (std::vector<uint8_t>{5, 25, 45, 65, 85}));
  bytes = Read(3, 2, 5, 1, GL_STENCIL_INDEX, GL_FLOAT, 20);
  // Skips the first float; the second pixel holds 11 * 2 + 3 = 25.
  std::memcpy(f, bytes.data() + 4, 4);
  EXPECT_EQ(f[0], 25.0f);
  EXPECT_EQ(TakeError(), GLenum{GL_NO_ERROR});
}

TEST_F(ReadPixelsTest, ThePackStateLaysOutTheCallersImage) {
  Gl<VO_CMD_PixelStorei>()(GL_PACK_ROW_LENGTH, 5);
  Gl<VO_CMD_PixelStorei>()(GL_PACK_SKIP_ROWS, 1);
  Gl<VO_CMD_PixelStorei>()(GL_PACK_SKIP_PIXELS, 2);
  Gl<VO_CMD_PixelStorei>()(GL_PACK_ALIGNMENT, 4);
  // The first pixel goes to byte 16 + 2 * 3 = 22 and the last one ends before byte 44, so 64 bytes
  // are enough.
  const auto bytes = Read(20, 30, 2, 2, GL_RGB, GL_UNSIGNED_BYTE, 64);
  // Rows of 5 RGB pixels padded to 16 bytes; the image starts one row and two pixels in.
  for (int r = 0; r < 2; ++r)
    for (int c = 0; c < 2; ++c)
      for (int k = 0; k < 3; ++k)
        EXPECT_EQ(bytes[16 * (1 + r) + 3 * (2 + c) + k], Channel(Word(20 + c, 30 + r), k));
  EXPECT_EQ(bytes[0], 0xCD);
  // Byte 28 comes right after the two pixels of the first image row, at bytes 22 to 27. The rest
  // of the caller's row must stay as it was.
  EXPECT_EQ(bytes[16 + 12], 0xCD);
}

TEST_F(ReadPixelsTest, TheReadBufferChoosesFrontOrBack) {
  Gl<VO_CMD_ReadBuffer>()(GL_FRONT);
  auto bytes = Read(10, 10, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, 4);
  EXPECT_EQ(bytes, (std::vector<uint8_t>{0, 0, 0, 0}));  // the pattern went to the back buffer
  Gl<VO_CMD_ReadBuffer>()(GL_BACK);
  bytes = Read(10, 10, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, 4);
  EXPECT_EQ(bytes[0], Channel(Word(10, 10), 0));
}

TEST_F(ReadPixelsTest, RefusedReadsChangeNothing) {
  struct Row {
    GLenum format, type, error;
  };
  // A known format or type that does not suit this context or its partner gives an invalid
  // operation. One that glReadPixels does not accept at all gives an invalid enum.
  const Row rows[] = {
      {GL_COLOR_INDEX, GL_UNSIGNED_BYTE, GL_INVALID_OPERATION},
      {GL_RGBA, GL_BITMAP, GL_INVALID_OPERATION},
      {GL_STENCIL_INDEX, GL_BITMAP, GL_INVALID_OPERATION},
      {GL_INTENSITY, GL_UNSIGNED_BYTE, GL_INVALID_ENUM},
      {GL_RGBA, GL_DOUBLE, GL_INVALID_ENUM},
  };
  const size_t before = Reads();
  for (const Row& row : rows) {
    const auto bytes = Read(0, 0, 2, 2, row.format, row.type, 64);
    EXPECT_EQ(TakeError(), row.error) << row.format << " " << row.type;
    EXPECT_EQ(bytes, std::vector<uint8_t>(64, 0xCD));
  }
  // An image too large to convert is refused before anything is read or written.
  Gl<VO_CMD_ReadPixels>()(0, 0, 65537, 65536, GL_RGBA, GL_FLOAT, nullptr);
  EXPECT_EQ(TakeError(), GLenum{GL_OUT_OF_MEMORY});
  EnterBegin();
  Read(0, 0, 2, 2, GL_RGBA, GL_UNSIGNED_BYTE, 16);
  LeaveBegin();
  EXPECT_EQ(vo_liveState.errorCode, GLenum{GL_INVALID_OPERATION});
  vo_liveState.errorCode = GL_NO_ERROR;
  // Makes the next heap request fail. The read must then report the lack of memory with neither
  // the board read nor the caller's image touched.
  platform::heap::FailNthCall(1);
  const auto bytes = Read(0, 0, 40, 40, GL_RGBA, GL_FLOAT, 40 * 40 * 16);
  platform::heap::ResetFailures();
  EXPECT_EQ(TakeError(), GLenum{GL_OUT_OF_MEMORY});
  EXPECT_EQ(bytes[0], 0xCD);
  // None of the refused calls above may have sent a read to the board.
  EXPECT_EQ(Reads(), before);
}

// Contexts without stencil or depth, and colour index.
class ReadPixelsPlainTest : public ReadPixelsTest {
 protected:
  // The base SetUp asks for the format through this override, so the same pattern is written into
  // a context of the other kind.
  int Format() const override { return context_test::kRgbaPlain; }
};

TEST_F(ReadPixelsPlainTest, DepthAndStencilNeedTheirBuffers) {
  std::vector<uint8_t> out(4, 0xCD);
  // Each call needs a buffer that this context does not have. That is an error of the operation
  // and not of the enum, since both formats are valid names.
  Gl<VO_CMD_ReadPixels>()(0, 0, 1, 1, GL_STENCIL_INDEX, GL_UNSIGNED_BYTE, out.data());
  EXPECT_EQ(TakeError(), GLenum{GL_INVALID_OPERATION});
  Gl<VO_CMD_ReadPixels>()(0, 0, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, out.data());
  EXPECT_EQ(TakeError(), GLenum{GL_INVALID_OPERATION});
  // Single-buffered: the front buffer holds the pattern.
  Gl<VO_CMD_ReadPixels>()(7, 9, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, out.data());
  EXPECT_EQ(out[1], Channel(Word(7, 9), 1));
}

class ReadPixelsIndexTest : public ReadPixelsTest {
 protected:
  // In this context the board's pixels are colour indices, and the tests below take the low byte
  // of the pattern word as the index.
  int Format() const override { return context_test::kIndexDouble; }
};

// Bitmap rows end on whole bytes: a 10-pixel row takes two bytes.
TEST_F(ReadPixelsIndexTest, ColorIndexAsBitmapAndBytes) {
  std::vector<uint8_t> bits(2 * 3, 0xCD);
  Gl<VO_CMD_ReadPixels>()(4, 6, 10, 3, GL_COLOR_INDEX, GL_BITMAP, bits.data());
  EXPECT_EQ(TakeError(), GLenum{GL_NO_ERROR});
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 10; ++c) {
      // The index is the channel that Word computes as blue, because that is the lowest byte of
      // the word.
      const uint32_t index = Channel(Word(4 + c, 6 + r), 2);
      // The leftmost pixel is the top bit of its byte: pixel 0 is bit 7 of the first byte and
      // pixel 8 is bit 7 of the second. Any index other than 0 sets its bit. The last six bits of
      // a row are not checked.
      EXPECT_EQ((bits[2 * r + c / 8] >> (7 - c % 8)) & 1, index != 0 ? 1 : 0) << r << "," << c;
    }
  }
  std::vector<uint8_t> bytes(4, 0);
  Gl<VO_CMD_PixelTransferi>()(GL_INDEX_OFFSET, 1);
  Gl<VO_CMD_ReadPixels>()(4, 6, 4, 1, GL_COLOR_INDEX, GL_UNSIGNED_BYTE, bytes.data());
  // The offset is added to the index and the sum is kept to a byte: pixel (4, 6) holds 4 * 7 + 6 *
  // 3 = 46 and reads as 47.
  for (int c = 0; c < 4; ++c) EXPECT_EQ(bytes[c], (Channel(Word(4 + c, 6), 2) + 1) & 0xff);
}

}  // namespace
