#include "geometry/attribute_latch.h"

#include <algorithm>

namespace {

// Copies of whole and partial colour records (A, R, G, B).
void CopyArgb(const float* from, float* to) { std::copy_n(from, 4, to); }
void CopyRgb(const float* from, float* to) { std::copy_n(from + 1, 3, to + 1); }

void CopyShininess(const VO_MaterialBlock& from, VO_MaterialBlock& to) {
  to.shininess = from.shininess;
  to.specularThreshold = from.specularThreshold;
}

void CopyEmission(const VO_MaterialBlock& from, VO_MaterialBlock& to, bool alpha) {
  if (alpha) {
    CopyArgb(from.emission, to.emission);
  } else {
    CopyRgb(from.emission, to.emission);
  }
  std::copy_n(from.colorIndexes, 3, to.colorIndexes);
}

// The material components of `m`, one by one. Only the diffuse colours (and, when asked, the
// emission) carry their alpha over.
void CopyMaterialComponents(uint32_t m, const VO_Vertex& p, VO_Vertex& v, bool emissionAlpha) {
  if (m & VO_MATERIAL_FRONT_DIFFUSE) CopyArgb(p.front.diffuse, v.front.diffuse);
  if (m & VO_MATERIAL_BACK_DIFFUSE) CopyArgb(p.back.diffuse, v.back.diffuse);
  if (m & VO_MATERIAL_FRONT_AMBIENT) CopyRgb(p.front.ambient, v.front.ambient);
  if (m & VO_MATERIAL_BACK_AMBIENT) CopyRgb(p.back.ambient, v.back.ambient);
  if (m & VO_MATERIAL_FRONT_SPECULAR) CopyRgb(p.front.specular, v.front.specular);
  if (m & VO_MATERIAL_BACK_SPECULAR) CopyRgb(p.back.specular, v.back.specular);
  if (m & VO_MATERIAL_FRONT_EMISSION) CopyEmission(p.front, v.front, emissionAlpha);
  if (m & VO_MATERIAL_BACK_EMISSION) CopyEmission(p.back, v.back, emissionAlpha);
}

void LatchMaterial(uint32_t m, const VO_Vertex& p, VO_Vertex& v) {
  if (m == (v.laneMask & (VO_MATERIAL_FRONT_AMBIENT | VO_MATERIAL_FRONT_DIFFUSE |
                          VO_MATERIAL_BACK_AMBIENT | VO_MATERIAL_BACK_DIFFUSE))) {
    // Colour material on ambient and diffuse of both faces: whole blocks.
    CopyArgb(p.front.ambient, v.front.ambient);
    CopyArgb(p.front.diffuse, v.front.diffuse);
    CopyArgb(p.back.ambient, v.back.ambient);
    CopyArgb(p.back.diffuse, v.back.diffuse);
    return;
  }
  CopyMaterialComponents(m, p, v, true);
}

// The attributes of `a`; bit 0x80 only says that some material component changed.
void CopyAttributes(uint32_t a, const VO_Vertex& p, VO_Vertex& v) {
  if (a & VO_ATTRIB_NORMAL) std::copy_n(p.normal, 3, v.normal);
  if (a & VO_ATTRIB_INDEX) std::copy_n(p.chip.color, 2, v.chip.color);  // A and R
  if (a & VO_ATTRIB_EDGEFLAG) v.edgeFlag = p.edgeFlag;
  if (a & VO_ATTRIB_FRONT_SHININESS) CopyShininess(p.front, v.front);
  if (a & VO_ATTRIB_BACK_SHININESS) CopyShininess(p.back, v.back);
  if (a & VO_ATTRIB_TEXCOORD) std::copy_n(p.texCoord, 4, v.texCoord);
  if (a & VO_ATTRIB_COLOR) std::copy_n(p.chip.color, 4, v.chip.color);
}

// The byte lanes of the slots the ring of the begin mode uses.
uint32_t ModeLanes(GLenum mode) {
  const VO_SlotDescriptor* node = vo_liveState.primitiveRingTable[mode];
  uint32_t lanes = 0;
  for (uint32_t i = 0; i < VO_RING_NODES; ++i, node = node->next) {
    lanes |= node->vertex->laneMask;
  }
  return lanes;
}

}  // namespace

void VO_LatchCurrentAttribs() {
  const VO_StateBlock& s = vo_liveState;
  VO_Vertex& v = *s.currentVertex;
  const VO_Vertex& p = *s.currentDescriptor->previousVertex;
  const uint32_t lane = v.laneMask;

  const uint32_t m = ~s.materialSetMask & s.materialStaleMask & lane;
  if (m != 0) LatchMaterial(m, p, v);
  CopyAttributes(~s.attribSetMask & s.attribStaleMask & lane & ~VO_ATTRIB_MATERIAL, p, v);
}

void VO_CopyStaleAttribs(uint32_t stale) {
  if ((stale & VO_ATTRIB_LATCHED) != 0) {
    VO_LatchCurrentAttribs();
    return;
  }
  const VO_StateBlock& s = vo_liveState;
  VO_Vertex* vertex = s.currentVertex;
  const VO_Vertex* previous = s.currentDescriptor->previousVertex;
  if ((stale & VO_ATTRIB_COLOR) != 0) std::copy_n(previous->chip.color, 4, vertex->chip.color);
  if ((stale & VO_ATTRIB_NORMAL) != 0) std::copy_n(previous->normal, 3, vertex->normal);
  if ((stale & VO_ATTRIB_TEXCOORD) != 0) std::copy_n(previous->texCoord, 4, vertex->texCoord);
}

void VO_LatchArrayAttribs() {
  VO_StateBlock& s = vo_liveState;
  const VO_Vertex& p = *s.currentDescriptor->previousVertex;
  const uint32_t lanes = ModeLanes(s.beginMode);
  // The draw follows glBegin before any vertex, so nothing counts as set since the last one.
  const uint32_t m = s.materialStaleMask & lanes;
  const uint32_t a = s.attribStaleMask & lanes & ~VO_ATTRIB_MATERIAL;
  if (m == 0 && a == 0) return;
  for (VO_Vertex& slot : s.vertexSlots) {
    if (&slot == &p) continue;  // the source itself
    CopyMaterialComponents(m, p, slot, false);
    CopyAttributes(a, p, slot);
  }
}
