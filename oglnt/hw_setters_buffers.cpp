// The clear values and the read and draw buffers on the hardware path.
#include <algorithm>

#include "device_tables.h"
#include "draw_buffer.h"
#include "fallback.h"
#include "float_convert.h"
#include "hw_setters.h"
#include "hw_setters_support.h"
#include "soft/fragment_state.h"

using namespace vo_hw;

namespace {

constexpr GLint kStencilBits = 0xff;
// The clear index keeps four bits of fraction.
constexpr uint32_t kFractionBits = 4;
constexpr float kIndexFraction = 1u << kFractionBits;

// The colour buffers of the context: front, and back when double-buffered.
template <typename Each>
void ForEachColorBuffer(VO_Context* context, Each each) {
  each(context->frontBuffer);
  if (context->doubleBuffered != 0) {
    each(context->backBuffer);
  }
}

// What glReadBuffer stores for a mode, or the error it records instead.
struct ReadChoice {
  GLenum mode;
  GLenum error;
};

ReadChoice ChooseReadBuffer(const VO_Context* context, GLenum mode) {
  switch (mode) {
    case GL_FRONT_LEFT:
    case GL_FRONT:
      return {GL_FRONT, GL_NO_ERROR};
    case GL_BACK_LEFT:
    case GL_BACK:
      return context->doubleBuffered != 0 ? ReadChoice{GL_BACK, GL_NO_ERROR}
                                           : ReadChoice{GL_NONE, GL_INVALID_OPERATION};
    case GL_FRONT_RIGHT:
    case GL_BACK_RIGHT:
    case GL_LEFT:
    case GL_RIGHT:
      return {GL_NONE, GL_INVALID_OPERATION};
    default:
      break;
  }
  if (mode >= GL_AUX0 && mode <= GL_AUX3) {
    const auto index = static_cast<int32_t>(mode - GL_AUX0);
    return index < context->auxBuffers ? ReadChoice{mode, GL_NO_ERROR}
                                       : ReadChoice{GL_NONE, GL_INVALID_OPERATION};
  }
  return {GL_NONE, GL_INVALID_ENUM};
}

// The draw surface a mode selects on the chip path; null leaves the surface as it is.
VO_Buffer* HardwareDrawSurface(VO_Context* context, GLenum mode) {
  switch (mode) {
    case GL_FRONT_LEFT:
    case GL_FRONT:
      return context->frontSurface;
    case GL_BACK_LEFT:
    case GL_BACK:
      return context->doubleBuffered != 0 ? context->backSurface : context->frontSurface;
    default:
      return nullptr;
  }
}

}  // namespace

void VO_HwClearColor(GLclampf red, GLclampf green, GLclampf blue, GLclampf alpha) {
  if (RefusedInBegin()) {
    return;
  }
  VO_Context* context = vo_currentContext;
  const float color[4] = {Clamped01(red), Clamped01(green), Clamped01(blue), Clamped01(alpha)};
  std::copy(color, color + 4, context->clearColor);
  if (context->rgbaMode != 0) {
    ForEachColorBuffer(context, [&color](VO_Buffer& buffer) {
      for (uint32_t c = 0; c < 4; ++c) {
        buffer.clearColor[c] = color[c] * buffer.scale[c];
      }
    });
  }
  VO_DeviceSetClearColor(context->device, color[0], color[1], color[2], color[3]);
  MarkItem(VO_ITEM_CLEAR_COLOR);
  const float* scaled = context->frontBuffer.clearColor;
  VO_SwSetClearColor(scaled[0], scaled[1], scaled[2], scaled[3]);
}

void VO_ClearIndex(GLfloat index) {
  if (RefusedInBegin()) {
    return;
  }
  VO_Context* context = vo_currentContext;
  // The index mask widened by the fraction bits.
  const uint32_t mask = context->frontBuffer.mask << kFractionBits | ((1u << kFractionBits) - 1);
  const auto fixed = static_cast<uint32_t>(VO_TruncateToInt(index * kIndexFraction)) & mask;
  context->clearIndex = static_cast<float>(fixed) / kIndexFraction;
  if (context->colorIndexMode != 0) {
    ForEachColorBuffer(context, [context](VO_Buffer& buffer) {
      buffer.clearColor[0] = context->clearIndex;
    });
  }
  VO_DeviceSetClearIndex(context->device,
                         static_cast<uint32_t>(VO_TruncateToInt(context->clearIndex)));
  MarkItem(VO_ITEM_CLEAR_INDEX);
}

void VO_HwClearStencil(GLint value) {
  if (RefusedInBegin()) {
    return;
  }
  VO_Context* context = vo_currentContext;
  const GLint stencil = value & kStencilBits;
  if (context->clearStencil == stencil) {
    return;
  }
  context->clearStencil = stencil;
  VO_DeviceSetClearStencil(context->device, static_cast<uint32_t>(stencil));
  MarkItem(VO_ITEM_CLEAR_STENCIL);
  VO_SwSetClearStencil(stencil);
}

void VO_ReadBuffer(GLenum mode) {
  if (RefusedInBegin()) {
    return;
  }
  VO_Context* context = vo_currentContext;
  const ReadChoice choice = ChooseReadBuffer(context, mode);
  if (choice.error != GL_NO_ERROR) {
    VO_RecordFirstError(choice.error);
    return;
  }
  context->pixel.readBuffer = choice.mode;
  context->pixel.readBufferCopy = mode;
  ValidateState(context);  // picks the read surface
}

void VO_HwDrawBuffer(GLenum mode) {
  if (RefusedInBegin()) {
    return;
  }
  VO_Context* context = vo_currentContext;
  VO_ClearFallbackReason(context, VO_REASON_DRAW_BUFFER, VO_CLASSES_ALL);
  // GL_LEFT names every left buffer: the generic routine stores it as GL_FRONT_AND_BACK.
  const GLenum chipMode = mode == GL_LEFT ? GLenum{GL_FRONT_AND_BACK} : mode;
  const uint32_t code = VO_DrawBufferCode(chipMode, context->doubleBuffered != 0);
  if (code != VO_NO_CODE) {
    if (VO_Buffer* surface = HardwareDrawSurface(context, chipMode)) {
      context->drawSurface = surface;
    }
    VO_DeviceSetDrawBuffer(context->device, code);
    MarkDevice();
  }
  VO_DrawBuffer(mode);
  // The generic routine records a mode it stores as the requested one; a refused mode is never
  // stored.
  if (context->requestedDrawBuffer == mode) {
    MarkItem(VO_ITEM_DRAW_BUFFER);
  }
}
