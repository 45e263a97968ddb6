/*
 * Validates a client image, unpacks it into a temporary packed copy and draws that copy at the
 * raster position. VO_DrawPixelRect chooses the route: zoomed images are expanded pixel by pixel,
 * depth and alpha-tested images become points, and the rest are packed into words and written as
 * one rectangle. The unzoomed routes share one visible box, worked out once from the clip box, so
 * they touch only pixels that can be seen. Each route fetches its pixels through Image::At.
 */
#include "qor/vop_pixel.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "context.h"
#include "current_context.h"
#include "device.h"
#include "draw_buffer.h"
#include "escape_senders.h"
#include "float_convert.h"
#include "geometry/vertex_packets.h"
#include "memory.h"
#include "pixel_clip.h"
#include "pixel_convert.h"
#include "qor/vop_pixel_output.h"
#include "raster_state.h"
#include "render_mode.h"
#include "state_block.h"

namespace {

constexpr double kDrawRowOffset = 1.498;  // screen row of the first image row below the position

// A condition of the direct route: each channel must map 0..1 to 0..255 exactly, so the test is
// for equality.
bool ScalesAre255(const VO_Context* context) {
  const float* scale = context->frontBuffer.scale;
  return scale[0] == 255.0f && scale[1] == 255.0f && scale[2] == 255.0f && scale[3] == 255.0f;
}

// The rows and columns of an unzoomed image that lie inside the clip box: image rows
// [row0, row1) and screen columns [col0, col1).
struct Visible {
  int64_t row0, row1, col0, col1;
  // VisibleOf does not clamp its ranges, so an image wholly outside the clip box gives an end at
  // or before its start.
  bool Empty() const { return row0 >= row1 || col0 >= col1; }
};

// Solves ymin <= y0 - i < ymax for i. With y0 = 100, height 50, ymin = 60 and ymax = 90, the rows
// are [11, 41), which land on screen rows 89 up to 60.
Visible VisibleOf(int64_t x0, int64_t y0, int32_t width, int32_t height,
                  const VO_PixelClipBox& clip) {
  // Image row i lies on screen row y0 - i.
  return {std::max<int64_t>(0, y0 - clip.ymax + 1), std::min<int64_t>(height, y0 - clip.ymin + 1),
          std::max<int64_t>(x0, clip.xmin), std::min<int64_t>(x0 + width, clip.xmax)};
}

// A view of a packed image: it borrows data, which must outlive it.
struct Image {
  int32_t width, height;
  GLenum format, type;
  const void* data;

  // Column first, then row, both counted in the whole image and not in its visible part. There is
  // no range check, so callers must stay within width and height.
  VO_PixelValue At(int64_t j, int64_t i) const {
    VO_PixelValue value{};
    VO_UnpackPixelAt(&value, static_cast<int32_t>(j), static_cast<int32_t>(i), type, format,
                     width, height, data);
    return value;
  }
};

// The direct and rectangle routes: the visible part as one write, the direct route without
// transfer (its values only clamped).
void WriteVisible(VO_Context* context, const Image& image, int64_t x0, int64_t y0,
                  const Visible& v, bool transfer) {
  if (!VO_WritesColor(context)) return;
  // Both counts are positive, because the caller has already turned away an empty box.
  const auto columns = static_cast<int32_t>(v.col1 - v.col0);
  const auto rows = static_cast<int32_t>(v.row1 - v.row0);
  auto* words = static_cast<uint32_t*>(
      VO_AllocMemory(static_cast<size_t>(columns) * static_cast<size_t>(rows) * 4));
  if (words == nullptr) return;
  // Words are stored without gaps, starting with image row v.row0, the lowest visible row on the
  // screen.
  uint32_t* out = words;
  for (int64_t i = v.row0; i < v.row1; ++i) {
    for (int64_t c = v.col0; c < v.col1; ++c) {
      // c is a screen column; subtracting x0 gives the image column, so a part cut off at the left
      // is skipped in the source as well.
      VO_PixelValue value = image.At(c - x0, i);
      if (transfer) {
        VO_TransferPixel(context, &value);
      } else {
        VO_ClampPixelColor(&value);
      }
      *out++ = VO_PackPixelWord(context, value);
    }
  }
  // The row passed is that of the first stored words: y0 = 100 and row0 = 11 give 89.
  VO_WriteRect(context, static_cast<int32_t>(v.col0), static_cast<int32_t>(y0 - v.row0), columns,
               rows, words);
  VO_FreeMemory(words);
}

// The point route: one point a visible pixel through the context's pixel-point routine.
void DrawAsPoints(VO_Context* context, const Image& image, int64_t x0, int64_t y0,
                  const Visible& v) {
  // Stays alive until the function returns, so it encloses every point, and it is closed on the
  // early return too.
  const VO_PixelPointsBracket bracket;
  if (context->pointStore == nullptr || image.format == GL_STENCIL_INDEX) return;
  const float rasterZ = vo_liveState.rasterPos.vertex.clip[2];
  for (int64_t i = v.row0; i < v.row1; ++i) {
    for (int64_t c = v.col0; c < v.col1; ++c) {
      VO_PixelValue value = image.At(c - x0, i);
      VO_TransferPixel(context, &value);
      VO_EmitPixelPoint(context, value, c, y0 - i, rasterZ);
    }
  }
}

// Walks the whole image without using the visible box; the output box that VO_PutZoomedPixel
// writes into is what keeps to the clip box.
void DrawZoomed(VO_Context* context, const Image& image) {
  const VO_StateBlock& s = vo_liveState;
  const VO_RasterPos& raster = s.rasterPos;
  VO_ZoomedOutput output{};
  // The position keeps its fraction, unlike the truncated corner of the unzoomed routes. Both
  // coordinates are set before the output is handed to VO_ZoomedImage.
  output.xr = double{s.windowRect[0]} + raster.vertex.clip[0];
  output.yr = double{s.windowRect[3]} - raster.vertex.clip[1] - VO_ZOOM_ROW_OFFSET;
  VO_ZoomedImage zoomed(context, image.width, image.height, image.format, &output);
  if (!zoomed.Ready()) return;
  for (int32_t i = 0; i < image.height; ++i) {
    for (int32_t j = 0; j < image.width; ++j) {
      VO_PixelValue value = image.At(j, i);
      VO_TransferPixel(context, &value);
      VO_PutZoomedPixel(context, &value, j, i, &output);
    }
  }
}

}  // namespace

// The first matching test decides the error, so a negative size is reported ahead of a bad format,
// and a bad format ahead of a bad type.
bool VO_ValidateDrawPixels(VO_Context* context, GLsizei width, GLsizei height, GLenum format,
                           GLenum type) {
  GLenum error = GL_NO_ERROR;
  if (width < 0 || height < 0) {
    error = GL_INVALID_VALUE;
  } else if (format == GL_STENCIL_INDEX && context->hasStencil == 0) {
    error = GL_INVALID_OPERATION;
  } else if (VO_IsColorFormat(format) && context->rgbaMode == 0) {
    error = GL_INVALID_OPERATION;
  } else if (!VO_IsColorFormat(format) && !VO_IsIndexFormat(format) && format != GL_DEPTH_COMPONENT) {
    error = GL_INVALID_ENUM;
  } else if (type == GL_BITMAP ? !VO_IsIndexFormat(format) : type < GL_BYTE || type > GL_FLOAT) {
    // GL_BITMAP is valid only with index formats. The other types are tested as a range because
    // their enum values from GL_BYTE to GL_FLOAT are consecutive.
    error = GL_INVALID_ENUM;
  }
  if (error != GL_NO_ERROR) VO_RecordFirstError(error);
  return error == GL_NO_ERROR;
}

void VO_DrawPixelRect(VO_Context* context, int32_t width, int32_t height, GLenum format,
                      GLenum type, const void* data) {
  VO_StateBlock& s = vo_liveState;
  if (s.rasterPos.invalid != 0) return;
  if (s.renderMode == GL_FEEDBACK) {
    VO_FeedbackRasterToken(static_cast<GLfloat>(GL_DRAW_PIXEL_TOKEN));
  }
  // Placed after the feedback token, so an empty or null image still leaves its token.
  if (s.renderMode != GL_RENDER || width <= 0 || height <= 0 || data == nullptr ||
      format == GL_STENCIL_INDEX) {
    return;
  }
  VO_SettlePixelState();
  const Image image{width, height, format, type, data};
  const VO_PixelState& pixel = context->pixel;
  VO_Device* device = vo_currentDevice;
  const VO_RasterPos& raster = s.rasterPos;
  const bool alphaTest = context->alphaTestEnable != 0;
  // Tested before the format and alpha test, so a zoomed depth image or a zoomed image under alpha
  // testing takes the zoomed route as well.
  if (pixel.zoomX != 1.0f || pixel.zoomY != 1.0f) {
    DrawZoomed(context, image);
    return;
  }
  const int64_t x0 = VO_TruncateToInt(double{s.windowRect[0]} + raster.vertex.clip[0]);
  const int64_t y0 =
      VO_TruncateToInt(double{s.windowRect[3]} - raster.vertex.clip[1] - kDrawRowOffset);
  const VO_PixelClipBox clip = VO_GetPixelClip();
  const Visible visible = VisibleOf(x0, y0, width, height, clip);
  // True when clipping cut nothing from any of the four sides.
  const bool whole = visible.row0 == 0 && visible.row1 == height && visible.col0 == x0 &&
                     visible.col1 == x0 + width;
  if (format == GL_DEPTH_COMPONENT || alphaTest) {
    // An empty box needs no test here, since the loops over it do not run.
    DrawAsPoints(context, image, x0, y0, visible);
    return;
  }
  if (visible.Empty()) return;
  // With an identity transfer and 255 scales, the transfer step can be left out and clamping alone
  // gives the final colour.
  const bool direct = whole && VO_IsColorFormat(format) && VO_IdentityColorTransfer(context) &&
                      context->rgbaMode != 0 && ScalesAre255(context);
  if (direct) {
    // The depth setting must reach the registers before the write. It is cleared and updated again
    // afterwards so that later drawing does not inherit it.
    VO_DeviceSetPixelDepth(device, 1, VO_RasterDepthWord());
    VO_DeviceUpdateRegisters(device);
    WriteVisible(context, image, x0, y0, visible, false);
    VO_DeviceSetPixelDepth(device, 0, 0);
    VO_DeviceUpdateRegisters(device);
    return;
  }
  // A named object, so that it lasts past the write below until the function returns.
  const VO_PixelDepthBracket depth;
  WriteVisible(context, image, x0, y0, visible, true);
}

void VO_DrawPixels(GLsizei width, GLsizei height, GLenum format, GLenum type,
                   const GLvoid* pixels) {
  if (!VO_OutsideBegin()) return;
  VO_Context* context = vo_currentContext;
  if (!VO_ValidateDrawPixels(context, width, height, format, type)) return;
  if (width == 0 || height == 0 || pixels == nullptr) {
    // Nothing to unpack; feedback still records the call.
    VO_DrawPixelRect(context, width, height, format, type, nullptr);
    return;
  }
  // The size is held in 64 bits and checked against the limit before it is narrowed for the
  // allocation.
  const uint64_t bytes = VO_GetImageSize(width, height, format, type);
  if (bytes > VO_MAX_IMAGE_BYTES) {
    VO_RecordFirstError(GL_OUT_OF_MEMORY);
    return;
  }
  void* image = VO_AllocZeroed(1, static_cast<size_t>(bytes));
  if (image == nullptr) return;
  VO_UnpackImage(context, width, height, format, type, pixels, image);
  // The image is used only during this call, so the copy can be freed straight after it.
  VO_DrawPixelRect(context, width, height, format, type, image);
  VO_FreeMemory(image);
}
