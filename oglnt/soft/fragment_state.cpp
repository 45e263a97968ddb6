/*
 * Holds process-wide copies of the blend pair, the write mode and the host buffer words, so that
 * fragment loops need no context. Values arrive by two routes: setters store them one at a time,
 * and VO_SwUpdateFragmentOps derives the blend and write-mode words together from the current
 * context. VO_SwBindContext passes a context's window size, stencil storage and draw surface
 * through the setters. The stencil, blend and fragment-test setters also raise
 * VO_DIRTY_RASTER_MODES in the live state block.
 */
#include "soft/fragment_state.h"

#include "buffers.h"
#include "context.h"
#include "context_hooks.h"
#include "current_context.h"
#include "state_block.h"

uint32_t vo_swFragmentOps = 0;
int32_t vo_swWriteMode = 0;
int32_t vo_swBlendClass = VO_SWBLEND_GENERAL;
GLenum vo_swBlendSource = GL_ONE;
GLenum vo_swBlendDest = GL_ZERO;
int32_t vo_swWidth = 0;
int32_t vo_swHeight = 0;
void* vo_swColorBuffer = nullptr;
void* vo_swStencilBuffer = nullptr;
int64_t vo_swColorCapacity = 0;

namespace {

struct ClassRow {
  GLenum source;
  GLenum dest;
  int32_t blendClass;
};
constexpr ClassRow kClasses[] = {
    {GL_ONE, GL_ZERO, VO_SWBLEND_REPLACE},
    {GL_SRC_ALPHA, GL_ZERO, VO_SWBLEND_SRC_ALPHA},
    {GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, VO_SWBLEND_ALPHA},
    {GL_SRC_ALPHA, GL_ONE, VO_SWBLEND_ADD_ALPHA},
    {GL_SRC_ALPHA_SATURATE, GL_ONE, VO_SWBLEND_SATURATE},
};

// Only an exact pair matches: GL_ONE with GL_ONE has no row and gets VO_SWBLEND_GENERAL.
int32_t ClassOf(GLenum source, GLenum dest) {
  for (const ClassRow& row : kClasses) {
    if (row.source == source && row.dest == dest) return row.blendClass;
  }
  return VO_SWBLEND_GENERAL;
}

void MarkChanged() { vo_liveState.dirtyFlags |= VO_DIRTY_RASTER_MODES; }

}  // namespace

void VO_SwUpdateFragmentOps() {
  // With no context current, all the words keep their previous values.
  const VO_Context* context = vo_currentContext;
  if (context == nullptr) return;
  const bool emulated = (vo_liveState.frameFlags & VO_FLAG_BLEND_EMULATION) != 0;
  vo_swFragmentOps = context->blendEnable != 0 && emulated ? VO_SWOP_BLEND : 0;
  vo_swBlendSource = context->blendSource;
  vo_swBlendDest = context->blendDest;
  vo_swWriteMode = context->rgbaMode != 0 ? VO_SWWRITE_EMIT : VO_SWWRITE_HOST;
  // The lookup reads the two factor words, so it has to follow their assignment.
  vo_swBlendClass = ClassOf(vo_swBlendSource, vo_swBlendDest);
}

// The GL defaults of the fragment tests need no record here; the new context's own dirty word
// already carries the raster-mode bit their setters would mark, and the context that is current
// meanwhile keeps its own.
void VO_SwResetFragmentState() {
  vo_swFragmentOps = 0;
  vo_swBlendSource = GL_ONE;
  vo_swBlendDest = GL_ZERO;
}

void VO_SwBindContext(VO_Context* context) {
  const VO_ScreenRect& window = context->device->window;
  VO_SwSetBufferSize(window.right - window.left, window.bottom - window.top);
  VO_SwSetStencilBuffer(context->hasStencil != 0 ? context->stencilBuffer.data : nullptr);
  VO_SwSetColorBuffer(context->drawSurface);
}

void VO_SwSetBufferSize(int32_t width, int32_t height) {
  vo_swWidth = width;
  vo_swHeight = height;
}

void VO_SwSetColorBuffer(const VO_Buffer* record) {
  const bool stored = record != nullptr && record->data != nullptr;
  vo_swColorBuffer = stored ? record->data : nullptr;
  // Widened before the multiplication: 65536 by 65536 elements would overflow a 32-bit product.
  // Without storage the capacity is 0, in step with the null pointer.
  vo_swColorCapacity = stored ? int64_t{record->width} * record->height : 0;
}

void VO_SwSetStencilBuffer(void* data) {
  vo_swStencilBuffer = data;
  MarkChanged();
}

// Stores the pair only; vo_swBlendClass is derived from it in VO_SwUpdateFragmentOps.
void VO_SwSetBlendFunc(GLenum source, GLenum dest) {
  vo_swBlendSource = source;
  vo_swBlendDest = dest;
  MarkChanged();
}

// These setters drop their arguments and mark the raster modes even when the value is unchanged.
void VO_SwSetDepthFunc(GLenum) { MarkChanged(); }
void VO_SwSetPolygonStipple(const uint32_t*) { MarkChanged(); }
void VO_SwSetStencilFunc(GLenum, GLint, GLuint) { MarkChanged(); }
void VO_SwSetStencilOp(GLenum, GLenum, GLenum) { MarkChanged(); }
void VO_SwSetStencilMask(GLuint) { MarkChanged(); }
void VO_SwSetScissor(int32_t, int32_t, int32_t, int32_t) { MarkChanged(); }
void VO_SwSetAlphaFunc(GLenum, float) { MarkChanged(); }
void VO_SwSetLogicOp(GLenum) { MarkChanged(); }

void VO_SwSetWindowOrigin(int32_t, int32_t) {}
void VO_SwSetClearColor(float, float, float, float) {}
void VO_SwSetClearStencil(GLint) {}
