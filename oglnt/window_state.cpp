// Window rectangle, viewport transform, scissor box and depth range of the live block.
#include "window_state.h"

#include <algorithm>
#include <iterator>

#include "context.h"
#include "float_convert.h"
#include "memory.h"
#include "raster_state.h"
#include "state_block.h"

namespace {

// Window rectangle words.
enum : uint32_t { kLeft = 0, kRight = 1, kTop = 2, kBottom = 3 };
// Clip limits of the depth range.
enum : uint32_t { kZMin = 4, kZMax = 5 };

// Added to the x centre when the display driver keeps the channel.
constexpr float kKeepChannelBias = 0.0625f;
// Taken off the y centre: a pixel centre on the top edge stays outside.
constexpr float kTopEdgeBias = 0.001f;

float KeepChannelBias(const VO_StateBlock& s) {
  return s.keepChannel != 0 ? kKeepChannelBias : 0.0f;
}

float Units(int64_t pixels, const VO_StateBlock& s) {
  return static_cast<float>(pixels) * s.windowScale;
}

// The transform of a viewport at (x, y) whose scales are half of spanX and spanY window units
// (spanY is negative: window y grows downwards).
void SetViewportTransform(VO_StateBlock& s, int32_t x, int32_t y, int64_t spanX, int64_t spanY) {
  s.viewportScale[0] = Units(spanX, s) * 0.5f;
  s.viewportScale[1] = Units(spanY, s) * 0.5f;
  s.viewportOffset[0] = Units(x, s) + s.viewportScale[0] + s.windowRect[kLeft] + KeepChannelBias(s);
  s.viewportOffset[1] = s.windowRect[kBottom] - Units(y, s) + s.viewportScale[1] - kTopEdgeBias;
  s.frameFlags &= ~VO_FF_LINE_BIAS;
  s.dirtyFlags |= VO_DIRTY_VIEWPORT;
}

void StoreRect(int32_t (&words)[4], int32_t x, int32_t y, int32_t width, int32_t height) {
  words[0] = x;
  words[1] = y;
  words[2] = width;
  words[3] = height;
}

// The scissor integers and the box in window units.
void StoreScissor(VO_StateBlock& s, int32_t x, int32_t y, int32_t width, int32_t height) {
  StoreRect(s.scissor, x, y, width, height);
  s.scissorBox[0] = Units(x, s);
  s.scissorBox[1] = Units(int64_t{x} + width, s);
  s.scissorBox[2] = Units(y, s);
  s.scissorBox[3] = Units(int64_t{y} + height, s);
}

// Left, right, top, bottom of a rectangle at (x, y) in window units.
void WindowRectWords(const VO_StateBlock& s, int32_t x, int32_t y, int32_t width, int32_t height,
                     float (&words)[4]) {
  words[kLeft] = Units(x, s);
  words[kRight] = Units(int64_t{x} + width, s);
  words[kTop] = Units(y, s);
  words[kBottom] = Units(int64_t{y} + height, s);
}

// A rectangle of glViewport or glScissor: outside glBegin/glEnd and of no negative size.
bool AcceptedRect(GLsizei width, GLsizei height) {
  if (!VO_OutsideBegin()) {
    return false;
  }
  if (width < 0 || height < 0) {
    VO_RecordError(GL_INVALID_VALUE);
    return false;
  }
  return true;
}

int32_t Pixels(float units, const VO_StateBlock& s) {
  return VO_TruncateToInt(units * s.windowScaleInverse);
}

}  // namespace

int32_t VO_MaxViewportWidth() {
  return Pixels(vo_liveState.windowExtent[0], vo_liveState);
}

int32_t VO_MaxViewportHeight() {
  return Pixels(vo_liveState.windowExtent[1], vo_liveState);
}

void VO_Viewport(GLint x, GLint y, GLsizei width, GLsizei height) {
  if (!AcceptedRect(width, height)) {
    return;
  }
  VO_StateBlock& s = vo_liveState;
  width = std::min(width, std::max(VO_MaxViewportWidth(), 0));
  height = std::min(height, std::max(VO_MaxViewportHeight(), 0));
  StoreRect(s.viewport, x, y, width, height);
  SetViewportTransform(s, x, y, width, -int64_t{height});
}

void VO_Scissor(GLint x, GLint y, GLsizei width, GLsizei height) {
  if (!AcceptedRect(width, height)) {
    return;
  }
  VO_StateBlock& s = vo_liveState;
  StoreScissor(s, x, y, width, height);
  s.dirtyFlags |= VO_DIRTY_SCISSOR | VO_DIRTY_VIEWPORT;
}

void VO_DepthRange(GLclampd zNear, GLclampd zFar) {
  if (!VO_OutsideBegin()) {
    return;
  }
  VO_StateBlock& s = vo_liveState;
  s.depthRangeNear = static_cast<float>(std::clamp(zNear, 0.0, 1.0));
  s.depthRangeFar = static_cast<float>(std::clamp(zFar, 0.0, 1.0));
  const float nearLimit = s.depthRangeNear * s.depthRangeScale;
  const float farLimit = s.depthRangeFar * s.depthRangeScale;
  s.viewportScale[2] = (farLimit - nearLimit) * 0.5f;
  s.viewportOffset[2] = (farLimit + nearLimit) * 0.5f;
  s.clipLimits[kZMin] = std::min(nearLimit, farLimit);
  s.clipLimits[kZMax] = std::max(nearLimit, farLimit);
  s.dirtyFlags |= VO_DIRTY_DEPTH_RANGE;
}

void VO_SetWindowOrigin(VO_Context* context, int32_t width, int32_t height) {
  VO_StateBlock& s = context->saved;
  s.windowExtent[0] = Units(width, s);
  s.windowExtent[1] = Units(height, s);
  s.dirtyFlags |= VO_DIRTY_VIEWPORT;
}

void VO_UpdateWindowOrigin(int32_t x, int32_t y, int32_t width, int32_t height) {
  VO_StateBlock& s = vo_liveState;
  float rect[4];
  WindowRectWords(s, x, y, width, height, rect);
  s.viewportOffset[0] = s.viewportOffset[0] - s.windowRect[kLeft] + rect[kLeft];
  s.viewportOffset[1] = s.viewportOffset[1] - s.windowRect[kBottom] + rect[kBottom];
  if (!std::equal(std::begin(rect), std::end(rect), std::begin(s.windowRect))) {
    std::copy(std::begin(rect), std::end(rect), s.windowRect);
    s.dirtyFlags |= VO_DIRTY_VIEWPORT;
  }
}

void VO_InitContextViewport(VO_Context* context, int32_t x, int32_t y, int32_t width,
                            int32_t height) {
  VO_StateBlock& s = context->saved;
  if (width < 0 || height < 0) {
    s.callFailed = GL_INVALID_VALUE;
    if (s.errorCode == GL_NO_ERROR) {
      s.errorCode = GL_INVALID_VALUE;
    }
    return;
  }
  StoreRect(s.viewport, x, y, width, height);
  SetViewportTransform(s, x, y, int64_t{width} - 1, 1 - int64_t{height});
  // The scissor box starts as the window, as the viewport does.
  StoreScissor(s, x, y, width, height);
}

void VO_InitLayerViewport(VO_Context* context, int32_t x, int32_t y, int32_t width,
                          int32_t height) {
  VO_StateBlock& s = context->saved;
  StoreRect(s.viewport, 0, 0, width, height);
  float rect[4];
  WindowRectWords(s, x, y, width, height, rect);
  if (std::equal(std::begin(rect), std::end(rect), std::begin(s.windowRect))) {
    return;
  }
  std::copy(std::begin(rect), std::end(rect), s.windowRect);
  s.viewportScale[0] = (rect[kRight] - rect[kLeft]) * 0.5f;
  s.viewportOffset[0] = (rect[kRight] + rect[kLeft]) * 0.5f + KeepChannelBias(s);
  s.viewportScale[1] = (rect[kTop] - rect[kBottom]) * 0.5f;
  s.viewportOffset[1] = (rect[kTop] + rect[kBottom]) * 0.5f - kTopEdgeBias;
  s.frameFlags &= ~VO_FF_LINE_BIAS;
  s.dirtyFlags |= VO_DIRTY_VIEWPORT;
}
