// glRenderMode, the feedback and selection buffers and the name stack.
#include "render_mode.h"

#include "context.h"
#include "current_context.h"
#include "default_state.h"
#include "fallback.h"
#include "memory.h"
#include "state_block.h"
#include "texture_state.h"

namespace {

// Not a pure test: it records GL_INVALID_OPERATION when it returns true, so callers just return
// and must not report the error again.
bool InsideBeginEnd() {
  if ((vo_liveState.stateFlags & VO_SF_IN_BEGIN) == 0) return false;
  VO_RecordFirstError(GL_INVALID_OPERATION);
  return true;
}

// Feedback types with texture coordinates keep texturing on in feedback mode.
void SetFeedbackType(GLenum type) {
  // Both branches rewrite the bit, so going from a textured type to GL_2D removes it again.
  uint32_t& enables = vo_liveState.textureEnables;
  const bool textured = type == GL_3D_COLOR_TEXTURE || type == GL_4D_COLOR_TEXTURE;
  enables = textured ? enables | VO_TEXTURE_FEEDBACK : enables & ~VO_TEXTURE_FEEDBACK;
}

// What glRenderMode returns for the mode being left.
GLint LeftModeResult(const VO_Context& context) {
  // Feedback counts the values written, selection the hit records, and either gives -1 after an
  // overflow. It reads the mode and the counters, so it has to run before renderMode is replaced
  // and before Rewind.
  switch (context.renderMode) {
    case GL_FEEDBACK:
      return context.feedback.overflow != 0
                 ? -1
                 : static_cast<GLint>(context.feedback.write - context.feedback.base);
    case GL_SELECT:
      return context.select.overflow != 0 ? -1 : static_cast<GLint>(context.select.hitCount);
    default:
      return 0;
  }
}

// Prepares the records of the mode being entered; GL_RENDER needs nothing. Entering the same mode
// again also starts over at the beginning of its buffer.
void Rewind(VO_Context& context, GLenum mode) {
  if (mode == GL_FEEDBACK) {
    context.feedback.overflow = 0;
    context.feedback.write = context.feedback.base;
  } else if (mode == GL_SELECT) {
    VO_SelectRecord& select = context.select;
    select.write = select.buffer;
    select.overflow = 0;
    select.top = select.nameStack;
    select.hitOpen = 0;
    select.hitCount = 0;
    select.currentHit = nullptr;
  }
}

// The name-stack commands act only in selection mode; each closes the open hit record.
VO_SelectRecord* SelectingRecord() {
  // The order matters: a call inside glBegin/glEnd records an error in any mode, while one outside
  // selection mode is silently ignored.
  if (InsideBeginEnd() || vo_liveState.renderMode != GL_SELECT) return nullptr;
  VO_SelectRecord* select = vo_liveState.selectRecord;
  // Happens before the caller checks the stack, so even a command that then fails with underflow
  // or overflow closes the record.
  select->hitOpen = 0;
  return select;
}

}  // namespace

void VO_InitFeedbackState(VO_FeedbackRecord* feedback) {
  feedback->overflow = 0;
  feedback->type = GL_2D;
}

void VO_InitSelectState(VO_SelectRecord* select) {
  select->overflow = 0;
  select->hitOpen = 0;
  // While this is null, VO_RenderMode refuses GL_SELECT.
  select->buffer = nullptr;
  select->size = 0;
  select->write = nullptr;
  select->hitCount = 0;
  select->top = select->nameStack;
}

// Arguments are checked before the render-mode state changes, so a refused call returns 0 and
// leaves the old mode running. Feedback and selection set a fallback reason for all classes, and
// GL_RENDER clears it.
GLint VO_RenderMode(GLenum mode) {
  if (InsideBeginEnd()) return 0;
  VO_Context* context = vo_currentContext;
  switch (mode) {
    case GL_RENDER:
      VO_ClearFallbackReason(context, VO_REASON_RENDER_MODE, VO_CLASSES_ALL);
      break;
    case GL_FEEDBACK:
    case GL_SELECT: {
      // A null buffer counts as none given: the writers would store through it.
      const bool given = mode == GL_FEEDBACK ? context->feedback.base != nullptr
                                             : context->select.buffer != nullptr;
      if (!given) {
        VO_RecordFirstError(GL_INVALID_OPERATION);
        return 0;
      }
      VO_SetFallbackReason(context, VO_REASON_RENDER_MODE, VO_CLASSES_ALL);
      break;
    }
    default:
      VO_RecordFirstError(GL_INVALID_ENUM);
      return 0;
  }
  VO_StateBlock& s = vo_liveState;
  s.feedbackRecord = &context->feedback;
  s.selectRecord = &context->select;
  VO_SetRenderModeState(mode);
  // Taken before Rewind, which would reset the counters when the same mode is entered again: with
  // three hits, GL_SELECT to GL_SELECT returns 3 and starts from 0.
  const GLint result = LeftModeResult(*context);
  context->renderMode = mode;
  // Runs after renderMode is stored, so the hook finds the new mode in the context.
  context->hooks.validateHook(context);
  Rewind(*context, mode);
  return result;
}

void VO_FeedbackBuffer(GLsizei size, GLenum type, GLfloat* buffer) {
  if (InsideBeginEnd()) return;
  // The range test works because the five feedback types have consecutive enum values.
  if (type < GL_2D || type > GL_4D_COLOR_TEXTURE) {
    VO_RecordFirstError(GL_INVALID_ENUM);
    return;
  }
  if (size < 0) {
    VO_RecordFirstError(GL_INVALID_VALUE);
    return;
  }
  VO_Context* context = vo_currentContext;
  // The buffer can't be replaced while feedback is being written to it. A null buffer is accepted
  // here and refused later by VO_RenderMode.
  if (context->renderMode == GL_FEEDBACK) {
    VO_RecordFirstError(GL_INVALID_OPERATION);
    return;
  }
  VO_FeedbackRecord& feedback = context->feedback;
  feedback.base = feedback.write = buffer;
  feedback.size = static_cast<uint32_t>(size);
  feedback.overflow = 0;
  feedback.type = type;
  SetFeedbackType(type);
}

void VO_SelectBuffer(GLsizei size, GLuint* buffer) {
  if (InsideBeginEnd()) return;
  if (size < 0) {
    VO_RecordFirstError(GL_INVALID_VALUE);
    return;
  }
  VO_Context* context = vo_currentContext;
  if (context->renderMode == GL_SELECT) {
    VO_RecordFirstError(GL_INVALID_OPERATION);
    return;
  }
  // The hit count and name stack are left alone here; Rewind resets them when selection mode is
  // entered.
  VO_SelectRecord& select = context->select;
  select.buffer = select.write = buffer;
  select.size = static_cast<uint32_t>(size);
  select.overflow = 0;
}

void VO_PassThrough(GLfloat token) {
  if (InsideBeginEnd() || vo_liveState.renderMode != GL_FEEDBACK) return;
  // The marker goes first so that a reader of the buffer can tell the value after it from vertex
  // data.
  VO_FeedbackWriteFloat(VO_PASS_THROUGH_TOKEN);
  VO_FeedbackWriteFloat(token);
}

void VO_InitNames() {
  if (VO_SelectRecord* select = SelectingRecord()) select->top = select->nameStack;
}

void VO_LoadName(GLuint name) {
  VO_SelectRecord* select = SelectingRecord();
  if (select == nullptr) return;
  if (select->top == select->nameStack) {
    VO_RecordFirstError(GL_INVALID_OPERATION);
    return;
  }
  // top points one past the last name, so the current name is top[-1]. On an empty stack that
  // would lie before the array, hence the check above.
  select->top[-1] = name;
}

void VO_PushName(GLuint name) {
  VO_SelectRecord* select = SelectingRecord();
  if (select == nullptr) return;
  // The stack is full once top is VO_NAME_STACK_DEPTH entries past the base; a further push would
  // write beyond the array.
  if (select->top == select->nameStack + VO_NAME_STACK_DEPTH) {
    VO_RecordFirstError(GL_STACK_OVERFLOW);
    return;
  }
  *select->top++ = name;
}

void VO_PopName() {
  VO_SelectRecord* select = SelectingRecord();
  if (select == nullptr) return;
  if (select->top == select->nameStack) {
    VO_RecordFirstError(GL_STACK_UNDERFLOW);
    return;
  }
  --select->top;
}
