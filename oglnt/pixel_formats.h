// Components of the colour formats in element order, shared by fetch and store, and the
// per-type element conversions of the pixel paths.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "gl11.h"

// A slot of a colour format: red, green, blue, alpha, or luminance (red = green = blue on
// fetch; the clamped sum of the three, stored as red, on store).
enum : int8_t { VO_SLOT_R = 0, VO_SLOT_G = 1, VO_SLOT_B = 2, VO_SLOT_A = 3, VO_SLOT_L = 4 };

struct VO_ColorFormat {
  GLenum format;
  int8_t count;
  int8_t slots[4];
};

// The colour format's layout, or null for a format that is not a colour format.
const VO_ColorFormat* VO_FindColorFormat(GLenum format);

// Element types of the pixel paths, GL_BYTE .. GL_FLOAT: the element, its colour fetch and
// store (nearest of the scaled value, ties to even; out-of-range values saturate) and the
// bits an index keeps.
template <typename T>
struct VO_PixelType;

namespace vo_pixel {

// nearest(y) into [low, high]; NaN gives low.
inline double Nearest(double y, double low, double high) {
  if (!(y >= low)) return low;
  if (y > high) return high;
  return std::nearbyint(y);
}

inline constexpr float kInv255 = 1.0f / 255.0f;
inline constexpr float kInv65535 = 1.0f / 65535.0f;
inline constexpr double kTwoToMinus32 = 1.0 / 4294967296.0;

}  // namespace vo_pixel

template <>
struct VO_PixelType<int8_t> {
  static float Color(int8_t c) { return static_cast<float>((2.0 * c + 1.0) * vo_pixel::kInv255); }
  static int8_t Store(float x) {
    const float product = 255.0f * x;
    return static_cast<int8_t>(vo_pixel::Nearest((double{product} - 1.0) / 2.0, -128, 127));
  }
  static int8_t FromByte(uint32_t c) { return static_cast<int8_t>(c >> 1); }
};
template <>
struct VO_PixelType<uint8_t> {
  static float Color(uint8_t c);  // through the 256-entry table
  static uint8_t Store(float x) {
    const float product = 255.0f * x;
    return static_cast<uint8_t>(vo_pixel::Nearest(product, 0, 255));
  }
  static uint8_t FromByte(uint32_t c) { return static_cast<uint8_t>(c); }
};
template <>
struct VO_PixelType<int16_t> {
  static float Color(int16_t c) {
    return static_cast<float>((2.0 * c + 1.0) * vo_pixel::kInv65535);
  }
  static int16_t Store(float x) {
    const float product = 65535.0f * x;
    return static_cast<int16_t>(
        vo_pixel::Nearest((double{product} - 1.0) / 2.0, -32768, 32767));
  }
  static int16_t FromByte(uint32_t c) { return static_cast<int16_t>(c << 7); }
};
template <>
struct VO_PixelType<uint16_t> {
  static float Color(uint16_t c) { return static_cast<float>(c * double{vo_pixel::kInv65535}); }
  static uint16_t Store(float x) {
    const float product = 65535.0f * x;
    return static_cast<uint16_t>(vo_pixel::Nearest(product, 0, 65535));
  }
  static uint16_t FromByte(uint32_t c) { return static_cast<uint16_t>(c << 8); }
};
template <>
struct VO_PixelType<int32_t> {
  static float Color(int32_t c) {
    return static_cast<float>((2.0 * c + 1.0) * vo_pixel::kTwoToMinus32);
  }
  static int32_t Store(float x) {
    return static_cast<int32_t>(vo_pixel::Nearest((4294967295.0 * x - 1.0) / 2.0, -2147483648.0,
                                                  2147483647.0));
  }
  static int32_t FromByte(uint32_t c) { return static_cast<int32_t>(c << 23); }
};
template <>
struct VO_PixelType<uint32_t> {
  static float Color(uint32_t c) { return static_cast<float>(c * vo_pixel::kTwoToMinus32); }
  static uint32_t Store(float x) {
    return static_cast<uint32_t>(vo_pixel::Nearest(4294967295.0 * x, 0, 4294967295.0));
  }
  static uint32_t FromByte(uint32_t c) { return c << 24; }
};
template <>
struct VO_PixelType<float> {
  static float Color(float c) { return c; }
  static float Store(float x) { return x; }
  static float FromByte(uint32_t c) { return static_cast<float>(c) * vo_pixel::kInv255; }
};

// Element access without alignment or aliasing assumptions.
template <typename T>
inline T VO_LoadElement(const void* data, uint32_t offset) {
  T element;
  std::memcpy(&element, static_cast<const uint8_t*>(data) + size_t{offset} * sizeof(T),
              sizeof(T));
  return element;
}
template <typename T>
inline void VO_StoreElement(void* data, uint32_t offset, T element) {
  std::memcpy(static_cast<uint8_t*>(data) + size_t{offset} * sizeof(T), &element, sizeof(T));
}

// Calls fn.template operator()<T>() with the element type of GL_BYTE .. GL_FLOAT; false for
// any other type.
template <typename Fn>
bool VO_WithElementType(GLenum type, Fn&& fn) {
  switch (type) {
    case GL_BYTE: fn.template operator()<int8_t>(); return true;
    case GL_UNSIGNED_BYTE: fn.template operator()<uint8_t>(); return true;
    case GL_SHORT: fn.template operator()<int16_t>(); return true;
    case GL_UNSIGNED_SHORT: fn.template operator()<uint16_t>(); return true;
    case GL_INT: fn.template operator()<int32_t>(); return true;
    case GL_UNSIGNED_INT: fn.template operator()<uint32_t>(); return true;
    case GL_FLOAT: fn.template operator()<float>(); return true;
    default: return false;
  }
}

// The entry of GL_BYTE .. GL_FLOAT in a table of one entry per element type in enum order, or
// null for any other type.
template <typename Entry, size_t N>
const Entry* VO_ElementTypeEntry(const Entry (&table)[N], GLenum type) {
  static_assert(N == GL_FLOAT - GL_BYTE + 1);
  const uint32_t index = type - GL_BYTE;
  return index < N ? &table[index] : nullptr;
}

