// Conversions between the stored colour forms: the colour buffer's units, 0..1 floats and the
// integer form of the iv commands and queries. Every routine takes four components in the
// order R, G, B, A; `out` and `in` may be the same array.
#pragma once

#include <cstdint>

struct VO_Context;

// A value of -1..1 onto the integer range: floor(value x 2^31); 2147483647 for 1.0 or more,
// -2147483648 for -1.0 or less (or not a number).
int32_t VO_NormalisedToInt(float value);

// out = in x the context's inverse colour scale (buffer units to 0..1).
void VO_UnscaleColor(const VO_Context* context, float* out, const float* in);

// out = floor(in x inverse scale x 2^31); 2147483647 when the product is 1.0 or more and
// -2147483648 when it is -1.0 or less (or not a number).
void VO_UnscaleColorToInt(const VO_Context* context, int32_t* out, const float* in);

// Clamps to 0..1 on the bit pattern read as a signed integer: negative patterns (-0.0 and
// negative NaNs among them) give 0.0, patterns above that of 1.0 (infinity, positive NaNs)
// give 1.0.
void VO_ClampColorBits(float* out, const float* in);

// The integer form back to floats, (2 in + 1) / 2^32, clamped as VO_ClampColorBits does.
void VO_IntColorToClampedFloat(float* out, const int32_t* in);

// 0 for a component whose pattern is 0 or negative, else the smaller of it and the colour
// scale of its channel (a positive NaN gives the scale).
void VO_ClampColorToMax(const VO_Context* context, float* out, const float* in);
