// The software rasterizer's fragment state: one record for the process that the flush and the
// blend read instead of the context (which operations run, how fragments are written, the blend
// factors and the host copies of the colour and stencil buffers). The buffer words always
// describe the current context's buffers: they are re-pointed at every make-current and cleared
// when their owner goes.
#pragma once

#include <cstdint>

#include "gl11.h"

struct VO_Context;
struct VO_Buffer;

// vo_swFragmentOps
inline constexpr uint32_t VO_SWOP_BLEND = 0x02;

// vo_swWriteMode
inline constexpr int32_t VO_SWWRITE_EMIT = 1;  // each fragment to the chip as a point
inline constexpr int32_t VO_SWWRITE_HOST = 2;  // into the host colour buffer (colour index)

// vo_swBlendClass: the factor pair, 0 for every pair without a row of its own.
enum : int32_t {
  VO_SWBLEND_GENERAL = 0,
  VO_SWBLEND_REPLACE = 1,    // GL_ONE, GL_ZERO
  VO_SWBLEND_SRC_ALPHA = 2,  // GL_SRC_ALPHA, GL_ZERO
  VO_SWBLEND_ALPHA = 3,      // GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA
  VO_SWBLEND_ADD_ALPHA = 4,  // GL_SRC_ALPHA, GL_ONE
  VO_SWBLEND_SATURATE = 5,   // GL_SRC_ALPHA_SATURATE, GL_ONE
};

extern uint32_t vo_swFragmentOps;
extern int32_t vo_swWriteMode;
extern int32_t vo_swBlendClass;
extern GLenum vo_swBlendSource;
extern GLenum vo_swBlendDest;
extern int32_t vo_swWidth;   // of the host buffers, also their row pitch
extern int32_t vo_swHeight;
extern void* vo_swColorBuffer;    // the draw record's storage, or null
extern void* vo_swStencilBuffer;  // one byte a pixel, or null
// Elements the colour storage holds, as its record last sized it: writers stay inside it.
extern int64_t vo_swColorCapacity;

// Recomputes the operations, factors, write mode and blend class from the current context.
void VO_SwUpdateFragmentOps();
// The defaults of a new context.
void VO_SwResetFragmentState();
// Points the buffer words at the context's own buffers (make-current).
void VO_SwBindContext(VO_Context* context);

void VO_SwSetBufferSize(int32_t width, int32_t height);
// The draw record whose storage is the host colour copy (null: none).
void VO_SwSetColorBuffer(const VO_Buffer* record);
void VO_SwSetStencilBuffer(void* data);
void VO_SwSetBlendFunc(GLenum source, GLenum dest);

// Notifications: the next validation re-picks the end-of-primitive handler.
void VO_SwSetDepthFunc(GLenum function);
void VO_SwSetPolygonStipple(const uint32_t* rows);
void VO_SwSetStencilFunc(GLenum function, GLint reference, GLuint valueMask);
void VO_SwSetStencilOp(GLenum fail, GLenum depthFail, GLenum depthPass);
void VO_SwSetStencilMask(GLuint writeMask);
void VO_SwSetScissor(int32_t x, int32_t y, int32_t width, int32_t height);
void VO_SwSetAlphaFunc(GLenum function, float reference);
void VO_SwSetLogicOp(GLenum operation);

// Called by their setters; the software path keeps nothing of them.
void VO_SwSetWindowOrigin(int32_t x, int32_t y);
void VO_SwSetClearColor(float red, float green, float blue, float alpha);
void VO_SwSetClearStencil(GLint value);
