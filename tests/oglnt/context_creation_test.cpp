// Context creation through the loader and the real library on the simulated board: the buffer
// descriptors each pixel format gives, and every way a creation can fail leaving nothing
// behind, the display driver's side of the context included.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include "context_fixture.h"
#include "gl_loader.h"

namespace {

using context_test::kWindowHeight;
using context_test::kWindowWidth;
using core_test::Board;
using core_test::EscapesOf;
using core_test::HandleWord;

// Contexts are created and deleted through the exports of the loaded driver library, while the
// simulated board records the escapes that reach the display driver. SetUp loads the library and
// then notes the live heap blocks and DCs; ExpectNoContextLeft compares against those counts after
// a deletion or a failed creation. The format tests read the context's descriptors through its
// handle before deleting it. The failure tests force an escape result, patch a reply or fail a
// heap allocation, then check that 0 comes back and that a display driver context already made is
// deleted again.
class LoadedContextTest : public context_test::ContextBoard {
 protected:
  void SetUp() override {
    ContextBoard::SetUp();
    std::string error;
    driver = platform::GlDriver::Load(TARVEL_DRIVER_PATH, &error);
    ASSERT_NE(driver, nullptr) << error;
    // Counted after the load, so that whatever the library keeps for itself is part of the
    // baseline and not taken for a leak.
    blocks = platform::heap::LiveBlocks();
    dcs = platform::LiveDcCount();
  }
  void TearDown() override {
    // The library is released first, while the window DCs and the board it was loaded on are still
    // there.
    driver.reset();
    ContextBoard::TearDown();
  }
  const platform::DrvExports& drv() const { return driver->drv(); }
  // Nothing of a context is left: heap, DCs and the display driver's side.
  void ExpectNoContextLeft() const {
    EXPECT_EQ(platform::heap::LiveBlocks(), blocks);
    EXPECT_EQ(platform::LiveDcCount(), dcs);
    EXPECT_EQ(Board().liveContexts(), 0u);
  }

  std::unique_ptr<platform::GlDriver> driver;
  uint32_t blocks = 0;
  int dcs = 0;
};

// ---- Buffer descriptors from the pixel format ----------------------------------------------

struct FormatCase {
  const char* name;
  int format;
  int layer;  // -1: a main-plane context
  bool rgba;
  bool doubleBuffered;
  bool depth, stencil, accum;
  // All ones over the colour bits: 255 for 8 bits, 4095 for the 12-bit index format.
  uint32_t colorMask;  // the front descriptor's mask word
};

// GoogleTest finds this by argument type and prints the case name instead of the raw bytes of the
// struct.
void PrintTo(const FormatCase& c, std::ostream* os) { *os << c.name; }

// The overlay row names the same pixel format as the first row, yet expects a single-buffered
// index context without depth, stencil or accumulation, because those properties come from the
// layer plane's own description.
const FormatCase kFormats[] = {
    {"RgbaDoubleWithEverything", context_test::kRgbaFull, -1, true, true, true, true, true, 255},
    {"RgbaSinglePlain", context_test::kRgbaPlain, -1, true, false, false, false, false, 255},
    {"RgbaDoubleDepthNoAccum", context_test::kRgbaDepthOnly, -1, true, true, true, false, false,
     255},
    {"RgbaSingleStencil", context_test::kRgbaStencilOnly, -1, true, false, false, true, false, 255},
    {"RgbaSingleAccum", context_test::kRgbaAccumOnly, -1, true, false, false, false, true, 255},
    {"IndexDoubleDepth", context_test::kIndexDouble, -1, false, true, true, false, false, 255},
    {"IndexSingle12Bits", context_test::kIndexSingle12, -1, false, false, false, false, false, 4095},
    {"IndexOverlayLayer", context_test::kRgbaFull, context_test::kOverlay, false, false, false,
     false, false, 255},
};

// An index buffer uses component 0 alone: its maximum is the mask, and the other components keep
// maximum 0 and scale 1. An RGBA buffer has 255 throughout.
void ExpectColorDescriptor(const VO_Context& context, const VO_Buffer& buffer,
                           const FormatCase& c) {
  EXPECT_EQ(buffer.context, &context);
  EXPECT_EQ(buffer.kind, c.rgba ? VO_BUFFER_RGBA : VO_BUFFER_INDEX);
  EXPECT_EQ(buffer.elementSize, c.rgba ? 4 : 1);
  EXPECT_EQ(buffer.mask, c.colorMask);
  EXPECT_EQ(buffer.maximum[0], static_cast<int32_t>(c.colorMask));
  EXPECT_EQ(buffer.maximum[1], c.rgba ? 255 : 0);
  EXPECT_EQ(buffer.maximum[2], c.rgba ? 255 : 0);
  EXPECT_EQ(buffer.scale[0], 255.0f);
  for (int i = 1; i < 4; ++i) EXPECT_EQ(buffer.scale[i], c.rgba ? 255.0f : 1.0f);
  EXPECT_NE(buffer.methods.color.readRow, nullptr);
  EXPECT_NE(buffer.methods.color.pointStore, nullptr) << "validated";
}

// WithParamInterface adds only the parameter; TestWithParam would bring in a second
// ::testing::Test base beside the fixture's.
class FormatTest : public LoadedContextTest, public ::testing::WithParamInterface<FormatCase> {};

TEST_P(FormatTest, DescriptorsFollowThePixelFormat) {
  const FormatCase& c = GetParam();
  const HDC hdc = Dc(c.format);
  const DHGLRC handle =
      c.layer < 0 ? drv().DrvCreateContext(hdc) : drv().DrvCreateLayerContext(hdc, c.layer);
  ASSERT_NE(handle, 0u);
  // This refers to the driver's own object, so every check on it has to come before
  // DrvDeleteContext below.
  const VO_Context& context = *VO_ContextFromHandle(handle);

  EXPECT_EQ(context.rgbaMode, c.rgba ? 1 : 0);
  EXPECT_EQ(context.colorIndexMode, c.rgba ? 0 : 1);
  EXPECT_EQ(context.doubleBuffered, c.doubleBuffered ? 1 : 0);
  EXPECT_EQ(context.hasDepth, c.depth ? 1 : 0);
  EXPECT_EQ(context.hasStencil, c.stencil ? 1 : 0);
  EXPECT_EQ(context.hasAccum, c.accum ? 1 : 0);

  ASSERT_EQ(context.frontSurface, &context.frontBuffer);
  ExpectColorDescriptor(context, context.frontBuffer, c);
  if (c.doubleBuffered) {
    ASSERT_EQ(context.backSurface, &context.backBuffer);
    ExpectColorDescriptor(context, context.backBuffer, c);
  } else {
    EXPECT_EQ(context.backSurface, nullptr);
    EXPECT_EQ(context.backBuffer.elementSize, 0) << "never set up";
  }
  // Drawing and reading start on the back buffer of a double-buffered format.
  const VO_Buffer* expectedSurface = c.doubleBuffered ? context.backSurface : context.frontSurface;
  EXPECT_EQ(context.drawSurface, expectedSurface);
  EXPECT_EQ(context.readSurface, expectedSurface);
  EXPECT_EQ(context.drawBufferMode, static_cast<GLenum>(c.doubleBuffered ? GL_BACK : GL_FRONT));
  EXPECT_EQ(context.indexWriteMask, c.rgba ? 0u : c.colorMask);

  const VO_Buffer& depth = context.depthBuffer;
  if (c.depth) {
    EXPECT_EQ(depth.kind, VO_BUFFER_DEPTH);
    // Three bytes and a 24-bit maximum are expected wherever there is depth, also for
    // kIndexDouble, whose plane asks for 16 bits.
    EXPECT_EQ(depth.elementSize, 3);
    EXPECT_EQ(depth.depthMaximum, 0xffffffu);
    EXPECT_EQ(depth.mask, 0xffffffffu);
    EXPECT_EQ(depth.allocation, nullptr) << "the chip keeps the depth buffer";
  } else {
    EXPECT_EQ(depth.elementSize, 0);
  }

  const VO_Buffer& accum = context.accumBuffer;
  if (c.accum) {
    EXPECT_EQ(accum.kind, VO_BUFFER_ACCUM);
    EXPECT_EQ(accum.elementSize, 8);
    // The factor takes a full colour component of 255 to 32767, the largest signed 16-bit value.
    EXPECT_FLOAT_EQ(accum.scale[0], 32767.0f / 255.0f);
    EXPECT_NE(accum.methods.accum.resize, nullptr);
  } else {
    EXPECT_EQ(accum.elementSize, 0);
  }

  const VO_Buffer& stencil = context.stencilBuffer;
  if (c.stencil) {
    EXPECT_EQ(stencil.kind, VO_BUFFER_STENCIL);
    EXPECT_EQ(stencil.elementSize, 1);
    EXPECT_EQ(stencil.width, kWindowWidth);
    EXPECT_EQ(stencil.height, kWindowHeight);
    ASSERT_NE(stencil.data, nullptr);
    // One byte for each pixel: 320 x 240 = 76800. The size is asserted first because the scan
    // below runs over that many bytes.
    ASSERT_EQ(stencil.allocationSize, uint32_t(kWindowWidth * kWindowHeight));
    const auto* bytes = static_cast<const uint8_t*>(stencil.data);
    EXPECT_TRUE(std::all_of(bytes, bytes + stencil.allocationSize, [](uint8_t b) { return b == 0; }));
  } else {
    EXPECT_EQ(stencil.allocation, nullptr);
  }

  const auto creates = EscapesOf(c.layer < 0 ? VO_ESC_CREATE_CONTEXT : VO_ESC_CREATE_LAYER_CONTEXT);
  ASSERT_EQ(creates.size(), 1u);
  EXPECT_EQ(creates[0].hdc, HandleWord(hdc));
  EXPECT_EQ(creates[0].mode, VO_ESC_MODE_DRAWABLE);
  // Layer creations are read through the main-plane packet type here as well, so both types must
  // agree on where the pixel format lies.
  EXPECT_EQ(creates[0].As<VO_CreateContextPacket>().pixelFormat, uint32_t(c.format));
  if (c.layer >= 0) {
    EXPECT_EQ(creates[0].As<VO_CreateLayerContextPacket>().layer, uint32_t(c.layer));
    EXPECT_EQ(context.layer, c.layer);
    EXPECT_EQ(context.window, Window(c.format));
  } else {
    EXPECT_EQ(context.window, nullptr) << "set by the first DrvSetContext";
  }

  EXPECT_TRUE(drv().DrvDeleteContext(handle));
  const auto deletes = EscapesOf(VO_ESC_DELETE_CONTEXT);
  ASSERT_EQ(deletes.size(), 1u);
  // The main plane is -1 in the table but layer 0 in the delete packet.
  EXPECT_EQ(deletes[0].As<VO_DeleteContextPacket>().layer, uint32_t(std::max(c.layer, 0)));
  ExpectNoContextLeft();
}

INSTANTIATE_TEST_SUITE_P(PixelFormats, FormatTest, ::testing::ValuesIn(kFormats),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Creation failures ---------------------------------------------------------------------

struct FailureCase {
  const char* name;
  // Stored as a function because the table is built before any test runs; the test body calls it
  // once SetUp has prepared the board.
  std::function<void()> arrange;
  bool displayDriverMadeItsSide;  // the create escape succeeded: a delete must follow
};

void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

// In the first two cases the create escape itself fails, with 0 or with -1, so there is nothing to
// delete. In the last two it succeeds and a later step fails, so one delete must follow.
const FailureCase kFailures[] = {
    {"CreateEscapeRefused", [] { Board().ForceResult(VO_ESC_CREATE_CONTEXT, 0); }, false},
    {"CreateEscapeFailed", [] { Board().ForceResult(VO_ESC_CREATE_CONTEXT, -1); }, false},
    {"LayerPlaneDescriptionRefused", [] { Board().ForceResult(VO_ESC_DESCRIBE_LAYER_PLANE, 0); },
     true},
    {"ApertureOtherThanTheChannels",
     [] { Board().PatchReply(VO_ESC_CREATE_CONTEXT, 0x00, 0xE8000000); }, true},
};

class FailureTest : public LoadedContextTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(FailureTest, ReturnsZeroAndLeavesNothing) {
  const FailureCase& c = GetParam();
  c.arrange();
  EXPECT_EQ(drv().DrvCreateContext(Dc(context_test::kRgbaFull)), 0u);
  // Exactly one escape: a refused creation is not tried again.
  EXPECT_EQ(EscapesOf(VO_ESC_CREATE_CONTEXT).size(), 1u);
  const auto deletes = EscapesOf(VO_ESC_DELETE_CONTEXT);
  ASSERT_EQ(deletes.size(), c.displayDriverMadeItsSide ? 1u : 0u);
  if (!deletes.empty()) {
    EXPECT_EQ(deletes[0].role, board::DcRole::Private);
    EXPECT_GT(deletes[0].result, 0);
  }
  ExpectNoContextLeft();
}

INSTANTIATE_TEST_SUITE_P(Failures, FailureTest, ::testing::ValuesIn(kFailures),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LoadedContextTest, AThreadWhoseRecordCannotBeMadeCreatesNothing) {
  Board().ForceResult(VO_ESC_OPEN_CHANNEL, 0);
  // Starts non-zero, so that a 0 afterwards can only have come from the call.
  DHGLRC handle = 1;
  driver->RunOnThread([&] { handle = drv().DrvCreateContext(Dc(context_test::kRgbaFull)); });
  EXPECT_EQ(handle, 0u);
  EXPECT_TRUE(EscapesOf(VO_ESC_CREATE_CONTEXT).empty());
  ExpectNoContextLeft();
}

// Every allocation of a creation fails in turn: record, device, stencil storage, pixel maps,
// matrix stacks, namespaces. Each failure gives 0, frees what was made and deletes the display
// driver's side; the first creation that gets all its memory succeeds.
TEST_F(LoadedContextTest, EveryAllocationFailureIsUndoneCompletely) {
  for (const int layer : {-1, context_test::kOverlay}) {
    SCOPED_TRACE(testing::Message() << "layer " << layer);
    const HDC hdc = Dc(context_test::kRgbaFull);
    uint32_t failures = 0;
    for (uint32_t n = 1; n < 200; ++n) {
      SCOPED_TRACE(testing::Message() << "allocation " << n);
      // The board's escape record grows over all rounds and both layers, so each round is judged
      // by the difference.
      const size_t deletesBefore = EscapesOf(VO_ESC_DELETE_CONTEXT).size();
      platform::heap::FailNthCall(n);
      const DHGLRC handle =
          layer < 0 ? drv().DrvCreateContext(hdc) : drv().DrvCreateLayerContext(hdc, layer);
      // Reset before anything else, so that the deletion and the checks run with a working heap.
      platform::heap::ResetFailures();
      // The first n beyond the number of allocations lets the creation through, which leaves
      // failures equal to that number.
      if (handle != 0) {
        EXPECT_TRUE(drv().DrvDeleteContext(handle));
        break;
      }
      ++failures;
      const auto deletes = EscapesOf(VO_ESC_DELETE_CONTEXT);
      // This holds for n = 1 too: the display driver's side is made before the first heap
      // allocation, so each failure owes one delete.
      ASSERT_EQ(deletes.size(), deletesBefore + 1);
      EXPECT_EQ(deletes.back().As<VO_DeleteContextPacket>().layer, uint32_t(std::max(layer, 0)));
      ExpectNoContextLeft();
    }
    // The record, the device, ten pixel maps, six stack blocks, two namespaces, and the
    // stencil storage of the main plane.
    EXPECT_GE(failures, layer < 0 ? 21u : 20u);
    ExpectNoContextLeft();
  }
}

}  // namespace
