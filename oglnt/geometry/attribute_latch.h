// Bringing the record that receives a vertex up to date: attributes that were set for an
// earlier vertex and are stale in this record's lane are copied from the previous vertex's
// record, unless they were set again since. Colour, normal and texture coordinates are copied
// directly; anything rarer (colour index, edge flag, shininess, material) takes the latch.
#pragma once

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

// Copies the attributes `stale` names (the current record's lane, not set since the last
// vertex) from the previous vertex's record: colour, normal and texture coordinates directly,
// anything rarer through the latch. Out of line: only the first vertices in each slot after an
// attribute changes have anything stale.
void VO_CopyStaleAttribs(uint32_t stale);

// The stale test and copy every vertex routine makes before its vertex hook.
inline void VO_RefreshStaleAttribs() {
  const VO_StateBlock& s = vo_liveState;
  const uint32_t stale =
      s.currentVertex->laneMask & s.attribStaleMask & (~s.attribSetMask | VO_ATTRIB_MATERIAL);
  if (stale != 0) [[unlikely]] VO_CopyStaleAttribs(stale);
}

// What was set is now current in the record's lane and stale in every other one.
inline void VO_LatchAttribMasks(uint32_t laneMask) {
  VO_StateBlock& s = vo_liveState;
  s.attribStaleMask = (s.attribSetMask | s.attribStaleMask) & ~laneMask;
  s.materialStaleMask = (s.materialSetMask | s.materialStaleMask) & ~laneMask;
  s.attribSetMask = 0;
  s.materialSetMask = 0;
}
