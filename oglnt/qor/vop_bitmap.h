// glBitmap: the raster advance, and the set bits of a 1-bit image drawn in the current colour
// at the raster position, by one bitmap escape when the bitmap lies inside the pixel clip
// rectangle and needs no row-length or skip-pixels unpacking, else as one-pixel points.
#pragma once

#include <cstdint>

#include "gl11.h"

// The glBitmap entry: client bits under the bitmap unpack state.
void VO_Bitmap(GLsizei width, GLsizei height, GLfloat xorig, GLfloat yorig, GLfloat xmove,
               GLfloat ymove, const GLubyte* bits);
// The same with `prepacked` set for bits already packed (rows of ceil(width / 8) bytes, most
// significant bit first, no skips), as display lists store them.
void VO_DrawBitmap(GLsizei width, GLsizei height, GLfloat xorig, GLfloat yorig, GLfloat xmove,
                   GLfloat ymove, const GLubyte* bits, bool prepacked);

// x and y are the screen column of the left edge and the screen row of the bottom row.
void VO_DrawBitmapByEscape(int32_t lsbFirst, int32_t width, int32_t height, int32_t x, int32_t y,
                           int32_t xOffset, int32_t yOffset, const GLubyte* bits, bool prepacked);
void VO_DrawBitmapByPoints(int32_t lsbFirst, int32_t width, int32_t height, int32_t x, int32_t y,
                           int32_t xOffset, int32_t yOffset, const GLubyte* bits, bool prepacked);

// The six scalars of glBitmap in call order, as a display list's bitmap record holds them
// ahead of the bits.
struct VO_BitmapRecord {
  int32_t width, height;
  float xorig, yorig, xmove, ymove;
};
static_assert(sizeof(VO_BitmapRecord) == 24);

// List opcode 211: no compiled list holds it; it performs nothing and steps over a record laid
// out as a bitmap record.
uint32_t VO_ExecuteBitmapPrepared(const uint8_t* args);
