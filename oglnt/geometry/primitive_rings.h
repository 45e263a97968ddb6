// The slot descriptors of every begin mode, linked into one ring per mode, and the idle
// descriptor that stands outside glBegin/glEnd. Built once when the library is loaded, into
// the live state block, with the register-set addresses of the aperture base in force then.
#pragma once

#include <cstdint>

#include "geometry/vertex.h"

struct VO_StateBlock;

// The nodes of `ringNodes`, ring by ring in the order they are built.
enum VO_RingNode : uint32_t {
  VO_NODE_P0, VO_NODE_P1,                                           // GL_POINTS
  VO_NODE_L0, VO_NODE_L1, VO_NODE_L2,                               // GL_LINES
  VO_NODE_S0, VO_NODE_S1, VO_NODE_S2,                               // GL_LINE_STRIP
  VO_NODE_O0, VO_NODE_O1,                                           // GL_LINE_LOOP
  VO_NODE_G0, VO_NODE_G1, VO_NODE_G2, VO_NODE_G3, VO_NODE_G4,       // GL_POLYGON
  VO_NODE_T0, VO_NODE_T1, VO_NODE_T2, VO_NODE_T3,                   // GL_TRIANGLES
  VO_NODE_R0, VO_NODE_R1, VO_NODE_R2, VO_NODE_R3, VO_NODE_R4,       // GL_TRIANGLE_STRIP
  VO_NODE_R5, VO_NODE_R6, VO_NODE_R7, VO_NODE_R8,
  VO_NODE_F0, VO_NODE_F1, VO_NODE_F2, VO_NODE_F3, VO_NODE_F4,       // GL_TRIANGLE_FAN
  VO_NODE_Q0, VO_NODE_Q1, VO_NODE_Q2, VO_NODE_Q3, VO_NODE_Q4,       // GL_QUADS
  VO_NODE_U0, VO_NODE_U1, VO_NODE_U2, VO_NODE_U3, VO_NODE_U4,       // GL_QUAD_STRIP
  VO_NODE_U5, VO_NODE_U6, VO_NODE_U7, VO_NODE_U8, VO_NODE_U9,
  VO_NODE_U10, VO_NODE_U11, VO_NODE_U12, VO_NODE_U13,
  VO_NODE_COUNT,
};
static_assert(VO_NODE_COUNT == VO_RING_NODES);

// The writer that writes nothing: given to a descriptor, it leaves the descriptor without a
// writer but marks it as one where a primitive completes.
void VO_WriteNoSlotPacket();

// Fills `node` and links it after the node built last: a node built right after its
// predecessor's `next` gets that predecessor as `previous`; `next` is back-linked to `node`.
void VO_InitSlotDescriptor(VO_SlotDescriptor* node, VO_SlotDescriptor* next, VO_Vertex* vertex,
                           uint32_t registerSet, VO_PacketWriter writer, uint32_t flipHistory,
                           uint32_t flipSlots, uint32_t provoking, uint32_t* controlWord);

// Builds the idle descriptor and the ten rings into the live block, fills the ring table,
// builds the square-root tables and points the current matrix at the modelview.
void VO_BuildPrimitiveRings();

// Gives a new context's copy of the live block the rings built at load. Their pointers name
// live-block addresses, valid whenever the copy is loaded, and no context changes the rings.
void VO_CopyPrimitiveRings(VO_StateBlock* state);

// The vertex pipeline of a new context's copy: the rings, the four vertex records at their
// defaults with their lane masks, no attribute set or stale, the current vertex and descriptor
// on slot 0 and the idle descriptor, and the default vertex and end-of-primitive hooks.
void VO_InitVertexRecords(VO_StateBlock* state);
