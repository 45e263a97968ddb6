// The draw-buffer mode of the context and the colour writes it allows.
#include "draw_buffer.h"

#include "context.h"
#include "current_context.h"
#include "memory.h"
#include "state_block.h"

namespace {

// What a mode asks of the context: the mode stored, or an error and nothing stored.
struct Choice {
  bool store;
  GLenum mode;
  GLenum error;  // recorded even when a mode is stored
};

constexpr Choice Store(GLenum mode, GLenum error = GL_NO_ERROR) {
  return {true, mode, error};
}

constexpr Choice Refuse(GLenum error) {
  return {false, GL_NONE, error};
}

Choice ChooseMode(const VO_Context* context, GLenum mode) {
  const bool doubled = context->doubleBuffered != 0;
  switch (mode) {
    case GL_NONE:
      // The earlier mode stays, so the draw surface is still picked from it; only
      // requestedDrawBuffer remembers the GL_NONE.
      return Store(context->drawBufferMode);
    case GL_FRONT_LEFT:
    case GL_FRONT:
      return Store(GL_FRONT);
    case GL_BACK_LEFT:
    case GL_BACK:
      return doubled ? Store(GL_BACK) : Store(GL_FRONT, GL_INVALID_OPERATION);
    case GL_LEFT:
    case GL_FRONT_AND_BACK:
      return Store(doubled ? GLenum{GL_FRONT_AND_BACK} : GLenum{GL_FRONT});
    case GL_FRONT_RIGHT:
    case GL_BACK_RIGHT:
    case GL_RIGHT:
      return Refuse(GL_INVALID_OPERATION);
    default:
      break;
  }
  if (mode >= GL_AUX0 && mode <= GL_AUX3) {
    // With auxBuffers at 2, GL_AUX1 gives index 1 and is stored, while GL_AUX2 gives 2 and is
    // refused.
    const auto index = static_cast<int32_t>(mode - GL_AUX0);
    return index < context->auxBuffers ? Store(mode) : Refuse(GL_INVALID_OPERATION);
  }
  return Refuse(GL_INVALID_ENUM);
}

}  // namespace

void VO_DrawBuffer(GLenum mode) {
  if ((vo_liveState.stateFlags & VO_SF_IN_BEGIN) != 0) {
    VO_RecordFirstError(GL_INVALID_OPERATION);
    return;
  }
  VO_Context* context = vo_currentContext;
  const Choice choice = ChooseMode(context, mode);
  if (choice.error != GL_NO_ERROR) {
    VO_RecordFirstError(choice.error);
  }
  if (!choice.store) {
    return;
  }
  // Read before requestedDrawBuffer is overwritten below, or the switch into or out of GL_NONE
  // would go unnoticed.
  const bool writesWereOff = context->requestedDrawBuffer == GL_NONE;
  context->drawBufferMode = choice.mode;
  // The raw argument, not the resolved mode: GL_BACK on a single-buffered context leaves GL_BACK
  // here and GL_FRONT in drawBufferMode.
  context->requestedDrawBuffer = mode;
  // VO_ValidateContextState, as installed by VO_InstallBufferHooks, picks the surface from
  // drawBufferMode and sets pointStore from it. So it runs after the mode is stored and before
  // pointStore is cleared for GL_NONE.
  context->hooks.validateHook(context);
  const bool writesOff = mode == GL_NONE;
  if (writesOff) {
    context->pointStore = nullptr;  // the software path writes no colour either
  }
  if (writesOff != writesWereOff) {
    VO_SendColorMask(context);
  }
}

void VO_SendColorMask(VO_Context* context) {
  const bool none = context->requestedDrawBuffer == GL_NONE;
  // colorWrite itself is not changed by GL_NONE, so choosing a buffer again brings the same mask
  // back.
  const uint8_t* write = context->colorWrite;
  VO_DeviceSetColorMask(context->device, none ? 0 : write[0], none ? 0 : write[1],
                        none ? 0 : write[2], none ? 0 : write[3]);
  vo_liveState.dirtyFlags |= VO_DIRTY_DEVICE;
}

bool VO_WritesColor(const VO_Context* context) {
  // drawBufferMode can't answer this, as it still names the previous buffer after GL_NONE.
  return context->requestedDrawBuffer != GL_NONE;
}
