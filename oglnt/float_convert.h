// Float-to-integer conversion with the result of the x86 instruction: truncation toward zero,
// and 0x80000000 for a value out of the int32 range or NaN (where a C++ cast is undefined).
#pragma once

#include <cstdint>
#include <limits>

inline int32_t VO_TruncateToInt(double value) {
  if (value > -2147483649.0 && value < 2147483648.0) {
    return static_cast<int32_t>(value);
  }
  return std::numeric_limits<int32_t>::min();
}
