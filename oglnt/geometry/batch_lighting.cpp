// Finishing the batch's vertices: lighting through the lighting hook, flat shading from the
// provoking vertex, and the texture words.
#include <algorithm>

#include "geometry/primitive_rings.h"
#include "geometry/vertex_batch.h"
#include "geometry/vertex_packets.h"
#include "state_block.h"

namespace {

bool Has(uint32_t stateFlag) { return (vo_liveState.stateFlags & stateFlag) != 0; }

bool On(VO_RingNode node) {
  return vo_liveState.currentDescriptor == &vo_liveState.ringNodes[node];
}

// The slots of the batch in the order they are finished; -1 ends the list.
struct SlotOrder {
  // Five entries hold the longest list, a quad's four slots, plus the terminator.
  int8_t slots[5];
};

// Must name the same slots that VO_TransformVertexBatch transforms for the mode. A point returns
// an empty list because its one vertex is the provoking one, which the caller has already lit.
SlotOrder BatchSlots() {
  const VO_StateBlock& s = vo_liveState;
  const bool closing = (s.rasterFlags & VO_RF_CLOSING_EDGE) != 0;
  switch (s.beginMode) {
    case GL_POINTS:
      return {{-1}};
    case GL_LINES:
    case GL_LINE_STRIP:
      return {{0, 1, -1}};
    case GL_LINE_LOOP:
      // The closing edge joins the loop's first vertex, kept in slot 2, to its last, which is in
      // slot 0 when the ring stands on S1 and in slot 1 otherwise.
      if (closing) return {{2, static_cast<int8_t>(On(VO_NODE_S1) ? 0 : 1), -1}};
      return On(VO_NODE_O1) ? SlotOrder{{2, 1, -1}} : SlotOrder{{1, 0, -1}};
    case GL_QUADS:
    case GL_QUAD_STRIP:
      return {{0, 1, 2, 3, -1}};
    default:
      return {{0, 1, 2, -1}};
  }
}

void CopyTexWords(VO_Vertex* v) {
  v->swTexCoord[0] = VO_WordOf(v->chip.chipS);
  v->swTexCoord[1] = VO_WordOf(v->chip.chipT);
  v->swTexCoord[2] = v->chip.lod;
}

}  // namespace

void VO_FinishBatchVertices() {
  VO_StateBlock& s = vo_liveState;
  // The whole word is put back after the loop, so a change made to rasterFlags while the vertices
  // are lit does not survive.
  const uint32_t saved = s.rasterFlags;
  // The level of detail is one per primitive, not one per vertex.
  s.rasterFlags &= ~VO_RF_TEX_LOD;
  VO_Vertex* provoking = vo_batchLastVertex;
  // The provoking vertex goes first, with no reference, because under flat shading the others copy
  // its finalColor. With slot 2 provoking a triangle, the order is 2, 0, 1.
  VO_LightBatchVertex(provoking, nullptr, 0);
  for (const int8_t slot : BatchSlots().slots) {
    if (slot < 0) break;
    VO_Vertex* v = &s.vertexSlots[slot];
    if (v != provoking) VO_LightBatchVertex(v, provoking, 0);
  }
  s.rasterFlags = saved;
  if ((saved & VO_RF_TEX_LOD) != 0 && Has(VO_SF_TEXTURING)) {
    s.texLodHook();
  } else {
    // currentVertex is now the last vertex finished, slot 1 in a triangle provoked by slot 2, and
    // not the provoking vertex.
    s.currentVertex->chip.lod = static_cast<uint32_t>(s.texRange.budget);
  }
}

// A registerSet of 0 means that the batch transform has already filled the record; any other value
// transforms and projects the vertex here, and may emit it to that set.
void VO_LightBatchVertex(VO_Vertex* v, VO_Vertex* reference, uint32_t registerSet) {
  VO_StateBlock& s = vo_liveState;
  if (v == reference) return;
  if (reference != nullptr && Has(VO_SF_FLAT)) {
    // Flat shading lights only the provoking vertex.
    std::copy_n(reference->finalColor, 4, v->finalColor);
  } else {
    // VO_LightVertex takes no argument, so the vertex is handed over through currentVertex.
    s.currentVertex = v;
    if (Has(VO_SF_LIGHTING)) {
      s.stateFlags |= VO_SF_LIGHT_STALE;
      VO_LightVertex();
    }
    std::copy_n(v->chip.color, 4, v->finalColor);
    std::copy_n(v->chip.color, 4, v->rasterColor);
  }
  s.currentVertex = v;
  if (registerSet != 0) {
    VO_TransformVertex(v);
    const bool perspective = Has(VO_SF_PERSPECTIVE);
    // Division by w is done through invW: a clip x of 3 with w = 2 gives 3 * 0.5 = 1.5.
    v->chip.window[0] = v->swWindow[0] = v->clip[0] * v->invW;
    v->chip.window[1] = v->swWindow[1] = v->clip[1] * v->invW;
    v->chip.window[2] = v->swWindow[2] = perspective
                                             ? v->clip[3] * s.depthScale + s.depthOffset
                                             : v->clip[2] * v->invW;
    v->finalTexCoord[0] = v->chip.chipS;
    v->finalTexCoord[1] = v->chip.chipT;
    if (Has(VO_SF_HW_VERTICES)) VO_EmitHwVertex(registerSet, v, VO_KICK_NONE);
  } else if (Has(VO_SF_TEXTURING)) {
    s.texCoordHook();
    v->finalTexCoord[0] = v->chip.chipS;
    v->finalTexCoord[1] = v->chip.chipT;
    CopyTexWords(v);
  }
}

// Works on currentVertex, and under flat shading needs slot 0 of a polygon to hold its finalColor
// already.
void VO_CopyProvokingColor() {
  VO_StateBlock& s = vo_liveState;
  VO_Vertex* v = s.currentVertex;
  if (Has(VO_SF_LIGHTING)) VO_LightVertex();
  if (Has(VO_SF_FOG)) {
    s.fogHook(v);
    v->swFog = v->chip.fog;
  }
  if (Has(VO_SF_TEXTURING)) {
    s.texCoordHook();
    CopyTexWords(v);
  }
  // A flat polygon takes its first vertex's colour.
  const VO_Vertex* colored = Has(VO_SF_FLAT) && s.beginMode == GL_POLYGON ? &s.vertexSlots[0] : v;
  std::copy_n(colored->finalColor, 4, v->rasterColor);
}
