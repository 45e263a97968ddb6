#include "soft/texture_inputs.h"

#include <algorithm>

#include "soft/texturing.h"
#include "state_block.h"

VO_SwTexCoord vo_swTexCoords[VO_SW_BATCH];
int32_t vo_swFragmentColors[VO_SW_BATCH][3];
float vo_swFogFactors[VO_SW_BATCH];

namespace {

// Exponent and top mantissa bits of the word: the level in 8.8 with 71 << 8 for level 0
// (the word 2^-56).
constexpr uint32_t kFractionShift = 15;
constexpr int32_t kLevelZero = 71 << 8;
constexpr uint32_t kSignBit = 0x80000000;

}  // namespace

float VO_SwLodFromChipWord(uint32_t word, int32_t smallest) {
  const int32_t top = std::max(smallest, 0) << 8;
  if ((word & kSignBit) != 0) return static_cast<float>(top);
  const int32_t lambda = static_cast<int32_t>(word >> kFractionShift) - kLevelZero;
  return static_cast<float>(std::clamp(top - lambda, 0, top));
}

float VO_SwPrimitiveLod() {
  return VO_SwLodFromChipWord(vo_liveState.currentVertex->chip.lod, VO_SwSmallestLevel());
}
