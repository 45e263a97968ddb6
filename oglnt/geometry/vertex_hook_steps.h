// The steps the fast vertex hooks share: room in the command buffer, the transform rows of the
// composite matrix, the hand-over to the batch path, the accept step of the table hooks, and
// the colour-cached packet of the combined emitters. For the hook files only.
#pragma once

#include <bit>
#include <cstdint>

#include "geometry/clip_limit_test.h"
#include "geometry/vertex.h"
#include "state_block.h"

// Before a vertex slot is written past the soft limit: the first time the soft limit is raised
// to the hard one (a flush is then due); past that the batch is submitted, except for the
// fourth vertex of a quad, which stays in the same batch as the three before it.
void VO_MakeRoomForHookVertex();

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

// Affine: x, y and z of the composite with w = 1, all three tested.
inline VO_HookPosition VO_TransformAffine(const float* object) {
  const float* limits = vo_liveState.clipLimits;
  const float x = VO_CompositeRow(0, object);
  const float y = VO_CompositeRow(1, object);
  const float z = VO_CompositeRow(2, object);
  return {x, y, z,
          VO_WithinWindowLimits(limits, x, y) && VO_WithinLimits(z, limits[4], limits[5])};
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

// Writes x, y and the depth into the three words before the current slot's kick word.
inline void VO_PutSlotWindow(float x, float y, float depth) {
  VO_StateBlock& s = vo_liveState;
  uint32_t* kickWord = s.cmdWrite + s.vertexKickIndex;
  kickWord[-3] = std::bit_cast<uint32_t>(x);
  kickWord[-2] = std::bit_cast<uint32_t>(y);
  kickWord[-1] = std::bit_cast<uint32_t>(depth);
}

// The window position is in the slot: the primitive hook completes the packet, the slot is
// passed, and with `slotPackets` the descriptor's packet writer follows.
void VO_AcceptSlotVertex(bool slotPackets);

// The facing test on the window position of a vertex that passed the clip test. False when the
// vertex turned the polygon onto a culled face: it is then not emitted.
bool VO_FacingKeepsVertex(float x, float y, float depth);

// The plain colour packet of the combined emitters: a short packet to the x register when the
// register set already holds the vertex colour, else the full packet, whose colour the cache
// then remembers.
void VO_EmitCachedColorPacket(float x, float y, float depth);

// The short packet alone: x, y, depth and the kick to the register set's x register.
void VO_EmitPositionPacket(float x, float y, float depth);
