// Where pixel rectangles, bitmaps and pixel copies may write: the window within the scissor box
// when scissoring is on, in screen pixels. Their one-pixel points go out in a bracket that
// clips the chip to that box, not to the viewport's bounds that primitives use.
#pragma once

#include <cstdint>

#include "escape_protocol.h"

// Columns xmin <= x < xmax and rows ymin <= y < ymax (rows grow downwards) are inside.
struct VO_PixelClipBox {
  int64_t xmin, xmax, ymin, ymax;
};

VO_PixelClipBox VO_GetPixelClip();
// Validates what changed since the last primitive, so that the clip box and the register image
// reflect the latest window, viewport and scissor changes.
void VO_SettlePixelState();

// Around a run of pixel points: the queued batch is submitted, then the window bounds and the
// chip's clip rectangle are the pixel clip box until the bracket ends, which submits the points
// and puts both back.
class VO_PixelPointsBracket {
 public:
  VO_PixelPointsBracket();
  ~VO_PixelPointsBracket();
  VO_PixelPointsBracket(const VO_PixelPointsBracket&) = delete;
  VO_PixelPointsBracket& operator=(const VO_PixelPointsBracket&) = delete;

 private:
  float windowBounds_[4];
  VO_ScreenRect scissor_;
  uint32_t scissorEnable_;
};
