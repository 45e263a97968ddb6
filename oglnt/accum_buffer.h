// The accumulation buffer: the board has none, so the driver keeps it in host memory, a
// window-sized array of four signed 16-bit components a pixel (32767 stands for 1.0), with
// glAccum and glClearAccum and the record's methods.
#pragma once

#include <cstdint>

#include "gl11.h"

struct VO_Context;
struct VO_Buffer;

// Fills the record: kind 4, element size 8, scales 32767 / the front buffer's colour scales
// and their inverses (0 in a colour-index context), the method slots.
void VO_InitAccumBuffer(VO_Context* context, VO_Buffer* buffer);

void VO_Accum(GLenum op, GLfloat value);
void VO_ClearAccum(GLfloat red, GLfloat green, GLfloat blue, GLfloat alpha);

// The record's methods. Every operation first grows the storage to the window; all but the
// clear and the resize work on the operation box (the scissor box within the window when
// scissoring is on, else the window). Stored values wrap to 16 bits; they are not saturated.
void VO_SwAccumResize(VO_Context* context, VO_Buffer* buffer, int32_t width, int32_t height);
void VO_SwAccumClear(VO_Context* context, VO_Buffer* buffer);
void VO_SwAccumAccumulate(VO_Context* context, VO_Buffer* buffer, float value);
void VO_SwAccumLoad(VO_Context* context, VO_Buffer* buffer, float value);
void VO_SwAccumMult(VO_Context* context, VO_Buffer* buffer, float value);
void VO_SwAccumAdd(VO_Context* context, VO_Buffer* buffer, float value);
// Writes the box back to the window unblended; the host colour copy is then stale.
void VO_HwAccumReturn(VO_Context* context, VO_Buffer* buffer, float value);
