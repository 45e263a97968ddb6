// The packed vertex-run executors: one template over the layouts for the plain, restart,
// repeat and run forms.
#include "geometry/packed_executors.h"

#include <cstring>

#include "geometry/vertex_hooks.h"
#include "state_block.h"

namespace {

float F(const uint32_t* words, uint32_t at) {
  float f;
  std::memcpy(&f, words + at, sizeof f);
  return f;
}

// The attributes and the vertex of one group into the current record, as the vector commands
// of the same attributes store them.
template <uint32_t L>
void StoreGroup(const uint32_t* g) {
  constexpr VO_PackedLayout kL = vo_packedLayouts[L];
  VO_StateBlock& s = vo_liveState;
  VO_Vertex* v = s.currentVertex;
  if constexpr (kL.normal) {
    for (uint32_t c = 0; c < 3; ++c) v->normal[c] = F(g, kL.normalAt + c);
    s.attribSetMask |= VO_ATTRIB_NORMAL;
  }
  if constexpr (kL.color) {
    const float argb[4] = {F(g, kL.colorAt + 3), F(g, kL.colorAt), F(g, kL.colorAt + 1),
                           F(g, kL.colorAt + 2)};
    for (uint32_t c = 0; c < 4; ++c) {
      s.currentColor[c] = argb[c];
      v->chip.color[c] = argb[c] * VO_COLOR_ONE;
    }
    if (s.colorMaterialHook != nullptr) s.colorMaterialHook();
    s.attribSetMask |= s.colorAttribBit;
  }
  if constexpr (kL.texCoord) {
    v->texCoord[0] = F(g, kL.texCoordAt);
    v->texCoord[1] = F(g, kL.texCoordAt + 1);
    v->texCoord[2] = 0.0f;
    v->texCoord[3] = 1.0f;
    s.attribSetMask |= VO_ATTRIB_TEXCOORD;
  }
  for (uint32_t c = 0; c < 3; ++c) v->object[c] = F(g, kL.vertexAt + c);
  v->object[3] = 1.0f;
}

void StepRing() {
  VO_StateBlock& s = vo_liveState;
  const VO_SlotDescriptor* d = s.currentDescriptor;
  s.currentVertex = d->nextVertex;
  s.currentDescriptor = d->next;
}

template <uint32_t L>
constexpr uint32_t kBytes = 4u * vo_packedLayouts[L].words;

template <uint32_t L>
void EmitGroup(const uint32_t* g) {
  StoreGroup<L>(g);
  vo_liveState.vertexHook();
  StepRing();
}

template <uint32_t L>
uint32_t Plain(const uint32_t* words) {
  EmitGroup<L>(words);
  return kBytes<L>;
}

// The vertex after a repeated strip vertex: the triangle that would join the strip across the
// repeat is cancelled, unless a probe or the batch path took the vertex or every vertex goes
// to the general pipeline.
template <uint32_t L>
uint32_t Restart(const uint32_t* words) {
  VO_StateBlock& s = vo_liveState;
  s.rasterFlags &= ~(VO_RF_BATCH_FLUSH | VO_RF_PROBED);
  StoreGroup<L>(words);
  s.vertexHook();
  if ((s.rasterFlags & VO_RF_PROBED) == 0 && (s.stateFlags & VO_SF_EVERY_VERTEX) == 0) {
    *s.pendingHeader = 0;
  }
  s.rasterFlags |= VO_RF_BATCH_FLUSH;
  StepRing();
  return kBytes<L>;
}

// A vertex equal to the one before it: dropped on the fast path.
template <uint32_t L>
uint32_t Repeat(const uint32_t* words) {
  if ((vo_liveState.stateFlags & VO_SF_EVERY_VERTEX) != 0) EmitGroup<L>(words);
  return kBytes<L>;
}

template <uint32_t L>
uint32_t Run(const uint32_t* words) {
  constexpr uint32_t kGroup = vo_packedLayouts[L].words + 1u;  // and the next opcode word
  const uint32_t count = words[vo_packedLayouts[L].countAt];
  if constexpr (L == 0) {
    if (vo_liveState.vertexHook == VO_XformEmitSnapped) {
      VO_EmitSnappedVertexRun(reinterpret_cast<const float*>(words));
      return count * kGroup * 4u - 4u;
    }
    uint32_t k = 0;
    for (; k + 4 <= count; k += 4) {
      EmitGroup<L>(words + k * kGroup);
      EmitGroup<L>(words + (k + 1) * kGroup);
      EmitGroup<L>(words + (k + 2) * kGroup);
      EmitGroup<L>(words + (k + 3) * kGroup);
    }
    for (; k < count; ++k) EmitGroup<L>(words + k * kGroup);
  } else {
    for (uint32_t k = 0; k < count; ++k) EmitGroup<L>(words + k * kGroup);
  }
  return count * kGroup * 4u - 4u;
}

}  // namespace

#define VO_DEFINE_PACKED(L, name)                                                           \
  uint32_t VO_Execute##name(const uint32_t* words) { return Plain<L>(words); }              \
  uint32_t VO_ExecuteRestart##name(const uint32_t* words) { return Restart<L>(words); }     \
  uint32_t VO_ExecuteRepeat##name(const uint32_t* words) { return Repeat<L>(words); }       \
  uint32_t VO_ExecuteRun##name(const uint32_t* words) { return Run<L>(words); }
VO_DEFINE_PACKED(0, V3f)
VO_DEFINE_PACKED(1, N3fV3f)
VO_DEFINE_PACKED(2, C4fV3f)
VO_DEFINE_PACKED(3, T2fV3f)
VO_DEFINE_PACKED(4, N3fC4fV3f)
VO_DEFINE_PACKED(5, N3fT2fV3f)
VO_DEFINE_PACKED(6, C4fT2fV3f)
VO_DEFINE_PACKED(7, N3fC4fT2fV3f)
#undef VO_DEFINE_PACKED

uint32_t VO_ExecuteSkip(const uint32_t* words) { return words[0]; }

#define VO_PLAIN_ENTRY(name) VO_Execute##name,
#define VO_RESTART_ENTRY(name) VO_ExecuteRestart##name,
#define VO_REPEAT_ENTRY(name) VO_ExecuteRepeat##name,
#define VO_RUN_ENTRY(name) VO_ExecuteRun##name,
const VO_PackedExecutor vo_packedExecutors[VO_OP_SKIP - VO_OP_V3F + 1] = {
    VO_PACKED_LAYOUT_NAMES(VO_PLAIN_ENTRY) VO_PACKED_LAYOUT_NAMES(VO_RESTART_ENTRY)
        VO_PACKED_LAYOUT_NAMES(VO_REPEAT_ENTRY) VO_PACKED_LAYOUT_NAMES(VO_RUN_ENTRY)
            VO_ExecuteSkip,
};
#undef VO_PLAIN_ENTRY
#undef VO_RESTART_ENTRY
#undef VO_REPEAT_ENTRY
#undef VO_RUN_ENTRY

static_assert(4 * vo_packedLayouts[7].words == 60 && 4 * vo_packedLayouts[0].words == 12);
