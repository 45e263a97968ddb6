// The fast vertex hooks of the hardware path: the routines that stand in `vertexHook` and
// `vertex4Hook` while a primitive is drawn by the chip without clipping. Each transforms the
// current record with the composite matrix, tests the result against the clip limits and
// writes the vertex straight into the command buffer. The first vertex that fails hands the
// primitive over to the batch path, which takes over both hook words.
//
// Every choice among them is made at validation; none tests state per vertex. None takes an
// argument: they read the vertex from `currentVertex` and the ring position from
// `currentDescriptor`, and leave the ring step to their caller.
#pragma once

#include <cstdint>

#include "geometry/vertex.h"

// ---- Table hooks: transform, test, window position into the slot, then the primitive hook ---
void VO_XformVertexAffine();
void VO_XformVertexAffineSlot();  // ... then the descriptor's packet writer
void VO_XformVertexAffineFacing();  // with the facing test on the window positions
void VO_XformVertexAffineFacingSlot();
void VO_XformVertexPersp();  // perspective: x and y divided by the clip w, depth from w
void VO_XformVertexPerspSlot();
void VO_XformVertexPerspFacing();
void VO_XformVertexPerspFacingSlot();

// Entry i + 4p: i = 1 with slot packets, + 2 with the facing test; p = 1 under perspective.
inline constexpr uint32_t VO_VERTEX_HOOK_SLOT = 1;
inline constexpr uint32_t VO_VERTEX_HOOK_FACING = 2;
inline constexpr uint32_t VO_VERTEX_HOOK_PERSPECTIVE = 4;
inline constexpr uint32_t VO_VERTEX_HOOK_ENTRIES = 8;
extern const VO_VertexHook vo_vertexHookTable[VO_VERTEX_HOOK_ENTRIES];

// Four-component vertices, and projective modelviews under perspective: the object w and a
// full divide; the window position is also kept in the record.
void VO_XformVertexGeneral();

// ---- Combined emitters: transform and the plain colour packet in one -------------------------
// A register set that already holds the vertex colour receives a short packet (x, y, z, kick);
// otherwise a full one (A, R, G, B, x, y, z, kick). The Lit forms light the vertex first.
void VO_XformEmitAffine();
void VO_XformEmitAffineLit();
void VO_XformEmitPersp();
void VO_XformEmitPerspLit();
// Line strips under perspective: a vertex that rounds to the previous window position is
// dropped, and the ring stays where it was.
void VO_XformEmitSnapped();

// A stored run of line-strip vertices: 16 bytes each, x, y, z at bytes 16 i, and the count in
// the fourth word of the first vertex. Fed through the snapped emitter while it stays installed.
void VO_EmitSnappedVertexRun(const float* run);

// ---- Trivial-reject probes -------------------------------------------------------------------
// While every vertex of a primitive lies outside one plane of the view volume, the probe of
// that plane drops the vertices that stay outside; the first one inside or on the plane goes
// to the batch path together with the ring state of those dropped.
void VO_RejectProbeXMin();
void VO_RejectProbeXMax();
void VO_RejectProbeYMin();
void VO_RejectProbeYMax();
void VO_RejectProbeZNear();
void VO_RejectProbeZFar();
void VO_RejectProbeXMinPersp();
void VO_RejectProbeXMaxPersp();
void VO_RejectProbeYMinPersp();
void VO_RejectProbeYMaxPersp();
void VO_RejectProbeZNearPersp();
void VO_RejectProbeZFarPersp();

// The probes by projection (1: perspective) and plane; plane k is outcode bit 1 << k.
inline constexpr uint32_t VO_REJECT_PLANES = 6;
extern const VO_VertexHook vo_rejectProbeTable[2][VO_REJECT_PLANES];
