// Points, lines and triangles for the raster hooks: the software rasterizer, or the feedback
// and selection writers.
#include <algorithm>
#include <initializer_list>

#include "geometry/primitive_assembly.h"
#include "geometry/primitive_assembly_frame.h"
#include "geometry/primitive_rings.h"
#include "geometry/vertex_batch.h"
#include "geometry/vertex_packets.h"
#include "state_block.h"

namespace {

bool Has(uint32_t stateFlag) { return (vo_liveState.stateFlags & stateFlag) != 0; }

VO_Vertex* Slot(uint32_t index) { return &vo_liveState.vertexSlots[index]; }

// The batch path has finished its records already; only the colour is left to settle.
void FinishVertex() {
  if (vo_liveState.inBatchFlush == 1) {
    VO_CopyProvokingColor();
  } else {
    VO_LightAndFinishVertex();
  }
}

// A routine called from the batch path writes no slot of its own.
void ReuseSlot() {
  if (vo_liveState.inBatchFlush != 1) VO_ReuseVertexSlot();
}

// The slot control word and register sets matter only to hardware lines; the raster hook needs
// just the two records.
void LineEdge(VO_Vertex* a, VO_Vertex* b, uint32_t, uint32_t, uint32_t) {
  vo_liveState.lineRasterHook(a, b);
}

void Triangle(VO_Vertex* a, VO_Vertex* b, VO_Vertex* c) {
  vo_liveState.triangleRasterHook(a, b, c);
}

void Point(VO_Vertex* v, bool shown = true) {
  if (shown) vo_liveState.pointRasterHook(v);
}

bool Flag(uint32_t slot) { return Slot(slot)->edgeFlag != 0; }

// Under flat shading every point of a primitive shows the provoking vertex's colour.
void ShareFlatColor(VO_Vertex* provoking, std::initializer_list<VO_Vertex*> vertices) {
  if (!Has(VO_SF_FLAT)) return;
  // The colour is written into the records themselves, so this must run before the first point
  // that shares it reaches the hook.
  for (VO_Vertex* v : vertices) std::copy_n(provoking->rasterColor, 4, v->rasterColor);
}

void SlotPoints() {
  Point(Slot(0), Flag(0));
  Point(Slot(1), Flag(1));
  Point(Slot(2), Flag(2));
}

// The third vertex of a separate triangle is always in slot 2, which makes it the colour source
// here.
void TrianglePoints() {
  ShareFlatColor(Slot(2), {Slot(0), Slot(1)});
  SlotPoints();
}

// The completing vertex moves from slot to slot, 2, 0, 1 in a strip and 2, 1, 2 in a fan, so its
// colour is taken through the current descriptor and not from a fixed slot. Edge flags are not
// consulted.
void ChainedPoints() {
  VO_Vertex* own = vo_liveState.currentDescriptor->vertex;
  ShareFlatColor(own, {Slot(0), Slot(1), Slot(2)});
  Point(Slot(0));
  Point(Slot(1));
  Point(Slot(2));
}

void QuadPoints() {
  ShareFlatColor(Slot(3), {Slot(0), Slot(1), Slot(2)});
  Point(Slot(0), Flag(0));
  Point(Slot(1), Flag(1));
  // This call also performs the pending face switch, so it has to stay between the two halves and
  // run once per quad.
  if (!VO_QuadSecondHalfShown()) return;
  Point(Slot(2), Flag(2));
  Point(Slot(3), Flag(3));
}

void QuadStripPoints() {
  const VO_StripQuad q = VO_CurrentStripQuad();
  ShareFlatColor(q.d, {q.a, q.b, q.c});
  Point(q.a);
  Point(q.b);
  if (!VO_QuadSecondHalfShown()) return;
  // d comes before c because the strip delivers its vertices in zigzag order; a, b, d, c walks
  // round the quad.
  Point(q.d);
  Point(q.c);
}

// The third vertex shows the first three points; every later vertex its own.
void PolygonPoints() {
  const VO_StateBlock& s = vo_liveState;
  ShareFlatColor(Slot(0), {Slot(1), Slot(2)});
  const VO_SlotDescriptor* d = s.currentDescriptor;
  // At G2 slots 0 to 2 hold the first three vertices. After that G3 and G4 alternate between slots
  // 1 and 2 while slot 0 keeps the first vertex, the source of the flat colour.
  if (d == &s.ringNodes[VO_NODE_G2]) {
    SlotPoints();
  } else {
    Point(d->vertex, d->vertex->edgeFlag != 0);
  }
}

void Points() {
  switch (vo_liveState.beginMode) {
    case GL_POINTS:
      Point(Slot(0));
      return;
    case GL_TRIANGLES:
      TrianglePoints();
      return;
    case GL_TRIANGLE_STRIP:
    case GL_TRIANGLE_FAN:
      ChainedPoints();
      return;
    case GL_QUADS:
      QuadPoints();
      return;
    case GL_QUAD_STRIP:
      QuadStripPoints();
      return;
    case GL_POLYGON:
      PolygonPoints();
      return;
    default:
      return;
  }
}

void Triangles() {
  switch (vo_liveState.beginMode) {
    case GL_QUADS:
      Triangle(Slot(0), Slot(1), Slot(2));
      if (VO_QuadSecondHalfShown()) Triangle(Slot(2), Slot(3), Slot(0));
      return;
    case GL_QUAD_STRIP: {
      const VO_StripQuad q = VO_CurrentStripQuad();
      // Both halves share the diagonal b-c and keep the winding a, b, d, c. At U3, for example, a
      // to d are slots 0 to 3, giving triangles 2, 0, 1 and 1, 3, 2.
      Triangle(q.c, q.a, q.b);
      if (VO_QuadSecondHalfShown()) Triangle(q.b, q.d, q.c);
      return;
    }
    default:
      // A strip or fan overwrites one slot per vertex, so the slots hold the right three vertices
      // but not in arrival order: the fourth strip vertex lands in slot 0.
      Triangle(Slot(0), Slot(1), Slot(2));
      return;
  }
}

}  // namespace

void VO_AssemblePointsSw(uint32_t, uint32_t) {
  FinishVertex();
  // The vertex is finished even when it completes nothing or the face is culled, because a later
  // primitive may still use its record.
  if (VO_AssemblyCompletes() && !Has(VO_SF_FACE_CULLED)) Points();
  ReuseSlot();
}

void VO_AssembleLinesSw(uint32_t registerSet, uint32_t kick) {
  FinishVertex();
  // Lines have no face test here. A zero registerSet is what selects the clipper's segment in
  // slots 0 and 1.
  if (VO_AssemblyCompletes()) VO_AssembleEdges(kick, registerSet == 0, LineEdge);
  ReuseSlot();
}

void VO_AssembleTrianglesSw(uint32_t, uint32_t) {
  FinishVertex();
  if (VO_AssemblyCompletes() && !Has(VO_SF_FACE_CULLED)) Triangles();
  ReuseSlot();
}
