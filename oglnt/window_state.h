// The window, viewport, scissor and depth-range state of the live block: the window rectangle
// and extent in window units (the pixel size times the window scale S), the viewport and
// scissor integers as given, and the viewport transform from normalised device coordinates to
// window coordinates, y growing downwards. The viewport validation at the next glBegin turns
// them into bounds and clip limits.
#pragma once

#include <cstdint>

#include "gl11.h"

struct VO_Context;

// glViewport: negative sizes are GL_INVALID_VALUE; the size is clamped to the largest viewport
// (the screen rectangle the context was created with). Also drops the line bias.
void VO_Viewport(GLint x, GLint y, GLsizei width, GLsizei height);
// glScissor: negative sizes are GL_INVALID_VALUE.
void VO_Scissor(GLint x, GLint y, GLsizei width, GLsizei height);
// glDepthRange: both clamped to 0..1; the z clip limits are ordered even for a reversed range.
void VO_DepthRange(GLclampd zNear, GLclampd zFar);

// The largest viewport of the current context: its window extent in pixels.
int32_t VO_MaxViewportWidth();
int32_t VO_MaxViewportHeight();

// On the context's copy of the live block: the window extent of a width x height screen
// rectangle.
void VO_SetWindowOrigin(VO_Context* context, int32_t width, int32_t height);
// The current context's window moved to (x, y) or changed size: the viewport moves with it.
void VO_UpdateWindowOrigin(int32_t x, int32_t y, int32_t width, int32_t height);
// The first viewport of a new main-plane context's copy: the pixel centres of a width x height
// window span it exactly. Errors go to the copy's error words.
void VO_InitContextViewport(VO_Context* context, int32_t x, int32_t y, int32_t width,
                            int32_t height);
// The first viewport of a new layer context's copy: its window rectangle at (x, y).
void VO_InitLayerViewport(VO_Context* context, int32_t x, int32_t y, int32_t width,
                          int32_t height);
