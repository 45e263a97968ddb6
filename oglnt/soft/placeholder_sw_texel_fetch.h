// Placeholder for what software texturing needs of texture images and their tiled layout, until
// that work lands (it replaces this header and placeholder_sw_texel_fetch.cpp with the chip
// texel format of a level and the fetch of one texel from a level's tiled block): the chip
// format of a level from its component count, and the raw texel at (column, row), located by
// the tiled layout's word rules (32-bit texels a word each, 16-bit pairs side by side, 8-bit
// 2 x 2 blocks; tiles of 8 words x 16 word rows stored band by band, the tiles at the right and
// bottom edges holding only what lies inside the level).
#pragma once

#include <cstdint>

#include "geometry/placeholder_validation_services.h"  // VO_TEXEL_RGB565, VO_TEXEL_RGB888
#include "placeholder_texture_image.h"

inline constexpr uint32_t VO_TEXEL_L8 = 0x1000000;
inline constexpr uint32_t VO_TEXEL_LA88 = 0x4001000;
inline constexpr uint32_t VO_TEXEL_RGBA4444 = 0x5003000;
inline constexpr uint32_t VO_TEXEL_RGBA8888 = 0x8003000;

// L8, LA88, RGB565 or RGBA4444 by component count 1-4; 32-bit RGB888 and RGBA8888 for 3 and 4
// when the channel takes 32-bit texels.
uint32_t VO_Placeholder_SwLevelTexelFormat(int32_t components);

// The texel's bits (8, 16 or 32 of them by the format's size bits); 0 outside the block.
uint32_t VO_Placeholder_SwTiledTexel(const VO_TextureImage* image, uint32_t format,
                                     int32_t column, int32_t row);
