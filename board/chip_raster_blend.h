// The chip's blend unit: which blend words A and B with which control bits of the alpha and
// blend word select which pair of factors, and the arithmetic of blends and logic operations
// on 0xAARRGGBB pixels.
#pragma once

#include <cstdint>

#include "board/chip_raster_state.h"

namespace board {

// The colour unit the three words select. A = n x 0x01010101 (n < 16) with B = 0 and the plain
// control is logic operation n; a word triple the chip does not know copies the fragment.
ColorUnit DecodeColorUnit(uint32_t alphaBlendWord, uint32_t blendA, uint32_t blendB);

// The pixel the unit writes for `source` over `dest` (both 0xAARRGGBB). `destAlpha` is false
// when the pixel has no alpha channel: the destination alpha then reads as one.
uint32_t CombineColor(const ColorUnit& unit, uint32_t source, uint32_t dest, bool destAlpha);

}  // namespace board
