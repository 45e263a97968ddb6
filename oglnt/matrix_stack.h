// The per-context matrix stacks: the pushed matrices of one matrix mode, with a changed flag
// per level. The live matrix of the current level is in the live state block; the top entry
// is written only by push, by glLoadIdentity and by the state query.
#pragma once

#include <cstddef>
#include <cstdint>

// Depths of the three stacks.
inline constexpr int32_t VO_MODELVIEW_STACK_DEPTH = 32;
inline constexpr int32_t VO_PROJECTION_STACK_DEPTH = 10;
inline constexpr int32_t VO_TEXTURE_STACK_DEPTH = 10;

// A pushed matrix (column-major, element 4*c + r), with two further blocks and a word that
// travel with it through push and serve nothing else.
struct VO_MatrixStackEntry {
  float matrix[16];
  float saved[2][16];
  uint32_t word;
};

struct VO_MatrixStack {
  VO_MatrixStackEntry* entries;
  VO_MatrixStackEntry* top;  // entries + level
  uint32_t* changedFlags;    // one word a level: 1 when the level's matrix changed since its push
  int32_t level;             // 0 = bottom
};

static_assert(sizeof(VO_MatrixStackEntry) == 196);
static_assert(offsetof(VO_MatrixStackEntry, saved) == 64);
static_assert(offsetof(VO_MatrixStackEntry, word) == 192);
