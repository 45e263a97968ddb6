// The defaults of a new context record: what glPushAttrib would save of a context that no
// command has touched yet.
#include <algorithm>
#include <iterator>

#include "context.h"
#include "list.h"
#include "pixel_commands.h"
#include "texture_objects.h"

namespace {

constexpr GLuint kStencilMask = 255;

GLenum DefaultColorBuffer(const VO_Context* context) {
  return context->doubleBuffered != 0 ? GL_BACK : GL_FRONT;
}

void InitColorBufferState(VO_Context* context) {
  context->ditherEnable = 1;
  context->alphaFunc = GL_ALWAYS;
  context->alphaRef = 0.0f;
  context->blendSource = GL_ONE;
  context->blendDest = GL_ZERO;
  context->logicOp = GL_COPY;
  std::fill(std::begin(context->clearColor), std::end(context->clearColor), 0.0f);
  std::fill(std::begin(context->colorWrite), std::end(context->colorWrite), uint8_t{1});
  context->drawBufferMode = DefaultColorBuffer(context);
  context->requestedDrawBuffer = context->drawBufferMode;
  const VO_Buffer& front = context->frontBuffer;
  context->indexWriteMask = context->colorIndexMode != 0 ? front.mask : 0;
  // The current attributes the path change re-issues: white in the colour buffer's units.
  float* saved = context->savedCurrent;
  std::fill(saved, saved + VO_SAVED_COLOR, 1.0f);
  for (uint32_t c = 0; c < 4; ++c) {
    saved[VO_SAVED_COLOR + c] = context->rgbaMode != 0 ? front.scale[c] : 1.0f;
  }
}

void InitStencilState(VO_Context* context) {
  context->stencilFunc = GL_ALWAYS;
  context->stencilRef = 0;
  context->stencilValueMask = kStencilMask;
  context->stencilWriteMask = kStencilMask;
  context->stencilFail = GL_KEEP;
  context->stencilDepthFail = GL_KEEP;
  context->stencilDepthPass = GL_KEEP;
  context->clearStencil = 0;
}

void InitDepthState(VO_Context* context) {
  context->depthFunc = GL_LESS;
  context->clearDepth = 1.0;
  context->depthWriteEnable = 1;
}

}  // namespace

bool VO_InitDefaultState(VO_Context* context) {
  VO_InstallBufferHooks(context);
  context->attribStackTop = context->attribStack;
  std::fill(std::begin(context->hints), std::end(context->hints), GLenum{GL_DONT_CARE});
  context->renderMode = GL_RENDER;
  VO_InitFeedbackState(&context->feedback);
  VO_InitSelectState(&context->select);
  // glRenderMode points the live block at the records; nothing writes them before.
  context->saved.feedbackRecord = nullptr;
  context->saved.selectRecord = nullptr;
  InitColorBufferState(context);
  InitStencilState(context);
  InitDepthState(context);
  std::fill(std::begin(context->polygonStipple), std::end(context->polygonStipple), ~0u);
  std::fill(std::begin(context->polygonStippleChip), std::end(context->polygonStippleChip), ~0u);
  const bool pixelMaps = VO_InitPixelDefaults(context);
  std::fill(std::begin(context->clearAccum), std::end(context->clearAccum), 0.0f);
  VO_InitContextTextures(context);
  VO_InitListState(context);
  // The inverse colour scales are kept in the front buffer alone.
  VO_Buffer& front = context->frontBuffer;
  for (uint32_t c = 0; c < 4; ++c) {
    front.inverseScale[c] = 1.0f / front.scale[c];
  }
  return pixelMaps;
}
