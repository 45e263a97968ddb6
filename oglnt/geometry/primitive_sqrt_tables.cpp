/*
 * Fills mantissa lookup tables for reciprocal and plain square roots, each indexed by the leading
 * bits of a float.
 */
#include "geometry/primitive_sqrt_tables.h"

#include <bit>
#include <cmath>

uint32_t vo_rsqrtTable[VO_SQRT_TABLE_ENTRIES];
uint32_t vo_sqrtTableEven[VO_SQRT_TABLE_ENTRIES];
uint32_t vo_sqrtTableOdd[VO_SQRT_TABLE_ENTRIES];

namespace {

float FloatOf(uint32_t bits) { return std::bit_cast<float>(bits); }
uint32_t BitsOf(float value) { return std::bit_cast<uint32_t>(value); }

// Bits 16..22 of the float square root of the float with pattern `bits`.
uint32_t SqrtMantissa(uint32_t bits) {
  return (BitsOf(std::sqrt(FloatOf(bits))) >> 16) & 0x7F;
}

}  // namespace

void VO_BuildRsqrtTable() {
  for (uint32_t i = 0; i < VO_SQRT_TABLE_ENTRIES; ++i) {
    const double v = FloatOf((i | 0x1F80) << 17);  // [0.5, 2)
    const uint32_t rb = BitsOf(static_cast<float>(1.0 / std::sqrt(v)));
    // The exponent is dropped and the top eight mantissa bits move to bits 16..23. For i = 0, v is
    // 0.5, rb is 0x3FB504F3 and the entry 0x6A0EA5.
    vo_rsqrtTable[i] = (((rb + 0x2000) & 0x7F8000) << 1) | 0xEA5;
  }
  // The formula would give mantissa zero here, although the entries after it, with roots just
  // below 1, have large ones.
  vo_rsqrtTable[64] = 0xFF0000;  // v = 1.0
}

void VO_BuildSqrtTables() {
  for (uint32_t i = 0; i < VO_SQRT_TABLE_ENTRIES; ++i) {
    // Even covers [1, 2) and odd [2, 4); both roots lie in [1, 2), so the mantissa suffices. Entry
    // 0 is 0 and 0x35.
    vo_sqrtTableEven[i] = SqrtMantissa((i | 0x3F80) << 16);
    vo_sqrtTableOdd[i] = SqrtMantissa((i | 0x4000) << 16);
  }
}
