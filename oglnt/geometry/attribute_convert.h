// How one component of each GL type becomes the float a vertex record keeps, per kind of
// attribute. Normals and colours map the integer types onto -1..1 (signed) or 0..1 (unsigned);
// texture coordinates and colour indexes take integers at their value. Nothing is clamped: a
// colour of 2.0 stays 2.0 until the chip or the rasterizer clamps it.
#pragma once

#include <cstdint>
#include <type_traits>

#include "gl11.h"

enum class VO_AttribKind {
  NORMAL,
  COLOR,
  COORDINATE,  // texture coordinates and colour indexes
};

// The scale of an integer type: one step of its full range as a single-precision constant
// (2^-32 for the 32-bit types, so that their largest values round to 1.0).
template <typename T>
inline constexpr float VO_IntegerStep = sizeof(T) == 1   ? 1.0f / 255.0f
                                        : sizeof(T) == 2 ? 1.0f / 65535.0f
                                                         : 0x1p-32f;

// Signed types take (2c + 1) steps, unsigned ones c steps. The integer part is exact in double
// and the step a power of two or a float, so the result is the exact product rounded once.
template <VO_AttribKind Kind, typename T>
constexpr float VO_AttribComponent(T c) {
  if constexpr (std::is_floating_point_v<T>) {
    return static_cast<float>(c);
  } else if constexpr (Kind == VO_AttribKind::COORDINATE) {
    static_assert(std::is_same_v<T, GLshort> || std::is_same_v<T, GLint>);
    return static_cast<float>(c);
  } else if constexpr (std::is_signed_v<T>) {
    return static_cast<float>((2.0 * c + 1.0) * static_cast<double>(VO_IntegerStep<T>));
  } else {
    static_assert(Kind == VO_AttribKind::COLOR, "normals have no unsigned forms");
    return static_cast<float>(c * static_cast<double>(VO_IntegerStep<T>));
  }
}
