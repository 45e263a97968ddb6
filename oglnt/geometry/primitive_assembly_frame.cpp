/*
 * Breaks the primitive that the current vertex completes into edges and hands each one to a sink,
 * with its two vertices, control word and register sets. The begin mode picks the edge order,
 * which matters because a line stipple runs along it. Vertices come from the slots or, for quad
 * strips, through the links of the current descriptor. The state block is shared throughout:
 * hidden edges leave a stipple restart request in it, and the step between the halves of a quad
 * may switch the face, so the halves must be taken in order.
 */
#include "geometry/primitive_assembly_frame.h"

#include "escape_protocol.h"
#include "geometry/facing.h"
#include "geometry/primitive_rings.h"
#include "state_block.h"

namespace {

bool Has(uint32_t stateFlag) { return (vo_liveState.stateFlags & stateFlag) != 0; }

VO_Vertex* Slot(uint32_t index) { return &vo_liveState.vertexSlots[index]; }

bool Flag(uint32_t slot) { return Slot(slot)->edgeFlag != 0; }

// The line entry of two register sets: (0, 1), (1, 2) or (2, 0) in either order.
uint32_t LineWord(uint32_t setA, uint32_t setB) {
  // The sum does not depend on the order of the sets: (0, 1) gives 1 and entry 4, (1, 2) gives 3
  // and entry 5, (2, 0) gives 2 and entry 6.
  const uint32_t sum = setA + setB;
  return vo_liveState.slotControlWords[sum == 1 ? 4 : sum == 3 ? 5 : 6];
}

void Emit(VO_EdgeSink sink, VO_Vertex* a, VO_Vertex* b, uint32_t setA, uint32_t setB,
          bool shown = true) {
  // A hidden edge is not sent, but it breaks the outline, so the stipple is asked to start afresh.
  if (!shown) {
    vo_liveState.stateFlags |= VO_SF_RESTART_STIPPLE;
    return;
  }
  sink(a, b, LineWord(setA, setB), setA, setB);
}

// Slot i in register set i.
void EmitSlots(VO_EdgeSink sink, uint32_t from, uint32_t to, bool shown = true) {
  Emit(sink, Slot(from), Slot(to), from, to, shown);
}

void LineEdges(uint32_t kick, bool fromClipper, VO_EdgeSink sink) {
  const VO_StateBlock& s = vo_liveState;
  if (kick != s.slotControlWords[4]) {
    EmitSlots(sink, 2, 1);  // the first segment of a loop
  } else if (s.currentVertex == Slot(0) && !fromClipper) {
    // The current vertex is the newer end, so the line runs from slot 1 to slot 0 to keep the
    // drawing direction. For the clipper the current vertex does not decide this, and slot 0 comes
    // first.
    EmitSlots(sink, 1, 0);
  } else {
    EmitSlots(sink, 0, 1);
  }
}

// Strips and fans: the three edges of the triangle, starting after the current register set.
void ChainedEdges(VO_EdgeSink sink) {
  // With the current vertex in set 0 the edges are 1-2, 2-0 and 0-1: first the edge between the
  // two older vertices, then the two that touch the new one.
  const uint32_t first = (vo_liveState.currentDescriptor->registerSetIndex + 1) % 3;
  for (uint32_t i = 0; i < 3; ++i) {
    const uint32_t from = (first + i) % 3;
    EmitSlots(sink, from, (from + 1) % 3);
  }
}

void QuadEdges(VO_EdgeSink sink) {
  EmitSlots(sink, 0, 1, Flag(0));
  EmitSlots(sink, 1, 2, Flag(1));
  // Asked only after the first two edges are out, since it may switch the face. The diagonal
  // between slots 2 and 0 is never sent.
  if (!VO_QuadSecondHalfShown()) return;
  Emit(sink, Slot(2), Slot(3), 2, 0, Flag(2));
  Emit(sink, Slot(3), Slot(0), 0, 1, Flag(3));
}

void QuadStripEdges(VO_EdgeSink sink) {
  VO_StateBlock& s = vo_liveState;
  const VO_StripQuad q = VO_CurrentStripQuad();
  // With r = 1, before is 0 and after is 2: the first half uses sets 0-1 and 1-2, the second 2-1
  // and 1-0. Set r thus serves a different vertex in each half.
  const uint32_t r = s.currentDescriptor->registerSetIndex;
  const uint32_t before = (r + 2) % 3;
  const uint32_t after = (r + 1) % 3;
  s.stateFlags |= VO_SF_RESTART_STIPPLE;
  Emit(sink, q.c, q.a, before, r);
  Emit(sink, q.a, q.b, r, after);
  if (!VO_QuadSecondHalfShown()) return;
  Emit(sink, q.b, q.d, after, r);
  Emit(sink, q.d, q.c, r, before);
}

// Register set 0 keeps the polygon's first vertex; the edge into a later vertex is shown by
// the flag of the vertex before it. The closing edge waits for glEnd.
void PolygonEdges(VO_EdgeSink sink) {
  const VO_StateBlock& s = vo_liveState;
  const VO_SlotDescriptor* d = s.currentDescriptor;
  // At this node the first triangle is complete, and its first two edges are both due.
  if (d == &s.ringNodes[VO_NODE_G2]) {
    EmitSlots(sink, 0, 1, Flag(0));
    EmitSlots(sink, 1, 2, Flag(1));
    return;
  }
  const bool shown = d->previousVertex->edgeFlag != 0;
  // Later vertices land in slot 1 or 2; the edge always runs from the other slot into the current
  // one.
  if (d->vertex == Slot(1)) {
    EmitSlots(sink, 2, 1, shown);
  } else {
    EmitSlots(sink, 1, 2, shown);
  }
}

}  // namespace

bool VO_AssemblyCompletes() {
  const VO_StateBlock& s = vo_liveState;
  const VO_SlotDescriptor* d = s.currentDescriptor;
  const bool quads = s.beginMode == GL_QUADS || s.beginMode == GL_QUAD_STRIP;
  // Quads are left out because their completing vertex is told by its packet writer, even when
  // slot packets are off.
  if (Has(VO_SF_NO_SLOT_PACKETS) && !quads) return d->completes != 0;
  return d->packetWriter != nullptr;
}

void VO_ReuseVertexSlot() {
  // Undoes in advance the stride that the vertex hook adds after the primitive hook returns.
  vo_liveState.cmdWrite -= vo_liveState.vertexStride;
}

bool VO_QuadSecondHalfShown() {
  VO_StateBlock& s = vo_liveState;
  // The switch comes before the culled bit is read, so the answer holds for the second half's
  // face. Clearing the word keeps a second call from switching again.
  if (s.quadFaceSwitched != 0) {
    VO_SwitchFace(1);
    s.quadFaceSwitched = 0;
  }
  return !Has(VO_SF_FACE_CULLED);
}

VO_StripQuad VO_CurrentStripQuad() {
  // Read through the ring links, so the result fits only while the current descriptor stays the
  // same.
  const VO_SlotDescriptor* d = vo_liveState.currentDescriptor;
  return {d->nextVertex, d->previous->previousVertex, d->previousVertex, d->vertex};
}

void VO_AssembleEdges(uint32_t kick, bool fromClipper, VO_EdgeSink sink) {
  VO_StateBlock& s = vo_liveState;
  if (Has(VO_SF_FACE_CULLED)) return;
  switch (s.beginMode) {
    case GL_LINES:
      // Separate lines each start the stipple anew, while strips and loops let it run on from
      // segment to segment.
      s.stateFlags |= VO_SF_RESTART_STIPPLE;
      LineEdges(kick, fromClipper, sink);
      return;
    case GL_LINE_STRIP:
    case GL_LINE_LOOP:
      LineEdges(kick, fromClipper, sink);
      return;
    case GL_TRIANGLES:
      EmitSlots(sink, 0, 1, Flag(0));
      EmitSlots(sink, 1, 2, Flag(1));
      EmitSlots(sink, 2, 0, Flag(2));
      return;
    case GL_TRIANGLE_STRIP:
    case GL_TRIANGLE_FAN:
      ChainedEdges(sink);
      return;
    case GL_QUADS:
      QuadEdges(sink);
      return;
    case GL_QUAD_STRIP:
      QuadStripEdges(sink);
      return;
    case GL_POLYGON:
      PolygonEdges(sink);
      return;
    default:
      return;
  }
}
