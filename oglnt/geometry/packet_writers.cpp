#include "geometry/packet_writers.h"

#include <algorithm>
#include <cstdint>
#include <span>

#include "geometry/vertex_packets.h"
#include "state_block.h"

namespace {

// Entries of the slot control words.
enum : uint8_t {
  kPoint0 = 1,
  kPoint1 = 2,
  kPoint2 = 3,
  kLine01 = 4,
  kLine12 = 5,
  kLine20 = 6,
  kTriangle = 7,
};

// Which edge flag lets an element through.
enum class Gate : uint8_t { Always, Slot0, Slot1, Slot2, Slot3, Own, Previous };

struct Element {
  uint8_t word;
  Gate gate;
};

// The points and the edges a writer draws.
struct ElementLists {
  std::span<const Element> points;
  std::span<const Element> lines;
};

bool Has(uint32_t stateFlag) { return (vo_liveState.stateFlags & stateFlag) != 0; }

bool Open(Gate gate) {
  const VO_StateBlock& s = vo_liveState;
  switch (gate) {
    case Gate::Always: return true;
    case Gate::Slot0: return s.vertexSlots[0].edgeFlag != 0;
    case Gate::Slot1: return s.vertexSlots[1].edgeFlag != 0;
    case Gate::Slot2: return s.vertexSlots[2].edgeFlag != 0;
    case Gate::Slot3: return s.vertexSlots[3].edgeFlag != 0;
    case Gate::Own: return s.currentDescriptor->vertex->edgeFlag != 0;
    case Gate::Previous: return s.currentDescriptor->previousVertex->edgeFlag != 0;
  }
  return false;
}

// A quad strip draws every edge of its quads.
void Append(std::span<const Element> elements, bool gated) {
  const uint32_t* words = vo_liveState.slotControlWords;
  for (const Element& e : elements) {
    if (!gated || Open(e.gate)) VO_AppendControlPacket(words[e.word]);
  }
}

// The elements of the current face's mode: points, or edges when it is drawn as lines.
void AppendForFace(const ElementLists& lists, bool gated) {
  Append(Has(VO_SF_FACE_POINT) ? lists.points : lists.lines, gated);
}

// The writers of triangles and polygons: the vertex packet's triangle is cancelled and drawn
// again as a control packet, as points, as edges, or not at all.
void WriteSlotPackets(const ElementLists& lists) {
  VO_StateBlock& s = vo_liveState;
  *s.pendingHeader = 0;
  if (Has(VO_SF_FACE_CULLED)) return;
  if (Has(VO_SF_FACE_FILL)) {
    VO_AppendControlPacket(s.slotControlWords[kTriangle]);
    return;
  }
  AppendForFace(lists, true);
}

constexpr Element kTrianglePoints[] = {
    {kPoint0, Gate::Slot0}, {kPoint1, Gate::Slot1}, {kPoint2, Gate::Slot2}};
constexpr Element kTriangleLines[] = {
    {kLine01, Gate::Slot0}, {kLine12, Gate::Slot1}, {kLine20, Gate::Slot2}};
constexpr Element kChainedPoints[] = {
    {kPoint0, Gate::Always}, {kPoint1, Gate::Always}, {kPoint2, Gate::Always}};
constexpr Element kChainedLines[] = {
    {kLine01, Gate::Always}, {kLine12, Gate::Always}, {kLine20, Gate::Always}};
constexpr Element kPolygonStartLines[] = {{kLine01, Gate::Slot0}, {kLine12, Gate::Slot1}};
constexpr Element kEdgePoint1[] = {{kPoint1, Gate::Own}};
constexpr Element kEdgePoint2[] = {{kPoint2, Gate::Own}};
constexpr Element kEdgeLine[] = {{kLine12, Gate::Previous}};

// The two halves of a quad by the register set R of its fourth vertex. The first half uses the
// sets as the first three vertices left them; the second half follows the fourth vertex's
// packet into set R. Edge flags count for GL_QUADS only, whose R is always set 1.
struct QuadHalves {
  Element firstPoints[2], firstLines[2];
  Element secondPoints[2], secondLines[2];
};

constexpr Gate A = Gate::Always;
constexpr QuadHalves kQuadHalves[3] = {
    {{{kPoint2, A}, {kPoint0, A}},
     {{kLine20, A}, {kLine01, A}},
     {{kPoint1, A}, {kPoint0, A}},
     {{kLine01, A}, {kLine20, A}}},
    {{{kPoint0, Gate::Slot0}, {kPoint1, Gate::Slot1}},
     {{kLine01, Gate::Slot0}, {kLine12, Gate::Slot1}},
     {{kPoint2, Gate::Slot2}, {kPoint1, Gate::Slot3}},
     {{kLine12, Gate::Slot2}, {kLine01, Gate::Slot3}}},
    {{{kPoint1, A}, {kPoint2, A}},
     {{kLine12, A}, {kLine20, A}},
     {{kPoint0, A}, {kPoint2, A}},
     {{kLine20, A}, {kLine12, A}}},
};

uint32_t* PreviousSlot(uint32_t slots) {
  const VO_StateBlock& s = vo_liveState;
  return s.cmdWrite - slots * s.vertexStride;
}

// Both triangles of a flat quad show the fourth vertex's colour: its packet's colour words go
// into the third vertex's packet too.
void CopyProvokingColorWords() {
  const uint32_t first = vo_liveState.vertexKickIndex - 7;
  std::copy_n(PreviousSlot(1) + first, 4, PreviousSlot(2) + first);
}

// Takes the fourth vertex's packet back out of the chain; the third vertex's packet is the last
// one again.
void WithdrawFourthPacket() {
  VO_StateBlock& s = vo_liveState;
  std::copy_n(PreviousSlot(1) + 1, s.vertexKickIndex, s.quadPacketSave);
  s.cmdWrite -= s.vertexStride;
  s.pendingHeader = s.lastHeader;
}

void AppendSavedPacket(uint32_t setIndex) {
  VO_StateBlock& s = vo_liveState;
  uint32_t* data = s.cmdWrite + 1;
  std::copy_n(s.quadPacketSave, s.vertexKickIndex, data);
  const uint32_t set = s.apertureBase + VO_REG_VERTEX_SET0 + setIndex * VO_REG_SET_BYTES;
  VO_AppendPacketHeader(data, set + VO_VertexPacketRegister(s.vertexKickIndex),
                        s.vertexKickIndex);
  s.cmdWrite += s.vertexStride;
}

}  // namespace

void VO_WriteSlotPackets3() {
  WriteSlotPackets({kTrianglePoints, kTriangleLines});
}

void VO_WriteSlotPacketsChained() {
  WriteSlotPackets({kChainedPoints, kChainedLines});
}

void VO_WriteSlotPackets2() {
  WriteSlotPackets({kTrianglePoints, kPolygonStartLines});
}

void VO_WriteEdgeSlotPacket() {
  WriteSlotPackets({kEdgePoint1, kEdgeLine});
}

void VO_WriteEdgeSlotPacketB() {
  WriteSlotPackets({kEdgePoint2, kEdgeLine});
}

void VO_WriteVertexPackets() {
  VO_StateBlock& s = vo_liveState;
  if (Has(VO_SF_FACE_CULLED)) {
    *s.lastHeader = 0;
    *s.pendingHeader = 0;
    return;
  }
  if (Has(VO_SF_FLAT) && s.quadFaceSwitched == 0) CopyProvokingColorWords();
  s.quadFaceSwitched = 0;
  if (Has(VO_SF_FACE_FILL)) return;

  const uint32_t r = s.currentDescriptor->registerSetIndex;
  const QuadHalves& halves = kQuadHalves[r];
  const bool gated = s.beginMode == GL_QUADS;
  *s.lastHeader = 0;
  WithdrawFourthPacket();
  AppendForFace({halves.firstPoints, halves.firstLines}, gated);
  AppendSavedPacket(r);
  *s.pendingHeader = 0;
  AppendForFace({halves.secondPoints, halves.secondLines}, gated);
}
