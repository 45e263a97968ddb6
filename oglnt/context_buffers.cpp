// A context's buffer descriptors from its pixel format, and the host buffers of the current
// context following the window.
#include "context.h"
#include "current_context.h"
#include "accum_buffer.h"
#include "soft/fragment_state.h"

namespace {

constexpr uint32_t kDepthMaximum = 0xffffff;

}  // namespace

bool VO_InitContextBuffers(VO_Context* context, int32_t width, int32_t height) {
  const auto initColor = context->colorIndexMode != 0 ? VO_InitIndexBuffer : VO_InitRgbaBuffer;
  context->frontSurface = &context->frontBuffer;
  context->drawSurface = context->frontSurface;
  initColor(context, &context->frontBuffer);
  if (context->doubleBuffered != 0) {
    context->backSurface = &context->backBuffer;
    context->drawSurface = context->backSurface;
    initColor(context, &context->backBuffer);
  }
  if (context->hasAccum != 0) {
    VO_InitAccumBuffer(context, &context->accumBuffer);
  }
  if (context->hasDepth != 0) {
    VO_InitDepthBuffer(context, &context->depthBuffer);
    context->depthBuffer.depthMaximum = kDepthMaximum;
  }
  if (context->hasStencil != 0) {
    // The storage comes zero-filled: a new context's stencil is all zeros.
    VO_InitStencilBuffer(context, &context->stencilBuffer);
    if (!VO_ResizeAncillaryBuffer(&context->stencilBuffer, width, height)) {
      return false;
    }
    // The rasterizer's buffers are the current context's while there is one.
    if (vo_currentContext == nullptr) {
      VO_SwSetStencilBuffer(context->stencilBuffer.data);
    }
  }
  return true;
}

void VO_ResizeSoftwareBuffers(int32_t width, int32_t height) {
  VO_Context* context = vo_currentContext;
  if (context == nullptr || (vo_liveState.stateFlags & VO_FLAG_SOFTWARE_RASTER) == 0) {
    return;
  }
  // The software stencil test and the stencil reads address the copy with the window's size,
  // and the storage may move: the rasterizer is pointed at it again.
  if (context->hasStencil != 0) {
    VO_ResizeAncillaryBuffer(&context->stencilBuffer, width, height);
    VO_SwSetStencilBuffer(context->stencilBuffer.data);
  }
  if (context->drawSurface != nullptr) {
    VO_ResizeAncillaryBuffer(context->drawSurface, width, height);
    VO_SwSetColorBuffer(context->drawSurface);
  }
  VO_SwSetBufferSize(width, height);
  vo_liveState.frameFlags |= VO_FLAG_CHIP_DREW;
}

void VO_ResizeAccumBuffer(int32_t width, int32_t height) {
  VO_Context* context = vo_currentContext;
  if (context == nullptr || context->hasAccum == 0) {
    return;
  }
  VO_Buffer& accum = context->accumBuffer;
  accum.methods.accum.resize(context, &accum, width, height);
}
