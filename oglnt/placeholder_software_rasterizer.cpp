// Placeholder: the accumulation buffer work replaces this file.
#include "placeholder_software_rasterizer.h"

#include "buffers.h"
#include "context.h"

namespace {

// Fills in the accumulation buffer's record: its kind, owning context, element size, method
// pointers and, in an RGBA context, the colour scales.
constexpr float kAccumOne = 32767.0f;

void ResizeAccum(VO_Context* /*context*/, VO_Buffer* buffer, int32_t width, int32_t height) {
  VO_ResizeAncillaryBuffer(buffer, width, height);
  // The pitch is taken from the record after the resize, so the order matters.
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
      // A front scale of 255 gives about 128.5, with an inverse near 0.00778; the front buffer's
      // scales must be set first.
      buffer->scale[c] = kAccumOne / context->frontBuffer.scale[c];
      buffer->inverseScale[c] = 1.0f / buffer->scale[c];
    }
  }
  VO_AccumBufferMethods& methods = buffer->methods.accum;
  methods.nop = VO_BufferMethodNop;
  methods.resize = ResizeAccum;
  methods.clear = ClearAccum;
}
