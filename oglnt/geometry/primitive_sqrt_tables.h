// The square-root tables of the lighting and level-of-detail code, built with the rings when
// the library is loaded and constant afterwards, so they live outside the live state block.
#pragma once

#include <cstdint>

inline constexpr uint32_t VO_SQRT_TABLE_ENTRIES = 128;

// Reciprocal square root: entry i serves the floats in [0.5, 2) whose lowest exponent bit and
// six highest mantissa bits are i.
extern uint32_t vo_rsqrtTable[VO_SQRT_TABLE_ENTRIES];
// Square-root mantissas (7 bits) of 1 + i/128 (even exponents) and 2 x (1 + i/128) (odd).
extern uint32_t vo_sqrtTableEven[VO_SQRT_TABLE_ENTRIES];
extern uint32_t vo_sqrtTableOdd[VO_SQRT_TABLE_ENTRIES];

void VO_BuildRsqrtTable();
void VO_BuildSqrtTables();
