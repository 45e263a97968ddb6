// The end-of-primitive handlers: what closes a primitive at glEnd (the closing segment of a
// line loop, the closing edge of a polygon outline, the cancelled half of an incomplete quad),
// then the pipeline parks on the idle descriptor.
#include "geometry/begin_end.h"
#include "geometry/clip_planes.h"
#include "geometry/hw_lines.h"
#include "geometry/packet_writers.h"
#include "geometry/primitive_rings.h"
#include "geometry/validation.h"
#include "geometry/vertex_batch.h"
#include "geometry/vertex_hooks.h"
#include "geometry/vertex_packets.h"
#include "state_block.h"

namespace {

// The control words a closing packet names.
enum : uint32_t {
  kLine01 = 4,  // a line between register sets 0 and 1
  kLine12 = 5,
  kLine20 = 6,
};

// The idle descriptor takes over the last vertex written and the record that collects the
// attributes for the next one.
void Park() {
  VO_StateBlock& s = vo_liveState;
  s.idleSlotDescriptor.previousVertex = s.currentDescriptor->previousVertex;
  s.idleSlotDescriptor.vertex = s.currentVertex;
  s.currentDescriptor = &s.idleSlotDescriptor;
}

bool RingOn(VO_RingNode node) {
  return vo_liveState.currentDescriptor == &vo_liveState.ringNodes[node];
}

bool Has(uint32_t stateFlag) {
  return (vo_liveState.stateFlags & stateFlag) != 0;
}

// The vertices so far took the fast hooks, whose register sets still hold them.
bool FastPathActive() {
  const VO_VertexHook hook = vo_liveState.vertex4Hook;
  return hook == VO_XformVertexGeneral || hook == VO_UserClipTest4;
}

bool Stale(uint32_t slot) {
  const VO_StateBlock& s = vo_liveState;
  return (s.attribStaleMask & s.vertexSlots[slot].laneMask) != 0;
}

// Under flat shading a stale first vertex does not hold the colour its edge must show.
bool FlatAndStale(uint32_t slot) {
  return Has(VO_SF_FLAT) && Stale(slot);
}

uint32_t RegisterSet(uint32_t index) {
  return vo_liveState.apertureBase + VO_REG_VERTEX_SET0 + index * VO_REG_SET_BYTES;
}

void ClosingPacket(uint32_t word) {
  VO_AppendControlPacket(vo_liveState.slotControlWords[word]);
}

// The batch path draws the closing edge from the records.
void CloseInBatch(bool polygon) {
  VO_StateBlock& s = vo_liveState;
  s.rasterFlags |= VO_RF_CLOSING_EDGE;
  if (polygon) s.skipFacingOnce = 1;
  VO_FlushVertexBatch();
}

// The closing packet of the fast path; where the ring stands tells which register set holds
// the last vertex. A loop's first vertex is in set 2, a polygon's in set 0.
void CloseLoop(bool loop) {
  if (loop) {
    if (RingOn(VO_NODE_S1)) {
      ClosingPacket(kLine20);
    } else if (RingOn(VO_NODE_S2)) {
      ClosingPacket(kLine12);
    }
  } else if (RingOn(VO_NODE_G3)) {
    ClosingPacket(kLine20);
  } else if (RingOn(VO_NODE_G4)) {
    ClosingPacket(kLine01);
  }
}

void EndLineLoop(bool staleTest) {
  if (staleTest && Stale(2)) {
    CloseInBatch(false);
  } else if (FastPathActive()) {
    CloseLoop(true);
  }
  vo_liveState.stateFlags &= ~VO_SF_BATCH_LOOP;
  Park();
}

// A closing edge from the last vertex (slot `from`) to the first (slot `to`): to the software
// line writer, as a stippled hardware line, or as a closing packet.
void CloseEdge(bool software, uint32_t from, uint32_t to, uint32_t word) {
  VO_StateBlock& s = vo_liveState;
  VO_Vertex* a = &s.vertexSlots[from];
  VO_Vertex* b = &s.vertexSlots[to];
  if (software) {
    s.lineRasterHook(a, b);
  } else if (Has(VO_SF_LINE_STIPPLE)) {
    VO_EmitHwLine(a, b, s.slotControlWords[word], RegisterSet(from), RegisterSet(to));
  } else {
    ClosingPacket(word);
  }
}

// The end of a primitive that may have gone through the batch path, for the hardware path with
// texturing or line stipple and for the software path.
void EndGeneral(bool software) {
  VO_StateBlock& s = vo_liveState;
  const bool batchLoop = Has(VO_SF_BATCH_LOOP);
  if (s.beginMode == GL_LINE_LOOP && !RingOn(VO_NODE_O0) && !RingOn(VO_NODE_O1)) {
    if (batchLoop || FlatAndStale(2)) {
      CloseInBatch(false);
    } else if (FastPathActive()) {
      // The loop's first vertex stays in slot 2; its last is in slot 0 or slot 1.
      const bool fromSlot0 = RingOn(VO_NODE_S1);
      CloseEdge(software, fromSlot0 ? 0 : 1, 2, fromSlot0 ? kLine20 : kLine12);
    }
  }
  const bool outline = !Has(VO_SF_FACE_FILL | VO_SF_FACE_POINT | VO_SF_FACE_CULLED);
  // As points, the batch path still owes the corners clipping made on the closing edge.
  const bool batchPoints = batchLoop && Has(VO_SF_FACE_POINT) && !Has(VO_SF_FACE_CULLED);
  if (s.beginMode == GL_POLYGON && (outline || batchPoints) && !RingOn(VO_NODE_G0) &&
      !RingOn(VO_NODE_G1)) {
    if (batchLoop || FlatAndStale(0)) {
      CloseInBatch(true);
    } else if (FastPathActive()) {
      // The polygon's first vertex stays in slot 0; its last is in slot 2 or slot 1.
      const bool fromSlot2 = RingOn(VO_NODE_G3);
      CloseEdge(software, fromSlot2 ? 2 : 1, 0, fromSlot2 ? kLine20 : kLine01);
    }
  }
  if (batchLoop) VO_PickEndPrimitive(s.beginMode);
  s.stateFlags &= ~VO_SF_BATCH_LOOP;
  Park();
}

}  // namespace

void VO_EndPrimitive() {
  Park();
}

// Three vertices of a quad have drawn its first triangle: cancel it. Its kick is the last word
// written only when the fast hooks emitted the third vertex; vertices waiting in the batch path
// drew nothing yet.
void VO_EndQuads() {
  VO_StateBlock& s = vo_liveState;
  if (s.currentDescriptor->packetWriter == VO_WriteVertexPackets &&
      !Has(VO_SF_ASSEMBLY) && FastPathActive()) {
    *s.pendingHeader = 0;
  }
  Park();
}

void VO_EndLineLoopFlat() {
  EndLineLoop(true);
}

void VO_EndLineLoopSmooth() {
  EndLineLoop(false);
}

void VO_EndPolygon() {
  if (!Has(VO_SF_FACE_CULLED)) {
    if (FlatAndStale(0)) {
      CloseInBatch(true);
    } else if (FastPathActive()) {
      CloseLoop(false);
    }
  }
  vo_liveState.stateFlags &= ~VO_SF_BATCH_LOOP;
  Park();
}

void VO_EndLineLoopGeneral() {
  EndGeneral(false);
}

void VO_EndPrimitiveSw() {
  EndGeneral(true);
}
