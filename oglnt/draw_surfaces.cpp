// The context's buffer hooks: which colour descriptors are drawn into and read from, and the
// re-derivation of the buffers after a state change.
#include "context.h"

namespace {

// The descriptor a buffer mode names; `current` for a mode that names none of the context's
// descriptors. GL_FRONT_AND_BACK counts as back only for drawing.
VO_Buffer* SurfaceFor(VO_Context* context, GLenum mode, VO_Buffer* current, bool drawing) {
  switch (mode) {
    case GL_FRONT:
      return context->frontSurface;
    case GL_BACK:
      return context->backSurface != nullptr ? context->backSurface : current;
    case GL_FRONT_AND_BACK:
      if (!drawing) {
        return current;
      }
      return context->doubleBuffered != 0 ? context->backSurface : context->frontSurface;
    default:
      return current;
  }
}

// A descriptor the pixel format does not have was never given methods.
void Validate(VO_Buffer& buffer) {
  if (buffer.methods.color.validate != nullptr) {
    buffer.methods.color.validate(&buffer);
  }
}

}  // namespace

void VO_InstallBufferHooks(VO_Context* context) {
  context->hooks.drawSurfaceHook = VO_PickDrawSurfaces;
  context->hooks.validateHook = VO_ValidateContextState;
}

void VO_PickDrawSurfaces(VO_Context* context) {
  context->drawSurface =
      SurfaceFor(context, context->drawBufferMode, context->drawSurface, true);
  context->readSurface =
      SurfaceFor(context, context->pixel.readBuffer, context->readSurface, false);
}

void VO_ValidateContextState(VO_Context* context) {
  Validate(context->frontBuffer);
  if (context->doubleBuffered != 0) {
    Validate(context->backBuffer);
  }
  if (context->hasDepth != 0 && context->depthBuffer.methods.depth.validate != nullptr) {
    context->depthBuffer.methods.depth.validate(&context->depthBuffer);
  }
  VO_PickDrawSurfaces(context);
  context->pointStore =
      context->drawSurface != nullptr ? context->drawSurface->methods.color.pointStore : nullptr;
}
