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

// The vertex's texture s and t in texture units and its level-of-detail value.
inline float VO_SwVertexS(const VO_Vertex* v) { return std::bit_cast<float>(v->swTexCoord[0]); }
inline float VO_SwVertexT(const VO_Vertex* v) { return std::bit_cast<float>(v->swTexCoord[1]); }
inline float VO_SwVertexLod(const VO_Vertex* v) { return std::bit_cast<float>(v->swTexCoord[2]); }
