// What glDrawPixels and glCopyPixels share on their way to the board: the colour word of a
// transferred pixel, the one-pixel point of a pixel, the raster depth bracket around pixel
// writes, and the zoomed output box.
#pragma once

#include <cstdint>
#include <optional>

#include "gl11.h"
#include "pixel_clip.h"

struct VO_Context;
struct VO_PixelValue;
struct VO_ZoomedOutput;

// The screen row of the first image row's top corner lies this far below the raster position
// on the zoomed and copy paths.
inline constexpr double VO_ZOOM_ROW_OFFSET = 1.998;

// The raster depth as the depth buffer's word: nearest(16777215 x z).
uint32_t VO_RasterDepthWord();
// Colour components clamped to [0, 1] (float images on the direct route).
void VO_ClampPixelColor(VO_PixelValue* value);
// A colour pixel as the board's word A << 24 | R << 16 | G << 8 | B, under the colour scales.
uint32_t VO_PackPixelWord(const VO_Context* context, const VO_PixelValue& value);
// One pixel as a point at screen (x, y): a depth pixel at its depth in the raster colour, a
// colour pixel at the raster depth in its own colour.
void VO_EmitPixelPoint(VO_Context* context, const VO_PixelValue& value, int64_t x, int64_t y,
                       float rasterZ);

// Pixel writes carry the raster depth; afterwards the next validation refreshes the state.
class VO_PixelDepthBracket {
 public:
  VO_PixelDepthBracket();
  ~VO_PixelDepthBracket();
  VO_PixelDepthBracket(const VO_PixelDepthBracket&) = delete;
  VO_PixelDepthBracket& operator=(const VO_PixelDepthBracket&) = delete;
};

// Sets up the output of a zoomed image of width x height pixels whose corner lies at the
// output's xr, yr: the box of screen pixels that its zoomed pixels cover inside the pixel clip
// box. Colour images get a word a box pixel, written in one rectangle when this ends; depth
// images go out as points; stencil images draw nothing.
class VO_ZoomedImage {
 public:
  VO_ZoomedImage(VO_Context* context, int32_t width, int32_t height, GLenum format,
                 VO_ZoomedOutput* output);
  ~VO_ZoomedImage();
  VO_ZoomedImage(const VO_ZoomedImage&) = delete;
  VO_ZoomedImage& operator=(const VO_ZoomedImage&) = delete;
  bool Ready() const { return ready_; }

 private:
  VO_Context* context_;
  VO_ZoomedOutput* output_;
  bool ready_ = false;
  std::optional<VO_PixelPointsBracket> points_;
};
