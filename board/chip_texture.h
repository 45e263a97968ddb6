// The chip's texture unit as the rasterizer model reads it from the register image: the
// texture control word (enable, size codes, environment, wraps, filters, dimension and texel
// format), level 0's board offset and the environment and border colours. Texels are read
// from board texture memory in the chip's tiled layout of the format: 32-bit words holding one
// 32-bit texel, two 16-bit texels of a row or a 2 x 2 block of 8-bit texels, in 512-byte tiles
// of 8 words x 16 word rows stored band by band, tiles at the right and bottom edges cut to
// the level. Sampling takes level 0 with the magnification filter (nearest or bilinear) and
// the wrap modes; the environment combines texel and fragment.
#pragma once

#include <cstdint>

#include "board/board_records.h"
#include "board/chip_raster_fragment.h"
#include "board/texture_memory.h"

namespace board {

struct TextureUnit {
  bool on = false;
  uint32_t format = 0;  // texel format field: size bits 26-27, kind 24-25, components 12-13
  int32_t width = 1, height = 1;  // level 0 in texels
  bool clampS = false, clampT = false;
  bool linear = false;
  enum class Env { Modulate, Decal, Blend } env = Env::Modulate;
  double envColor[3] = {};  // r, g, b, 0..1
  uint32_t level0 = 0;      // board offset
};

TextureUnit ReadTextureUnit(const SubmitRecord& submit);

// The fragment's colour after texturing at texture coordinates (s, t), 1.0 = one repeat.
FragmentColor Texture(const TextureUnit& unit, const TextureMemory& memory, double s, double t,
                      const FragmentColor& fragment);

}  // namespace board
