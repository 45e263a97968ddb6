// Drawing the batch: a primitive that needs no clipping goes straight into the register sets
// when it is filled; everything else goes through the clipper. Afterwards the register sets
// are brought back to what the ring expects of them.
#include <algorithm>
#include <span>

#include "geometry/clipper.h"
#include "geometry/primitive_rings.h"
#include "geometry/vertex_batch.h"
#include "geometry/vertex_packets.h"
#include "state_block.h"

namespace {

bool Has(uint32_t stateFlag) { return (vo_liveState.stateFlags & stateFlag) != 0; }

bool On(VO_RingNode node) {
  return vo_liveState.currentDescriptor == &vo_liveState.ringNodes[node];
}

VO_Vertex* Slot(uint32_t index) { return &vo_liveState.vertexSlots[index]; }

uint32_t SetAddress(uint32_t index) {
  return vo_liveState.apertureBase + VO_REG_VERTEX_SET0 + index * VO_REG_SET_BYTES;
}

uint32_t NextSet(uint32_t index) { return (index + 1) % VO_REG_VERTEX_SETS; }
uint32_t PreviousSet(uint32_t index) { return (index + 2) % VO_REG_VERTEX_SETS; }

// The current vertex's slot is the newest of the strip's pair.
bool CurrentIsSlot(uint32_t index) { return vo_liveState.currentDescriptor->vertex == Slot(index); }

// ---- Direct path -----------------------------------------------------------------------

struct Emission {
  uint8_t set, slot, draw;
};

constexpr Emission kTriangle[] = {{0, 0, 0}, {1, 1, 0}, {2, 2, 1}};
// Quads as the triangles 0-2-1 and 0-2-3.
constexpr Emission kQuad[] = {{0, 0, 0}, {1, 2, 0}, {2, 1, 1}, {2, 3, 1}};
constexpr Emission kQuadStripOnSlot1[] = {{0, 0, 0}, {1, 3, 0}, {2, 2, 1}, {2, 1, 1}};
constexpr Emission kQuadStrip[] = {{0, 2, 0}, {1, 1, 0}, {2, 0, 1}, {2, 3, 1}};

void Emit(std::span<const Emission> emissions) {
  const uint32_t draw = vo_liveState.slotControlWords[7];
  for (const Emission& e : emissions) {
    VO_EmitHwVertex(SetAddress(e.set), Slot(e.slot), e.draw != 0 ? draw : VO_KICK_NONE);
  }
}

// The register sets of the pair a quad strip continues from: the previous vertex into the
// previous descriptor's set, the current one into the set after it.
void ResyncQuadStrip() {
  VO_StateBlock& s = vo_liveState;
  const VO_SlotDescriptor* d = s.currentDescriptor;
  const uint32_t p = d->previous->registerSetIndex;
  VO_EmitBatchVertex(SetAddress(p), d->previousVertex);
  s.currentVertex = d->vertex;
  VO_EmitBatchVertex(SetAddress(NextSet(p)), d->vertex);
}

void AssembleDirect() {
  VO_StateBlock& s = vo_liveState;
  const VO_SlotDescriptor* d = s.currentDescriptor;
  switch (s.beginMode) {
    case GL_QUADS:
      Emit(kQuad);
      s.currentVertex = d->vertex;
      return;
    case GL_QUAD_STRIP:
      Emit(CurrentIsSlot(1) ? std::span<const Emission>(kQuadStripOnSlot1)
                            : std::span<const Emission>(kQuadStrip));
      ResyncQuadStrip();
      return;
    default:
      break;
  }
  Emit(kTriangle);
  if (s.beginMode == GL_TRIANGLE_STRIP) {
    VO_EmitBatchVertex(SetAddress(PreviousSet(d->registerSetIndex)), d->previousVertex);
    s.currentVertex = d->vertex;
    VO_EmitBatchVertex(d->registerSet, d->vertex);
    return;
  }
  s.currentVertex = d->vertex;
  if (s.beginMode == GL_TRIANGLE_FAN || s.beginMode == GL_POLYGON) {
    s.facingHistory[0] = Slot(0)->chip.window[0];
    s.facingHistory[1] = Slot(0)->chip.window[1];
    s.facingHistory[2] = s.currentVertex->chip.window[0];
    s.facingHistory[3] = s.currentVertex->chip.window[1];
  }
}

// ---- Through the clipper -----------------------------------------------------------------

struct Feed {
  int8_t index, slot;
};

void FeedPolygon(std::span<const Feed> feeds) {
  for (const Feed& f : feeds) {
    VO_ClipPolygonVertex(vo_batchOutcodesOr, f.index, Slot(f.slot));
  }
}

constexpr Feed kQuadFill[] = {{0, 0}, {1, 1}, {2, 2}, {-1, 0}, {0, 0}, {1, 2}, {2, 3}, {-1, 0}};
constexpr Feed kQuadOutline[] = {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {-1, 0}};
constexpr Feed kQuadStripFillOnSlot1[] = {{0, 0}, {1, 2}, {2, 3}, {-1, 0},
                                          {0, 0}, {1, 3}, {2, 1}, {-1, 0}};
constexpr Feed kQuadStripOutlineOnSlot1[] = {{0, 1}, {1, 0}, {2, 2}, {3, 3}, {-1, 1}};
constexpr Feed kQuadStripFill[] = {{0, 2}, {1, 0}, {2, 1}, {-1, 2},
                                   {0, 2}, {1, 1}, {2, 3}, {-1, 2}};
constexpr Feed kQuadStripOutline[] = {{0, 2}, {1, 0}, {2, 1}, {3, 3}, {-1, 2}};

void ClipLines() {
  VO_StateBlock& s = vo_liveState;
  const bool closing = (s.rasterFlags & VO_RF_CLOSING_EDGE) != 0;
  uint32_t a = 0;
  uint32_t b = 1;
  if (closing) {
    a = On(VO_NODE_S1) ? 0 : 1;
    b = 2;
  } else if (On(VO_NODE_O1)) {
    a = 2;
    b = 1;
  } else if (CurrentIsSlot(0)) {
    a = 1;
    b = 0;
  }
  if (Has(VO_FLAG_SOFTWARE_RASTER)) {
    VO_ClipPolygonVertex(vo_batchOutcodesOr, 0, Slot(a));
    VO_ClipPolygonVertex(vo_batchOutcodesOr, 1, Slot(b));
  } else {
    VO_ClipLine(vo_batchOutcodesOr, Slot(a), Slot(b));
  }
}

// One triangle of a triangle primitive. A polygon drawn as lines or points hides the inner
// edges of its fan: an edge flag belongs to the edge from its vertex to the next one fed. As
// points, a polygon's vertices are drawn as the fast path draws them, each when it arrives (the
// first triangle all three), and the closing feed draws only the corners that clipping made on
// the closing edge.
void ClipTriangle() {
  VO_StateBlock& s = vo_liveState;
  uint32_t saved[3];
  for (uint32_t i = 0; i < 3; ++i) saved[i] = Slot(i)->edgeFlag;
  uint32_t a = 1;
  uint32_t b = 2;
  const bool points = s.beginMode == GL_POLYGON && s.clipPolygonMode == GL_POINT;
  if (points) {
    const bool closing = (s.rasterFlags & VO_RF_CLOSING_EDGE) != 0;
    uint32_t shown = 0;
    for (uint32_t i = 0; i < 3; ++i) {
      const bool arrives = On(VO_NODE_G2) || Slot(i) == s.currentDescriptor->vertex;
      if (!closing && arrives && saved[i] != 0) shown |= 1u << i;
    }
    VO_SetPolygonPointSlots(shown);
  }
  if (s.beginMode == GL_POLYGON && s.clipPolygonMode != GL_FILL) {
    if ((s.rasterFlags & VO_RF_CLOSING_EDGE) != 0) {
      Slot(0)->edgeFlag = 0;
      if (On(VO_NODE_G3)) {
        Slot(1)->edgeFlag = 0;
      } else {
        a = 2;
        b = 1;
        Slot(2)->edgeFlag = 0;
      }
    } else {
      if (!On(VO_NODE_G2)) Slot(0)->edgeFlag = 0;
      if (CurrentIsSlot(1)) {
        a = 2;
        b = 1;
        Slot(1)->edgeFlag = 0;
      } else {
        Slot(2)->edgeFlag = 0;
      }
    }
  }
  const Feed feeds[] = {{0, 0}, {1, static_cast<int8_t>(a)}, {2, static_cast<int8_t>(b)}, {-1, 0}};
  FeedPolygon(feeds);
  for (uint32_t i = 0; i < 3; ++i) Slot(i)->edgeFlag = saved[i];
  if (points) VO_SetPolygonPointSlots(VO_ALL_POINT_SLOTS);
}

void Clip() {
  VO_StateBlock& s = vo_liveState;
  const bool fill = Has(VO_SF_FACE_FILL);
  s.clipPolygonMode = fill ? GL_FILL : Has(VO_SF_FACE_POINT) ? GL_POINT : GL_LINE;
  switch (s.beginMode) {
    case GL_POINTS:
      // A point that needed clipping was rejected already.
      if (vo_batchOutcodesOr == 0) {
        s.clipPolygonMode = GL_POINT;
        VO_ClipPolygonVertex(0, 0, Slot(0));
      }
      break;
    case GL_LINES:
    case GL_LINE_STRIP:
    case GL_LINE_LOOP:
      ClipLines();
      break;
    case GL_QUADS:
      FeedPolygon(fill ? std::span<const Feed>(kQuadFill) : std::span<const Feed>(kQuadOutline));
      break;
    case GL_QUAD_STRIP:
      if (CurrentIsSlot(1)) {
        FeedPolygon(fill ? std::span<const Feed>(kQuadStripFillOnSlot1)
                         : std::span<const Feed>(kQuadStripOutlineOnSlot1));
      } else {
        FeedPolygon(fill ? std::span<const Feed>(kQuadStripFill)
                         : std::span<const Feed>(kQuadStripOutline));
      }
      break;
    default:
      ClipTriangle();
      break;
  }
}

// The software rasterizer reads the copies of the record's chip image.
void RefreshSoftwareCopies(VO_Vertex* v) {
  v->swTexCoord[0] = VO_WordOf(v->chip.chipS);
  v->swTexCoord[1] = VO_WordOf(v->chip.chipT);
  v->swTexCoord[2] = v->chip.lod;
  v->swFog = v->chip.fog;
  std::copy_n(v->chip.color, 4, v->rasterColor);
  std::copy_n(v->chip.window, 3, v->swWindow);
}

// The clipper loaded its own vertices into the register sets: put back what the ring expects.
void AfterClipping() {
  VO_StateBlock& s = vo_liveState;
  if (s.beginMode < GL_TRIANGLES || s.beginMode == GL_QUADS) return;
  VO_SlotDescriptor* d = s.currentDescriptor;
  if (Has(VO_FLAG_SOFTWARE_RASTER)) {
    if (s.beginMode == GL_QUAD_STRIP) {
      RefreshSoftwareCopies(d->previousVertex);
    } else {
      s.currentVertex = d->vertex;
    }
    RefreshSoftwareCopies(d->vertex);
    return;
  }
  switch (s.beginMode) {
    case GL_QUAD_STRIP:
      ResyncQuadStrip();
      return;
    case GL_TRIANGLE_FAN:
    case GL_POLYGON:
      VO_EmitBatchVertex(SetAddress(0), Slot(0));
      break;
    case GL_TRIANGLE_STRIP:
      VO_EmitBatchVertex(SetAddress(PreviousSet(d->registerSetIndex)), d->previousVertex);
      break;
    default:
      break;
  }
  s.currentVertex = d->vertex;
  if (s.beginMode != GL_TRIANGLES) VO_EmitBatchVertex(d->registerSet, d->vertex);
}

}  // namespace

void VO_AssembleClippedBatch() {
  const VO_StateBlock& s = vo_liveState;
  const bool direct = s.beginMode >= GL_TRIANGLES && vo_batchOutcodesOr == 0 &&
                      Has(VO_SF_FACE_FILL) && Has(VO_SF_HW_VERTICES) &&
                      !Has(VO_FLAG_SOFTWARE_RASTER);
  if (direct) {
    AssembleDirect();
    return;
  }
  Clip();
  AfterClipping();
}

void VO_EmitBatchVertex(uint32_t registerSet, VO_Vertex* vertex) {
  float* history = vo_liveState.facingHistory;
  history[0] = history[2];
  history[1] = history[3];
  history[2] = vertex->chip.window[0];
  history[3] = vertex->chip.window[1];
  VO_EmitHwVertex(registerSet, vertex, VO_KICK_NONE);
}
