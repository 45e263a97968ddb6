// The buffer records of new contexts of every pixel format: kinds, scales and masks, the depth
// and stencil records, and the single-pixel path the colour record's validation picks.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

#include "buffers.h"
#include "context_fixture.h"
#include "current_context.h"
#include "geometry/vertex_packets.h"
#include "state_block.h"

namespace {

using namespace context_test;

struct FormatCase {
  int format;
  int32_t kind;
  uint32_t mask;  // index mask, or the RGBA record's channel mask
  bool depth, stencil, back;
};

const FormatCase kCases[] = {
    {kRgbaFull, VO_BUFFER_RGBA, 255, true, true, true},
    {kRgbaPlain, VO_BUFFER_RGBA, 255, false, false, false},
    {kRgbaStencilOnly, VO_BUFFER_RGBA, 255, false, true, false},
    {kIndexDouble, VO_BUFFER_INDEX, 255, true, false, true},
    {kIndexSingle12, VO_BUFFER_INDEX, 4095, false, false, false},
};

class BufferRecordsTest : public ContextTest, public ::testing::WithParamInterface<FormatCase> {};

TEST_P(BufferRecordsTest, RecordsFollowThePixelFormat) {
  const FormatCase& row = GetParam();
  VO_Context* context = Create(row.format);
  ASSERT_NE(context, nullptr);
  const VO_Buffer& front = context->frontBuffer;
  EXPECT_EQ(front.kind, row.kind);
  EXPECT_EQ(front.context, context);
  if (row.kind == VO_BUFFER_RGBA) {
    EXPECT_EQ(front.elementSize, 4);
    for (float scale : front.scale) EXPECT_EQ(scale, 255.0f);
  } else {
    EXPECT_EQ(front.elementSize, 1);
    EXPECT_EQ(static_cast<uint32_t>(front.maximum[0]), row.mask);
    EXPECT_EQ(front.scale[0], 255.0f);
    EXPECT_EQ(front.scale[3], 1.0f);
  }
  for (int c = 0; c < 4; ++c) EXPECT_EQ(front.inverseScale[c], 1.0f / front.scale[c]);
  EXPECT_EQ(context->backBuffer.kind == row.kind && context->backSurface != nullptr, row.back);

  const VO_Buffer& depth = context->depthBuffer;
  if (row.depth) {
    EXPECT_EQ(depth.kind, VO_BUFFER_DEPTH);
    EXPECT_EQ(depth.elementSize, 3);
    EXPECT_EQ(depth.mask, 0xffffffffu);
    EXPECT_EQ(depth.depthMaximum, 0xffffffu);
    EXPECT_EQ(depth.data, nullptr);
    ASSERT_NE(depth.methods.depth.validate, nullptr);
    EXPECT_EQ(depth.methods.depth.zero7(7), 0u);
  } else {
    EXPECT_EQ(depth.kind, 0);  // never initialised
    EXPECT_EQ(depth.methods.depth.validate, nullptr);
  }

  const VO_Buffer& stencil = context->stencilBuffer;
  if (row.stencil) {
    EXPECT_EQ(stencil.kind, VO_BUFFER_STENCIL);
    EXPECT_EQ(stencil.elementSize, 1);
    EXPECT_EQ(stencil.width, kWindowWidth);
    EXPECT_EQ(stencil.height, kWindowHeight);
    const auto* bytes = static_cast<const uint8_t*>(stencil.data);
    ASSERT_NE(bytes, nullptr);
    EXPECT_TRUE(std::all_of(bytes, bytes + kWindowWidth * kWindowHeight,
                            [](uint8_t b) { return b == 0; }));
    EXPECT_EQ(stencil.methods.stencil.zero(5), 0u);
  } else {
    EXPECT_EQ(stencil.data, nullptr);
  }
  EXPECT_TRUE(Delete(context));
}

// After the first make-current the draw record's single-pixel writer is the chip's in-bounds
// point for RGBA and nothing for colour index; the depth record's fourth method is set.
TEST_P(BufferRecordsTest, ValidationPicksThePointStore) {
  const FormatCase& row = GetParam();
  VO_Context* context = Create(row.format);
  ASSERT_NE(context, nullptr);
  ASSERT_TRUE(MakeCurrent(context, row.format));
  ASSERT_NE(context->pointStore, nullptr);
  if (row.depth) {
    ASSERT_NE(context->depthBuffer.methods.depth.accept4, nullptr);
    EXPECT_TRUE(context->depthBuffer.methods.depth.accept4(1, 2));
  }
  // Bounds as the first validation would set them: the window.
  const float bounds[] = {float(kWindowRect.left), float(kWindowRect.right - 1),
                          float(kWindowRect.top), float(kWindowRect.bottom - 1)};
  std::copy(std::begin(bounds), std::end(bounds), vo_liveState.windowBounds);
  uint32_t* before = vo_liveState.cmdWrite;
  const VO_BoundsPoint point = {kWindowRect.left + 3, kWindowRect.top + 4, 0, {256, 256, 0, 0}};
  context->pointStore(&point);
  EXPECT_EQ(vo_liveState.cmdWrite != before, row.kind == VO_BUFFER_RGBA);
  EXPECT_TRUE(Delete(context));
}

INSTANTIATE_TEST_SUITE_P(Formats, BufferRecordsTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return "format" + std::to_string(info.param.format); });

}  // namespace
