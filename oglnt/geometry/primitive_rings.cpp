/*
 * Turns a constant table of nodes into linked descriptors that tell the vertex pipeline, for each
 * vertex of a begin mode, which slot, register set, control word and packet writer to use. The
 * build walks the table in order and resolves each row to live-block addresses; a shared cursor
 * remembers the last node so that neighbours can be linked both ways. Row order therefore matters
 * as much as row content. The build must come before a context's records are initialised, since
 * those take a plain copy of the finished rings with the pointers unchanged.
 */
#include "geometry/primitive_rings.h"

#include <algorithm>

#include "escape_protocol.h"
#include "geometry/begin_end.h"
#include "geometry/packet_writers.h"
#include "geometry/primitive_sqrt_tables.h"
#include "geometry/vertex_hooks.h"
#include "gl11.h"
#include "state_block.h"

namespace {

// None and NoSlot both leave a descriptor without a packet writer, but NoSlot still counts as a
// writer when the build decides whether the node completes a primitive.
enum class Writer : uint8_t { None, NoSlot, Slots2, Slots3, Chained, Edge, EdgeB, Vertex };

VO_PacketWriter WriterRoutine(Writer writer) {
  switch (writer) {
    case Writer::None: return nullptr;
    case Writer::NoSlot: return VO_WriteNoSlotPacket;
    case Writer::Slots2: return VO_WriteSlotPackets2;
    case Writer::Slots3: return VO_WriteSlotPackets3;
    case Writer::Chained: return VO_WriteSlotPacketsChained;
    case Writer::Edge: return VO_WriteEdgeSlotPacket;
    case Writer::EdgeB: return VO_WriteEdgeSlotPacketB;
    case Writer::Vertex: return VO_WriteVertexPackets;
  }
  // Reached only by a value outside the enumeration; the switch covers each enumerator.
  return nullptr;
}

// One ring node: the vertex slot and register set it uses, the index of its control word,
// its writer, its flags and the node that follows it. `previous` follows from the build.
struct NodeSpec {
  VO_RingNode node;
  // Slot and set can advance at different rates. A quad strip cycles through four slots and three
  // register sets, so its pairs repeat only after twelve nodes, U2 to U13: slot 3 meets set 0 at
  // U3, set 1 at U7 and set 2 at U11.
  uint8_t slot, set, controlWord;
  Writer writer;
  // In a triangle strip the flips alternate with each triangle while the slots repeat every three,
  // so the cycle needs six nodes, R3 to R8: slot 0 has the flips set at R3 and clear at R6.
  uint8_t provoking, flipHistory, flipSlots;
  // May name an earlier node to close a cycle, or the node itself, as P1 does. The opening nodes
  // of a ring are left behind once the cycle is entered.
  VO_RingNode next;
};

using W = Writer;

// Ring by ring in the build order: points, lines, line strip, line loop, polygon, triangles,
// triangle strip, triangle fan, quads, quad strip. The loop joins the strip's cycle at S2.
constexpr NodeSpec kNodes[] = {
    {VO_NODE_P0, 0, 0, 1, W::None, 1, 0, 0, VO_NODE_P1},
    {VO_NODE_P1, 0, 0, 1, W::None, 1, 0, 0, VO_NODE_P1},
    {VO_NODE_L0, 0, 0, 0, W::None, 0, 0, 0, VO_NODE_L1},
    {VO_NODE_L1, 1, 1, 4, W::None, 1, 0, 0, VO_NODE_L2},
    {VO_NODE_L2, 0, 0, 0, W::None, 0, 0, 0, VO_NODE_L1},
    {VO_NODE_S0, 0, 0, 0, W::None, 0, 0, 0, VO_NODE_S1},
    {VO_NODE_S1, 1, 1, 4, W::None, 1, 0, 0, VO_NODE_S2},
    {VO_NODE_S2, 0, 0, 4, W::None, 1, 0, 0, VO_NODE_S1},
    {VO_NODE_O0, 2, 2, 0, W::None, 0, 0, 0, VO_NODE_O1},
    {VO_NODE_O1, 1, 1, 5, W::None, 1, 0, 0, VO_NODE_S2},
    {VO_NODE_G0, 0, 0, 0, W::None, 1, 0, 0, VO_NODE_G1},
    {VO_NODE_G1, 1, 1, 0, W::None, 0, 0, 0, VO_NODE_G2},
    {VO_NODE_G2, 2, 2, 7, W::Slots2, 0, 0, 0, VO_NODE_G3},
    {VO_NODE_G3, 1, 1, 7, W::Edge, 0, 0, 1, VO_NODE_G4},
    {VO_NODE_G4, 2, 2, 7, W::EdgeB, 0, 0, 0, VO_NODE_G3},
    {VO_NODE_T0, 0, 0, 0, W::None, 0, 0, 0, VO_NODE_T1},
    {VO_NODE_T1, 1, 1, 0, W::None, 0, 0, 0, VO_NODE_T2},
    {VO_NODE_T2, 2, 2, 7, W::Slots3, 1, 0, 0, VO_NODE_T3},
    {VO_NODE_T3, 0, 0, 0, W::None, 0, 0, 0, VO_NODE_T1},
    {VO_NODE_R0, 0, 0, 0, W::None, 0, 0, 0, VO_NODE_R1},
    {VO_NODE_R1, 1, 1, 0, W::None, 0, 0, 0, VO_NODE_R2},
    {VO_NODE_R2, 2, 2, 7, W::Chained, 1, 0, 0, VO_NODE_R3},
    {VO_NODE_R3, 0, 0, 7, W::Chained, 1, 1, 1, VO_NODE_R4},
    {VO_NODE_R4, 1, 1, 7, W::Chained, 1, 0, 0, VO_NODE_R5},
    {VO_NODE_R5, 2, 2, 7, W::Chained, 1, 1, 1, VO_NODE_R6},
    {VO_NODE_R6, 0, 0, 7, W::Chained, 1, 0, 0, VO_NODE_R7},
    {VO_NODE_R7, 1, 1, 7, W::Chained, 1, 1, 1, VO_NODE_R8},
    {VO_NODE_R8, 2, 2, 7, W::Chained, 1, 0, 0, VO_NODE_R3},
    {VO_NODE_F0, 0, 0, 0, W::None, 0, 0, 0, VO_NODE_F1},
    {VO_NODE_F1, 1, 1, 0, W::None, 0, 0, 0, VO_NODE_F2},
    {VO_NODE_F2, 2, 2, 7, W::Chained, 1, 0, 0, VO_NODE_F3},
    {VO_NODE_F3, 1, 1, 7, W::Chained, 1, 0, 1, VO_NODE_F4},
    {VO_NODE_F4, 2, 2, 7, W::Chained, 1, 0, 0, VO_NODE_F3},
    {VO_NODE_Q0, 0, 0, 0, W::None, 0, 0, 0, VO_NODE_Q1},
    {VO_NODE_Q1, 1, 1, 0, W::None, 0, 0, 0, VO_NODE_Q2},
    {VO_NODE_Q2, 2, 2, 7, W::NoSlot, 0, 0, 0, VO_NODE_Q3},
    {VO_NODE_Q3, 3, 1, 7, W::Vertex, 1, 0, 0, VO_NODE_Q4},
    {VO_NODE_Q4, 0, 0, 0, W::None, 0, 0, 0, VO_NODE_Q1},
    {VO_NODE_U0, 0, 0, 0, W::None, 0, 1, 0, VO_NODE_U1},
    {VO_NODE_U1, 1, 1, 0, W::None, 0, 1, 0, VO_NODE_U2},
    {VO_NODE_U2, 2, 2, 7, W::NoSlot, 0, 0, 0, VO_NODE_U3},
    {VO_NODE_U3, 3, 0, 7, W::Vertex, 1, 1, 0, VO_NODE_U4},
    {VO_NODE_U4, 0, 1, 7, W::NoSlot, 0, 0, 0, VO_NODE_U5},
    {VO_NODE_U5, 1, 2, 7, W::Vertex, 1, 1, 1, VO_NODE_U6},
    {VO_NODE_U6, 2, 0, 7, W::NoSlot, 0, 0, 0, VO_NODE_U7},
    {VO_NODE_U7, 3, 1, 7, W::Vertex, 1, 1, 0, VO_NODE_U8},
    {VO_NODE_U8, 0, 2, 7, W::NoSlot, 0, 0, 0, VO_NODE_U9},
    {VO_NODE_U9, 1, 0, 7, W::Vertex, 1, 1, 1, VO_NODE_U10},
    {VO_NODE_U10, 2, 1, 7, W::NoSlot, 0, 0, 0, VO_NODE_U11},
    {VO_NODE_U11, 3, 2, 7, W::Vertex, 1, 1, 0, VO_NODE_U12},
    {VO_NODE_U12, 0, 0, 7, W::NoSlot, 0, 0, 0, VO_NODE_U13},
    {VO_NODE_U13, 1, 1, 7, W::Vertex, 1, 1, 1, VO_NODE_U2},
};

// Fails on a missing, repeated or misplaced row. Linking depends on this order, because a node
// finds its predecessor through the row built just before it.
constexpr bool NodesInOrder() {
  uint32_t index = 0;
  for (const NodeSpec& entry : kNodes)
    if (entry.node != index++) return false;
  return index == VO_NODE_COUNT;
}
static_assert(NodesInOrder(), "one row a node, in build order");

// The first node of each begin mode's ring, indexed by the mode.
constexpr VO_RingNode kFirstNodes[VO_BEGIN_MODES] = {
    VO_NODE_P0,  // GL_POINTS
    VO_NODE_L0,  // GL_LINES
    VO_NODE_O0,  // GL_LINE_LOOP
    VO_NODE_S0,  // GL_LINE_STRIP
    VO_NODE_T0,  // GL_TRIANGLES
    VO_NODE_R0,  // GL_TRIANGLE_STRIP
    VO_NODE_F0,  // GL_TRIANGLE_FAN
    VO_NODE_Q0,  // GL_QUADS
    VO_NODE_U0,  // GL_QUAD_STRIP
    VO_NODE_G0,  // GL_POLYGON
};
// The start table follows the GL mode values, not the build order: line loop comes before line
// strip here but after it in the node table.
static_assert(GL_POINTS == 0 && GL_POLYGON == VO_BEGIN_MODES - 1);

// The node built last; the next node built links to it.
VO_SlotDescriptor* buildCursor = nullptr;

// The aperture base is read at the time of the call, so descriptors keep absolute addresses and
// would need rebuilding if the base changed.
uint32_t RegisterSet(uint32_t index) {
  return vo_liveState.apertureBase + VO_REG_VERTEX_SET0 + index * VO_REG_SET_BYTES;
}

}  // namespace

void VO_WriteNoSlotPacket() {}

void VO_InitSlotDescriptor(VO_SlotDescriptor* node, VO_SlotDescriptor* next, VO_Vertex* vertex,
                           uint32_t registerSet, VO_PacketWriter writer, uint32_t flipHistory,
                           uint32_t flipSlots, uint32_t provoking, uint32_t* controlWord) {
  VO_StateBlock& s = vo_liveState;
  // True only inside a ring. The first node of a ring fails the test, since the last node built
  // links back into its own ring or, for the loop, into the strip, and so gets the idle descriptor
  // as predecessor.
  if (buildCursor != nullptr && buildCursor->next == node) {
    // When the predecessor was built, this node had no vertex yet, so the predecessor's nextVertex
    // is corrected now.
    buildCursor->nextVertex = vertex;
    node->previous = buildCursor;
  } else {
    node->previous = &s.idleSlotDescriptor;
  }
  node->vertex = vertex;
  node->packetWriter = writer == VO_WriteNoSlotPacket ? nullptr : writer;
  node->controlWord = controlWord;
  node->registerSet = registerSet;
  node->provoking = provoking;
  node->flipHistory = flipHistory;
  node->flipSlots = flipSlots;
  // Either a control word other than word 0 or a writer marks completion. L0 uses word 0 and no
  // writer, giving 0; L1 uses word 4, giving 1 although it has no writer either.
  node->completes = (controlWord != &s.slotControlWords[0] || writer != nullptr) ? 1 : 0;
  node->next = next;
  // Final only if next is already built, as with a link that closes a cycle. This is why the line
  // loop must be built after the strip: O1 reads the vertex of S2 here.
  node->nextVertex = next->vertex;
  node->previousVertex = node->previous->vertex;
  // The last node built that names next wins. S2 is first linked back to S1 and later to O1, which
  // is harmless for previousVertex because both use slot 1. Any two nodes leading to the same
  // successor must agree in this way. A node that is its own next ends up as its own predecessor.
  next->previous = node;
  next->previousVertex = node->vertex;
  buildCursor = node;
  node->registerSetIndex = registerSet == RegisterSet(0)   ? 0
                           : registerSet == RegisterSet(1) ? 1
                                                           : 2;
}

void VO_BuildPrimitiveRings() {
  VO_StateBlock& s = vo_liveState;
  // Without the reset, a repeated build would start from the last node of the previous one.
  buildCursor = nullptr;
  VO_SlotDescriptor* idle = &s.idleSlotDescriptor;
  // The idle descriptor comes first because the first node of each ring takes it as predecessor
  // and reads its vertex.
  VO_InitSlotDescriptor(idle, idle, &s.vertexSlots[0], RegisterSet(0), nullptr, 0, 0, 0,
                        &s.slotControlWords[0]);
  for (const NodeSpec& entry : kNodes) {
    // The table lists provoking before the two flips, while the call takes it after them.
    VO_InitSlotDescriptor(&s.ringNodes[entry.node], &s.ringNodes[entry.next],
                          &s.vertexSlots[entry.slot], RegisterSet(entry.set),
                          WriterRoutine(entry.writer), entry.flipHistory, entry.flipSlots,
                          entry.provoking, &s.slotControlWords[entry.controlWord]);
  }
  for (uint32_t mode = 0; mode < VO_BEGIN_MODES; ++mode) {
    s.primitiveRingTable[mode] = &s.ringNodes[kFirstNodes[mode]];
  }
  VO_BuildRsqrtTable();
  VO_BuildSqrtTables();
  s.currentMatrix = s.modelviewMatrix;
}

// The live block's rings must be built before this call, as they are copied in whatever state they
// are in.
void VO_CopyPrimitiveRings(VO_StateBlock* state) {
  const VO_StateBlock& s = vo_liveState;
  state->idleSlotDescriptor = s.idleSlotDescriptor;
  std::copy_n(s.ringNodes, VO_RING_NODES, state->ringNodes);
  std::copy_n(s.primitiveRingTable, VO_BEGIN_MODES, state->primitiveRingTable);
}

void VO_InitVertexRecords(VO_StateBlock* state) {
  VO_CopyPrimitiveRings(state);
  // Pointers name the live block's own records: they are used once this copy is loaded.
  for (uint32_t i = 0; i < VO_VERTEX_SLOTS; ++i) {
    VO_Vertex& vertex = state->vertexSlots[i];
    VO_InitVertex(&vertex);
    vertex.laneMask = VO_SlotLaneMask(i);
    // Each record starts with its own front material, addressed in the live block and not in the
    // copy being filled.
    vertex.material = &vo_liveState.vertexSlots[i].front;
  }
  state->currentVertex = &vo_liveState.vertexSlots[0];
  state->currentDescriptor = &vo_liveState.idleSlotDescriptor;
  state->attribSetMask = state->attribStaleMask = 0;
  state->materialSetMask = state->materialStaleMask = 0;
  state->vertexHook = VO_XformVertexAffine;
  state->vertex4Hook = VO_XformVertexGeneral;
  state->endPrimitiveHook = VO_EndPrimitive;
}
