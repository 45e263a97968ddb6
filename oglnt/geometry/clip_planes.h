// The user clip planes in object coordinates, as the clipper and the batch path test them.
#pragma once

#include <cstdint>

inline constexpr uint32_t VO_USER_CLIP_PLANES = 6;

// One entry of the active list: a non-zero marker and the plane a x + b y + c z + d w >= 0.
// The list ends with an entry whose marker is 0.
struct VO_ClipPlaneEntry {
  uint32_t marker;
  float plane[4];
};
static_assert(sizeof(VO_ClipPlaneEntry) == 5 * 4);
