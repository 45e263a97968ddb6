// The colour conversions. The colour buffer's units are its colour scales, held with their
// inverses in the front buffer; the buffer has no alpha maximum, so the scales serve for all
// four channels.
#include "color_convert.h"

#include <bit>
#include <cmath>
#include <cstdint>

#include "context.h"
#include "float_convert.h"

namespace {

// Converts four-channel colours between buffer units, 0..1 floats and full-range integers. Each
// routine works channel by channel and reads a component before writing it, which is what lets
// input and output be the same array. Clamping goes through the float's bit pattern, so odd values
// such as NaN have a fixed result.
constexpr uint32_t kComponents = 4;
constexpr int32_t kOneBits = 0x3f800000;  // 1.0f
constexpr double kTwoTo31 = 2147483648.0;
constexpr double kTwoToMinus32 = 1.0 / 4294967296.0;

int32_t Bits(float value) {
  return std::bit_cast<int32_t>(value);
}

// For floats with a clear sign bit, pattern order equals numeric order, so integer compares
// suffice: 0.5 is 0x3f000000, below kOneBits, and passes unchanged.
float ClampBits(float value) {
  const int32_t bits = Bits(value);
  if (bits < 0) {
    return 0.0f;
  }
  return bits > kOneBits ? 1.0f : value;
}

}  // namespace

int32_t VO_NormalisedToInt(float value) {
  if (value >= 1.0f) {
    return INT32_MAX;
  }
  if (value <= -1.0f) {
    return INT32_MIN;
  }
  // Flooring first makes negatives round down: -2^-32 scales to -0.5 and gives -1, where
  // truncation alone would give 0.
  return VO_TruncateToInt(std::floor(static_cast<double>(value) * kTwoTo31));
}

void VO_UnscaleColor(const VO_Context* context, float* out, const float* in) {
  const float* inverse = context->frontBuffer.inverseScale;
  for (uint32_t c = 0; c < kComponents; ++c) {
    out[c] = in[c] * inverse[c];
  }
}

void VO_UnscaleColorToInt(const VO_Context* context, int32_t* out, const float* in) {
  const float* inverse = context->frontBuffer.inverseScale;
  for (uint32_t c = 0; c < kComponents; ++c) {
    out[c] = VO_NormalisedToInt(in[c] * inverse[c]);
  }
}

void VO_ClampColorBits(float* out, const float* in) {
  for (uint32_t c = 0; c < kComponents; ++c) {
    out[c] = ClampBits(in[c]);
  }
}

void VO_IntColorToClampedFloat(float* out, const int32_t* in) {
  for (uint32_t c = 0; c < kComponents; ++c) {
    // Doubles are needed because 2 in + 1 can overflow 32 bits. An input of 0 gives 2^-32, and -1
    // gives -2^-32, which clamps to 0.
    const double value = (2.0 * in[c] + 1.0) * kTwoToMinus32;
    out[c] = ClampBits(static_cast<float>(value));
  }
}

void VO_ClampColorToMax(const VO_Context* context, float* out, const float* in) {
  const float* scale = context->frontBuffer.scale;
  for (uint32_t c = 0; c < kComponents; ++c) {
    const float value = in[c];
    out[c] = Bits(value) <= 0 ? 0.0f : (value < scale[c] ? value : scale[c]);
  }
}
