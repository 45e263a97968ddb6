// Buffer descriptors and the state helpers of a context: storage of the software copies, the
// colour-buffer set-up, the choice of draw and read surfaces, the validation order, the stipple
// repack and the render-mode record.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <ostream>
#include <string>

#include "context.h"
#include "kernel32.h"
#include "memory.h"
#include "read_pixels.h"

namespace {

// These tests build a descriptor or context in memory, call a helper on it and compare the fields
// it leaves, without making a context current. The storage tests share a fixture that compares the
// heap's live block count before and after, so a lost or doubled block fails even when the fields
// look right. Surface choice and render mode run from tables of cases, while validation is
// observed through stub methods that log their calls. The global vo_liveState outlives a test, so
// the storage and render-mode tests clear it before they read errors or dirty bits from it.
class BufferTest : public ::testing::Test {
 protected:
  void SetUp() override {
    vo_liveState = VO_StateBlock{};
    blocks = platform::heap::LiveBlocks();
  }
  void TearDown() override {
    // The storage has to go before the count below, or the buffer's own block would read as a
    // leak. Clearing the failures keeps an armed one from reaching the next test.
    VO_FreeBufferStorage(&buffer);
    platform::heap::ResetFailures();
    EXPECT_EQ(platform::heap::LiveBlocks(), blocks);
  }
  VO_Buffer buffer{};
  uint32_t blocks = 0;
};

TEST_F(BufferTest, StorageHoldsTheElementsPastTheAlignedStart) {
  buffer.elementSize = 4;
  ASSERT_TRUE(VO_ResizeAncillaryBuffer(&buffer, 640, 480));
  // 640 * 480 * 4 is 1228800 bytes; the other 3 are elementSize - 1, the most that aligning the
  // start can skip.
  EXPECT_EQ(buffer.allocationSize, 1228803u);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(buffer.data) % 4, 0u);
  EXPECT_EQ(buffer.width, 640);
  EXPECT_EQ(buffer.height, 480);
  // A smaller window keeps the block and records the size.
  void* const block = buffer.allocation;
  // The 76800 pixels' worth of 320 x 240 fits the old block, so allocationSize goes on telling the
  // capacity, not the current need.
  ASSERT_TRUE(VO_ResizeAncillaryBuffer(&buffer, 320, 240));
  EXPECT_EQ(buffer.allocation, block);
  EXPECT_EQ(buffer.allocationSize, 1228803u);
  EXPECT_EQ(buffer.width, 320);
  EXPECT_EQ(buffer.height, 240);
}

TEST_F(BufferTest, ThreeByteElementsStartOnAMultipleOfThree) {
  buffer.elementSize = 3;
  ASSERT_TRUE(VO_ResizeAncillaryBuffer(&buffer, 7, 5));
  // Three is no power of two, so masking low address bits cannot align this. A block at address
  // 4096 leaves remainder 1, so its elements could start 2 bytes in at the earliest, and 2 + 105
  // bytes must still fit.
  const uintptr_t offset = reinterpret_cast<uintptr_t>(buffer.data) -
                           reinterpret_cast<uintptr_t>(buffer.allocation);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(buffer.data) % 3, 0u);
  EXPECT_LE(offset + 7 * 5 * 3, buffer.allocationSize);
}

TEST_F(BufferTest, GrownStorageIsZero) {
  buffer.elementSize = 1;
  ASSERT_TRUE(VO_ResizeAncillaryBuffer(&buffer, 4, 4));
  // One-byte elements need no slack, so the block is exactly 16 bytes, and the marker tells old
  // contents from what growing adds.
  std::memset(buffer.allocation, 0x5A, buffer.allocationSize);
  ASSERT_TRUE(VO_ResizeAncillaryBuffer(&buffer, 16, 16));
  const auto* bytes = static_cast<const uint8_t*>(buffer.allocation);
  EXPECT_EQ(bytes[0], 0x5A) << "kept";
  // Bytes 0 to 15 came from the old block; the added ones, from 16 on, must be zero.
  for (uint32_t i = 16; i < buffer.allocationSize; ++i) ASSERT_EQ(bytes[i], 0) << i;
}

TEST_F(BufferTest, AFailedAllocationLeavesNoStorageAndTheNextResizeTriesAgain) {
  buffer.elementSize = 1;
  ASSERT_TRUE(VO_ResizeAncillaryBuffer(&buffer, 8, 8));
  // Armed only after the first resize, so that the failing call has a real block to give up.
  platform::heap::FailNthCall(1);
  EXPECT_FALSE(VO_ResizeAncillaryBuffer(&buffer, 64, 64));
  EXPECT_EQ(vo_liveState.errorCode, GLenum{GL_OUT_OF_MEMORY});
  EXPECT_EQ(buffer.allocation, nullptr);
  EXPECT_EQ(buffer.data, nullptr);
  EXPECT_EQ(buffer.allocationSize, 0u);
  // The new size is recorded even though the allocation failed, so width and height alone do not
  // prove that storage exists.
  EXPECT_EQ(buffer.width, 64);
  EXPECT_EQ(platform::heap::LiveBlocks(), blocks) << "the old block went with the failure";
  ASSERT_TRUE(VO_ResizeAncillaryBuffer(&buffer, 64, 64));
  EXPECT_EQ(buffer.allocationSize, 64u * 64u);
}

TEST_F(BufferTest, ASizeBeyondTheAddressSpaceIsRefused) {
  buffer.elementSize = 8;
  // The product is 80,000,000,000 bytes, far above 32 bits; a wrapped product would ask for a much
  // smaller block and seem to succeed.
  EXPECT_FALSE(VO_ResizeAncillaryBuffer(&buffer, 100000, 100000));
  EXPECT_EQ(vo_liveState.errorCode, GLenum{GL_OUT_OF_MEMORY});
  EXPECT_EQ(buffer.allocation, nullptr);
}

TEST_F(BufferTest, EmptyAndNegativeSizesNeedNoStorage) {
  buffer.elementSize = 1;
  EXPECT_TRUE(VO_ResizeAncillaryBuffer(&buffer, 0, 100));
  // The negative width is stored as 0, and an empty buffer counts as success with no block and no
  // error.
  EXPECT_TRUE(VO_ResizeAncillaryBuffer(&buffer, -5, 3));
  EXPECT_EQ(buffer.width, 0);
  EXPECT_EQ(buffer.allocation, nullptr);
  EXPECT_EQ(vo_liveState.errorCode, GLenum{GL_NO_ERROR});
}

TEST(ColorIndexMaskTest, CoversTheColourBits) {
  // 12 bits give 2^12 - 1 = 4095. From 32 bits up the mask stays full, where a plain 32-bit shift
  // would be undefined, and a negative count gives 0.
  const struct {
    int32_t bits;
    uint32_t mask;
  } cases[] = {{0, 0},         {1, 1},           {8, 255},          {12, 4095},
               {31, 0x7fffffff}, {32, 0xffffffff}, {40, 0xffffffff}, {-1, 0}};
  for (const auto& c : cases) EXPECT_EQ(VO_ColorIndexMask(c.bits), c.mask) << c.bits << " bits";
}

TEST(ColorBufferTest, IndexAndRgbaDescriptors) {
  auto context = std::make_unique<VO_Context>();
  context->colorBits = 12;
  VO_Buffer index{};
  VO_InitIndexBuffer(context.get(), &index);
  EXPECT_EQ(index.kind, VO_BUFFER_INDEX);
  EXPECT_EQ(index.context, context.get());
  EXPECT_EQ(index.elementSize, 1);
  // The mask follows colorBits, but element size and scale do not: they stay at 1 and 255 even for
  // 12 bits.
  EXPECT_EQ(index.mask, 4095u);
  EXPECT_EQ(index.maximum[0], 4095);
  EXPECT_EQ(index.scale[0], 255.0f);
  EXPECT_EQ(index.scale[3], 1.0f);
  EXPECT_EQ(index.methods.color.readRow, VO_HwReadColorRectFloat);
  EXPECT_NE(index.methods.color.validate, nullptr);

  VO_Buffer rgba{};
  VO_InitRgbaBuffer(context.get(), &rgba);
  EXPECT_EQ(rgba.kind, VO_BUFFER_RGBA);
  EXPECT_EQ(rgba.elementSize, 4);
  // The same context still says 12 colour bits, so the RGBA mask is shown not to depend on them.
  EXPECT_EQ(rgba.mask, 255u);
  for (int c = 0; c < 3; ++c) EXPECT_EQ(rgba.maximum[c], 255);
  for (int c = 0; c < 4; ++c) EXPECT_EQ(rgba.scale[c], 255.0f) << "alpha too, without alpha bits";
  EXPECT_EQ(rgba.methods.color.readRow, VO_HwReadColorRectFloat);
}

// ---- Draw and read surfaces ----------------------------------------------------------------

struct SurfaceCase {
  const char* name;
  bool doubleBuffered;
  GLenum drawMode;
  GLenum readMode;
  char draw;  // 'f' front, 'b' back, '-' unchanged
  char read;
};

// GoogleTest finds this by argument lookup and prints the case's name instead of the struct's raw
// bytes.
void PrintTo(const SurfaceCase& c, std::ostream* os) { *os << c.name; }

// Drawing to both picks the back surface if there is one, else the front. Reading has no such
// meaning for both, so the read surface stays.
const SurfaceCase kSurfaces[] = {
    {"DoubleFront", true, GL_FRONT, GL_FRONT, 'f', 'f'},
    {"DoubleBack", true, GL_BACK, GL_BACK, 'b', 'b'},
    {"DoubleBoth", true, GL_FRONT_AND_BACK, GL_FRONT_AND_BACK, 'b', '-'},
    {"DoubleOther", true, GL_LEFT, GL_AUX0, '-', '-'},
    {"SingleFront", false, GL_FRONT, GL_FRONT, 'f', 'f'},
    {"SingleBack", false, GL_BACK, GL_BACK, '-', '-'},
    {"SingleBoth", false, GL_FRONT_AND_BACK, GL_FRONT_AND_BACK, 'f', '-'},
};

class SurfaceTest : public ::testing::TestWithParam<SurfaceCase> {};

TEST_P(SurfaceTest, TheModesNameTheSurfaces) {
  const SurfaceCase& c = GetParam();
  auto context = std::make_unique<VO_Context>();
  context->doubleBuffered = c.doubleBuffered;
  context->frontSurface = &context->frontBuffer;
  context->backSurface = c.doubleBuffered ? &context->backBuffer : nullptr;
  // A third buffer, neither front nor back, makes "left unchanged" distinguishable from either
  // choice and from null.
  VO_Buffer previous{};
  context->drawSurface = &previous;
  context->readSurface = &previous;
  context->drawBufferMode = c.drawMode;
  context->pixel.readBuffer = c.readMode;
  VO_PickDrawSurfaces(context.get());
  const auto named = [&](char which) {
    return which == 'f' ? &context->frontBuffer : which == 'b' ? &context->backBuffer : &previous;
  };
  EXPECT_EQ(context->drawSurface, named(c.draw));
  EXPECT_EQ(context->readSurface, named(c.read));
}

INSTANTIATE_TEST_SUITE_P(Modes, SurfaceTest, ::testing::ValuesIn(kSurfaces),
                         [](const auto& info) { return std::string(info.param.name); });

// The stubs are lambdas without captures, stored as plain methods, so their log has to be a
// global.
std::string gValidated;

TEST(ValidateTest, RunsTheBuffersThePixelFormatHasThenTakesTheDrawSurfacesPointStore) {
  for (const bool doubleBuffered : {false, true}) {
    for (const bool depth : {false, true}) {
      auto context = std::make_unique<VO_Context>();
      context->doubleBuffered = doubleBuffered;
      context->hasDepth = depth;
      context->frontSurface = &context->frontBuffer;
      // The back surface and all three stubs are present in every round, so only doubleBuffered
      // and hasDepth can keep a validator from running.
      context->backSurface = &context->backBuffer;
      context->drawBufferMode = doubleBuffered ? GL_BACK : GL_FRONT;
      // The point store appears only during validation, so with the front as draw surface a copy
      // taken earlier would be null and fail below.
      context->frontBuffer.methods.color.validate = [](VO_Buffer* b) {
        gValidated += 'f';
        b->methods.color.pointStore = [](const VO_BoundsPoint*) {};
      };
      context->backBuffer.methods.color.validate = [](VO_Buffer*) { gValidated += 'b'; };
      context->depthBuffer.methods.depth.validate = [](VO_Buffer*) { gValidated += 'd'; };
      gValidated.clear();
      VO_ValidateContextState(context.get());
      std::string expected = "f";
      if (doubleBuffered) expected += 'b';
      if (depth) expected += 'd';
      EXPECT_EQ(gValidated, expected);
      // When double buffered, the back buffer's store is still null, so taking the front's by
      // mistake would show here.
      EXPECT_EQ(context->pointStore, context->drawSurface->methods.color.pointStore);
      EXPECT_EQ(context->drawSurface, doubleBuffered ? &context->backBuffer : &context->frontBuffer);
    }
  }
}

// ---- Polygon stipple and render mode ---------------------------------------------------------

TEST(StippleTest, EachRowsFirstByteGoesOnTop) {
  auto context = std::make_unique<VO_Context>();
  // The bytes not listed are zero, which is why the third row repacks to 0.
  const uint8_t pattern[4 * VO_STIPPLE_WORDS] = {0x12, 0x34, 0x56, 0x78, 0xff, 0x00, 0x80, 0x01};
  std::memcpy(context->polygonStipple, pattern, sizeof pattern);
  VO_RepackPolygonStipple(context.get());
  // Bytes 12 34 56 78 must read in that order from the top; a plain little-endian load would give
  // 0x78563412.
  EXPECT_EQ(context->polygonStippleChip[0], 0x12345678u);
  EXPECT_EQ(context->polygonStippleChip[1], 0xff008001u);
  EXPECT_EQ(context->polygonStippleChip[2], 0u);
}

struct RenderModeCase {
  const char* name;
  uint32_t textureEnables;
  GLenum from, to;
  bool texturingBefore;
  bool texturingAfter;
  uint32_t dirty;
};

void PrintTo(const RenderModeCase& c, std::ostream* os) { *os << c.name; }

// The dirty bits expected in exactly the two rows where the texturing flag flips.
constexpr uint32_t kTexturingDirty = 0x3220;
// Entering or leaving feedback matters only with the feedback bit set. An enabled 2D texture keeps
// texturing on after feedback ends, so nothing becomes dirty. The first row has texturing off in
// feedback on purpose: setting the same mode again must not correct it.
const RenderModeCase kRenderModes[] = {
    {"SameModeChangesNothing", VO_TEXTURE_FEEDBACK, GL_FEEDBACK, GL_FEEDBACK, false, false, 0},
    {"TexturedFeedbackStarts", VO_TEXTURE_FEEDBACK, GL_RENDER, GL_FEEDBACK, false, true,
     kTexturingDirty},
    {"TexturedFeedbackEnds", VO_TEXTURE_FEEDBACK, GL_FEEDBACK, GL_RENDER, true, false,
     kTexturingDirty},
    {"EndsWithATextureEnabled", VO_TEXTURE_FEEDBACK | VO_TEXTURE_ENABLE_2D, GL_FEEDBACK, GL_SELECT,
     true, true, 0},
    {"PlainFeedback", 0, GL_RENDER, GL_FEEDBACK, false, false, 0},
    {"SelectToRender", VO_TEXTURE_FEEDBACK, GL_SELECT, GL_RENDER, false, false, 0},
};

class RenderModeTest : public ::testing::TestWithParam<RenderModeCase> {};

TEST_P(RenderModeTest, TexturingFollowsTexturedFeedback) {
  const RenderModeCase& c = GetParam();
  vo_liveState = VO_StateBlock{};
  vo_liveState.textureEnables = c.textureEnables;
  vo_liveState.renderMode = c.from;
  vo_liveState.stateFlags = c.texturingBefore ? VO_SF_TEXTURING : 0;
  VO_SetRenderModeState(c.to);
  EXPECT_EQ(vo_liveState.renderMode, c.to);
  EXPECT_EQ((vo_liveState.stateFlags & VO_SF_TEXTURING) != 0, c.texturingAfter);
  // The state began cleared and the whole word is compared, so a stray extra dirty bit fails too.
  EXPECT_EQ(vo_liveState.dirtyFlags, c.dirty);
}

INSTANTIATE_TEST_SUITE_P(Changes, RenderModeTest, ::testing::ValuesIn(kRenderModes),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
