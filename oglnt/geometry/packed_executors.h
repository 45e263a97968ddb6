// The executors of the packed vertex-run records of a closed display list (opcodes 212-244):
// groups of normal, colour, texture-coordinate and vertex words that the list packer laid out,
// stored into the vertex record and fed to the vertex hook without the single commands'
// checks. Each takes the word after its opcode word and returns the bytes the list loop skips.
#pragma once

#include <cstdint>

#include "list_opcodes.h"

// The eight layouts, in opcode order: which attributes a group carries, where each starts
// (in words after the group's opcode word; an inner record's opcode word follows each
// attribute but the vertex), and where a counted run keeps its count.
struct VO_PackedLayout {
  bool normal, color, texCoord;
  uint8_t normalAt, colorAt, texCoordAt, vertexAt;
  uint8_t words;    // of one group
  uint8_t countAt;  // the first group's first inner opcode word (for a vertex alone, the next
                    // group's opcode word)
};

inline constexpr VO_PackedLayout VO_MakePackedLayout(bool n, bool c, bool t) {
  VO_PackedLayout l{n, c, t, 0, 0, 0, 0, 0, 0};
  uint8_t w = 0;
  if (n) {
    l.normalAt = w;
    w += 4;
  }
  if (c) {
    l.colorAt = w;
    w += 5;
  }
  if (t) {
    l.texCoordAt = w;
    w += 3;
  }
  l.vertexAt = w;
  l.words = static_cast<uint8_t>(w + 3);
  l.countAt = n ? 3 : c ? 4 : t ? 2 : 3;
  return l;
}

inline constexpr uint32_t VO_PACKED_LAYOUTS = VO_LIST_PACKED_LAYOUT_COUNT;
// V, N, C, T, N C, N T, C T, N C T.
inline constexpr VO_PackedLayout vo_packedLayouts[VO_PACKED_LAYOUTS] = {
    VO_MakePackedLayout(false, false, false), VO_MakePackedLayout(true, false, false),
    VO_MakePackedLayout(false, true, false),  VO_MakePackedLayout(false, false, true),
    VO_MakePackedLayout(true, true, false),   VO_MakePackedLayout(true, false, true),
    VO_MakePackedLayout(false, true, true),   VO_MakePackedLayout(true, true, true),
};

using VO_PackedExecutor = uint32_t (*)(const uint32_t* words);

#define VO_PACKED_LAYOUT_NAMES(X) \
  X(V3f) X(N3fV3f) X(C4fV3f) X(T2fV3f) X(N3fC4fV3f) X(N3fT2fV3f) X(C4fT2fV3f) X(N3fC4fT2fV3f)

#define VO_DECLARE_PACKED(name)                      \
  uint32_t VO_Execute##name(const uint32_t* words);        \
  uint32_t VO_ExecuteRestart##name(const uint32_t* words); \
  uint32_t VO_ExecuteRepeat##name(const uint32_t* words);  \
  uint32_t VO_ExecuteRun##name(const uint32_t* words);
VO_PACKED_LAYOUT_NAMES(VO_DECLARE_PACKED)
#undef VO_DECLARE_PACKED

uint32_t VO_ExecuteSkip(const uint32_t* words);

// The executors of opcodes 212 .. 244, in opcode order.
extern const VO_PackedExecutor vo_packedExecutors[VO_OP_SKIP - VO_OP_V3F + 1];
