/*
 * Answers string queries straight from pointers held by the current context, so a call builds
 * nothing; the begin/end test comes before the name is looked at.
 */
#include "query_string.h"

#include "context.h"
#include "current_context.h"
#include "memory.h"
#include "state_block.h"

const GLubyte* VO_QueryExtraString(GLenum /*name*/) { return nullptr; }

const GLubyte* VO_GetString(GLenum name) {
  if ((vo_liveState.stateFlags & VO_SF_IN_BEGIN) != 0) {
    VO_RecordFirstError(GL_INVALID_OPERATION);
    return nullptr;
  }
  // A known name reads through this pointer, so a context must be current.
  const VO_Context* context = vo_currentContext;
  const char* text = nullptr;
  switch (name) {
    case GL_VENDOR: text = context->vendor; break;
    case GL_RENDERER: text = context->renderer; break;
    case GL_VERSION: text = context->version; break;
    case GL_EXTENSIONS: text = context->extensions; break;
    default: VO_RecordFirstError(GL_INVALID_ENUM); return nullptr;
  }
  return reinterpret_cast<const GLubyte*>(text);
}
