// glGetMapfv, glGetMapdv and glGetMapiv.
#pragma once

#include "gl11.h"

// One map query in three output types; errors leave v unwritten.
void VO_GetMapfv(GLenum target, GLenum query, GLfloat* v);
void VO_GetMapdv(GLenum target, GLenum query, GLdouble* v);
void VO_GetMapiv(GLenum target, GLenum query, GLint* v);
