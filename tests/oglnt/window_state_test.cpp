// The window, viewport, scissor and depth-range words: the exact viewport transform, with and
// without the keep-channel bias, the clamp to the largest viewport, the window moving under
// the viewport, the first viewport of main-plane and layer contexts, and a context on the
// simulated board that gets them from its creation and make-current.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "context.h"
#include "context_fixture.h"
#include "current_context.h"
#include "raster_state.h"
#include "window_state.h"

namespace {

// A window at (40, 30), 320 x 240, on a screen of 640 x 480; window scale 1.
void PlaceWindow(VO_StateBlock& s) {
  // The scale and its inverse are set as a pair, so a conversion into window units and one back
  // agree.
  s.windowScale = s.windowScaleInverse = 1.0f;
  // The edges follow from origin plus size: 40 + 320 = 360 and 30 + 240 = 270. The order puts both
  // x edges before both y edges, not left, top, right, bottom.
  const float rect[4] = {40.0f, 360.0f, 30.0f, 270.0f};  // left, right, top, bottom
  std::memcpy(s.windowRect, rect, sizeof rect);
  // The extent holds the screen's size, not the window's, so the viewport clamp works out to 640 x
  // 480 in these tests.
  s.windowExtent[0] = 640.0f;
  s.windowExtent[1] = 480.0f;
  // The depth range is multiplied by this scale. Left at zero it would flatten every depth result
  // to 0.
  s.depthRangeScale = 1.0f;
}

class WindowStateTest : public ::testing::Test {
 protected:
  // Tests that loop over cases call this again at the start of each pass, so it has to rebuild the
  // whole live block and not rely on a fresh process.
  void SetUp() override {
    vo_liveState = VO_StateBlock{};
    PlaceWindow(vo_liveState);
  }
};

// The display driver's keep-channel flag moves the viewport's x centre.
struct KeepChannelCase {
  const char* name;
  uint32_t keepChannel;
  // The expected shift of the viewport's x offset in pixels; the scale and the y offset stay the
  // same in both cases.
  float xBias;
};
const KeepChannelCase kKeepChannelCases[] = {{"plain", 0, 0.0f}, {"keep-channel", 1, 0.0625f}};

// Taking the array by reference lets callers pass a braced list such as {0, 0, 320, 240}. The
// stored integers must match exactly, while the floats are compared within a few units in the last
// place because values like 224.999 have no exact binary form.
void ExpectViewport(const VO_StateBlock& s, const int32_t (&ints)[4], float sx, float sy, float ox,
                    float oy) {
  for (int i = 0; i < 4; ++i) EXPECT_EQ(s.viewport[i], ints[i]) << i;
  EXPECT_FLOAT_EQ(s.viewportScale[0], sx);
  EXPECT_FLOAT_EQ(s.viewportScale[1], sy);
  EXPECT_FLOAT_EQ(s.viewportOffset[0], ox);
  EXPECT_FLOAT_EQ(s.viewportOffset[1], oy);
}

TEST_F(WindowStateTest, ViewportTransformMapsTheViewportIntoTheWindowYDownwards) {
  for (const KeepChannelCase& c : kKeepChannelCases) {
    SCOPED_TRACE(c.name);
    // Each pass needs a clean block, or the dirty bits and viewport of the previous case would
    // satisfy the checks of this one.
    SetUp();
    VO_StateBlock& s = vo_liveState;
    // The flag has to be in place before VO_Viewport, which folds the bias into the offset during
    // the call.
    s.keepChannel = c.keepChannel;
    // Set beforehand so that the check after the call proves the bit was cleared and was not
    // merely never set.
    s.frameFlags = VO_FF_LINE_BIAS;
    // The scales are half the size, 100 / 2 = 50 and 50 / 2 = 25. The y scale is negative because
    // GL counts y upwards and the window counts it downwards.
    VO_Viewport(10, 20, 100, 50);
    EXPECT_EQ(s.callFailed, GLenum{GL_NO_ERROR});
    // x: 10 + 50 + left 40; y: bottom 270 - 20 - 25, less the top-edge bias.
    ExpectViewport(s, {10, 20, 100, 50}, 50.0f, -25.0f, 100.0f + c.xBias, 224.999f);
    EXPECT_EQ(s.frameFlags & VO_FF_LINE_BIAS, 0u);
    EXPECT_EQ(s.dirtyFlags, VO_DIRTY_VIEWPORT);
  }
}

TEST_F(WindowStateTest, ViewportIsClampedToTheLargestViewportOnly) {
  VO_StateBlock& s = vo_liveState;
  EXPECT_EQ(VO_MaxViewportWidth(), 640);
  EXPECT_EQ(VO_MaxViewportHeight(), 480);
  // Larger than the window but within the screen: kept, the validation clips it.
  VO_Viewport(-10, 0, 500, 400);
  // The centre is -10 + 250 + 40 = 280 in x and 270 - 0 - 200 - 0.001 = 69.999 in y, so the
  // negative origin is kept as given.
  ExpectViewport(s, {-10, 0, 500, 400}, 250.0f, -200.0f, 280.0f, 69.999f);
  // Each side is clamped on its own, 5000 to 640 and 100000 to 480, and the scale comes from the
  // clamped width: 640 / 2 = 320.
  VO_Viewport(0, 0, 5000, 100000);
  EXPECT_EQ(s.viewport[2], 640);
  EXPECT_EQ(s.viewport[3], 480);
  EXPECT_FLOAT_EQ(s.viewportScale[0], 320.0f);
}

TEST_F(WindowStateTest, NegativeSizesAndCallsInsideBeginChangeNothing) {
  const struct {
    const char* name;
    bool inBegin;
    // The lambdas capture nothing, so they convert to plain function pointers and the table needs
    // no wrapper type.
    void (*call)();
    GLenum error;
  } cases[] = {
      {"viewport width", false, [] { VO_Viewport(0, 0, -1, 10); }, GL_INVALID_VALUE},
      {"viewport height", false, [] { VO_Viewport(0, 0, 10, -1); }, GL_INVALID_VALUE},
      {"scissor width", false, [] { VO_Scissor(0, 0, -5, 10); }, GL_INVALID_VALUE},
      {"scissor height", false, [] { VO_Scissor(0, 0, 5, -10); }, GL_INVALID_VALUE},
      {"viewport in begin", true, [] { VO_Viewport(0, 0, 10, 10); }, GL_INVALID_OPERATION},
      {"scissor in begin", true, [] { VO_Scissor(0, 0, 10, 10); }, GL_INVALID_OPERATION},
      {"depth range in begin", true, [] { VO_DepthRange(0.5, 0.6); }, GL_INVALID_OPERATION},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    if (c.inBegin) vo_liveState.stateFlags |= VO_SF_IN_BEGIN;
    // The copy is taken after the begin flag is set, so that the flag does not count as a change
    // made by the call.
    VO_StateBlock before = vo_liveState;
    c.call();
    EXPECT_EQ(vo_liveState.callFailed, c.error);
    EXPECT_EQ(vo_liveState.errorCode, c.error);
    // The two error words are the only permitted difference. Patching them into the copy lets one
    // byte comparison cover everything else, including the dirty flags and the stored viewport and
    // scissor.
    before.callFailed = before.errorCode = c.error;
    EXPECT_EQ(std::memcmp(&before, &vo_liveState, sizeof before), 0);
  }
}

TEST_F(WindowStateTest, ScissorKeepsTheIntegersAndTheBoxInWindowUnits) {
  VO_StateBlock& s = vo_liveState;
  // A scale other than 1 separates the two results: at 1, integers and box would hold the same
  // numbers.
  s.windowScale = 2.0f;  // the box follows the scale, the integers do not
  VO_Scissor(5, 6, 7, 8);
  EXPECT_EQ(s.scissor[0], 5);
  EXPECT_EQ(s.scissor[1], 6);
  EXPECT_EQ(s.scissor[2], 7);
  EXPECT_EQ(s.scissor[3], 8);
  // The box holds edges, with both x edges first: 5 * 2 = 10, (5 + 7) * 2 = 24, 6 * 2 = 12 and (6
  // + 8) * 2 = 28.
  const float box[4] = {10.0f, 24.0f, 12.0f, 28.0f};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(s.scissorBox[i], box[i]) << i;
  EXPECT_EQ(s.dirtyFlags, VO_DIRTY_SCISSOR | VO_DIRTY_VIEWPORT);
  // Clearing the flags first shows that an identical scissor marks them again, unlike an identical
  // window origin, which marks nothing.
  s.dirtyFlags = 0;
  VO_Scissor(5, 6, 7, 8);  // a whole box always marks
  EXPECT_EQ(s.dirtyFlags, VO_DIRTY_SCISSOR | VO_DIRTY_VIEWPORT);
}

TEST_F(WindowStateTest, DepthRangeIsClampedAndItsClipLimitsOrdered) {
  const struct {
    // In the last row the scale is (0.75 - 0.25) / 2 * 2 = 0.5, the offset (0.25 + 0.75) / 2 * 2 =
    // 1 and the limits 0.25 * 2 = 0.5 and 0.75 * 2 = 1.5. All values are exact binary fractions,
    // so plain equality works.
    double zNear, zFar, depthScale;
    float storedNear, storedFar, scale, offset, zMin, zMax;
  } cases[] = {
      {-1.0, 2.0, 1.0, 0.0f, 1.0f, 0.5f, 0.5f, 0.0f, 1.0f},
      {1.0, 0.0, 1.0, 1.0f, 0.0f, -0.5f, 0.5f, 0.0f, 1.0f},  // reversed: limits swapped
      {0.25, 0.75, 2.0, 0.25f, 0.75f, 0.5f, 1.0f, 0.5f, 1.5f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.zNear << " " << c.zFar);
    SetUp();
    VO_StateBlock& s = vo_liveState;
    s.depthRangeScale = static_cast<float>(c.depthScale);
    VO_DepthRange(c.zNear, c.zFar);
    // The stored pair is clamped to 0..1 but neither scaled nor sorted, so a reversed range can
    // still be told apart here.
    EXPECT_EQ(s.depthRangeNear, c.storedNear);
    EXPECT_EQ(s.depthRangeFar, c.storedFar);
    EXPECT_EQ(s.viewportScale[2], c.scale);
    EXPECT_EQ(s.viewportOffset[2], c.offset);
    // The limits are in scaled depth units with the smaller one first, even when the transform's
    // scale is negative.
    EXPECT_EQ(s.clipLimits[4], c.zMin);
    EXPECT_EQ(s.clipLimits[5], c.zMax);
    EXPECT_EQ(s.dirtyFlags, VO_DIRTY_DEPTH_RANGE);
  }
}

TEST_F(WindowStateTest, AMovedWindowCarriesTheViewportAndMarksOnlyAChange) {
  VO_StateBlock& s = vo_liveState;
  VO_Viewport(10, 20, 100, 50);
  // The viewport call has already set the bit that the move is expected to set, so it is cleared
  // to make the later check mean something.
  s.dirtyFlags = 0;
  // The arguments are origin and size, which become the edges 50 + 320 = 370 and 60 + 240 = 300.
  // The viewport then follows by the change in the left and bottom edges, without being computed
  // again from its integers.
  VO_UpdateWindowOrigin(50, 60, 320, 240);
  const float rect[4] = {50.0f, 370.0f, 60.0f, 300.0f};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(s.windowRect[i], rect[i]) << i;
  EXPECT_FLOAT_EQ(s.viewportOffset[0], 110.0f);   // 100 - 40 + 50
  EXPECT_FLOAT_EQ(s.viewportOffset[1], 254.999f);  // 224.999 - 270 + 300
  EXPECT_EQ(s.viewportScale[0], 50.0f);
  EXPECT_EQ(s.dirtyFlags, VO_DIRTY_VIEWPORT);
  s.dirtyFlags = 0;
  VO_UpdateWindowOrigin(50, 60, 320, 240);
  EXPECT_EQ(s.dirtyFlags, 0u);
  EXPECT_FLOAT_EQ(s.viewportOffset[0], 110.0f);
}

// ---- The first viewport of a new context, on its copy of the live block ------------------

class NewContextViewportTest : public WindowStateTest {
 protected:
  // The order matters: the base fills the live block first and the snapshot of it is taken last. A
  // repeated call replaces the context, so a reference into the old one's saved block must not be
  // used afterwards.
  void SetUp() override {
    WindowStateTest::SetUp();
    context = std::make_unique<VO_Context>();
    // The functions under test read the window from the context's own copy, so the copy needs the
    // same placement as the live block.
    PlaceWindow(context->saved);
    live = vo_liveState;
  }
  // Comparing all bytes catches a function that takes a context but writes to the live block.
  void ExpectLiveUntouched() { EXPECT_EQ(std::memcmp(&live, &vo_liveState, sizeof live), 0); }

  std::unique_ptr<VO_Context> context;
  VO_StateBlock live;
};

// For 320 x 240 the scales are 319 / 2 = 159.5 and -239 / 2 = -119.5, and the offsets 40 + 159.5 =
// 199.5 and 270 - 119.5 - 0.001 = 150.499.
TEST_F(NewContextViewportTest, MainPlaneViewportSpansThePixelCentresOfTheWindow) {
  VO_StateBlock& s = context->saved;
  s.frameFlags = VO_FF_LINE_BIAS;
  VO_InitContextViewport(context.get(), 0, 0, 320, 240);
  // Scales (w - 1) / 2 and (1 - h) / 2, offsets as glViewport's.
  ExpectViewport(s, {0, 0, 320, 240}, 159.5f, -119.5f, 199.5f, 150.499f);
  EXPECT_EQ(s.frameFlags & VO_FF_LINE_BIAS, 0u);
  EXPECT_EQ(s.dirtyFlags, VO_DIRTY_VIEWPORT);
  ExpectLiveUntouched();
}

TEST_F(NewContextViewportTest, MainPlaneViewportErrorsGoToTheNewContext) {
  VO_InitContextViewport(context.get(), 0, 0, -320, 240);
  EXPECT_EQ(context->saved.callFailed, GLenum{GL_INVALID_VALUE});
  EXPECT_EQ(context->saved.errorCode, GLenum{GL_INVALID_VALUE});
  // The rejected width is not stored; the field keeps its initial zero.
  EXPECT_EQ(context->saved.viewport[2], 0);
  ExpectLiveUntouched();
}

TEST_F(NewContextViewportTest, LayerViewportIsTheWindowRectangle) {
  for (const KeepChannelCase& c : kKeepChannelCases) {
    SCOPED_TRACE(c.name);
    SetUp();
    // Taken after SetUp, which has just replaced the context.
    VO_StateBlock& s = context->saved;
    // An empty rectangle makes the first call see a change and shows that the edges come from its
    // arguments.
    std::memset(s.windowRect, 0, sizeof s.windowRect);
    s.keepChannel = c.keepChannel;
    VO_InitLayerViewport(context.get(), 40, 30, 320, 240);
    const float rect[4] = {40.0f, 360.0f, 30.0f, 270.0f};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(s.windowRect[i], rect[i]) << i;
    ExpectViewport(s, {0, 0, 320, 240}, 160.0f, -120.0f, 200.0f + c.xBias, 149.999f);
    EXPECT_EQ(s.dirtyFlags, VO_DIRTY_VIEWPORT);
    // The same rectangle again leaves the transform alone.
    s.dirtyFlags = 0;
    // A marker value: a recomputed transform would put 160 back here.
    s.viewportScale[0] = 1.0f;
    VO_InitLayerViewport(context.get(), 40, 30, 320, 240);
    EXPECT_EQ(s.dirtyFlags, 0u);
    EXPECT_EQ(s.viewportScale[0], 1.0f);
    ExpectLiveUntouched();
  }
}

TEST_F(NewContextViewportTest, WindowOriginSetsTheExtentOfTheCopy) {
  // Only the copy's scale is 2, so 640 * 2 = 1280 proves that the extent uses the context's own
  // scale and not the live one.
  context->saved.windowScale = 2.0f;
  VO_SetWindowOrigin(context.get(), 640, 480);
  EXPECT_EQ(context->saved.windowExtent[0], 1280.0f);
  EXPECT_EQ(context->saved.windowExtent[1], 960.0f);
  EXPECT_EQ(context->saved.dirtyFlags, VO_DIRTY_VIEWPORT);
  ExpectLiveUntouched();
}

// ---- A context on the simulated board ----------------------------------------------------

class BoardContextViewportTest : public context_test::ContextTest {};

TEST_F(BoardContextViewportTest, CreationAndMakeCurrentPlaceTheViewportOnTheWindow) {
  VO_Context* context = Create(context_test::kRgbaFull);
  ASSERT_NE(context, nullptr);
  ASSERT_TRUE(MakeCurrent(context, context_test::kRgbaFull));
  // Once the context is current its state is read from the live block.
  const VO_StateBlock& s = vo_liveState;
  const platform::Rect& w = context_test::kWindowRect;
  const float rect[4] = {float(w.left), float(w.right), float(w.top), float(w.bottom)};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(s.windowRect[i], rect[i]) << i;
  EXPECT_EQ(s.windowExtent[0], float(context_test::kWindowWidth));
  EXPECT_EQ(s.windowExtent[1], float(context_test::kWindowHeight));
  // The first viewport, made at a window origin of 0, moved onto the window by make-current.
  ExpectViewport(s, {0, 0, 320, 240}, 159.5f, -119.5f, 40.0f + 159.5f, 270.0f - 119.5f - 0.001f);
  // An explicit viewport of the same size uses the full half width, 160 in place of 159.5, so the
  // two transforms differ although their integers are equal.
  VO_Viewport(0, 0, 320, 240);
  ExpectViewport(s, {0, 0, 320, 240}, 160.0f, -120.0f, 200.0f, 149.999f);
  EXPECT_TRUE(Delete(context));
}

// Only its non-null address matters, as a hook that a new context must not inherit.
void SomeColorMaterialHook() {}

TEST_F(BoardContextViewportTest, ANewContextTakesNoStateFromTheCurrentOne) {
  // A second context is made while the first is current: nothing may leak from its state.
  VO_Context* first = Create(context_test::kRgbaFull);
  ASSERT_NE(first, nullptr);
  ASSERT_TRUE(MakeCurrent(first, context_test::kRgbaFull));
  // These calls and assignments give the current context values that differ from the defaults
  // checked below, so a block copied from it would show.
  VO_Scissor(5, 6, 7, 8);
  VO_DepthRange(0.25, 0.5);
  VO_PolygonOffset(2.0f, 3.0f);
  vo_liveState.depthReversalCount = 2;
  vo_liveState.colorMaterialHook = SomeColorMaterialHook;
  VO_Context* second = Create(context_test::kRgbaFull);
  ASSERT_NE(second, nullptr);
  // The second context is never made current, so its state is read from its saved copy.
  const VO_StateBlock& s = second->saved;
  // The scissor starts as the whole window at origin 0, not as the 5, 6, 7, 8 set above.
  const int32_t window[4] = {0, 0, context_test::kWindowWidth, context_test::kWindowHeight};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(s.scissor[i], window[i]) << i;
  const float box[4] = {0.0f, float(window[2]), 0.0f, float(window[3])};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(s.scissorBox[i], box[i]) << i;
  // Inherited limits would be 0.25 and 0.5.
  EXPECT_EQ(s.clipLimits[4], 0.0f);
  EXPECT_EQ(s.clipLimits[5], 1.0f);
  EXPECT_EQ(s.polygonOffsetSum, 0.0f);
  EXPECT_EQ(s.depthReversalCount, 0u);
  EXPECT_EQ(s.colorMaterialHook, nullptr);
  EXPECT_TRUE(Delete(second));
  EXPECT_TRUE(Delete(first));
}

}  // namespace
