// The generic cores of glTexEnv, glTexParameter and glTexGen: they check their arguments,
// update the texture records of the live state block and mark texture state dirty. A refused
// call records its error in the per-call and first-error words and changes nothing. The
// hardware-path wrappers run them first.
#pragma once

#include "gl11.h"
#include "texture_state.h"

struct VO_Context;

void VO_TexEnvfv(GLenum target, GLenum pname, const GLfloat* params);
void VO_TexEnviv(GLenum target, GLenum pname, const GLint* params);
void VO_TexParameterfv(GLenum target, GLenum pname, const GLfloat* params);
void VO_TexParameteriv(GLenum target, GLenum pname, const GLint* params);
void VO_TexGendv(GLenum coord, GLenum pname, const GLdouble* params);
void VO_TexGenfv(GLenum coord, GLenum pname, const GLfloat* params);
void VO_TexGeniv(GLenum coord, GLenum pname, const GLint* params);

// The eye plane as given times the inverse of the current modelview (a row vector).
void VO_TransformTexGenEyePlane(VO_TexGenCoord* coord);
// The derived plane for the current modelview: d[i] = sum of e[k] x m[4i + k].
void VO_RefreshTexGenPlane(VO_TexGenCoord* coord);

// The live parameters of GL_TEXTURE_1D or GL_TEXTURE_2D into the bound texture and the
// context's parameter copy.
void VO_SyncBoundTextureParams(VO_Context* context, GLenum target);
