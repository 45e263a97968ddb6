// The host accumulation buffer: each glAccum operation on known pixels of the board's picture,
// the clear and its colour, the scissor box, GL_RETURN with blending on, the errors, and the
// buffer kept across glViewport.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <vector>

#include "buffers.h"
#include "context.h"
#include "device.h"
#include "escape_senders.h"
#include "gl_fixture.h"
#include "state_block.h"
#include "state_words.h"

namespace {

using gl_test::Gl;
using context_test::kWindowHeight;
using context_test::kWindowRect;
using context_test::kWindowWidth;

using Levels = std::array<int16_t, 4>;  // red, green, blue, alpha

// Fill and Pixel go through the board's picture, while At reads the accumulation buffer straight
// from host memory. A test can thus tell what an operation did to the buffer from what GL_RETURN
// did to the screen.
class AccumTest : public gl_test::CurrentContextTest {
 protected:
  // Every window pixel set to `word` (0xAARRGGBB).
  void Fill(uint32_t word) {
    std::vector<uint32_t> words(kWindowWidth * kWindowHeight, word);
    // The write starts from the window's bottom row. All the words are equal, so the order of the
    // rows does not matter.
    VO_WriteRect(context, kWindowRect.left, kWindowRect.bottom - 1, kWindowWidth, kWindowHeight,
                 words.data());
  }
  uint32_t Pixel(int32_t x, int32_t y) {
    uint8_t rgba[4] = {};
    Gl<VO_CMD_ReadPixels>()(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    // ReadPixels delivers bytes in red, green, blue, alpha order. They are repacked to match
    // Fill's words: 7f, fe, 00, fe becomes 0xfe7ffe00.
    return uint32_t{rgba[3]} << 24 | uint32_t{rgba[0]} << 16 | uint32_t{rgba[1]} << 8 | rgba[2];
  }
  Levels At(int32_t x, int32_t y) {
    const VO_Buffer& accum = context->accumBuffer;
    Levels levels;
    // A pixel is four 16-bit levels, 8 bytes, and `rowPitch` counts pixels, so the index is scaled
    // by 4 only after the row and column are added.
    std::memcpy(levels.data(),
                static_cast<const int16_t*>(accum.data) + (y * accum.rowPitch + x) * 4, 8);
    return levels;
  }
  void Accum(GLenum op, float value) { Gl<VO_CMD_Accum>()(op, value); }
  // The accumulation buffer loaded from a picture of `word` everywhere with GL_LOAD 1.0.
  void LoadWord(uint32_t word) {
    // This replaces the visible picture too, so a test that checks what GL_RETURN writes fills the
    // window again afterwards.
    Fill(word);
    Accum(GL_LOAD, 1.0f);
  }
};

TEST_F(AccumTest, ClearAccumClampsAndTheClearFillsTruncatedLevels) {
  Gl<VO_CMD_ClearAccum>()(2.0f, -3.0f, 0.5f, 0.0f);
  float stored[4] = {};
  Gl<VO_CMD_GetFloatv>()(GL_ACCUM_CLEAR_VALUE, stored);
  EXPECT_EQ((std::array<float, 4>{stored[0], stored[1], stored[2], stored[3]}),
            (std::array<float, 4>{1.0f, -1.0f, 0.5f, 0.0f}));
  Gl<VO_CMD_Clear>()(GL_ACCUM_BUFFER_BIT);
  for (auto [x, y] : {std::pair{0, 0}, {kWindowWidth - 1, kWindowHeight - 1}, {17, 3}}) {
    // Full scale is 32766, so the clamped 1 and -1 give plus and minus 32766, and 0.5 gives 16383.
    EXPECT_EQ(At(x, y), (Levels{32766, -32766, 16383, 0}));
  }
  EXPECT_EQ(TakeError(), GLenum{GL_NO_ERROR});
}

// Load, accumulate, multiply and add on known levels; values wrap, odd sums lose one.
TEST_F(AccumTest, EachOperationOnKnownPixels) {
  struct Case {
    const char* name;
    uint32_t word;  // the picture loaded with GL_LOAD 1.0 first
    std::vector<std::pair<GLenum, float>> ops;
    Levels expected;
  };
  // Levels are 16 bits wide and wrap. White loaded once and accumulated twice is 3 * 32766 =
  // 98298, less 65536 is 32762. In "add 0.5", red is 16447 + 16383 = 32830, which wraps to -32706,
  // while an empty channel reaches 16383, is odd and ends at 16382.
  const Case cases[] = {
      {"load white", 0xffffffff, {}, {32766, 32766, 32766, 32766}},
      {"load 128", 0x80808080, {}, {16447, 16447, 16447, 16447}},
      {"load 0.5 of white", 0xff000000, {{GL_LOAD, 0.5f}}, {0, 0, 0, 16383}},
      {"accumulate white twice more wraps", 0xffffffff,
       {{GL_ACCUM, 1.0f}, {GL_ACCUM, 1.0f}}, {32762, 32762, 32762, 32762}},
      {"mult 0", 0xff80ff00, {{GL_MULT, 0.0f}}, {0, 0, 0, 0}},
      {"mult -0", 0xff80ff00, {{GL_MULT, -0.0f}}, {0, 0, 0, 0}},
      {"mult 1 takes one off odd levels", 0xff80ff00, {{GL_MULT, 1.0f}}, {16446, 32766, 0, 32766}},
      {"mult 0.5 rounds ties to even", 0xff80ff00, {{GL_MULT, 0.5f}}, {8223, 16382, 0, 16382}},
      {"add 0 takes one off odd levels", 0xff80ff00, {{GL_ADD, 0.0f}}, {16446, 32766, 0, 32766}},
      {"add 0.5 adds 16383", 0x00800000, {{GL_ADD, 0.5f}}, {32830 - 65536, 16382, 16382, 16382}},
      {"add -0.5 adds -16382", 0xffffffff, {{GL_ADD, -0.5f}}, {16384, 16384, 16384, 16384}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Reloading the whole buffer makes each case independent of the ones before it.
    LoadWord(c.word);
    for (auto [op, value] : c.ops) Accum(op, value);
    EXPECT_EQ(At(5, 9), c.expected);
    EXPECT_EQ(At(kWindowWidth - 1, kWindowHeight - 1), c.expected);
    EXPECT_EQ(TakeError(), GLenum{GL_NO_ERROR});
  }
}

TEST_F(AccumTest, ReturnWritesTheScaledLevelsToTheBoard) {
  LoadWord(0xff80ff00);  // 32766, 16447, 32766, 0 in alpha red green blue order
  // A different picture goes on screen, so the pixels checked below can only come from the buffer.
  Fill(0x11223344);
  // Fill may have left the flag set; clearing it shows that GL_RETURN sets it.
  vo_liveState.frameFlags &= ~VO_FLAG_CHIP_DREW;
  Accum(GL_RETURN, 1.0f);
  // 32766 gives 254, 16447 gives 127.
  EXPECT_EQ(Pixel(0, 0), 0xfe7ffe00u);
  EXPECT_EQ(Pixel(kWindowWidth - 1, kWindowHeight - 1), 0xfe7ffe00u);
  EXPECT_NE(vo_liveState.frameFlags & VO_FLAG_CHIP_DREW, 0u);
  // Twice the value is clamped to the colour maximum, 255 - 0.5 rounding to 254.
  Accum(GL_RETURN, 2.0f);
  // Red is 16447 doubled, which also passes full scale, so it ends at 0xfe like green and alpha.
  // Blue is 0 and stays 0.
  EXPECT_EQ(Pixel(3, 4), 0xfefefe00u);
  EXPECT_EQ(TakeError(), GLenum{GL_NO_ERROR});
}

TEST_F(AccumTest, ReturnWritesNothingWithoutADrawBuffer) {
  LoadWord(0xff80ff00);
  Fill(0x11223344);
  // With no buffer to draw to, GL_RETURN must leave the picture alone and still raise no error.
  Gl<VO_CMD_DrawBuffer>()(GL_NONE);
  Accum(GL_RETURN, 1.0f);
  EXPECT_EQ(Pixel(0, 0), 0x11223344u);
  EXPECT_EQ(Pixel(kWindowWidth - 1, kWindowHeight - 1), 0x11223344u);
  EXPECT_EQ(TakeError(), GLenum{GL_NO_ERROR});
}

TEST_F(AccumTest, TheScissorBoxLimitsTheOperationsAndTheReturn) {
  LoadWord(0xffffffff);
  Gl<VO_CMD_Scissor>()(10, 20, 30, 40);
  Gl<VO_CMD_Enable>()(GL_SCISSOR_TEST);
  Accum(GL_MULT, 0.0f);
  EXPECT_EQ(At(10, 20), (Levels{0, 0, 0, 0}));
  EXPECT_EQ(At(39, 59), (Levels{0, 0, 0, 0}));
  // The box covers columns 10 to 39 and rows 20 to 59. These four points lie one pixel outside it,
  // one on each side.
  for (auto [x, y] : {std::pair{9, 20}, {40, 20}, {10, 19}, {10, 60}}) {
    EXPECT_EQ(At(x, y), (Levels{32766, 32766, 32766, 32766})) << x << "," << y;
  }
  Accum(GL_RETURN, 1.0f);
  EXPECT_EQ(Pixel(10, 20), 0u);
  EXPECT_EQ(Pixel(39, 59), 0u);
  for (auto [x, y] : {std::pair{9, 20}, {40, 20}, {10, 19}, {10, 60}}) {
    // Returned white would read 0xfefefefe, so an exact 0xffffffff shows that these pixels were
    // not written at all.
    EXPECT_EQ(Pixel(x, y), 0xffffffffu) << x << "," << y;
  }
  // A box reaching past the window changes only what lies inside.
  Gl<VO_CMD_Scissor>()(kWindowWidth - 5, -5, 100, 10);
  // Inside the window the box keeps the last five columns and rows 0 to 4, so column kWindowWidth
  // - 6 and row 5 are the first ones left untouched.
  Accum(GL_LOAD, 0.0f);
  EXPECT_EQ(At(kWindowWidth - 1, 0), (Levels{0, 0, 0, 0}));
  EXPECT_EQ(At(kWindowWidth - 6, 0), (Levels{32766, 32766, 32766, 32766}));
  EXPECT_EQ(At(kWindowWidth - 1, 5), (Levels{32766, 32766, 32766, 32766}));
  EXPECT_EQ(TakeError(), GLenum{GL_NO_ERROR});
}

TEST_F(AccumTest, ReturnWithBlendingWritesUnblendedAndLeavesBlendingOn) {
  LoadWord(0xff402010);  // returns as 0xfe3f1f0f
  Fill(0x80808080);
  // Blending with these factors would add the old picture: red would be 0x3f + 0x80 = 0xbf instead
  // of 0x3f.
  Gl<VO_CMD_BlendFunc>()(GL_ONE, GL_ONE);
  Gl<VO_CMD_Enable>()(GL_BLEND);
  Accum(GL_RETURN, 1.0f);
  EXPECT_EQ(Pixel(7, 7), 0xfe3f1f0fu);
  EXPECT_EQ(Gl<VO_CMD_IsEnabled>()(GL_BLEND), GLboolean{GL_TRUE});
  // The device's own blend word must be on again as well, or later drawing would go unblended
  // while GL still reports blending enabled.
  EXPECT_NE(context->device->blendEnable, 0u);
  EXPECT_EQ(TakeError(), GLenum{GL_NO_ERROR});
}

TEST_F(AccumTest, ViewportBetweenFramesKeepsTheBuffer) {
  LoadWord(0x80808080);
  Gl<VO_CMD_Viewport>()(10, 10, 100, 50);
  Fill(0xffffffff);
  Accum(GL_ACCUM, 1.0f);
  // The loaded 16447 must survive the viewport change for this sum: 16447 + 32766 = 49213, which
  // wraps to -16323.
  EXPECT_EQ(At(2, 3), (Levels{16447 + 32766 - 65536, 16447 + 32766 - 65536,
                              16447 + 32766 - 65536, 16447 + 32766 - 65536}));
  Gl<VO_CMD_Viewport>()(0, 0, kWindowWidth, kWindowHeight);
  Accum(GL_MULT, 1.0f);
  // -16323 is odd, so multiplying by 1 takes one off and leaves -16324.
  EXPECT_EQ(At(2, 3), (Levels{-16324, -16324, -16324, -16324}));
  EXPECT_EQ(TakeError(), GLenum{GL_NO_ERROR});
}

TEST_F(AccumTest, ErrorsChangeNothing) {
  LoadWord(0xffffffff);
  // 0x0105 is one past GL_ADD, the last of the accumulation operations.
  Accum(0x0105, 1.0f);
  EXPECT_EQ(TakeError(), GLenum{GL_INVALID_ENUM});
  for (bool clearAccum : {false, true}) {
    EnterBegin();
    if (clearAccum) {
      Gl<VO_CMD_ClearAccum>()(0.25f, 0.25f, 0.25f, 0.25f);
    } else {
      Accum(GL_MULT, 0.0f);
    }
    LeaveBegin();
    EXPECT_EQ(TakeError(), GLenum{GL_INVALID_OPERATION});
  }
  // The GL_MULT by 0 inside begin and end would have zeroed this level had it run.
  EXPECT_EQ(At(0, 0), (Levels{32766, 32766, 32766, 32766}));
  // Starting from ones shows that the 0 was written by the query. It is the initial clear value,
  // so the refused 0.25 was not stored.
  float stored[4] = {1, 1, 1, 1};
  Gl<VO_CMD_GetFloatv>()(GL_ACCUM_CLEAR_VALUE, stored);
  EXPECT_EQ(stored[0], 0.0f);
}

// Pixel formats without an accumulation buffer, and colour-index ones.
class AccumFormatTest : public AccumTest, public testing::WithParamInterface<int> {
 protected:
  int Format() const override { return GetParam(); }
};

TEST_P(AccumFormatTest, AccumIsAnInvalidOperation) {
  Accum(GL_LOAD, 1.0f);
  EXPECT_EQ(TakeError(), GLenum{GL_INVALID_OPERATION});
  // The operation is invalid too, but the missing buffer takes precedence: the error is
  // GL_INVALID_OPERATION and not GL_INVALID_ENUM.
  Accum(0x0105, 1.0f);
  EXPECT_EQ(TakeError(), GLenum{GL_INVALID_OPERATION});
}

INSTANTIATE_TEST_SUITE_P(WithoutAccumulation, AccumFormatTest,
                         testing::Values(context_test::kRgbaPlain, context_test::kRgbaDepthOnly,
                                         context_test::kIndexDouble));

}  // namespace
