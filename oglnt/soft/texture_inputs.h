// What the rasterizers hand to software texturing for each fragment of a span or of the pixel
// list, and the texture values they read from a vertex record.
#pragma once

#include <bit>
#include <cstdint>

#include "geometry/vertex.h"
#include "soft/span_flush.h"

struct VO_SwTexCoord {
  int32_t s;    // 16.16, 1.0 = one repeat of the image
  int32_t t;
  int32_t lod;  // level-of-detail word, 8.8, counted from the smallest level
};

extern VO_SwTexCoord vo_swTexCoords[VO_SW_BATCH];
extern int32_t vo_swFragmentColors[VO_SW_BATCH][3];  // untextured R, G, B, 0..255
extern float vo_swFogFactors[VO_SW_BATCH];           // 0..255, 255 unfogged

// The vertex's texture s and t in texture units.
inline float VO_SwVertexS(const VO_Vertex* v) { return std::bit_cast<float>(v->swTexCoord[0]); }
inline float VO_SwVertexT(const VO_Vertex* v) { return std::bit_cast<float>(v->swTexCoord[1]); }

// The chip's level-of-detail word as the samplers' level value: 8.8, counted from the smallest
// level `smallest` (level smallest - n for value n), held to 0 .. smallest x 256. The hooks
// build the word as a float 2^(n - 56) for level n, linear in between, so its exponent is the
// integer part and its mantissa's top 8 bits the fraction (the budget in the low four bits
// falls below them). Negative, zero and denormal words are magnified (level 0); infinite and
// NaN words minified past the smallest level.
float VO_SwLodFromChipWord(uint32_t word, int32_t smallest);

// The level value of the primitive being rasterized, for every one of its vertices: the level
// of detail is computed once per primitive into the current vertex record (the others carry
// only the budget), as the chip packets and the clipped vertices take it.
float VO_SwPrimitiveLod();
