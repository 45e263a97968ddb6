// The steps the fast vertex hooks share: room in the command buffer, the transform rows of the
// composite matrix, the hand-over to the batch path, the accept step of the table hooks, and
// the colour-cached packet of the combined emitters. For the hook files and the vertex
// routines.
#pragma once

#include <emmintrin.h>
#include <xmmintrin.h>

#include <bit>
#include <cstdint>

#include "geometry/attribute_latch.h"
#include "geometry/clip_limit_test.h"
#include "geometry/vertex.h"
#include "geometry/vertex_packets.h"
#include "state_block.h"

// The space check past the soft limit: the first time the soft limit is raised to the hard one
// (a flush is then due); past that the batch is submitted, except for the fourth vertex of a
// quad, which stays in the same batch as the three before it.
void VO_MakeRoomPastSoftLimit();

// Before a vertex slot is written: below the soft limit there is room, at the cost of one
// compare on every vertex.
inline void VO_MakeRoomForHookVertex() {
  const VO_StateBlock& s = vo_liveState;
  if (s.cmdWrite > s.cmdSoftLimit) [[unlikely]] VO_MakeRoomPastSoftLimit();
}

// Row `row` of the composite matrix applied to the object coordinates with w = 1.
inline float VO_CompositeRow(uint32_t row, const float* object) {
  const float* m = vo_liveState.compositeMatrix;
  return m[row] * object[0] + m[4 + row] * object[1] + m[8 + row] * object[2] + m[12 + row];
}

// The same with the object w.
inline float VO_CompositeRow4(uint32_t row, const float* object) {
  const float* m = vo_liveState.compositeMatrix;
  return m[row] * object[0] + m[4 + row] * object[1] + m[8 + row] * object[2] +
         m[12 + row] * object[3];
}

// The window position and depth of a vertex, and whether it passed the clip limits.
struct VO_HookPosition {
  float x, y, depth;
  bool inside;
};

// A window position in lanes 0-2 of `rows` (lane 3 is scratch), and whether it passed the
// clip limits.
struct VO_HookWindow {
  __m128 rows;
  bool inside;
};

// Affine: x, y and z of the composite with w = 1, all three tested. The rows are taken at
// once, a column a step: each lane makes the products and sums of VO_CompositeRow in its
// order, so the results are the same bits.
inline VO_HookWindow VO_TransformAffineRows(float x, float y, float z) {
  const float* limits = vo_liveState.clipLimits;
  const float* m = vo_liveState.compositeMatrix;
  __m128 rows = _mm_mul_ps(_mm_loadu_ps(m), _mm_set1_ps(x));
  rows = _mm_add_ps(rows, _mm_mul_ps(_mm_loadu_ps(m + 4), _mm_set1_ps(y)));
  rows = _mm_add_ps(rows, _mm_mul_ps(_mm_loadu_ps(m + 8), _mm_set1_ps(z)));
  rows = _mm_add_ps(rows, _mm_loadu_ps(m + 12));
  // The clip-limit test of clip_limit_test.h on the three lanes at once: the lower limits
  // x, y, z min from words 0, 2, 4 of the limits, the upper ones from words 1, 3, 5.
  const __m128 limits0123 = _mm_loadu_ps(limits);
  const __m128 limits2345 = _mm_loadu_ps(limits + 2);
  const __m128i low = _mm_castps_si128(_mm_shuffle_ps(limits0123, limits2345, _MM_SHUFFLE(2, 2, 2, 0)));
  const __m128i high = _mm_castps_si128(_mm_shuffle_ps(limits0123, limits2345, _MM_SHUFFLE(3, 3, 3, 1)));
  const __m128i bits = _mm_castps_si128(rows);
  const __m128i outside = _mm_or_si128(_mm_cmpgt_epi32(low, bits), _mm_cmpgt_epi32(bits, high));
  return {rows, (_mm_movemask_ps(_mm_castsi128_ps(outside)) & 7) == 0};
}

// The same as three floats.
inline VO_HookPosition VO_TransformAffine(const float* object) {
  const VO_HookWindow t = VO_TransformAffineRows(object[0], object[1], object[2]);
  alignas(16) float window[4];
  _mm_store_ps(window, t.rows);
  return {window[0], window[1], window[2], t.inside};
}

// A window position as the emitters store it: x, y and depth in lanes 0-2.
inline __m128 VO_WindowRows(const VO_HookPosition& position) {
  return _mm_setr_ps(position.x, position.y, position.depth, 0.0f);
}

// Perspective: x and y divided by the clip w and the depth linear in w; w is tested, not the
// depth. The z row is not used.
inline VO_HookPosition VO_TransformPerspective(const float* object) {
  const VO_StateBlock& s = vo_liveState;
  const float w = VO_CompositeRow(3, object);
  const float r = 1.0f / w;
  const float x = VO_CompositeRow(0, object) * r;
  const float y = VO_CompositeRow(1, object) * r;
  return {x, y, w * s.depthScale + s.depthOffset,
          VO_WithinWindowLimits(s.clipLimits, x, y) &&
              VO_WithinLimits(w, s.wLimits[0], s.wLimits[1])};
}

// The batch path takes the current vertex and the rest of the primitive. With `cancelQuad`, a
// quad whose fourth vertex failed has its first triangle cancelled: the batch path draws the
// whole quad.
void VO_HandOverToBatch(bool cancelQuad);

// Writes x, y and the depth into the three words before a slot's kick word.
inline void VO_PutWindowWords(uint32_t* kickWord, float x, float y, float depth) {
  kickWord[-3] = std::bit_cast<uint32_t>(x);
  kickWord[-2] = std::bit_cast<uint32_t>(y);
  kickWord[-1] = std::bit_cast<uint32_t>(depth);
}

// The same before the current slot's kick word.
inline void VO_PutSlotWindow(float x, float y, float depth) {
  VO_StateBlock& s = vo_liveState;
  VO_PutWindowWords(s.cmdWrite + s.vertexKickIndex, x, y, depth);
}

// The window position is in the slot: the primitive hook completes the packet, the slot is
// passed, and with `slotPackets` the descriptor's packet writer follows.
void VO_AcceptSlotVertex(bool slotPackets);

// The facing test on the window position of a vertex that passed the clip test. False when the
// vertex turned the polygon onto a culled face: it is then not emitted.
bool VO_FacingKeepsVertex(float x, float y, float depth);

// A colour as four words in one register: loaded, compared bit for bit, stored.
inline __m128i VO_LoadWords4(const void* words) {
  return _mm_loadu_si128(static_cast<const __m128i*>(words));
}
inline bool VO_SameWords4(__m128i a, __m128i b) {
  return _mm_movemask_epi8(_mm_cmpeq_epi32(a, b)) == 0xFFFF;
}
inline void VO_StoreWords4(void* words, __m128i value) {
  _mm_storeu_si128(static_cast<__m128i*>(words), value);
}

// The last four words of a vertex packet: x, y and depth (lanes 0-2 of `window`) and the kick.
// The four lanes are stored at once; the kick word then replaces the scratch lane.
inline void VO_PutWindowAndKick(uint32_t* kickWord, __m128 window, uint32_t control) {
  _mm_storeu_ps(reinterpret_cast<float*>(kickWord - 3), window);
  *kickWord = control;
}

// The short packet alone: x, y, depth and the kick to the register set's x register.
[[gnu::always_inline]] inline void VO_EmitPositionPacket(__m128 window) {
  VO_StateBlock& s = vo_liveState;
  const VO_SlotDescriptor* descriptor = s.currentDescriptor;
  const uint32_t control = *descriptor->controlWord;
  uint32_t* data = s.cmdWrite + 1;
  s.cmdWrite += s.vertexStride / 2;
  VO_AppendPacketHeader(data, descriptor->registerSet + VO_VTX_X, 4);
  VO_PutWindowAndKick(data + 3, window, control);
}

// The plain colour packet of the combined emitters: a short packet to the x register when the
// register set already holds the vertex colour, else the full packet, whose colour the cache
// then remembers. Under flat shading every vertex is compared with the first entry. The state
// words are read before any packet word is written, which the compiler could not otherwise
// tell apart from them.
[[gnu::always_inline]] inline void VO_EmitCachedColorPacket(__m128 window) {
  VO_StateBlock& s = vo_liveState;
  const VO_SlotDescriptor* descriptor = s.currentDescriptor;
  const bool flat = (s.stateFlags & VO_SF_FLAT) != 0;
  uint32_t* cached = s.colorCache[flat ? 0 : descriptor->registerSetIndex];
  const __m128i color = VO_LoadWords4(s.currentVertex->chip.color);
  if (VO_SameWords4(color, VO_LoadWords4(cached))) {
    VO_EmitPositionPacket(window);
    return;
  }
  const uint32_t control = *descriptor->controlWord;
  uint32_t* kickWord = s.cmdWrite + s.vertexKickIndex;
  uint32_t* data = kickWord - (VO_SLOT_PLAIN_WORDS - 1);
  s.cmdWrite += s.vertexStride;
  VO_AppendPacketHeader(data, descriptor->registerSet + s.flatColorOffset + VO_VTX_A,
                        VO_SLOT_PLAIN_WORDS);
  VO_StoreWords4(cached, color);
  VO_StoreWords4(data, color);
  VO_PutWindowAndKick(kickWord, window, control);
}

// The combined emitters: space check, latch, transform, clip test, the lighting hook for the
// Lit forms, and the colour-cached packet. x, y and z are the current record's: the vertex
// routines, which take the affine form in whole, pass the coordinates they just stored.
template <bool kPerspective, bool kLit>
[[gnu::always_inline]] inline void VO_TransformAndEmit(float x, float y, float z) {
  VO_StateBlock& s = vo_liveState;
  VO_MakeRoomForHookVertex();
  VO_LatchAttribMasks(s.currentVertex->laneMask);
  VO_HookWindow t;
  if constexpr (kPerspective) {
    const float object[3] = {x, y, z};
    const VO_HookPosition position = VO_TransformPerspective(object);
    t = {VO_WindowRows(position), position.inside};
  } else {
    t = VO_TransformAffineRows(x, y, z);
  }
  if (!t.inside) [[unlikely]] {
    VO_HandOverToBatch(true);
    return;
  }
  if constexpr (kLit) s.vertexStages[2]();
  VO_EmitCachedColorPacket(t.rows);
}
