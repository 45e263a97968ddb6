// glCopyPixels: a plain unzoomed colour copy is the display driver's copy escape; any other
// copy reads the source through the read-rectangle hook and writes it like a zoomed image.
#include <algorithm>
#include <cmath>

#include "context.h"
#include "current_context.h"
#include "device.h"
#include "draw_buffer.h"
#include "device_tables.h"
#include "escape_guards.h"
#include "escape_senders.h"
#include "escape_send.h"
#include "float_convert.h"
#include "memory.h"
#include "pixel_clip.h"
#include "pixel_convert.h"
#include "qor/vop_pixel.h"
#include "qor/vop_pixel_output.h"
#include "raster_state.h"
#include "read_pixels.h"
#include "render_mode.h"
#include "state_block.h"
#include "state_words.h"

namespace {

constexpr float kDepthUnit = 1.0f / 16777215.0f;

GLenum ColorSource(const VO_Context* context) {
  const GLenum read = context->pixel.readBuffer;
  return read == GL_FRONT || read == GL_FRONT_LEFT || context->doubleBuffered == 0 ? GL_FRONT
                                                                                   : GL_BACK;
}

// A source word as the value of its pixel.
VO_PixelValue ValueOf(VO_Context* context, GLenum source, bool plain, uint32_t word) {
  VO_PixelValue value{};
  if (source == GL_DEPTH_COMPONENT) {
    value.format = GL_DEPTH_COMPONENT;
    value.depth = static_cast<float>(word) * kDepthUnit;
    VO_TransferPixel(context, &value);
    return value;
  }
  const float* inverse = context->frontBuffer.inverseScale;
  value.format = context->rgbaMode != 0 ? GL_RGBA : GL_COLOR_INDEX;
  value.red = static_cast<float>((word >> 16) & 0xff) * inverse[0];
  value.green = static_cast<float>((word >> 8) & 0xff) * inverse[1];
  value.blue = static_cast<float>(word & 0xff) * inverse[2];
  value.alpha = static_cast<float>(word >> 24) * inverse[3];
  value.depth = vo_liveState.rasterPos.vertex.clip[2];
  if (!plain) {
    value.index = VO_TruncateToInt(value.blue);
    VO_TransferPixel(context, &value);
  }
  return value;
}

// The copy escape for one destination buffer.
void SendCopy(VO_CopyPixelsPacket packet, uint32_t drawCode) {
  packet.drawBuffer = drawCode;
  VO_SendEscape(VO_DcRoute::Current, nullptr, packet);
}

// The board copy, clipped to the pixel clip box: the source moves with the destination's cut
// edges. dx, dy: the screen column and row of the first source pixel's destination.
void BoardCopy(VO_Context* context, int64_t x, int64_t y, int64_t width, int64_t height,
               int64_t dx, int64_t dy) {
  if (!VO_WritesColor(context)) return;
  const uint32_t drawCode = VO_DrawBufferCode(context->drawBufferMode, context->doubleBuffered != 0);
  if (drawCode != VO_DRAW_FRONT && drawCode != VO_DRAW_BACK && drawCode != VO_DRAW_BOTH) return;
  const VO_PixelClipBox clip = VO_GetPixelClip();
  const int64_t cutLeft = std::max<int64_t>(0, clip.xmin - dx);
  const int64_t cutBottom = std::max<int64_t>(0, dy - (clip.ymax - 1));
  const int64_t columns = std::min(width, clip.xmax - dx) - cutLeft;
  const int64_t rows = std::min(height, dy - clip.ymin + 1) - cutBottom;
  if (columns <= 0 || rows <= 0) return;
  const VO_StateBlock& s = vo_liveState;
  const int64_t left = static_cast<int64_t>(s.windowRect[0]);
  const int64_t bottom = static_cast<int64_t>(s.windowRect[3]);

  auto packet = VO_NewPacket<VO_CopyPixelsPacket>(VO_ESC_COPY_PIXELS, VO_ESC_MODE_DRAWABLE);
  packet.srcX = static_cast<int32_t>(left + x + cutLeft);
  packet.srcY = static_cast<int32_t>(bottom - (y + cutBottom) - rows);
  packet.dstX = static_cast<int32_t>(dx + cutLeft);
  packet.dstY = static_cast<int32_t>(dy - cutBottom - rows + 1);
  packet.width = static_cast<int32_t>(columns);
  packet.height = static_cast<int32_t>(rows);
  packet.sharedInfo = s.sharedInfo;
  packet.readBuffer = ColorSource(context) == GL_FRONT ? VO_DRAW_FRONT : VO_DRAW_BACK;

  VO_Device* device = vo_currentDevice;
  VO_SubmitQueuedOutput();
  VO_DeviceUpdateRegisters(device);
  if ((s.rasterFlags & VO_RF_HOLD_DEVICE) != 0) VO_DeviceHoldRegisters(device, 1);
  if (drawCode == VO_DRAW_BOTH) {
    // The buffer that is not the source first, so that an overlapping copy reads unchanged
    // pixels for both.
    const uint32_t other = packet.readBuffer == VO_DRAW_FRONT ? VO_DRAW_BACK : VO_DRAW_FRONT;
    SendCopy(packet, other);
    SendCopy(packet, packet.readBuffer);
  } else {
    SendCopy(packet, drawCode);
  }
  VO_DeviceHoldRegisters(device, 0);
  // The software blend's host copy no longer matches the frame buffer.
  vo_liveState.frameFlags |= VO_FLAG_CHIP_DREW;
}

// Reads width x height words of the source at window (x, y), rows upwards, through the
// read-rectangle hook in bands of at most VO_READ_BAND_WORDS.
void ReadSource(VO_Context* context, GLenum source, int32_t x, int32_t y, int32_t width,
                int32_t height, uint32_t* words) {
  if (source != GL_FRONT) context->hooks.readDoneHook(context);
  const int32_t columns = std::min(width, VO_READ_BAND_WORDS);
  const int32_t bandRows = std::max(1, VO_READ_BAND_WORDS / columns);
  uint32_t band[VO_READ_BAND_WORDS];
  for (int32_t row = 0; row < height; row += bandRows) {
    const int32_t rows = std::min(bandRows, height - row);
    for (int32_t column = 0; column < width; column += columns) {
      const int32_t strip = std::min(columns, width - column);
      context->hooks.readRectHook(context, source, x + column, y + row, strip, rows, band);
      for (int32_t r = 0; r < rows; ++r) {
        std::copy_n(band + r * strip, strip,
                    words + static_cast<int64_t>(row + r) * width + column);
      }
    }
  }
}

// The host copy. Pixels outside the window have no defined value: only the part of the source
// inside the window is read, so the buffers never outgrow the window.
void HostCopy(VO_Context* context, GLint x, GLint y, GLsizei width, GLsizei height,
              GLenum source, bool plain, int64_t dx, int64_t dy) {
  const VO_StateBlock& s = vo_liveState;
  const int64_t windowWidth = static_cast<int64_t>(s.windowRect[1]) - static_cast<int64_t>(s.windowRect[0]);
  const int64_t windowHeight = static_cast<int64_t>(s.windowRect[3]) - static_cast<int64_t>(s.windowRect[2]);
  const int64_t x0 = std::max<int64_t>(x, 0);
  const int64_t y0 = std::max<int64_t>(y, 0);
  const int64_t x1 = std::min<int64_t>(int64_t{x} + width, windowWidth);
  const int64_t y1 = std::min<int64_t>(int64_t{y} + height, windowHeight);
  if (x0 >= x1 || y0 >= y1) return;
  const auto columns = static_cast<int32_t>(x1 - x0);
  const auto rows = static_cast<int32_t>(y1 - y0);

  VO_ZoomedOutput output{};
  const VO_PixelState& pixel = context->pixel;
  if (pixel.zoomX == 1.0f && pixel.zoomY == 1.0f) {
    // Unzoomed: the first source pixel lands exactly on (dx, dy).
    output.xr = static_cast<double>(dx);
    output.yr = static_cast<double>(dy);
  } else {
    output.xr = double{s.windowRect[0]} + s.rasterPos.vertex.clip[0];
    output.yr = double{s.windowRect[3]} - s.rasterPos.vertex.clip[1] - VO_ZOOM_ROW_OFFSET;
  }
  auto* words = static_cast<uint32_t*>(
      VO_AllocMemory(static_cast<size_t>(columns) * static_cast<size_t>(rows) * 4));
  if (words == nullptr) return;
  {
    const VO_ZoomedImage zoomed(context, width, height,
                                source == GL_DEPTH_COMPONENT ? GL_DEPTH_COMPONENT : GL_RGBA,
                                &output);
    if (zoomed.Ready()) {
      ReadSource(context, source, static_cast<int32_t>(x0), static_cast<int32_t>(y0), columns,
                 rows, words);
      const auto j0 = static_cast<int32_t>(x0 - x);
      const auto i0 = static_cast<int32_t>(y0 - y);
      for (int32_t i = 0; i < rows; ++i) {
        for (int32_t j = 0; j < columns; ++j) {
          const VO_PixelValue value =
              ValueOf(context, source, plain, words[static_cast<int64_t>(i) * columns + j]);
          VO_PutZoomedPixel(context, &value, j + j0, i + i0, &output);
        }
      }
    }
  }
  VO_FreeMemory(words);
}

}  // namespace

void VO_CopyPixelRect(VO_Context* context, GLint x, GLint y, GLsizei width, GLsizei height,
                      GLenum type) {
  VO_StateBlock& s = vo_liveState;
  if (s.rasterPos.invalid != 0) return;
  if (s.renderMode == GL_FEEDBACK) {
    VO_FeedbackRasterToken(static_cast<GLfloat>(GL_COPY_PIXEL_TOKEN));
  }
  // A stencil copy changes no colour pixel and the board keeps no stencil to copy into.
  if (s.renderMode != GL_RENDER || width <= 0 || height <= 0 || type == GL_STENCIL) return;
  VO_SettlePixelState();
  const GLenum source = type == GL_DEPTH ? GL_DEPTH_COMPONENT : ColorSource(context);
  const bool plain = type == GL_COLOR && context->rgbaMode != 0 && VO_IdentityColorTransfer(context);
  const VO_PixelState& pixel = context->pixel;
  const double left = s.windowRect[0];
  const double bottom = s.windowRect[3];
  const int64_t dx = VO_TruncateToInt(left + s.rasterPos.vertex.clip[0]);
  const int64_t dy = VO_TruncateToInt(bottom - s.rasterPos.vertex.clip[1] - VO_ZOOM_ROW_OFFSET);
  const bool unzoomed = VO_TruncateToInt(static_cast<double>(width) * pixel.zoomX) == width &&
                        VO_TruncateToInt(static_cast<double>(height) * pixel.zoomY) == height;
  if (plain && unzoomed) {
    BoardCopy(context, x, y, width, height, dx, dy);
    return;
  }
  HostCopy(context, x, y, width, height, source, plain, dx, dy);
}

void VO_CopyPixels(GLint x, GLint y, GLsizei width, GLsizei height, GLenum type) {
  if (!VO_OutsideBegin()) return;
  VO_Context* context = vo_currentContext;
  GLenum error = GL_NO_ERROR;
  if (width < 0 || height < 0) {
    error = GL_INVALID_VALUE;
  } else if (type == GL_STENCIL) {
    if (context->hasStencil == 0) error = GL_INVALID_OPERATION;
  } else if (type != GL_COLOR && type != GL_DEPTH) {
    error = GL_INVALID_ENUM;
  }
  if (error != GL_NO_ERROR) {
    VO_RecordFirstError(error);
    return;
  }
  VO_CopyPixelRect(context, x, y, width, height, type);
}
