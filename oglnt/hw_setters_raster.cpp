// The rasterisation, viewport and matrix-mode wrappers of the hardware path: each runs the
// generic routine and, when that succeeded, marks its change item and tells whoever keeps a
// copy of the state.
#include "enable.h"
#include "hw_setters.h"
#include "hw_setters_support.h"
#include "matrix_current.h"
#include "soft/fragment_state.h"
#include "raster_state.h"
#include "window_state.h"

using namespace vo_hw;

namespace {

// The wrappers whose only work of their own is the change item.
template <typename Generic, typename... Arguments>
void WrapWithItem(uint32_t item, Generic generic, Arguments... arguments) {
  if (VO_RunGeneric(generic, arguments...)) {
    MarkItem(item);
  }
}

// The accumulation storage follows the window: it is dropped when its size no longer matches,
// so that its next use allocates it again.
void FitAccumToWindow(VO_Context* context, const VO_WindowExtent& window) {
  VO_Buffer& accum = context->accumBuffer;
  if (context->hasAccum == 0 || (accum.width == window.width && accum.height == window.height)) {
    return;
  }
  VO_FreeBufferStorage(&accum);
  accum.width = 0;
  accum.height = 0;
}

}  // namespace

void VO_HwViewport(GLint x, GLint y, GLsizei width, GLsizei height) {
  // The generic routine validates and clamps the size first: a refused call changes nothing.
  if (!VO_RunGeneric(VO_Viewport, x, y, width, height)) {
    return;
  }
  VO_Context* context = vo_currentContext;
  context->viewport[0] = static_cast<float>(x);
  context->viewport[1] = static_cast<float>(y);
  context->viewport[2] = static_cast<float>(width);
  context->viewport[3] = static_cast<float>(height);
  VO_WindowExtent window{};
  context->hooks.windowRectHook(context, &window);
  VO_UpdateWindowOrigin(window.x, window.y, window.width, window.height);
  FitAccumToWindow(context, window);
  MarkItem(VO_ITEM_VIEWPORT);
  VO_SwSetWindowOrigin(x, y);
}

void VO_HwScissor(GLint x, GLint y, GLsizei width, GLsizei height) {
  WrapWithItem(VO_ITEM_SCISSOR, VO_Scissor, x, y, width, height);
}

void VO_HwPolygonMode(GLenum face, GLenum mode) {
  WrapWithItem(VO_ITEM_POLYGON_MODE, VO_PolygonMode, face, mode);
}

void VO_HwPointSize(GLfloat size) {
  WrapWithItem(VO_ITEM_POINT, VO_PointSize, size);
}

void VO_HwLineWidth(GLfloat width) {
  WrapWithItem(VO_ITEM_LINE, VO_LineWidth, width);
}

void VO_HwLineStipple(GLint factor, GLushort pattern) {
  WrapWithItem(VO_ITEM_LINE, VO_LineStipple, factor, pattern);
}

void VO_HwFrontFace(GLenum mode) {
  if (VO_RunGeneric(VO_FrontFace, mode)) {
    ValidateState(vo_currentContext);
    MarkItem(VO_ITEM_FRONT_FACE);
  }
}

void VO_HwCullFace(GLenum mode) {
  if (VO_RunGeneric(VO_CullFace, mode)) {
    ValidateState(vo_currentContext);
    MarkItem(VO_ITEM_CULL_FACE);
  }
}

void VO_HwShadeModel(GLenum mode) {
  if (VO_RunGeneric(VO_ShadeModel, mode)) {
    VO_Context* context = vo_currentContext;
    VO_MarkStateChanged(context);
    ValidateState(context);
    MarkItem(VO_ITEM_SHADE_MODEL);
  }
}

void VO_HwMatrixMode(GLenum mode) {
  // The generic routine chooses the live matrix and marks the item; the context's mode chooses
  // the stack of the matrix commands.
  if (VO_RunGeneric(VO_MatrixMode, mode)) {
    vo_currentContext->matrixMode = mode;
  }
}
