// glClear and glDrawBuffer on contexts of the simulated board: the clear's words in the
// register image and the clear reaching the board's buffers, the host stencil copy cleared
// with it, the accumulation clear, the errors and the render-mode and validation paths; the
// draw-buffer table and GL_NONE writing no colour.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "board/drawable_buffers.h"
#include "clear.h"
#include "command_buffer.h"
#include "context_fixture.h"
#include "current_context.h"
#include "device.h"
#include "draw_buffer.h"
#include "geometry/validation.h"
#include "window_state.h"

namespace {

using context_test::kRgbaDepthOnly;
using context_test::kRgbaFull;
using context_test::kRgbaPlain;
using context_test::kRgbaStencilOnly;
using context_test::kWindowHeight;
using context_test::kWindowRect;
using context_test::kWindowWidth;
using core_test::Board;

// Current sets the format that Drawable and Pixel use to find the window, so a test must get its
// context from Current before it reads any pixel. The live state is global and outlasts a single
// case, which is why the tests put back the flags they set by hand.
class ClearTest : public context_test::ContextTest {
 protected:
  // A current context whose queued output and state changes are all flushed.
  VO_Context* Current(int format) {
    VO_Context* context = Create(format);
    EXPECT_NE(context, nullptr);
    if (context == nullptr || !MakeCurrent(context, format)) return nullptr;
    // The order matters: validation may queue output, the flush sends it, and the dirty flags are
    // zeroed last. A VO_Clear that follows then finds no changed state and takes the submitting
    // path instead of validating.
    VO_ValidateAtBegin(vo_liveState.beginMode);
    VO_Flush();
    vo_liveState.dirtyFlags = 0;
    vo_liveState.errorCode = GL_NO_ERROR;
    // The parameter hides the member, hence the explicit this. When creation or MakeCurrent fails
    // the member keeps its earlier value and the caller gets null, so each test asserts on the
    // result first.
    this->format = format;
    return context;
  }
  // Reads the host's register image and not the board, so it shows what a clear has loaded even
  // before a flush sends it.
  uint32_t ImageWord(const VO_Context* context, uint32_t offset) const {
    return context->device->registers->image->at(offset);
  }
  board::DrawableBuffers& Drawable() { return *Board().FindDrawable(Window(format)); }
  // Screen pixel of GL window position (x, y).
  uint32_t Pixel(board::Plane plane, int32_t x, int32_t y) {
    // GL counts rows up from the bottom and the screen counts them down, with the rectangle's
    // bottom edge exclusive. So y = 0 is screen row bottom - 1, and y = kWindowHeight - 1 is row
    // bottom - kWindowHeight.
    return Drawable().Get(plane, kWindowRect.left + x, kWindowRect.bottom - 1 - y);
  }

  int format = 0;
};

TEST_F(ClearTest, AClearLoadsTheRegisterImageAndReachesTheBoardsBuffersAtTheNextSubmission) {
  VO_Context* context = Current(kRgbaStencilOnly);
  ASSERT_NE(context, nullptr);
  VO_Device* device = context->device;
  VO_DeviceSetClearColor(device, 1.0f, 0.5f, 0.0f, 1.0f);
  VO_DeviceSetClearStencil(device, 0x5a);
  // Later checks compare against this count, so clears recorded while the context was being set up
  // do not matter.
  const size_t clearsBefore = Board().records().clears.size();

  VO_Clear(GL_COLOR_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
  EXPECT_EQ(vo_liveState.errorCode, GLenum{GL_NO_ERROR});
  // The clear colour's 0.5 becomes 0.5 * 255 = 127.5, which is expected truncated to 127, not
  // rounded to 128.
  const uint32_t packed = VO_DevicePackColor(device, 255, 127, 255, 0);
  EXPECT_EQ(ImageWord(context, VO_SI_CLEAR_FLAGS), VO_CLEAR_COLOR | VO_CLEAR_STENCIL);
  EXPECT_EQ(ImageWord(context, VO_SI_CLEAR_COLOR), packed);
  EXPECT_EQ(ImageWord(context, VO_SI_CLEAR_STENCIL), 0x5au);
  EXPECT_EQ(ImageWord(context, VO_SI_CLEAR_WRITE_MASK), VO_DeviceColorWriteMask(device));
  EXPECT_NE(ImageWord(context, VO_SI_CLEAR_STATUS) & VO_CLEAR_PENDING, 0u);
  EXPECT_NE(vo_liveState.frameFlags & VO_FLAG_CHIP_DREW, 0u);
  // The clear's own submission went before the image was updated: the board has not seen it.
  EXPECT_EQ(Board().records().clears.size(), clearsBefore);

  // This flush carries the register image loaded by the clear, so exactly one new clear record
  // must appear.
  VO_Flush();
  ASSERT_EQ(Board().records().clears.size(), clearsBefore + 1);
  const board::ClearRecord& clear = Board().records().clears.back();
  EXPECT_EQ(clear.flags, VO_CLEAR_COLOR | VO_CLEAR_STENCIL);
  EXPECT_EQ(clear.color, packed);
  // The clear rectangle is the whole window: its corners and a point inside.
  for (auto [x, y] : {std::pair{0, 0}, {100, 50}, {kWindowWidth - 1, kWindowHeight - 1}}) {
    // Both sides are masked because the clear writes just the bits in its colour mask; the others
    // may hold anything.
    EXPECT_EQ(Pixel(board::Plane::Front, x, y) & clear.colorMask, packed & clear.colorMask);
    // The shift has no mask after it, so the comparison also requires that nothing is set above
    // the stencil value in the ancillary word.
    EXPECT_EQ(Pixel(board::Plane::Ancillary, x, y) >> board::kStencilShift, 0x5au);
  }
  EXPECT_TRUE(Delete(context));
}

TEST_F(ClearTest, TheDeviceFlagsFollowTheMaskBits) {
  // Colour is the one bit that marks the chip as having drawn. The accumulation row expects flags
  // of 0 straight after the stencil row, which shows that the image word is rewritten by each
  // clear and not left over from the last.
  const struct {
    GLbitfield mask;
    uint32_t flags;
    bool chipDrew;
  } cases[] = {
      {GL_COLOR_BUFFER_BIT, VO_CLEAR_COLOR, true},
      {GL_DEPTH_BUFFER_BIT, VO_CLEAR_DEPTH, false},
      {GL_STENCIL_BUFFER_BIT, VO_CLEAR_STENCIL, false},
      {GL_ACCUM_BUFFER_BIT, 0, false},
      {GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT,
       VO_CLEAR_COLOR | VO_CLEAR_DEPTH | VO_CLEAR_STENCIL, true},
  };
  VO_Context* context = Current(kRgbaFull);
  ASSERT_NE(context, nullptr);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mask);
    vo_liveState.dirtyFlags = 0;  // each clear leaves output pending for the next glBegin
    // The flag stays set once a colour clear raises it, so without this reset the depth row would
    // see the one left by the colour row.
    vo_liveState.frameFlags &= ~VO_FLAG_CHIP_DREW;
    // Any nonzero start will do: the count must drop to 0 for every mask in the table, even those
    // without the depth bit.
    vo_liveState.depthReversalCount = 3;
    VO_Clear(c.mask);
    EXPECT_EQ(ImageWord(context, VO_SI_CLEAR_FLAGS), c.flags);
    EXPECT_EQ((vo_liveState.frameFlags & VO_FLAG_CHIP_DREW) != 0, c.chipDrew);
    EXPECT_EQ(vo_liveState.depthReversalCount, 0u);
  }
  EXPECT_TRUE(Delete(context));
}

TEST_F(ClearTest, RefusedClearsChangeNothingAndReportOnlyTheFirstError) {
  // The feedback row has an invalid bit yet expects no error, so the render mode must end the call
  // before the mask is checked.
  const struct {
    const char* name;
    bool inBegin;
    GLenum renderMode;
    GLbitfield mask;
    GLenum error;
  } cases[] = {
      {"bad bit", false, GL_RENDER, GL_COLOR_BUFFER_BIT | 0x8000, GL_INVALID_VALUE},
      {"inside begin", true, GL_RENDER, GL_COLOR_BUFFER_BIT, GL_INVALID_OPERATION},
      {"select mode", false, GL_SELECT, GL_COLOR_BUFFER_BIT, GL_NO_ERROR},
      {"feedback mode with a bad bit", false, GL_FEEDBACK, 0x8000, GL_NO_ERROR},
  };
  VO_Context* context = Current(kRgbaStencilOnly);
  ASSERT_NE(context, nullptr);
  // One byte per pixel; the pattern makes any write to the host stencil copy visible.
  std::memset(context->stencilBuffer.data, 0xAB, size_t{kWindowWidth} * kWindowHeight);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    vo_liveState.errorCode = GL_NO_ERROR;
    vo_liveState.callFailed = GL_NO_ERROR;
    vo_liveState.renderMode = c.renderMode;
    vo_liveState.depthReversalCount = 2;
    if (c.inBegin) vo_liveState.stateFlags |= VO_SF_IN_BEGIN;
    const size_t escapes = core_test::EscapeCount();
    // The stencil bit is added to every mask so that a clear which wrongly got through would also
    // overwrite the 0xAB pattern.
    VO_Clear(c.mask | GL_STENCIL_BUFFER_BIT);
    // Cleared for every row, since a leftover begin flag would make the next row fail for the
    // wrong reason.
    vo_liveState.stateFlags &= ~VO_SF_IN_BEGIN;
    EXPECT_EQ(vo_liveState.errorCode, c.error);
    EXPECT_EQ(vo_liveState.callFailed, GLenum{GL_NO_ERROR});
    EXPECT_EQ(vo_liveState.depthReversalCount, 2u);
    EXPECT_EQ(context->device->registers->clearPending, 0u);
    // An unchanged escape count means the refused call sent nothing to the driver.
    EXPECT_EQ(core_test::EscapeCount(), escapes);
    EXPECT_EQ(static_cast<uint8_t*>(context->stencilBuffer.data)[0], 0xAB);
  }
  EXPECT_TRUE(Delete(context));
}

TEST_F(ClearTest, ChangedStateIsValidatedInsteadOfSubmitted) {
  VO_Context* context = Current(kRgbaPlain);
  ASSERT_NE(context, nullptr);
  // The viewport change leaves state dirty, which sends the following clear down the validating
  // path.
  VO_Viewport(0, 0, 100, 60);
  VO_Clear(GL_COLOR_BUFFER_BIT);
  // The validation turned the new viewport into its bounds.
  const VO_StateBlock& s = vo_liveState;
  EXPECT_EQ(s.dirtyFlags, 0u);
  // The bounds are stored as a low and high pair for x and then for y, so the differences give the
  // width of 100 and the height of 60.
  EXPECT_EQ(s.viewportBounds[1] - s.viewportBounds[0], 100.0f);
  EXPECT_EQ(s.viewportBounds[3] - s.viewportBounds[2], 60.0f);
  // Without changes: submitted and the image updated.
  const size_t submits = core_test::EscapesOf(VO_ESC_SUBMIT).size();
  VO_Clear(GL_COLOR_BUFFER_BIT);
  EXPECT_EQ(core_test::EscapesOf(VO_ESC_SUBMIT).size(), submits + 1);
  EXPECT_EQ(ImageWord(context, VO_SI_CLEAR_FLAGS), VO_CLEAR_COLOR);
  EXPECT_TRUE(Delete(context));
}

// A global, because the buffer's clear method is a plain function pointer and cannot carry the
// test's own state.
int accumClears = 0;
void CountAccumClear(VO_Context* /*context*/, VO_Buffer* /*buffer*/) { ++accumClears; }

TEST_F(ClearTest, TheAccumulationBufferIsClearedOnlyWhenThePixelFormatHasOne) {
  for (int format : {kRgbaFull, kRgbaPlain}) {
    SCOPED_TRACE(format);
    VO_Context* context = Current(format);
    ASSERT_NE(context, nullptr);
    // The method belongs to the context's own buffer, so it is replaced again for each new
    // context, before the first clear.
    context->accumBuffer.methods.accum.clear = CountAccumClear;
    accumClears = 0;
    VO_Clear(GL_ACCUM_BUFFER_BIT);
    EXPECT_EQ(accumClears, context->hasAccum != 0 ? 1 : 0);
    VO_Clear(GL_COLOR_BUFFER_BIT);
    // The count must not move: a colour clear leaves the accumulation buffer alone even when there
    // is one.
    EXPECT_EQ(accumClears, context->hasAccum != 0 ? 1 : 0);
    EXPECT_TRUE(Delete(context));
  }
}

// The host stencil copy, which stencil reads and the software path use, is cleared with the
// chip's stencil: within the scissor box while scissoring, through the write mask.
TEST_F(ClearTest, AStencilClearAlsoClearsTheHostStencilCopy) {
  // In the masked row the low four bits come from the clear value and the high four from the old
  // contents: (0x35 & 0x0f) | (0xAB & 0xf0) = 0x05 | 0xA0 = 0xA5.
  const struct {
    const char* name;
    bool scissor;
    GLuint writeMask;
    uint8_t inside, outside;
  } cases[] = {
      {"whole window", false, 0xff, 0x35, 0x35},
      {"scissored", true, 0xff, 0x35, 0xAB},
      {"scissored and masked", true, 0x0f, 0xA5, 0xAB},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    VO_Context* context = Current(kRgbaStencilOnly);
    ASSERT_NE(context, nullptr);
    ASSERT_NE(context->stencilBuffer.data, nullptr);
    std::memset(context->stencilBuffer.data, 0xAB, size_t{kWindowWidth} * kWindowHeight);
    // The host copy is cleared to the context's value, while the first test sets the chip's value
    // through the device.
    context->clearStencil = 0x35;
    context->stencilWriteMask = c.writeMask;
    // The box is set in every row, but the test flag only in some, so the first row also shows
    // that a box alone limits nothing. It covers x 10 to 39 and y 20 to 59.
    VO_Scissor(10, 20, 30, 40);
    if (c.scissor) vo_liveState.stateFlags |= VO_SF_SCISSOR_TEST;
    VO_Clear(GL_STENCIL_BUFFER_BIT);
    const auto read = [&](GLint x, GLint y) {
      uint32_t value = 0;
      // Reading through the hook takes GL window coordinates, so the test does not depend on how
      // rows are laid out in the buffer.
      context->hooks.readRectHook(context, GL_STENCIL_INDEX, x, y, 1, 1, &value);
      return value;
    };
    // The first and last pixels of the box, 10 + 30 - 1 = 39 and 20 + 40 - 1 = 59, and one in the
    // middle.
    for (auto [x, y] : {std::pair{10, 20}, {39, 59}, {25, 40}}) {
      EXPECT_EQ(read(x, y), c.inside) << x << "," << y;
    }
    // The first four points lie one pixel beyond the left, right, bottom and top edges, where an
    // off-by-one box would show; the last two are window corners.
    for (auto [x, y] : {std::pair{9, 20}, {40, 59}, {25, 19}, {25, 60}, {0, 0},
                        {kWindowWidth - 1, kWindowHeight - 1}}) {
      EXPECT_EQ(read(x, y), c.outside) << x << "," << y;
    }
    EXPECT_TRUE(Delete(context));
  }
}

// ---- Draw buffer -------------------------------------------------------------------------

struct DrawBufferCase {
  GLenum mode;
  // Mode stored on a single- and a double-buffered context (0: nothing stored), the error
  // recorded, with no auxiliary buffer and with two.
  GLenum single, singleError, doubled, doubledError;
  bool needsAux;  // an auxiliary buffer: stored with two, GL_INVALID_OPERATION without
};
// GL_NONE needs a mark of its own because 0 already means that the request is not recorded either.
constexpr GLenum kKept = 1;  // the previous mode stays, the request is recorded
// Asking a single-buffered context for a back buffer records an error but still stores GL_FRONT
// and the request, whereas the right-hand modes record an error and store nothing.
const DrawBufferCase kDrawBuffers[] = {
    {GL_NONE, kKept, GL_NO_ERROR, kKept, GL_NO_ERROR, false},
    {GL_FRONT_LEFT, GL_FRONT, GL_NO_ERROR, GL_FRONT, GL_NO_ERROR, false},
    {GL_FRONT, GL_FRONT, GL_NO_ERROR, GL_FRONT, GL_NO_ERROR, false},
    {GL_BACK_LEFT, GL_FRONT, GL_INVALID_OPERATION, GL_BACK, GL_NO_ERROR, false},
    {GL_BACK, GL_FRONT, GL_INVALID_OPERATION, GL_BACK, GL_NO_ERROR, false},
    {GL_LEFT, GL_FRONT, GL_NO_ERROR, GL_FRONT_AND_BACK, GL_NO_ERROR, false},
    {GL_FRONT_AND_BACK, GL_FRONT, GL_NO_ERROR, GL_FRONT_AND_BACK, GL_NO_ERROR, false},
    {GL_FRONT_RIGHT, 0, GL_INVALID_OPERATION, 0, GL_INVALID_OPERATION, false},
    {GL_BACK_RIGHT, 0, GL_INVALID_OPERATION, 0, GL_INVALID_OPERATION, false},
    {GL_RIGHT, 0, GL_INVALID_OPERATION, 0, GL_INVALID_OPERATION, false},
    {GL_AUX0, GL_AUX0, GL_NO_ERROR, GL_AUX0, GL_NO_ERROR, true},
    {GL_AUX1, GL_AUX1, GL_NO_ERROR, GL_AUX1, GL_NO_ERROR, true},
    {GL_AUX2, 0, GL_INVALID_OPERATION, 0, GL_INVALID_OPERATION, false},
    {GL_AUX3 + 1, 0, GL_INVALID_ENUM, 0, GL_INVALID_ENUM, false},
    {0x1234, 0, GL_INVALID_ENUM, 0, GL_INVALID_ENUM, false},
};

TEST_F(ClearTest, DrawBufferStoresTheModeItsPixelFormatAllows) {
  for (int format : {kRgbaPlain, kRgbaDepthOnly}) {
    VO_Context* context = Current(format);
    ASSERT_NE(context, nullptr);
    const bool doubled = context->doubleBuffered != 0;
    const GLenum initial = doubled ? GL_BACK : GL_FRONT;
    for (int32_t aux : {0, 2}) {
      for (const DrawBufferCase& c : kDrawBuffers) {
        SCOPED_TRACE(testing::Message() << "format " << format << " aux " << aux << " mode 0x"
                                        << std::hex << c.mode);
        context->auxBuffers = aux;
        // Both modes go back to the start for every row, so a refused call can be told from one
        // that stored something.
        context->drawBufferMode = context->requestedDrawBuffer = initial;
        vo_liveState.errorCode = GL_NO_ERROR;
        vo_liveState.callFailed = GL_NO_ERROR;
        GLenum stored = doubled ? c.doubled : c.single;
        GLenum error = doubled ? c.doubledError : c.singleError;
        // For example GL_AUX1 with no auxiliary buffers must leave both modes at the initial one,
        // while with two it is stored as given.
        if (c.needsAux && aux == 0) stored = 0, error = GL_INVALID_OPERATION;
        VO_DrawBuffer(c.mode);
        EXPECT_EQ(vo_liveState.errorCode, error);
        EXPECT_EQ(vo_liveState.callFailed, GLenum{GL_NO_ERROR});
        EXPECT_EQ(context->drawBufferMode, stored == 0 || stored == kKept ? initial : stored);
        EXPECT_EQ(context->requestedDrawBuffer, stored == 0 ? initial : c.mode);
      }
    }
    // The state-validation hook picked the surface: the front one for GL_BACK when single.
    context->auxBuffers = 0;
    VO_DrawBuffer(GL_BACK);
    EXPECT_EQ(context->drawSurface, doubled ? context->backSurface : context->frontSurface);
    EXPECT_TRUE(Delete(context));
  }
}

TEST_F(ClearTest, DrawBufferInsideBeginIsRefused) {
  VO_Context* context = Current(kRgbaDepthOnly);
  ASSERT_NE(context, nullptr);
  vo_liveState.stateFlags |= VO_SF_IN_BEGIN;
  VO_DrawBuffer(GL_FRONT);
  EXPECT_EQ(vo_liveState.errorCode, GLenum{GL_INVALID_OPERATION});
  EXPECT_EQ(vo_liveState.callFailed, GLenum{GL_NO_ERROR});
  // This is the initial mode of a double-buffered format, so the refused GL_FRONT was not stored.
  EXPECT_EQ(context->drawBufferMode, GLenum{GL_BACK});
  // Taken back before the context is deleted, because the flag lives in the global state.
  vo_liveState.stateFlags &= ~VO_SF_IN_BEGIN;
  EXPECT_TRUE(Delete(context));
}

TEST_F(ClearTest, DrawBufferNoneWritesNoColourUntilABufferIsChosenAgain) {
  VO_Context* context = Current(kRgbaStencilOnly);
  ASSERT_NE(context, nullptr);
  VO_Device* device = context->device;
  // One channel is switched off so that restoring the application's mask can be told from simply
  // enabling everything.
  context->colorWrite[VO_GREEN] = 0;  // the application's own mask comes back afterwards
  VO_SendColorMask(context);
  VO_DeviceSetClearColor(device, 1.0f, 1.0f, 1.0f, 1.0f);
  const uint32_t white = VO_DevicePackColor(device, 255, 255, 255, 255);

  VO_DrawBuffer(GL_NONE);
  EXPECT_EQ(context->requestedDrawBuffer, GLenum{GL_NONE});
  // Only the device's mask goes to zero; the context keeps the application's, which is what the
  // later GL_FRONT restores.
  for (uint32_t channel : device->colorWrite) EXPECT_EQ(channel, 0u);
  EXPECT_EQ(context->pointStore, nullptr);
  VO_Clear(GL_COLOR_BUFFER_BIT);
  VO_Flush();
  ASSERT_FALSE(Board().records().clears.empty());
  // The clear still reaches the board, but with an empty colour mask, so it changes no pixel.
  EXPECT_EQ(Board().records().clears.back().colorMask, 0u);
  EXPECT_EQ(Pixel(board::Plane::Front, 5, 100), 0u);  // the window stays as it was

  VO_DrawBuffer(GL_FRONT);
  // Green, at index 1, stays off as the application asked, and the other three channels come back.
  const uint32_t expected[4] = {1, 0, 1, 1};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(device->colorWrite[i], expected[i]) << i;
  EXPECT_NE(context->pointStore, nullptr);
  VO_Clear(GL_COLOR_BUFFER_BIT);
  VO_Flush();
  const uint32_t mask = Board().records().clears.back().colorMask;
  EXPECT_EQ(mask, VO_DeviceColorWriteMask(device));
  // Without this check an empty mask would let the pixel comparison pass trivially, as 0 equal to
  // white & 0.
  EXPECT_NE(mask, 0u);
  EXPECT_EQ(Pixel(board::Plane::Front, 5, 100), white & mask);
  EXPECT_TRUE(Delete(context));
}

}  // namespace
