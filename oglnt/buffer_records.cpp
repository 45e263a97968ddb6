// The buffer records of a context: the depth and stencil records and the colour records'
// methods. The chip owns the pixels; the records state the format and the single-pixel path.
#include "buffers.h"
#include "context.h"
#include "geometry/vertex_packets.h"

namespace {

constexpr int32_t kDepthElementSize = 3;
constexpr int32_t kStencilElementSize = 1;
constexpr uint32_t kDepthValueMask = 0xffffffff;
constexpr uint32_t kDepthMaximum = 0xffffff;

// A colour-index context's single pixels go nowhere.
void DropPoint(const VO_BoundsPoint* /*point*/) {}

}  // namespace

void VO_ColorBufferValidate(VO_Buffer* buffer) {
  buffer->methods.color.pointStore =
      buffer->context->rgbaMode != 0 ? VO_EmitPointInBounds : DropPoint;
}

void VO_ColorBufferSetSize(VO_Buffer* buffer, int32_t width, int32_t height) {
  buffer->width = width;
  buffer->height = height;
  buffer->rowPitch = width;
}

void VO_BufferMethodReset(VO_Buffer* buffer) {
  buffer->methods.depth.accept4 = VO_BufferMethodTrue;
}

void VO_BufferMethodIgnore(VO_Buffer* /*buffer*/, uint32_t /*first*/, uint32_t /*second*/) {}
void VO_BufferMethodNop() {}
BOOL VO_BufferMethodTrue(uint32_t /*first*/, uint32_t /*second*/) { return TRUE; }
uint32_t VO_BufferMethodZero(uint32_t /*value*/) { return 0; }

void VO_InitDepthBuffer(VO_Context* context, VO_Buffer* buffer) {
  *buffer = VO_Buffer{};
  buffer->kind = VO_BUFFER_DEPTH;
  buffer->context = context;
  buffer->elementSize = kDepthElementSize;
  buffer->mask = kDepthValueMask;
  buffer->depthMaximum = kDepthMaximum;
  VO_DepthBufferMethods& methods = buffer->methods.depth;
  methods.validate = VO_BufferMethodReset;
  methods.accept2 = methods.accept3 = methods.accept5 = methods.accept6 = VO_BufferMethodTrue;
  methods.zero7 = VO_BufferMethodZero;
}

void VO_InitStencilBuffer(VO_Context* context, VO_Buffer* buffer) {
  buffer->kind = VO_BUFFER_STENCIL;
  buffer->context = context;
  buffer->elementSize = kStencilElementSize;
  buffer->methods.stencil.zero = VO_BufferMethodZero;
}

void VO_InitColorBufferMethods(VO_Buffer* buffer) {
  VO_ColorBufferMethods& methods = buffer->methods.color;
  methods.validate = VO_ColorBufferValidate;
  methods.resize = VO_ColorBufferSetSize;
  methods.ignore3 = methods.ignore5 = methods.ignore6 = VO_BufferMethodIgnore;
  methods.nop = VO_BufferMethodNop;
}
