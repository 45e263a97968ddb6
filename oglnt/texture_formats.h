// Internal formats of texture levels: base format, component sizes, chip texel format.
#pragma once

#include <cstdint>

#include "gl11.h"

struct VO_InternalFormat {
  GLenum format;
  GLenum base;      // 0: passes as a chip format only (never a level's format)
  uint32_t chip;    // chip texel format
  uint8_t red, green, blue, alpha, luminance, intensity;  // component bits
};

// The row of an internal format (1-4, a GL base or sized format), or null.
const VO_InternalFormat* VO_FindInternalFormat(GLenum format);
// Floats a texel of the base format holds: 1 (alpha, luminance, intensity) to 4 (RGBA).
int32_t VO_BaseFormatFloats(GLenum base);
