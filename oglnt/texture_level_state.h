// The level-0 records of the bound textures (vo_texImage1D, vo_texImage2D) that the texture
// unit and the software texturing read.
#pragma once

#include <cstdint>

void VO_SetTexImage1DState(uint32_t zeroWord, int32_t components, int32_t log2Width,
                           int32_t border);
void VO_SetTexImage2DState(uint32_t zeroWord, int32_t components, int32_t log2Width,
                           int32_t log2Height, int32_t border);
