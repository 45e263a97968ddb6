/*
 * Turns transferred pixels into board colour words or one-pixel points, and lays a zoomed image
 * out on the screen. The zoomed image's constructor fixes the clipped box in the shared output
 * record, each put then fills that pixel's footprint inside the box, and the destructor writes the
 * gathered colour words as one rectangle. Depth images use no word buffer: their points go out
 * during the puts, which must therefore fall between construction and destruction.
 */
#include "qor/vop_pixel_output.h"

#include <algorithm>
#include <cmath>

#include "context.h"
#include "draw_buffer.h"
#include "device.h"
#include "escape_senders.h"
#include "float_convert.h"
#include "geometry/vertex_packets.h"
#include "memory.h"
#include "pixel_convert.h"
#include "qor/vop_pixel.h"
#include "state_block.h"
#include "state_words.h"

namespace {

constexpr double kDepthMaximum = 16777215.0;
constexpr float kPointScale = 256.0f;  // the point emitter's colour scale

// The clamp keeps a component above 1 from spilling into the neighbouring byte of the packed word.
// With a maximum of 255, 0.5 gives 127.5, which the default rounding mode takes to the even 128.
uint32_t Level(float component, float maximum) {
  const float product = component * maximum;  // rounded to float first
  return static_cast<uint32_t>(std::clamp(VO_TruncateToInt(std::nearbyint(product)), 0, 255));
}

// The first screen pixel at or after a footprint edge: pixel centres at + 0.5 inside.
double FirstPixel(double edge) { return std::ceil(edge + 0.5) - 1.0; }

}  // namespace

uint32_t VO_RasterDepthWord() {
  // Widened to double because a float's 24 significant bits leave no room for the fraction that
  // the rounding needs. z = 0.5 gives 8388607.5, a tie that goes to the even 8388608.
  const double z = std::clamp(double{vo_liveState.rasterPos.vertex.clip[2]}, 0.0, 1.0);
  return static_cast<uint32_t>(std::nearbyint(z * kDepthMaximum));
}

void VO_ClampPixelColor(VO_PixelValue* value) {
  for (float* c : {&value->red, &value->green, &value->blue, &value->alpha}) {
    *c = std::clamp(*c, 0.0f, 1.0f);
  }
}

uint32_t VO_PackPixelWord(const VO_Context* context, const VO_PixelValue& value) {
  const float* scale = context->frontBuffer.scale;
  return Level(value.alpha, scale[3]) << 24 | Level(value.red, scale[0]) << 16 |
         Level(value.green, scale[1]) << 8 | Level(value.blue, scale[2]);
}

void VO_EmitPixelPoint(VO_Context* context, const VO_PixelValue& value, int64_t x, int64_t y,
                       float rasterZ) {
  VO_BoundsPoint point{};
  point.x = static_cast<int32_t>(x);
  point.y = static_cast<int32_t>(y);
  // The point record's colour is A, R, G, B; the raster colour R, G, B, A.
  if (value.format == GL_DEPTH_COMPONENT) {
    // The raster colour is stored already multiplied up (glGet divides it by VO_COLOR_ONE), so it
    // goes in without kPointScale.
    const float* rgba = vo_liveState.rasterPos.color;
    point.z = VO_WordOf(value.depth);
    point.color[0] = rgba[3];
    point.color[1] = rgba[0];
    point.color[2] = rgba[1];
    point.color[3] = rgba[2];
  } else {
    point.z = VO_WordOf(rasterZ);
    point.color[0] = value.alpha * kPointScale;
    point.color[1] = value.red * kPointScale;
    point.color[2] = value.green * kPointScale;
    point.color[3] = value.blue * kPointScale;
  }
  // pointStore must be set by now; VO_ZoomedImage tests it for depth images and reports the result
  // through Ready().
  context->pointStore(&point);
}

VO_PixelDepthBracket::VO_PixelDepthBracket() {
  VO_Device* device = vo_currentDevice;
  VO_DeviceSetPixelDepth(device, 1, VO_RasterDepthWord());
  // Updated at once, since the pixel writes inside the bracket must already see the raster depth.
  VO_DeviceUpdateRegisters(device);
}

VO_PixelDepthBracket::~VO_PixelDepthBracket() {
  VO_DeviceSetPixelDepth(vo_currentDevice, 0, 0);
  vo_liveState.dirtyFlags |= VO_DIRTY_DEVICE;
}

VO_ZoomedImage::VO_ZoomedImage(VO_Context* context, int32_t width, int32_t height,
                               GLenum format, VO_ZoomedOutput* output)
    : context_(context), output_(output) {
  // The early returns leave output->words as it came in and the destructor frees whatever it finds
  // there, so it must be null on entry.
  if (format == GL_STENCIL_INDEX) return;
  const double zx = context->pixel.zoomX;
  const double zy = context->pixel.zoomY;
  const double x0 = output->xr;
  const double x1 = output->xr + width * zx;
  const double y0 = output->yr;
  const double y1 = output->yr - height * zy;
  // An infinite or NaN zoom would give box edges that have no valid integer conversion below.
  if (!std::isfinite(x1) || !std::isfinite(y1)) return;
  // The covered box, from the same rounding as each pixel's footprint, inside the clip box.
  const VO_PixelClipBox clip = VO_GetPixelClip();
  const double left = std::max(FirstPixel(std::min(x0, x1)), double(clip.xmin));
  const double right = std::min(FirstPixel(std::max(x0, x1)), double(clip.xmax));
  // Rows are open at the top and closed at the bottom, the reverse of columns: yr = 20, height 2
  // and zoom 1 give top = 18 + 1 = 19 and bottom = 20, two rows.
  const double top = std::max(FirstPixel(std::min(y0, y1)) + 1.0, double(clip.ymin));
  const double bottom = std::min(FirstPixel(std::max(y0, y1)), double(clip.ymax - 1));
  if (left >= right || top > bottom) return;
  output->left = static_cast<int64_t>(left);
  output->top = static_cast<int64_t>(top);
  output->width = static_cast<int32_t>(right - left);
  output->height = static_cast<int32_t>(bottom - top + 1.0);
  if (format == GL_DEPTH_COMPONENT) {
    points_.emplace();
    ready_ = context->pointStore != nullptr;
    return;
  }
  if (!VO_WritesColor(context)) return;
  // The whole buffer is written at the end, so a box pixel that no put reaches goes out as 0.
  output->words = static_cast<uint32_t*>(VO_AllocZeroed(
      static_cast<size_t>(output->width) * static_cast<size_t>(output->height), 4));
  ready_ = output->words != nullptr;
}

VO_ZoomedImage::~VO_ZoomedImage() {
  VO_ZoomedOutput* out = output_;
  if (out->words == nullptr) return;
  if (ready_) {
    const VO_PixelDepthBracket depth;
    // The y passed is the bottom row, because row 0 of the buffer is the bottom one: top 19 and
    // height 2 pass 20.
    VO_WriteRect(context_, static_cast<int32_t>(out->left),
                 static_cast<int32_t>(out->top + out->height - 1), out->width, out->height,
                 out->words);
  }
  VO_FreeMemory(out->words);
  out->words = nullptr;
}

void VO_PutZoomedPixel(VO_Context* context, const VO_PixelValue* value, int32_t j, int32_t i,
                       VO_ZoomedOutput* output) {
  if (value->format == GL_STENCIL_INDEX) return;
  const bool depth = value->format == GL_DEPTH_COMPONENT;
  if (!depth && output->words == nullptr) return;
  const double zx = context->pixel.zoomX;
  const double zy = context->pixel.zoomY;
  double xa = j * zx + output->xr;
  // The same expression gives the next column's xa, so neighbours share an edge exactly and leave
  // neither gap nor overlap.
  double xb = (j + 1.0) * zx + output->xr;
  if (zx < 0) std::swap(xa, xb);
  double ya = output->yr - i * zy;
  double yb = output->yr - (i + 1.0) * zy;
  if (zy < 0) std::swap(ya, yb);
  // Columns [c0, c1) and rows (r1, r0] of the footprint, inside the output box.
  const double boxRight = double(output->left) + output->width;
  const double boxBottom = double(output->top) + output->height - 1;
  const double c0 = std::max(FirstPixel(xa), double(output->left));
  const double c1 = std::min(FirstPixel(xb), boxRight);
  const double r0 = std::min(FirstPixel(ya), boxBottom);
  const double r1 = std::max(FirstPixel(yb) + 1.0, double(output->top));
  // An empty footprint is normal when shrinking: at zoomX 0.5 and xr 10, column 0 spans 10 to 10.5
  // and gets no screen pixel, while column 1 gets pixel 10. The negated tests also drop NaN edges.
  if (!(c0 < c1) || !(r1 <= r0)) return;
  const float rasterZ = vo_liveState.rasterPos.vertex.clip[2];
  const uint32_t word = depth ? 0 : VO_PackPixelWord(context, *value);
  const auto bottom = output->top + output->height - 1;
  for (auto r = static_cast<int64_t>(r1); r <= static_cast<int64_t>(r0); ++r) {
    for (auto c = static_cast<int64_t>(c0); c < static_cast<int64_t>(c1); ++c) {
      if (depth) {
        VO_EmitPixelPoint(context, *value, c, r, rasterZ);
      } else {
        output->words[(c - output->left) + int64_t{output->width} * (bottom - r)] = word;
      }
    }
  }
}
