// The conversions every software rasterizer applies to its input vertices: the colour clamp
// written back into the record, the colour on the 0.5..255.5 scale, vertex fog, and float to
// integer conversions that stay defined for any finite input.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "geometry/vertex.h"
#include "state_block.h"

// Colour components of a vertex record to 0..256, written back.
inline void VO_SwClampColor(VO_Vertex* v) {
  for (float& c : v->rasterColor) c = std::clamp(c, 0.0f, VO_COLOR_ONE);
}

// A 0..256 component as 0.5..255.5: a later truncation rounds to the nearest of 0..255.
inline float VO_SwPrepareChannel(float c) { return c * 0.99609375f + 0.5f; }

// The vertex fog value as a factor 0..1 (1 unfogged).
inline float VO_SwFogFactor(float fog) { return std::clamp(fog * (1.0f / 255.0f), 0.0f, 1.0f); }

// Fog colour channel c (1..3 for R, G, B; the state keeps A, R, G, B on the 0..255 scale).
inline float VO_SwFogColor(int c) { return vo_liveState.fogColor[c]; }

// Window coordinates the rasterizers can work with: none NaN or infinite.
inline bool VO_SwFiniteWindow(const VO_Vertex* v) {
  return std::isfinite(v->swWindow[0]) && std::isfinite(v->swWindow[1]) &&
         std::isfinite(v->swWindow[2]);
}

// Truncation toward zero, with values beyond +-2^30 held there so that sums of a few of them
// stay inside 32 bits.
inline int32_t VO_SwTrunc(double value) {
  constexpr double kLimit = 1073741824.0;
  if (!(value > -kLimit)) return static_cast<int32_t>(-kLimit);
  if (!(value < kLimit)) return static_cast<int32_t>(kLimit);
  return static_cast<int32_t>(value);
}

inline bool VO_SwHas(uint32_t stateFlag) { return (vo_liveState.stateFlags & stateFlag) != 0; }
