// The texture queries: environment, parameters of the bound textures, level parameters and
// the read-back of a level's texels under the pack state.
#pragma once

#include "gl11.h"

void VO_GetTexEnvfv(GLenum target, GLenum pname, GLfloat* params);
void VO_GetTexEnviv(GLenum target, GLenum pname, GLint* params);
void VO_GetTexParameterfv(GLenum target, GLenum pname, GLfloat* params);
void VO_GetTexParameteriv(GLenum target, GLenum pname, GLint* params);
void VO_GetTexLevelParameterfv(GLenum target, GLint level, GLenum pname, GLfloat* params);
void VO_GetTexLevelParameteriv(GLenum target, GLint level, GLenum pname, GLint* params);
void VO_GetTexImage(GLenum target, GLint level, GLenum format, GLenum type, GLvoid* pixels);
