// Blending in software for the factor pairs the chip lacks: the destination comes from the host
// copy of the window's pixels, the result goes back into it and to the chip. Integer arithmetic
// on a 0..256 factor scale (a value v used as a factor is v + 1, 1 - v is 256 - v).
// The chip still runs its depth, stencil, alpha and scissor tests on the points it receives,
// after the host copy took the blended value: a fragment the chip then rejects has changed the
// copy all the same, and later blends over that pixel read it. Software blending is exact only
// where those tests pass every fragment.
#pragma once

#include <cstdint>

#include "soft/span_flush.h"

// Source factors of the batch's fragments, A, R, G, B.
extern int32_t vo_swBlendFactors[VO_SW_BATCH][4];

void VO_SwBlendSpanUnmasked();
void VO_SwBlendPixelsUnmasked();
void VO_SwBlendGeneralSpan();
void VO_SwBlendGeneralPixels();
