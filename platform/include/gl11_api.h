// The OpenGL 1.1 functions of the system's OpenGL library, for ordinary GL code. Each calls
// its command's entry in the calling thread's current proc table; while the thread has no
// current context a call does nothing and returns 0.
#pragma once

#include "gl11.h"
#include "oglnt/gl_command_table.h"
#include "win32.h"

#define PLATFORM_GL_PROTOTYPE(name, result, parameters, arguments, kind, slot) \
  PLATFORM_API result APIENTRY gl##name parameters;
VO_GL_COMMANDS(PLATFORM_GL_PROTOTYPE)
#undef PLATFORM_GL_PROTOTYPE
