// The map and grid records of the evaluators, as the live state block keeps them.
#pragma once

#include <cstdint>

inline constexpr uint32_t VO_MAP_TARGETS = 9;  // map targets of each dimension
inline constexpr int32_t VO_MAX_MAP_ORDER = 30;

struct VO_Map1Record {
  int32_t components;  // k of the target, never changed
  int32_t order;       // 1 .. 30
  float u1, u2;
};

struct VO_Map2Record {
  int32_t components;
  int32_t uorder, vorder;
  float u1, u2, v1, v2;
};

struct VO_MapGrid1 {
  float u1, u2;
  int32_t un;
};

struct VO_MapGrid2 {
  float u1, u2;
  int32_t un;
  float v1, v2;
  int32_t vn;
};
