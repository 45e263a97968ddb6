// The clip-limit test of the fast vertex hooks. A coordinate is compared with its limits as the
// signed integer of its IEEE bit pattern: no limit is ever negative, so this orders like the
// float, every negative coordinate fails its lower limit, and infinities and NaNs fail too.
// A coordinate equal to a limit passes.
#pragma once

#include <bit>
#include <cstdint>

inline int32_t VO_LimitBits(float value) { return std::bit_cast<int32_t>(value); }

inline bool VO_WithinLimits(float value, float low, float high) {
  const int32_t bits = VO_LimitBits(value);
  return VO_LimitBits(low) <= bits && bits <= VO_LimitBits(high);
}

// Window x and y against the first four clip limits (x min, x max, y min, y max).
inline bool VO_WithinWindowLimits(const float* limits, float x, float y) {
  return VO_WithinLimits(x, limits[0], limits[1]) && VO_WithinLimits(y, limits[2], limits[3]);
}

// The smallest clip w the general hook accepts, 1e-6: every negative w and 0 fail.
inline constexpr int32_t VO_MIN_CLIP_W_BITS = 0x358637BD;
