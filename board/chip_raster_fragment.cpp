/*
 * Takes one fragment from interpolated colour and depth to the writes in the drawable. Shade drops
 * it by position and alpha, passes it to AncillaryTests, and combines what survives into each draw
 * plane. Stencil and depth share one word of the ancillary plane, so every write there carries a
 * mask that protects the other field. The stencil can change even for a fragment that is then
 * dropped, so the order of the tests is visible in the result.
 */
#include "board/chip_raster_fragment.h"

#include <algorithm>

#include "board/chip_raster_blend.h"

namespace board {
namespace {

// The stencil's writable bits: the four of the ancillary write-mask field.
constexpr uint32_t kStencilMax = 0xF;
constexpr int64_t kSubpixel = 16;
// Components run 0..256 (1.0 is 256); a channel is the component's integer part, 256 and
// above saturating at 255, as the driver converts the alpha reference (x 256, at most 255,
// truncated) and as its software fragments carry their 8-bit channels.
constexpr double kChannelMax = 255.0;

// Window depth 0..1 as the depth buffer's integer.
uint32_t DepthOf(double z) {
  if (!(z >= 0.0)) return 0;  // also NaN
  // Clamping before the multiplication keeps the result inside the depth field; 1.0 and above give
  // kDepthMask itself.
  return static_cast<uint32_t>(std::min(z, 1.0) * kDepthMask);
}

// Increment stops at 15 and decrement at 0 instead of wrapping. Invert and Replace may return bits
// above the writable four; the write mask drops those.
uint32_t Apply(StencilOp op, uint32_t stencil, uint32_t reference) {
  switch (op) {
    case StencilOp::Zero: return 0;
    case StencilOp::Keep: return stencil;
    case StencilOp::Invert: return ~stencil & 0xFF;
    case StencilOp::Replace: return reference;
    case StencilOp::Increment: return stencil < kStencilMax ? stencil + 1 : stencil;
    case StencilOp::Decrement: return stencil > 0 ? stencil - 1 : 0;
  }
  return stencil;
}

platform::Rect Pixel(int64_t x, int64_t y) {
  return {static_cast<int32_t>(x), static_cast<int32_t>(y), static_cast<int32_t>(x + 1),
          static_cast<int32_t>(y + 1)};
}

}  // namespace

// The negated comparison also sends NaN to 0, which could not be cast. 127.9 becomes 127, and both
// 255.7 and 256 become 255.
uint32_t ChannelOf(double component) {
  if (!(component >= 0.0)) return 0;
  return static_cast<uint32_t>(std::min(component, kChannelMax));
}

bool FragmentUnit::AncillaryTests(int64_t x, int64_t y, double z) {
  // The word is read once, before any write, so both tests see the values stored by earlier
  // fragments.
  const uint32_t word = drawable_.Get(Plane::Ancillary, x, y);
  const uint32_t stencil = word >> kStencilShift;
  const auto writeStencil = [&](StencilOp op) {
    if (!state_.stencilTest) return;
    const uint32_t value = Apply(op, stencil, state_.stencilRef);
    drawable_.Fill(Plane::Ancillary, Pixel(x, y), value << kStencilShift,
                   (state_.stencilWriteMask << kStencilShift) & ~kDepthMask);
  };
  if (state_.stencilTest) {
    const uint32_t mask = state_.stencilValueMask;
    // The reference is the left operand, as in GL: Less with reference 2 passes over a stored 5.
    if (!Passes(state_.stencilFunc, state_.stencilRef & mask, stencil & mask)) {
      writeStencil(state_.stencilFail);
      return false;
    }
  }
  const uint32_t depth = DepthOf(z);
  if (state_.depthTest && !Passes(state_.depthFunc, depth, word & kDepthMask)) {
    writeStencil(state_.stencilDepthFail);
    return false;
  }
  // This runs with the depth test off too, since a disabled depth test counts as passed.
  writeStencil(state_.stencilPass);
  if (state_.depthWrite) drawable_.Fill(Plane::Ancillary, Pixel(x, y), depth, kDepthMask);
  return true;
}

void FragmentUnit::Shade(int64_t x, int64_t y, double z, const FragmentColor& color) {
  // The plane reads and fills below rely on the position being inside the drawable.
  if (!drawable_.Contains(x, y)) return;
  // The pixel centre in 1/16 pixel, the unit of the clip: pixel 3 has its centre at 56, so a left
  // edge of 56 keeps it and a right edge of 56 drops it.
  const int64_t sx = x * kSubpixel + kSubpixel / 2;
  const int64_t sy = y * kSubpixel + kSubpixel / 2;
  if (sx < state_.clip[0] || sy < state_.clip[1] || sx >= state_.clip[2] ||
      sy >= state_.clip[3])
    return;
  const uint32_t alpha = ChannelOf(color.a);
  if (!Passes(state_.alphaFunc, alpha, state_.alphaRef)) return;
  if (!AncillaryTests(x, y, z)) return;

  const uint32_t source = alpha << 24 | ChannelOf(color.r) << 16 | ChannelOf(color.g) << 8 |
                          ChannelOf(color.b);
  // Each plane is blended against its own old pixel, so planes with different contents stay
  // different.
  for (Plane plane : state_.planes) {
    const uint32_t pixel =
        CombineColor(state_.color, source, drawable_.Get(plane, x, y), state_.alphaChannel);
    drawable_.Fill(plane, Pixel(x, y), pixel, state_.colorMask);
  }
}

}  // namespace board
