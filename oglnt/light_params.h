// What the light and material setters share: how many values each parameter name carries,
// which of them are colours, the integer forms' conversion, and the float tests made on bit
// patterns.
#pragma once

#include <bit>
#include <cstdint>
#include <span>

#include "geometry/attribute_convert.h"
#include "gl11.h"

// A parameter name, the number of values it carries and whether they are a colour.
struct VO_ParamShape {
  GLenum pname;
  uint32_t count;
  bool color;
};

inline constexpr uint32_t VO_MAX_PARAM_VALUES = 4;

// The values of an integer form as floats: colours (2i + 1) / 2^32, everything else at its
// value. Reads only as many values as the name carries (none for a name not in the table), so
// a name the float form will refuse never reads past the caller's data.
inline void VO_IntegerParams(std::span<const VO_ParamShape> shapes, GLenum pname,
                             const GLint* params, float (&values)[VO_MAX_PARAM_VALUES]) {
  for (float& value : values) value = 0.0f;
  for (const VO_ParamShape& shape : shapes) {
    if (shape.pname != pname) continue;
    for (uint32_t i = 0; i < shape.count; ++i) {
      values[i] = shape.color ? VO_AttribComponent<VO_AttribKind::COLOR>(params[i])
                              : static_cast<float>(params[i]);
    }
    return;
  }
}

// A GL colour (R, G, B, A) in the records' order A, R, G, B, times `scale`.
inline void VO_StoreArgb(float* argb, const GLfloat* rgba, float scale) {
  argb[0] = rgba[3] * scale;
  argb[1] = rgba[0] * scale;
  argb[2] = rgba[1] * scale;
  argb[3] = rgba[2] * scale;
}

// Range tests on the bit pattern: -0.0 counts as zero, any other value with the sign bit
// set is negative, and a pattern above the limit's (which includes every NaN) is too large.
inline bool VO_NegativeBits(float value) {
  const uint32_t bits = std::bit_cast<uint32_t>(value);
  return (bits & 0x80000000u) != 0 && bits != 0x80000000u;
}
inline bool VO_OutsideZeroTo(float value, float limit) {
  const uint32_t bits = std::bit_cast<uint32_t>(value);
  return VO_NegativeBits(value) ||
         ((bits & 0x80000000u) == 0 && bits > std::bit_cast<uint32_t>(limit));
}
