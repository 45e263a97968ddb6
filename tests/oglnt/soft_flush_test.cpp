// The software fragment state, the span and pixel-list flush and the software blend, seen at
// the points the chip receives and in the host copy of the window.
#include <gtest/gtest.h>

#include <cstring>

#include "context_hooks.h"
#include "exports.h"
#include "escape_senders.h"
#include "soft/blend.h"
#include "soft_fixture.h"

namespace {

using soft_test::Fragment;
using soft_test::kWindow;
using soft_test::Word;

// The tests load the rasterizer's global batch variables by hand, call the installed flush hook
// and check the two places a fragment can end up: the points the chip received, and the host copy
// of the window. Span and Pixels do the loading and flushing, Emitted submits the command buffer
// and returns the points new since its last call, and Host reads one word of the copy. Fragment
// state is global too, so a test that changes context blend fields must run
// VO_SwUpdateFragmentOps, directly or through BlendWith, before it flushes.
class FlushTest : public soft_test::SoftWorld {
 protected:
  static void Span(int32_t x, int32_t y, int32_t count, int32_t zStart, float zStep,
                   uint32_t color) {
    // The count goes in uncut even when it exceeds the colour array; only the fill loop below is
    // limited to VO_SW_BATCH.
    vo_swSpan = {x, y, zStart, zStep, count};
    for (int32_t k = 0; k < std::min(count, VO_SW_BATCH); ++k) vo_swColors[k] = color;
    vo_swSpanHook();
  }
  static void Pixels(std::initializer_list<VO_SwPixel> pixels) {
    // Restarting at zero makes each call a fresh list. Nothing here checks the array's end, so a
    // caller must pass at most VO_SW_BATCH entries.
    vo_swPixelCount = 0;
    for (const VO_SwPixel& p : pixels) vo_swPixelList[vo_swPixelCount++] = p;
    vo_swPixelListHook();
  }
};

// One row of the state table: the context and frame-flag inputs come first, then the three values
// VO_SwUpdateFragmentOps must derive from them.
struct OpsCase {
  const char* name;
  uint8_t blendEnable;
  bool emulation;
  uint8_t rgba;
  GLenum source, dest;
  uint32_t ops;
  int32_t blendClass;
  int32_t writeMode;
};

TEST_F(FlushTest, TheFragmentStateFollowsTheBlendStateAndTheColourMode) {
  // The rows show that VO_SWOP_BLEND needs both blendEnable and the emulation flag, while the
  // blend class follows the factor pair alone: "blend off" is still GENERAL. The write mode turns
  // to HOST only in the colour index row.
  const OpsCase cases[] = {
      {"chip pair", 1, false, 1, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, 0, VO_SWBLEND_ALPHA,
       VO_SWWRITE_EMIT},
      {"lacking pair", 1, true, 1, GL_DST_COLOR, GL_SRC_COLOR, VO_SWOP_BLEND, VO_SWBLEND_GENERAL,
       VO_SWWRITE_EMIT},
      {"blend off", 0, true, 1, GL_DST_COLOR, GL_SRC_COLOR, 0, VO_SWBLEND_GENERAL,
       VO_SWWRITE_EMIT},
      {"saturate", 1, false, 1, GL_SRC_ALPHA_SATURATE, GL_ONE, 0, VO_SWBLEND_SATURATE,
       VO_SWWRITE_EMIT},
      {"replace", 1, false, 1, GL_ONE, GL_ZERO, 0, VO_SWBLEND_REPLACE, VO_SWWRITE_EMIT},
      {"add alpha", 1, false, 1, GL_SRC_ALPHA, GL_ONE, 0, VO_SWBLEND_ADD_ALPHA, VO_SWWRITE_EMIT},
      {"src alpha", 1, false, 1, GL_SRC_ALPHA, GL_ZERO, 0, VO_SWBLEND_SRC_ALPHA, VO_SWWRITE_EMIT},
      {"colour index", 1, false, 0, GL_ONE, GL_ZERO, 0, VO_SWBLEND_REPLACE, VO_SWWRITE_HOST},
  };
  for (const OpsCase& c : cases) {
    SCOPED_TRACE(c.name);
    context->blendEnable = c.blendEnable;
    context->rgbaMode = c.rgba;
    context->blendSource = c.source;
    context->blendDest = c.dest;
    // Assigning the whole word, not or-ing a bit in, keeps one row's emulation flag from leaking
    // into the next.
    vo_liveState.frameFlags = c.emulation ? VO_FLAG_BLEND_EMULATION : 0;
    VO_SwUpdateFragmentOps();
    EXPECT_EQ(vo_swFragmentOps, c.ops);
    EXPECT_EQ(vo_swBlendClass, c.blendClass);
    EXPECT_EQ(vo_swWriteMode, c.writeMode);
    EXPECT_EQ(vo_swBlendSource, c.source);
    EXPECT_EQ(vo_swBlendDest, c.dest);
  }
}

TEST_F(FlushTest, AResetGivesTheDefaultsAndLeavesTheCurrentContextAlone) {
  // State is first moved off its defaults, so the checks below can't pass on values that were
  // there already.
  vo_swFragmentOps = VO_SWOP_BLEND;
  VO_SwSetBlendFunc(GL_DST_COLOR, GL_SRC_COLOR);
  // Cleared so that any dirty bit raised by the reset would show up in the check below.
  vo_liveState.dirtyFlags = 0;
  VO_SwResetFragmentState();
  EXPECT_EQ(vo_swFragmentOps, 0u);
  EXPECT_EQ(vo_swBlendSource, GLenum{GL_ONE});
  EXPECT_EQ(vo_swBlendDest, GLenum{GL_ZERO});
  EXPECT_EQ(vo_liveState.dirtyFlags, 0u);
  EXPECT_NE(VO_DIRTY_NEW_CONTEXT & VO_DIRTY_RASTER_MODES, 0u) << "the new context's word has it";
}

TEST_F(FlushTest, TheBufferWordsFollowTheContextMadeCurrent) {
  VO_Context other{};
  // Sharing the device keeps the same window behind the second context, which is why vo_swWidth is
  // still expected to be the window's width and not the 2 of the draw surface. The capacity does
  // come from that surface: 2 x 2 = 4.
  other.device = context->device;
  other.hasStencil = 1;
  uint8_t stencil[4] = {};
  uint32_t pixels[4] = {};
  other.stencilBuffer.data = stencil;
  VO_Buffer draw{};
  draw.data = pixels;
  draw.width = 2;
  draw.height = 2;
  other.drawSurface = &draw;
  VO_SwBindContext(&other);
  EXPECT_EQ(vo_swStencilBuffer, stencil);
  EXPECT_EQ(vo_swColorBuffer, pixels);
  EXPECT_EQ(vo_swColorCapacity, 4);
  EXPECT_EQ(vo_swWidth, kWindow.right - kWindow.left);
  // Rebinding also drops the pointers to this test's local arrays before they go out of scope.
  VO_SwBindContext(context.get());
  EXPECT_EQ(vo_swStencilBuffer, nullptr);
  EXPECT_EQ(vo_swColorBuffer, nullptr);
}

TEST_F(FlushTest, SpansEmitEveryFragmentWithItsDepthAndColour) {
  // Depth is scaled by 1/16777215, so an integer depth of 1000 arrives as about 0.0000596, and
  // each colour byte arrives as a float of the same value.
  Span(150, 60, 1, 1000, 0.0f, Word(0x80, 0xFF, 0x40, 0x20));
  EXPECT_EQ(Emitted(), (std::vector<Fragment>{{150, 60, 1000 * 5.9604652e-8f, 128, 255, 64, 32}}));
  // The third fragment has depth 16777213 + 2 x 1 = 16777215, the largest 24-bit value.
  Span(150, 61, 3, 16777213, 1.0f, Word(1, 2, 3, 4));
  const auto far = Emitted();
  ASSERT_EQ(far.size(), 3u);
  EXPECT_EQ(far[2].z, 1.0f) << "16777215 is exactly the far depth";
  EXPECT_EQ(far[1].x, 151.0f);
  // 8388608 is half of 2^24, but the divisor is 2^24 - 1, so the result lands one float step above
  // 0.5.
  Span(150, 62, 2, 8388608, 0.0f, Word(1, 2, 3, 4));
  EXPECT_EQ(Emitted()[1].z, 0.50000006f);
  Span(150, 63, 2, 0, 0.0f, Word(1, 2, 3, 4));
  EXPECT_EQ(Emitted()[1].z, 0.0f);
}

TEST_F(FlushTest, TheDepthRampIsCarriedWiderThanSinglePrecision) {
  vo_swSpan = {150, 60, 1, 1.1f, 400};
  VO_SwFillSpanZ();
  double v = 1;
  // The sum is kept in double and truncated per fragment: 1, 2.1, 3.2 give 1, 2, 3. A float sum
  // would round at each of the 400 steps and could drift across an integer.
  for (int k = 0; k < 400; ++k, v += 1.1f) EXPECT_EQ(vo_swDepths[k], static_cast<uint32_t>(v));
}

TEST_F(FlushTest, PixelListsEmitTheirCountEveryTimeTheyAreFlushed) {
  Pixels({});
  EXPECT_TRUE(Emitted().empty());
  Pixels({{120, 70, 0, Word(9, 8, 7, 6)}, {121, 71, 0, Word(9, 8, 7, 6)}});
  // Flushes the same list again without refilling it. The flush leaves the count in place, so 2 +
  // 2 points come out.
  vo_swPixelListHook();
  EXPECT_EQ(Emitted().size(), 4u);
}

TEST_F(FlushTest, FragmentsOutsideTheWindowAreDropped) {
  // The window is half-open: left and top belong to it, right and bottom do not. Only the last two
  // of the seven entries are inside.
  Pixels({{kWindow.left - 1, 60, 0, 1}, {kWindow.right, 60, 0, 1}, {150, kWindow.top - 1, 0, 1},
          {150, kWindow.bottom, 0, 1}, {-5, -5, 0, 1}, {kWindow.left, kWindow.top, 0, 1},
          {kWindow.right - 1, kWindow.bottom - 1, 0, 1}});
  const auto seen = Emitted();
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].x, static_cast<float>(kWindow.left));
  EXPECT_EQ(seen[1].y, static_cast<float>(kWindow.bottom - 1));
  // A span reaching past both sides keeps its window part, each fragment at its own column.
  Span(kWindow.left - 10, 70, 400, 0, 0.0f, 5);
  const auto row = Emitted();
  // The span covers columns 90 to 489 and the window 100 to 419, so 10 fragments go on the left,
  // 70 on the right, and 320 stay.
  ASSERT_EQ(row.size(), static_cast<size_t>(kWindow.right - kWindow.left));
  EXPECT_EQ(row.front().x, static_cast<float>(kWindow.left));
  EXPECT_EQ(row.back().x, static_cast<float>(kWindow.right - 1));
  Span(150, kWindow.bottom, 5, 0, 0.0f, 5);
  EXPECT_TRUE(Emitted().empty());
}

TEST_F(FlushTest, ABatchAboveItsArraysIsCutToThem) {
  // The count claims 500 entries more than the array holds, so a flush that trusted it would read
  // past the end.
  vo_swPixelCount = VO_SW_BATCH + 500;
  for (int32_t k = 0; k < VO_SW_BATCH; ++k) vo_swPixelList[k] = {150, 60, 0, 1};
  vo_swPixelListHook();
  EXPECT_EQ(Emitted().size(), static_cast<size_t>(VO_SW_BATCH));
}

// s is the incoming fragment, d the word the host copy is filled with, and expected the result
// wanted both at the chip and in the copy.
struct BlendCase {
  const char* name;
  GLenum source, dest;
  uint32_t s, d, expected;
};

// Results worked out by the integer rule: (s x sf + d x df) >> 8 per channel, clamped at 255.
TEST_F(FlushTest, TheSoftwareBlendGivesTheIntegerResults) {
  // A colour or alpha c counts as factor c + 1, and its complement as 256 - c. Red in the first
  // row: (128 x 201 + 200 x 129) >> 8 = 51528 >> 8 = 201.
  const uint32_t s1 = Word(255, 128, 64, 0), d1 = Word(255, 200, 100, 50);
  // For saturate the colour factor is the smaller of source alpha and inverse destination alpha,
  // here min(101, 256 - 200) = 56, while alpha uses 256. Red with src alpha: (255 x 56 + 10 x 101)
  // >> 8 = 59.
  const uint32_t s2 = Word(100, 255, 128, 10), d2 = Word(200, 10, 200, 250);
  const BlendCase cases[] = {
      {"dst colour, src colour", GL_DST_COLOR, GL_SRC_COLOR, s1, d1, Word(255, 201, 50, 0)},
      {"one minus dst colour, zero", GL_ONE_MINUS_DST_COLOR, GL_ZERO, s1, d1, Word(0, 28, 39, 0)},
      {"saturate, src alpha", GL_SRC_ALPHA_SATURATE, GL_SRC_ALPHA, s2, d2,
       Word(178, 59, 106, 100)},
      {"saturate, one", GL_SRC_ALPHA_SATURATE, GL_ONE, s2, d2, Word(255, 65, 228, 252)},
      {"src alpha 0 as factor 1", GL_SRC_ALPHA, GL_SRC_COLOR, Word(0, 200, 0, 0),
       Word(0, 100, 0, 0), Word(0, 79, 0, 0)},
      {"dst alpha 255 keeps the source", GL_DST_ALPHA, GL_ZERO, Word(255, 17, 130, 254),
       Word(255, 1, 2, 3), Word(255, 17, 130, 254)},
      {"zero source is 1/256", GL_ZERO, GL_ONE_MINUS_SRC_ALPHA, Word(0, 255, 255, 255),
       Word(10, 20, 30, 40), Word(10, 20, 30, 40)},
      {"one minus dst alpha, one", GL_ONE_MINUS_DST_ALPHA, GL_ONE, Word(100, 100, 100, 100),
       Word(155, 200, 10, 0), Word(194, 239, 49, 39)},
      {"a chip pair drawn in software", GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA,
       Word(128, 255, 0, 0), Word(255, 0, 0, 255), Word(192, 128, 0, 127)},
  };
  for (const BlendCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Refills the whole copy with d, so no row sees the result of the one before.
    BlendWith(c.source, c.dest, c.d);
    Pixels({{200, 100, 7, c.s}});
    const auto seen = Emitted();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(Word(seen[0].a, seen[0].r, seen[0].g, seen[0].b), c.expected);
    EXPECT_EQ(Host(200, 100), c.expected) << "the host copy holds the result";
    // The same pair over a span gives the same result.
    BlendWith(c.source, c.dest, c.d);
    Span(300, 200, 2, 0, 0.0f, c.s);
    const auto span = Emitted();
    ASSERT_EQ(span.size(), 2u);
    EXPECT_EQ(Word(span[1].a, span[1].r, span[1].g, span[1].b), c.expected);
    EXPECT_EQ(Host(301, 200), c.expected);
  }
}

TEST_F(FlushTest, TwoEntriesOnOnePixelTakeTheirSourceFactorsFromBeforeTheBatch) {
  // (dst colour, one): the second entry's factors come from d before the batch, its d term from
  // the first entry's result.
  BlendWith(GL_DST_COLOR, GL_ONE, Word(127, 127, 127, 127));
  Pixels({{200, 100, 0, Word(100, 100, 100, 100)}, {200, 100, 0, Word(100, 100, 100, 100)}});
  // The factor is 127 + 1 = 128, which adds 50.
  const uint32_t once = 127 + (100 * 128 >> 8);  // 177
  // 177 + 50 = 227. Had the factor been read again after the first entry, it would be 178 and the
  // result 246.
  const uint32_t twice = std::min(255u, once + (100 * 128 >> 8));
  const auto seen = Emitted();
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].r, static_cast<float>(once));
  EXPECT_EQ(seen[1].r, static_cast<float>(twice));
  EXPECT_EQ(Host(200, 100), Word(twice, twice, twice, twice));
}

TEST_F(FlushTest, ASecondPrimitiveBlendsAgainstTheFirstWithoutAReadBack) {
  BlendWith(GL_ONE_MINUS_DST_ALPHA, GL_ONE, Word(0, 0, 0, 0));
  Span(200, 100, 1, 0, 0.0f, Word(100, 100, 0, 0));
  // A separate flush, unlike two entries in one list, takes its factors from what the first flush
  // wrote: destination alpha is now 100, not 0.
  Span(200, 100, 1, 0, 0.0f, Word(100, 100, 0, 0));
  const auto seen = Emitted();
  ASSERT_EQ(seen.size(), 2u);
  // 100 + 100 x (256 - 100) >> 8 = 160 in alpha; red the same.
  EXPECT_EQ(seen[1].a, 160.0f);
  EXPECT_EQ(seen[1].r, 160.0f);
}

TEST_F(FlushTest, TheTopLeftPixelOfTheWindowIsTheLastHostRow) {
  BlendWith(GL_DST_ALPHA, GL_ZERO, Word(255, 0, 0, 0));
  // Host rows run bottom-up, so screen row top maps to row vo_swHeight - 1.
  EXPECT_EQ(VO_SwColorBufferAddress(kWindow.left, kWindow.top),
            host.data() + static_cast<size_t>(vo_swHeight - 1) * vo_swWidth);
  Pixels({{kWindow.left, kWindow.top, 0, Word(255, 1, 2, 3)}});
  EXPECT_EQ(host[static_cast<size_t>(vo_swHeight - 1) * vo_swWidth], Word(255, 1, 2, 3));
}

TEST_F(FlushTest, BlendingNeverWritesOutsideTheHostCopy) {
  BlendWith(GL_DST_ALPHA, GL_ZERO, Word(255, 0, 0, 0));
  // A host copy sized for a window of two rows only.
  const int32_t w = vo_swWidth;
  hostRecord.height = 2;
  host.assign(2 * static_cast<size_t>(w), Word(255, 0, 0, 0));
  // The assign may have moved the vector's storage, so the record needs the new pointer and must
  // be set again for the smaller size to take effect.
  hostRecord.data = host.data();
  VO_SwSetColorBuffer(&hostRecord);
  // The copy covers only screen rows bottom - 1 and bottom - 2, so the first and last entries are
  // kept, the second is a row too high and the third a column too far left.
  Pixels({{kWindow.left, kWindow.bottom - 1, 0, 1}, {kWindow.left, kWindow.bottom - 3, 0, 1},
          {kWindow.left - 1, kWindow.bottom - 1, 0, 1}, {kWindow.left + 5, kWindow.bottom - 2, 0, 2}});
  Span(kWindow.left - 5, kWindow.bottom - 2, 400, 0, 0.0f, Word(255, 9, 9, 9));
  const auto seen = Emitted();
  // Two list entries plus one full row of the span, which starts 5 columns early and runs past the
  // right side.
  EXPECT_EQ(seen.size(), 2u + w) << "only pixels the copy covers are blended and sent";
  EXPECT_EQ(host[0], 1u);
  // This column still held the fill, whose alpha of 255 passes the source unchanged; column 5 was
  // already rewritten by the list.
  EXPECT_EQ(host[w + 4], Word(255, 9, 9, 9));
  EXPECT_EQ(host[2 * w - 1], Word(255, 9, 9, 9));
}

TEST_F(FlushTest, WithoutHostStorageFragmentsGoOutUnblended) {
  // Blending against a zero fill would turn these small channels into 0, so the unchanged colours
  // below prove that no blend took place.
  BlendWith(GL_DST_COLOR, GL_SRC_COLOR, 0);
  VO_SwSetColorBuffer(nullptr);
  Pixels({{200, 100, 0, Word(1, 2, 3, 4)}});
  Span(200, 101, 1, 0, 0.0f, Word(5, 6, 7, 8));
  const auto seen = Emitted();
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(Word(seen[0].a, seen[0].r, seen[0].g, seen[0].b), Word(1, 2, 3, 4));
  EXPECT_EQ(Word(seen[1].a, seen[1].r, seen[1].g, seen[1].b), Word(5, 6, 7, 8));
}

TEST_F(FlushTest, ColourIndexFragmentsGoIntoTheHostBufferOnly) {
  context->rgbaMode = 0;
  VO_SwUpdateFragmentOps();
  // Colour index mode stores one byte per pixel, and the index travels in the red channel of the
  // colour word.
  std::vector<uint8_t> bytes(static_cast<size_t>(vo_swWidth) * vo_swHeight, 0);
  hostRecord.data = bytes.data();
  hostRecord.width = vo_swWidth;
  hostRecord.height = vo_swHeight;
  VO_SwSetColorBuffer(&hostRecord);
  Pixels({{kWindow.left, kWindow.bottom - 1, 0, Word(0, 42, 0, 0)}, {kWindow.left - 1, 60, 0, 9}});
  Span(kWindow.left + 1, kWindow.bottom - 1, 2, 0, 0.0f, Word(0, 7, 0, 0));
  EXPECT_TRUE(Emitted().empty());
  EXPECT_EQ(bytes[0], 42);
  EXPECT_EQ(bytes[1], 7);
  EXPECT_EQ(bytes[2], 7);
  EXPECT_EQ(bytes[3], 0);
}

TEST_F(FlushTest, PixelWritesAndSwapsMarkTheHostCopyStale) {
  vo_liveState.frameFlags &= ~VO_FLAG_CHIP_DREW;
  const uint32_t pixel = 0x12345678;
  VO_WriteRect(context.get(), kWindow.left, kWindow.top, 1, 1, &pixel);
  EXPECT_NE(vo_liveState.frameFlags & VO_FLAG_CHIP_DREW, 0u);
  // Cleared again so that the swap has to set the flag itself.
  vo_liveState.frameFlags &= ~VO_FLAG_CHIP_DREW;
  DrvSwapLayerBuffers(window.hdc, 1);
  EXPECT_NE(vo_liveState.frameFlags & VO_FLAG_CHIP_DREW, 0u);
}

}  // namespace
