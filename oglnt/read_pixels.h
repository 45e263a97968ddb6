// glReadPixels and the colour-span reads of the other pixel paths: the frame buffer is read
// through the context's read-rectangle hook in bands of at most 2048 pixels, converted into a
// packed image and copied out under the pack state.
#pragma once

#include <cstdint>

#include "gl11.h"

struct VO_Context;
struct VO_Buffer;
struct VO_PixelValue;

inline constexpr int32_t VO_READ_BAND_WORDS = 2048;

void VO_ReadPixels(GLint x, GLint y, GLsizei width, GLsizei height, GLenum format, GLenum type,
                   GLvoid* pixels);
// True when a read of this size, format and type may proceed; else the error is recorded.
bool VO_ValidateReadPixels(VO_Context* context, GLsizei width, GLsizei height, GLenum format,
                           GLenum type);
// Reads and converts a window rectangle into a packed image of rows `width` pixels long.
void VO_ReadPixelRect(VO_Context* context, GLint x, GLint y, GLsizei width, GLsizei height,
                      GLenum format, GLenum type, void* destination);
// The colour buffers' row read: count pixels of row y from x on as GL_RGBA GL_FLOAT values of
// the buffer's owning context.
void VO_HwReadColorRectFloat(VO_Buffer* buffer, int32_t x, int32_t y, float* destination,
                             int32_t count);

// Board words (0xAARRGGBB) into elements e, e + step, ... of a packed image without transfer.
void VO_PackColorSpan(const uint32_t* words, void* destination, uint32_t element, uint32_t step,
                      int32_t count, GLenum type, GLenum format, bool forceAlpha);
// The colour transfer of a GL_RGBA read: scale, bias, colour maps, clamp.
void VO_TransferColorPixel(VO_Context* context, VO_PixelValue* value);
// Stores a transferred colour pixel's components from element `element` on.
void VO_StoreColorPixel(const VO_PixelValue* value, GLenum type, GLenum format,
                        void* destination, uint32_t element);
