// Bringing the record that receives a vertex up to date: attributes that were set for an
// earlier vertex and are stale in this record's lane are copied from the previous vertex's
// record, unless they were set again since. Colour, normal and texture coordinates are copied
// inline; anything rarer (colour index, edge flag, shininess, material) takes the latch.
#pragma once

#include <algorithm>

#include "geometry/vertex.h"
#include "state_block.h"

// Copies into the current record, from the current descriptor's previous vertex, every
// attribute and material component stale in the record's lane and not set since the last
// vertex. Changes no mask.
void VO_LatchCurrentAttribs();

// Copies into all four slot records, from the current descriptor's previous vertex, every
// attribute and material component stale in any lane of the begin mode's slots, once per
// array draw, whether or not the mode uses the slot. Changes no mask: the caller clears the
// mode's lanes.
void VO_LatchArrayAttribs();

// The stale test and copy every vertex routine makes before its vertex hook.
inline void VO_RefreshStaleAttribs() {
  VO_StateBlock& s = vo_liveState;
  VO_Vertex* vertex = s.currentVertex;
  const uint32_t stale =
      vertex->laneMask & s.attribStaleMask & (~s.attribSetMask | VO_ATTRIB_MATERIAL);
  if (stale == 0) {
    return;
  }
  if ((stale & VO_ATTRIB_LATCHED) != 0) {
    VO_LatchCurrentAttribs();
    return;
  }
  const VO_Vertex* previous = s.currentDescriptor->previousVertex;
  if ((stale & VO_ATTRIB_COLOR) != 0) std::copy_n(previous->chip.color, 4, vertex->chip.color);
  if ((stale & VO_ATTRIB_NORMAL) != 0) std::copy_n(previous->normal, 3, vertex->normal);
  if ((stale & VO_ATTRIB_TEXCOORD) != 0) std::copy_n(previous->texCoord, 4, vertex->texCoord);
}

// What was set is now current in the record's lane and stale in every other one.
inline void VO_LatchAttribMasks(uint32_t laneMask) {
  VO_StateBlock& s = vo_liveState;
  s.attribStaleMask = (s.attribSetMask | s.attribStaleMask) & ~laneMask;
  s.materialStaleMask = (s.materialSetMask | s.materialStaleMask) & ~laneMask;
  s.attribSetMask = 0;
  s.materialSetMask = 0;
}
