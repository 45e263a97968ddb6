// A model of the chip's rasterizer: the draw events of a submission drawn into the target
// drawable's buffers under the register image that came with it, by the rules of GL 1.1.
//
// - Positions are the window coordinates the vertex registers carry, in screen pixels (y grows
//   downwards), snapped to 1/16 pixel; a pixel's sample is its centre.
// - Triangles cover the pixels whose centres lie inside, with the top-left rule on the edges:
//   a shared edge is drawn once. Lines of width 1 take the pixels whose diamonds they leave;
//   wider lines add the pixels of the minor direction around each of those. Points are squares
//   of the sent size. Size and width are the one size field of the size word.
// - Colour, alpha and depth are interpolated linearly in screen space from the three register
//   sets; the perspective bit of a kick is not used (it matters only to texture sampling).
// - Flat shading: a colour written through a register set's flat-alias registers sets that
//   colour in all three sets for the primitives that follow, so the last vertex of a flat
//   primitive colours all of it. This is the only reading under which the client's flat paths
//   (quads and quad strips drawn as lines or points, closed line loops) draw right.
// - Textured triangles sample level 0 of the texture the register image names from board
//   texture memory (chip_texture.h), at s and t interpolated linearly in screen space; the
//   coordinates a vertex carries are scaled by 2 to the power of the low four bits of its
//   level-of-detail word.
//   Textured lines and points draw with their vertex colours. Fog, dither, polygon stipple,
//   anti-aliasing and the layer plane's draws are not modelled.
// - Fragment operations: see chip_raster_fragment.h; state: chip_raster_state.h.
#pragma once

#include <span>

#include "board/board_records.h"
#include "board/drawable_buffers.h"
#include "board/texture_memory.h"

namespace board {

void RasterizeDraws(std::span<const DrawEvent> draws, const SubmitRecord& submit,
                    DrawableBuffers& drawable, const TextureMemory& textures);

}  // namespace board
