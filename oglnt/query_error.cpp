/*
 * Takes the first error out of the live state block, but inside glBegin/glEnd leaves it pending
 * there.
 */
#include "query_error.h"

#include "memory.h"
#include "state_block.h"

GLenum VO_GetError() {
  VO_StateBlock& s = vo_liveState;
  if ((s.stateFlags & VO_SF_IN_BEGIN) != 0) {
    VO_RecordFirstError(GL_INVALID_OPERATION);
    return GL_NO_ERROR;
  }
  const GLenum error = s.errorCode;
  s.errorCode = GL_NO_ERROR;
  s.callFailed = GL_NO_ERROR;
  return error;
}
