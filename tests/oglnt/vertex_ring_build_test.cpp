// The rings as built at load: every node's slot, register set, kick, writer, flags and links
// (including the back-links a later ring overwrites), the idle descriptor, the ring table, the
// square-root tables and the default vertex record.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>

#include "geometry/packet_writers.h"
#include "geometry/primitive_rings.h"
#include "geometry/primitive_sqrt_tables.h"
#include "support/primitive_world.h"

namespace {

using primitive_test::PrimitiveWorld;

enum class W { None, NoSlot, S2, S3, Chained, Edge, EdgeB, Vertex };

// Slots, sets and control words are plain indexes here. The test turns them into addresses inside
// vo_liveState, so a row stays a constant and can be read without knowing the block's layout.
struct NodeCase {
  const char* name;
  VO_RingNode node;
  // Slot and set are separate columns because four vertex slots share three register sets. In the
  // U ring, slot 3 carries set 0 at U3 but set 1 at U7, so neither can be worked out from the
  // other.
  uint32_t slot, set, controlWord;
  W writer;
  // The four flags are independent. G0 provokes without completing and Q2 completes without
  // provoking; F3 flips slots but not history, while U3 does the opposite.
  uint32_t provoking, completes, flipHistory, flipSlots;
  VO_RingNode next;
  // This is not simply the inverse of next. L1 is reached from L0 and from L2, but has room for
  // one back-link, so it names L2, the node that closes the loop. In the same way S2 names O1 and
  // not S1.
  int previous;  // a node, or -1 for the idle descriptor
};

// Node() takes a plain int so that this value, which is no index into ringNodes, can share a
// column with the real nodes.
constexpr int kIdle = -1;

// One row a node: slot, set, control word, writer, provoking, completes, flips, next, previous.
const NodeCase kNodeCases[] = {
    {"P0", VO_NODE_P0, 0, 0, 1, W::None, 1, 1, 0, 0, VO_NODE_P1, kIdle},
    {"P1", VO_NODE_P1, 0, 0, 1, W::None, 1, 1, 0, 0, VO_NODE_P1, VO_NODE_P1},
    {"L0", VO_NODE_L0, 0, 0, 0, W::None, 0, 0, 0, 0, VO_NODE_L1, kIdle},
    {"L1", VO_NODE_L1, 1, 1, 4, W::None, 1, 1, 0, 0, VO_NODE_L2, VO_NODE_L2},
    {"L2", VO_NODE_L2, 0, 0, 0, W::None, 0, 0, 0, 0, VO_NODE_L1, VO_NODE_L1},
    {"S0", VO_NODE_S0, 0, 0, 0, W::None, 0, 0, 0, 0, VO_NODE_S1, kIdle},
    {"S1", VO_NODE_S1, 1, 1, 4, W::None, 1, 1, 0, 0, VO_NODE_S2, VO_NODE_S2},
    {"S2", VO_NODE_S2, 0, 0, 4, W::None, 1, 1, 0, 0, VO_NODE_S1, VO_NODE_O1},
    {"O0", VO_NODE_O0, 2, 2, 0, W::None, 0, 0, 0, 0, VO_NODE_O1, kIdle},
    {"O1", VO_NODE_O1, 1, 1, 5, W::None, 1, 1, 0, 0, VO_NODE_S2, VO_NODE_O0},
    {"T0", VO_NODE_T0, 0, 0, 0, W::None, 0, 0, 0, 0, VO_NODE_T1, kIdle},
    {"T1", VO_NODE_T1, 1, 1, 0, W::None, 0, 0, 0, 0, VO_NODE_T2, VO_NODE_T3},
    {"T2", VO_NODE_T2, 2, 2, 7, W::S3, 1, 1, 0, 0, VO_NODE_T3, VO_NODE_T1},
    {"T3", VO_NODE_T3, 0, 0, 0, W::None, 0, 0, 0, 0, VO_NODE_T1, VO_NODE_T2},
    {"R0", VO_NODE_R0, 0, 0, 0, W::None, 0, 0, 0, 0, VO_NODE_R1, kIdle},
    {"R1", VO_NODE_R1, 1, 1, 0, W::None, 0, 0, 0, 0, VO_NODE_R2, VO_NODE_R0},
    {"R2", VO_NODE_R2, 2, 2, 7, W::Chained, 1, 1, 0, 0, VO_NODE_R3, VO_NODE_R1},
    {"R3", VO_NODE_R3, 0, 0, 7, W::Chained, 1, 1, 1, 1, VO_NODE_R4, VO_NODE_R8},
    {"R4", VO_NODE_R4, 1, 1, 7, W::Chained, 1, 1, 0, 0, VO_NODE_R5, VO_NODE_R3},
    {"R5", VO_NODE_R5, 2, 2, 7, W::Chained, 1, 1, 1, 1, VO_NODE_R6, VO_NODE_R4},
    {"R6", VO_NODE_R6, 0, 0, 7, W::Chained, 1, 1, 0, 0, VO_NODE_R7, VO_NODE_R5},
    {"R7", VO_NODE_R7, 1, 1, 7, W::Chained, 1, 1, 1, 1, VO_NODE_R8, VO_NODE_R6},
    {"R8", VO_NODE_R8, 2, 2, 7, W::Chained, 1, 1, 0, 0, VO_NODE_R3, VO_NODE_R7},
    {"F0", VO_NODE_F0, 0, 0, 0, W::None, 0, 0, 0, 0, VO_NODE_F1, kIdle},
    {"F1", VO_NODE_F1, 1, 1, 0, W::None, 0, 0, 0, 0, VO_NODE_F2, VO_NODE_F0},
    {"F2", VO_NODE_F2, 2, 2, 7, W::Chained, 1, 1, 0, 0, VO_NODE_F3, VO_NODE_F1},
    {"F3", VO_NODE_F3, 1, 1, 7, W::Chained, 1, 1, 0, 1, VO_NODE_F4, VO_NODE_F4},
    {"F4", VO_NODE_F4, 2, 2, 7, W::Chained, 1, 1, 0, 0, VO_NODE_F3, VO_NODE_F3},
    {"Q0", VO_NODE_Q0, 0, 0, 0, W::None, 0, 0, 0, 0, VO_NODE_Q1, kIdle},
    {"Q1", VO_NODE_Q1, 1, 1, 0, W::None, 0, 0, 0, 0, VO_NODE_Q2, VO_NODE_Q4},
    {"Q2", VO_NODE_Q2, 2, 2, 7, W::NoSlot, 0, 1, 0, 0, VO_NODE_Q3, VO_NODE_Q1},
    {"Q3", VO_NODE_Q3, 3, 1, 7, W::Vertex, 1, 1, 0, 0, VO_NODE_Q4, VO_NODE_Q2},
    {"Q4", VO_NODE_Q4, 0, 0, 0, W::None, 0, 0, 0, 0, VO_NODE_Q1, VO_NODE_Q3},
    {"U0", VO_NODE_U0, 0, 0, 0, W::None, 0, 0, 1, 0, VO_NODE_U1, kIdle},
    {"U1", VO_NODE_U1, 1, 1, 0, W::None, 0, 0, 1, 0, VO_NODE_U2, VO_NODE_U0},
    {"U2", VO_NODE_U2, 2, 2, 7, W::NoSlot, 0, 1, 0, 0, VO_NODE_U3, VO_NODE_U13},
    {"U3", VO_NODE_U3, 3, 0, 7, W::Vertex, 1, 1, 1, 0, VO_NODE_U4, VO_NODE_U2},
    {"U4", VO_NODE_U4, 0, 1, 7, W::NoSlot, 0, 1, 0, 0, VO_NODE_U5, VO_NODE_U3},
    {"U5", VO_NODE_U5, 1, 2, 7, W::Vertex, 1, 1, 1, 1, VO_NODE_U6, VO_NODE_U4},
    {"U6", VO_NODE_U6, 2, 0, 7, W::NoSlot, 0, 1, 0, 0, VO_NODE_U7, VO_NODE_U5},
    {"U7", VO_NODE_U7, 3, 1, 7, W::Vertex, 1, 1, 1, 0, VO_NODE_U8, VO_NODE_U6},
    {"U8", VO_NODE_U8, 0, 2, 7, W::NoSlot, 0, 1, 0, 0, VO_NODE_U9, VO_NODE_U7},
    {"U9", VO_NODE_U9, 1, 0, 7, W::Vertex, 1, 1, 1, 1, VO_NODE_U10, VO_NODE_U8},
    {"U10", VO_NODE_U10, 2, 1, 7, W::NoSlot, 0, 1, 0, 0, VO_NODE_U11, VO_NODE_U9},
    {"U11", VO_NODE_U11, 3, 2, 7, W::Vertex, 1, 1, 1, 0, VO_NODE_U12, VO_NODE_U10},
    {"U12", VO_NODE_U12, 0, 0, 7, W::NoSlot, 0, 1, 0, 0, VO_NODE_U13, VO_NODE_U11},
    {"U13", VO_NODE_U13, 1, 1, 7, W::Vertex, 1, 1, 1, 1, VO_NODE_U2, VO_NODE_U12},
    {"G0", VO_NODE_G0, 0, 0, 0, W::None, 1, 0, 0, 0, VO_NODE_G1, kIdle},
    {"G1", VO_NODE_G1, 1, 1, 0, W::None, 0, 0, 0, 0, VO_NODE_G2, VO_NODE_G0},
    {"G2", VO_NODE_G2, 2, 2, 7, W::S2, 0, 1, 0, 0, VO_NODE_G3, VO_NODE_G1},
    {"G3", VO_NODE_G3, 1, 1, 7, W::Edge, 0, 1, 0, 1, VO_NODE_G4, VO_NODE_G4},
    {"G4", VO_NODE_G4, 2, 2, 7, W::EdgeB, 0, 1, 0, 0, VO_NODE_G3, VO_NODE_G3},
};
// A node added to the enum without a row stops the compile. Only the count is compared, so a row
// entered twice in place of another would still pass.
static_assert(sizeof kNodeCases / sizeof kNodeCases[0] == VO_RING_NODES);

VO_PacketWriter Expected(W writer) {
  switch (writer) {
    case W::None:
    case W::NoSlot: return nullptr;  // the empty writer is no writer, but it completes
    case W::S2: return VO_WriteSlotPackets2;
    case W::S3: return VO_WriteSlotPackets3;
    case W::Chained: return VO_WriteSlotPacketsChained;
    case W::Edge: return VO_WriteEdgeSlotPacket;
    case W::EdgeB: return VO_WriteEdgeSlotPacketB;
    case W::Vertex: return VO_WriteVertexPackets;
  }
  // Reached only if the value is none of the enumerators; leaving out a default lets a compiler
  // warn when a new writer has no case.
  return nullptr;
}

// The first tests read vo_liveState without building anything, so they depend on the rings being
// in place when the test body starts. Tests that change an input of the build call
// VO_BuildPrimitiveRings again themselves.
class RingBuildTest : public PrimitiveWorld {
 protected:
  // Returns an address inside the live block, so the link checks compare identity: a descriptor
  // with equal contents at another address fails.
  VO_SlotDescriptor* Node(int node) {
    return node == kIdle ? &vo_liveState.idleSlotDescriptor : &vo_liveState.ringNodes[node];
  }
};

TEST_F(RingBuildTest, EveryNodeHasItsSlotSetKickWriterFlagsAndLinks) {
  VO_StateBlock& s = vo_liveState;
  for (const NodeCase& c : kNodeCases) {
    SCOPED_TRACE(c.name);
    const VO_SlotDescriptor* d = Node(c.node);
    EXPECT_EQ(d->vertex, &s.vertexSlots[c.slot]);
    EXPECT_EQ(d->registerSet, RegisterSet(c.set));
    EXPECT_EQ(d->registerSetIndex, c.set);
    EXPECT_EQ(d->controlWord, &s.slotControlWords[c.controlWord]);
    EXPECT_EQ(d->packetWriter, Expected(c.writer));
    EXPECT_EQ(d->provoking, c.provoking);
    EXPECT_EQ(d->completes, c.completes);
    EXPECT_EQ(d->flipHistory, c.flipHistory);
    EXPECT_EQ(d->flipSlots, c.flipSlots);
    EXPECT_EQ(d->next, Node(c.next));
    // The neighbour's vertex is stored beside the link to save a step, so whoever relinks a node
    // must change both. U13 leads back to U2, so its nextVertex has to be slot 2.
    EXPECT_EQ(d->nextVertex, Node(c.next)->vertex);
    EXPECT_EQ(d->previous, Node(c.previous));
    // The first node's previous vertex is rewritten at every glBegin.
    if (c.previous != kIdle) {
      // An overwritten back-link does no harm to this pointer, because both ways into a node come
      // from the same slot. R3 follows R2 on the first lap and R8 later, and both use slot 2; S2
      // follows S1 or O1, both on slot 1. A ring change must keep this true.
      EXPECT_EQ(d->previousVertex, Node(c.previous)->vertex);
    }
  }
}

TEST_F(RingBuildTest, TheIdleDescriptorLinksToItselfOnSlotZero) {
  const VO_SlotDescriptor& idle = vo_liveState.idleSlotDescriptor;
  // Linking to itself means that stepping forwards or backwards from the idle descriptor stays
  // there and never meets a null pointer.
  EXPECT_EQ(idle.next, &idle);
  EXPECT_EQ(idle.previous, &idle);
  EXPECT_EQ(idle.vertex, &vo_liveState.vertexSlots[0]);
  EXPECT_EQ(idle.nextVertex, idle.vertex);
  EXPECT_EQ(idle.previousVertex, idle.vertex);
  EXPECT_EQ(idle.registerSet, RegisterSet(0));
  EXPECT_EQ(idle.registerSetIndex, 0u);
  EXPECT_EQ(idle.controlWord, &vo_liveState.slotControlWords[0]);
  EXPECT_EQ(idle.packetWriter, nullptr);
  // The OR is zero only if all four flags are zero.
  EXPECT_EQ(idle.provoking | idle.completes | idle.flipHistory | idle.flipSlots, 0u);
}

TEST_F(RingBuildTest, TheRingTableNamesTheFirstNodeOfEachMode) {
  // The order is that of the GL enumerators, 0 to 9, not that of the node names: GL_LINE_LOOP is 2
  // and GL_LINE_STRIP is 3, so O0 stands before S0. The loop has no ring of its own past O1, which
  // leads into S2.
  const VO_RingNode first[] = {VO_NODE_P0, VO_NODE_L0, VO_NODE_O0, VO_NODE_S0, VO_NODE_T0,
                               VO_NODE_R0, VO_NODE_F0, VO_NODE_Q0, VO_NODE_U0, VO_NODE_G0};
  for (GLenum mode = GL_POINTS; mode <= GL_POLYGON; ++mode) {
    EXPECT_EQ(vo_liveState.primitiveRingTable[mode], Node(first[mode])) << "mode " << mode;
  }
}

// The register-set words take the aperture of the build; the set index still follows.
TEST_F(RingBuildTest, RegisterSetsComeFromTheApertureAtTheBuild) {
  // The base must be set before the rebuild, since each descriptor holds the finished sum of base
  // and offset as a number.
  vo_liveState.apertureBase = 0x91000000;
  VO_BuildPrimitiveRings();
  const VO_SlotDescriptor& o0 = vo_liveState.ringNodes[VO_NODE_O0];
  EXPECT_EQ(o0.registerSet, 0x91000000u + VO_REG_VERTEX_SET2);
  EXPECT_EQ(o0.registerSetIndex, 2u);
  EXPECT_EQ(vo_liveState.ringNodes[VO_NODE_L1].registerSetIndex, 1u);
}

TEST_F(RingBuildTest, TheBuildPointsTheCurrentMatrixAtTheModelview) {
  // Starting from the projection matrix makes the check depend on the build. It also shows a side
  // effect: rebuilding the rings discards the matrix selected before.
  vo_liveState.currentMatrix = vo_liveState.projectionMatrix;
  VO_BuildPrimitiveRings();
  EXPECT_EQ(vo_liveState.currentMatrix, vo_liveState.modelviewMatrix);
}

TEST_F(RingBuildTest, ACopiedRingIsTheLiveOne) {
  auto copy = std::make_unique<VO_StateBlock>();
  // The pointers are copied as they are and not moved to the new block, so the copy's links lead
  // into vo_liveState. The S2 check shows that the overwritten back-link is carried over too.
  VO_CopyPrimitiveRings(copy.get());
  EXPECT_EQ(copy->primitiveRingTable[GL_TRIANGLES], &vo_liveState.ringNodes[VO_NODE_T0]);
  EXPECT_EQ(copy->ringNodes[VO_NODE_S2].previous, &vo_liveState.ringNodes[VO_NODE_O1]);
  EXPECT_EQ(copy->idleSlotDescriptor.vertex, &vo_liveState.vertexSlots[0]);
}

// A new context's copy points at the live block's records, which it will occupy once loaded.
TEST_F(RingBuildTest, ANewContextsVertexRecordsPointIntoTheLiveBlock) {
  auto copy = std::make_unique<VO_StateBlock>();
  // A stale bit is set first so that the zero expected below proves that the mask was cleared.
  copy->attribStaleMask = VO_ATTRIB_COLOR;
  VO_InitVertexRecords(copy.get());
  VO_StateBlock& live = vo_liveState;
  EXPECT_EQ(copy->currentVertex, &live.vertexSlots[0]);
  EXPECT_EQ(copy->currentDescriptor, &live.idleSlotDescriptor);
  EXPECT_EQ(copy->primitiveRingTable[GL_POINTS], &live.ringNodes[VO_NODE_P0]);
  for (uint32_t i = 0; i < VO_VERTEX_SLOTS; ++i) {
    // Each slot owns one byte of the word: slot 0 has 0xFF, slot 2 has 0xFF0000. The constant is
    // unsigned, so the shift for slot 3 into the top byte is well defined.
    EXPECT_EQ(copy->vertexSlots[i].laneMask, 0xFFu << 8 * i);
    EXPECT_EQ(copy->vertexSlots[i].material, &live.vertexSlots[i].front);
    EXPECT_EQ(copy->vertexSlots[i].edgeFlag, 1u);
  }
  EXPECT_EQ(copy->attribStaleMask, 0u);
  EXPECT_EQ(copy->endPrimitiveHook, &VO_EndPrimitive);
  // Which routines are hooked is left open here; the test asks only that a call through either
  // pointer has a target.
  EXPECT_NE(copy->vertexHook, nullptr);
  EXPECT_NE(copy->vertex4Hook, nullptr);
}

// The table entry, read as the reciprocal-square-root routine reads it, is 1/sqrt(v) to the
// eight mantissa bits it keeps.
TEST(SqrtTablesTest, TheReciprocalTableHoldsOneOverTheRoot) {
  VO_BuildRsqrtTable();
  for (uint32_t i = 0; i < VO_SQRT_TABLE_ENTRIES; ++i) {
    SCOPED_TRACE(i);
    const uint32_t entry = vo_rsqrtTable[i];
    // The low half holds no part of the root. Entry 64 is the one where v is exactly 1.0, and it
    // alone has zero there.
    EXPECT_EQ(entry & 0xFFFF, i == 64 ? 0u : 0xEA5u);
    // The index supplies the lowest exponent bit and the top six mantissa bits of v. Index 0 gives
    // 0.5, 64 gives 1.0 and 96 gives 1.5, so the table spans [0.5, 2).
    const float v = std::bit_cast<float>((i | 0x1F80) << 17);
    // The mantissa of the root, exponent of 1.0 for v in [1, 2), of 0.5 below.
    const uint32_t exponent = v >= 1.0f ? 0x3F000000u : 0x3F800000u;
    // The shift moves bits 16 to 23 of the entry into the top eight mantissa bits and drops bit 0.
    // At v = 0.5 the root 1.414 is read with the exponent of 1.0; at v = 1.5 the root 0.816 is
    // read with that of 0.5.
    const float root = std::bit_cast<float>(((entry & 0xFFFF0001) >> 1) | exponent);
    EXPECT_NEAR(root, 1.0 / std::sqrt(v), 1.0 / 256) << "v " << v;
  }
}

TEST(SqrtTablesTest, TheMantissaTablesHoldTheRoots) {
  VO_BuildSqrtTables();
  for (uint32_t i = 0; i < VO_SQRT_TABLE_ENTRIES; ++i) {
    SCOPED_TRACE(i);
    // Both roots lie in [1, 2), so seven mantissa bits are enough and the exponent is supplied
    // here. For i = 0 the odd root is 1.41421; an entry of 53 reads back as 1 + 53/128 = 1.41406,
    // well within one step of 1/128.
    const float even = std::bit_cast<float>(0x3F800000u | vo_sqrtTableEven[i] << 16);
    const float odd = std::bit_cast<float>(0x3F800000u | vo_sqrtTableOdd[i] << 16);
    EXPECT_NEAR(even, std::sqrt(1.0 + i / 128.0), 1.0 / 128);
    EXPECT_NEAR(odd, std::sqrt(2.0 * (1.0 + i / 128.0)), 1.0 / 128);
    // Bit 7 would land on the lowest exponent bit, which is already set in 0x3F800000, so the OR
    // above would hide it. It therefore needs a check of its own.
    EXPECT_LT(vo_sqrtTableEven[i] | vo_sqrtTableOdd[i], 0x80u);
  }
}

TEST(VertexRecordTest, InitVertexGivesTheGlDefaultsAndKeepsTheLane) {
  VO_Vertex v{};
  // The lane belongs to the slot and not to the GL state, so a reset must leave it alone. The edge
  // flag starts at 0 to show that it is set.
  v.laneMask = 0xFF0000;
  v.edgeFlag = 0;
  VO_InitVertex(&v);
  EXPECT_EQ(v.laneMask, 0xFF0000u);
  const float point[4] = {0, 0, 0, 1};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(v.object[i], point[i]);
    EXPECT_EQ(v.texCoord[i], point[i]);
    // Colours are stored scaled by 256, so 256 is the GL value 1.0.
    EXPECT_EQ(v.chip.color[i], 256.0f);
    EXPECT_EQ(v.finalColor[i], 256.0f);
  }
  EXPECT_EQ(v.normal[2], 1.0f);
  for (const VO_MaterialBlock* block : {&v.front, &v.back}) {
    // Alpha comes first in these arrays: element 0 is the default alpha of 1.0, and the GL ambient
    // default of 0.2 follows as 0.2 x 256 = 51.2. Diffuse 0.8 becomes 204.8 in the same way.
    EXPECT_EQ(block->ambient[0], 256.0f);
    EXPECT_FLOAT_EQ(block->ambient[1], 51.2f);
    EXPECT_FLOAT_EQ(block->diffuse[3], 204.8f);
    EXPECT_EQ(block->specular[0], 256.0f);
    EXPECT_EQ(block->emission[1], 0.0f);
    EXPECT_EQ(block->normalSign, 1.0f);
    EXPECT_EQ(block->colorIndexes[1], 1.0f);
  }
  EXPECT_EQ(v.front.powerTable, VO_POWER_TABLE_FRONT);
  EXPECT_EQ(v.back.powerTable, VO_POWER_TABLE_BACK);
  EXPECT_EQ(v.material, &v.front);
  EXPECT_EQ(v.edgeFlag, 1u);
}

}  // namespace
