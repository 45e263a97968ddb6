// Placeholder: the software rasterizer work replaces this file.
#include "placeholder_software_rasterizer.h"

#include "buffers.h"
#include "context.h"

void* vo_swStencilBuffer = nullptr;
void* vo_swColorBuffer = nullptr;
int32_t vo_swWidth = 0;
int32_t vo_swHeight = 0;
int32_t vo_swWindowOriginX = 0;
int32_t vo_swWindowOriginY = 0;

namespace {

constexpr float kAccumOne = 32767.0f;
constexpr uint32_t kDepthMaximum = 0xffffff;

void IgnorePair(VO_Buffer* /*buffer*/, uint32_t /*first*/, uint32_t /*second*/) {}
void Nothing() {}
void DropPoint(const VO_BufferPoint* /*point*/) {}
BOOL Accept(uint32_t /*first*/, uint32_t /*second*/) { return TRUE; }
uint32_t Zero(uint32_t /*value*/) { return 0; }

void ValidateColor(VO_Buffer* buffer) {
  buffer->methods.color.pointStore = DropPoint;
}

void SetColorSize(VO_Buffer* buffer, int32_t width, int32_t height) {
  buffer->width = width;
  buffer->height = height;
  buffer->rowPitch = width;
}

void ValidateDepth(VO_Buffer* buffer) {
  buffer->methods.depth.accept4 = Accept;
}

void ResizeAccum(VO_Context* /*context*/, VO_Buffer* buffer, int32_t width, int32_t height) {
  VO_ResizeAncillaryBuffer(buffer, width, height);
  buffer->rowPitch = buffer->width;
}

void ClearAccum(VO_Context* /*context*/, VO_Buffer* /*buffer*/) {}

}  // namespace

void VO_InitAccumBuffer(VO_Context* context, VO_Buffer* buffer) {
  buffer->kind = VO_BUFFER_ACCUM;
  buffer->context = context;
  buffer->elementSize = 8;
  if (context->rgbaMode != 0) {
    for (int c = 0; c < 4; ++c) {
      buffer->scale[c] = kAccumOne / context->frontBuffer.scale[c];
      buffer->inverseScale[c] = 1.0f / buffer->scale[c];
    }
  }
  VO_AccumBufferMethods& methods = buffer->methods.accum;
  methods.nop = Nothing;
  methods.resize = ResizeAccum;
  methods.clear = ClearAccum;
}

void VO_InitDepthBuffer(VO_Context* context, VO_Buffer* buffer) {
  *buffer = VO_Buffer{};
  buffer->kind = VO_BUFFER_DEPTH;
  buffer->context = context;
  buffer->elementSize = 3;
  buffer->mask = 0xffffffff;
  buffer->depthMaximum = kDepthMaximum;
  VO_DepthBufferMethods& methods = buffer->methods.depth;
  methods.validate = ValidateDepth;
  methods.accept2 = methods.accept3 = methods.accept5 = methods.accept6 = Accept;
  methods.zero7 = Zero;
}

void VO_InitStencilBuffer(VO_Context* context, VO_Buffer* buffer) {
  buffer->kind = VO_BUFFER_STENCIL;
  buffer->context = context;
  buffer->elementSize = 1;
  buffer->methods.stencil.zero = Zero;
}

void VO_InitColorBufferMethods(VO_Buffer* buffer) {
  VO_ColorBufferMethods& methods = buffer->methods.color;
  methods.validate = ValidateColor;
  methods.resize = SetColorSize;
  methods.ignore3 = methods.ignore5 = methods.ignore6 = IgnorePair;
  methods.nop = Nothing;
}

void VO_SwResetFragmentState() {}

void VO_SwSetStencilBuffer(void* data) {
  vo_swStencilBuffer = data;
}

void VO_SwSetColorBuffer(void* data) {
  vo_swColorBuffer = data;
}

void VO_SwSetBufferSize(int32_t width, int32_t height) {
  vo_swWidth = width;
  vo_swHeight = height;
}

void VO_SwSetWindowOrigin(int32_t x, int32_t y) {
  vo_swWindowOriginX = x;
  vo_swWindowOriginY = y;
}
