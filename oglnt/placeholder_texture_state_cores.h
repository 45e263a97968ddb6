// Placeholder for the routines the hardware-path state setters hand their values to, until the
// work that owns each group builds them; every call is recorded so that the setters' tests can
// read what reached it. Which work replaces which group (each deletes its part of this header
// and of placeholder_texture_state_cores.cpp, and switches the setters to the real names):
// - the software rasterizer work: its copy of the fragment state.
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

// ---- The software rasterizer's fragment state --------------------------------------------
void VO_Placeholder_SwSetDepthFunc(GLenum function);
void VO_Placeholder_SwSetAlphaFunc(GLenum function, float reference);
void VO_Placeholder_SwSetBlendFunc(GLenum source, GLenum dest);
void VO_Placeholder_SwSetLogicOp(GLenum operation);
void VO_Placeholder_SwSetStencilFunc(GLenum function, GLint reference, GLuint valueMask);
void VO_Placeholder_SwSetStencilOp(GLenum fail, GLenum depthFail, GLenum depthPass);
void VO_Placeholder_SwSetStencilMask(GLuint writeMask);
// The clear colour already in the colour buffer's units; the first word is not used.
void VO_Placeholder_SwSetClearColor(uint32_t unused, float red, float green, float blue,
                                    float alpha);
void VO_Placeholder_SwSetClearStencil(GLint value);
// Keeps the repacked rows in vo_placeholderSwStipple.
void VO_Placeholder_SwSetPolygonStipple(const uint32_t* rows);
extern uint32_t vo_placeholderSwStipple[VO_STIPPLE_WORDS];
