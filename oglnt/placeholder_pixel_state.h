// Placeholder for the pixel-mode routines the context code calls, until the pixel storage,
// transfer and read-back work builds them (that work replaces this header and
// placeholder_pixel_state.cpp).
#pragma once

#include <cstdint>

#include "gl11.h"

struct VO_Context;
struct VO_Buffer;

// Gives one map (GL_PIXEL_MAP_I_TO_I .. GL_PIXEL_MAP_A_TO_A) its one-entry table holding 0;
// any other enum records GL_INVALID_ENUM. An existing table is not freed. When the table
// cannot be allocated (GL_OUT_OF_MEMORY recorded) the map is left with none.
void VO_InitPixelMap(VO_Context* context, GLenum map);

// The colour buffers' row read: count pixels of row y from x on as RGBA floats. Reads nothing
// yet: the destination is filled with zeros.
void VO_HwReadColorRectFloat(VO_Buffer* buffer, int32_t x, int32_t y, float* destination,
                             int32_t count);
