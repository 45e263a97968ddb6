// Placeholder for the routines the hardware-path state setters hand their values to, until the
// work that owns each group builds them; every call is recorded so that the setters' tests can
// read what reached it. Which work replaces which group (each deletes its part of this header
// and of placeholder_texture_state_cores.cpp, and switches the setters to the real names):
// - the texture state work: the glTexEnv, glTexParameter and glTexGen cores, and the copy of
//   a changed parameter into the bound texture and the context's parameter copies.
#pragma once

#include <cstdint>

#include "gl11.h"
#include "register_image.h"

struct VO_Context;

// One recorded call: the routine's name, its enum or integer arguments and up to four values
// (as many as the parameter name carries).
struct VO_PlaceholderStateCall {
  const char* routine;
  uint32_t words[3];
  double values[4];
  uint32_t valueCount;
};

inline constexpr uint32_t VO_PLACEHOLDER_STATE_LOG = 64;
extern VO_PlaceholderStateCall vo_placeholderStateCalls[VO_PLACEHOLDER_STATE_LOG];
extern uint32_t vo_placeholderStateCallCount;  // may exceed the log; later calls are counted
// When non-zero, the cores record this code (vo_callFailed and vo_errorCode) instead of
// accepting their arguments.
extern GLenum vo_placeholderCoreError;
void VO_Placeholder_ResetStateCalls();

// ---- Texture state cores ---------------------------------------------------------------
void VO_Placeholder_TexEnvfv(GLenum target, GLenum pname, const GLfloat* params);
void VO_Placeholder_TexEnviv(GLenum target, GLenum pname, const GLint* params);
void VO_Placeholder_TexParameterfv(GLenum target, GLenum pname, const GLfloat* params);
void VO_Placeholder_TexParameteriv(GLenum target, GLenum pname, const GLint* params);
void VO_Placeholder_TexGenfv(GLenum coord, GLenum pname, const GLfloat* params);
void VO_Placeholder_TexGendv(GLenum coord, GLenum pname, const GLdouble* params);
void VO_Placeholder_TexGeniv(GLenum coord, GLenum pname, const GLint* params);
// Stands for writing the live parameters of `target` into its bound texture and the context's
// parameter copy.
void VO_Placeholder_SyncBoundTextureParams(VO_Context* context, GLenum target);
