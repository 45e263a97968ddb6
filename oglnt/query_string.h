// glGetString: a driver-specific string first, else the current context's strings.
#pragma once

#include "gl11.h"

// The driver-specific string of a name; there is none, so always null.
const GLubyte* VO_QueryExtraString(GLenum name);

// GL_VENDOR, GL_RENDERER, GL_VERSION and GL_EXTENSIONS give the current context's strings.
// Any other name records GL_INVALID_ENUM, and a call between glBegin and glEnd
// GL_INVALID_OPERATION (first-error word only); both return null.
const GLubyte* VO_GetString(GLenum name);
