// The chip's per-fragment operations in GL order: pixel ownership and the clip rectangle, the
// alpha test, the stencil and depth tests with their writes, then blend or logic op under the
// colour write mask into each plane of the draw buffer.
#pragma once

#include <cstdint>

#include "board/chip_raster_state.h"
#include "board/drawable_buffers.h"

namespace board {

// A fragment's colour as the vertex registers carry colours: components x 256.
struct FragmentColor {
  double a, r, g, b;
};

class FragmentUnit {
 public:
  FragmentUnit(const ChipState& state, DrawableBuffers& drawable)
      : state_(state), drawable_(drawable) {}

  // The fragment at screen pixel (x, y) with window depth `z` (0..1).
  void Shade(int64_t x, int64_t y, double z, const FragmentColor& color);

 private:
  // Runs the stencil and depth tests and their writes; false when the fragment is dropped.
  bool AncillaryTests(int64_t x, int64_t y, double z);

  const ChipState& state_;
  DrawableBuffers& drawable_;
};

// A component x 256 as the 8-bit channel the chip stores: its integer part, at most 255.
uint32_t ChannelOf(double component);

}  // namespace board
