// The fog parameters of the live block. A parameter that changes marks the fog for the next
// validation; an unknown name or mode is GL_INVALID_ENUM and changes nothing.
#pragma once

#include "gl11.h"

// GL_FOG_COLOR reads four values, every other name one.
void VO_Fogfv(GLenum pname, const GLfloat* params);
// The integers as floats: a colour component of 1 is as bright as 1.0.
void VO_Fogiv(GLenum pname, const GLint* params);
