// glGetError: the first error recorded since the last call.
#pragma once

#include "gl11.h"

// Returns the first-error word and clears both error words. Between glBegin and glEnd it
// records GL_INVALID_OPERATION (when no error is pending) and returns GL_NO_ERROR.
GLenum VO_GetError();
