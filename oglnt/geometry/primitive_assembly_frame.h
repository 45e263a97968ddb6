// What the assembly routines share: whether the current vertex completes a primitive, the
// vertices of a quad strip's quad, the face switch between a quad's two halves, the slot
// reuse, and the walk over the edges of lines and outlines. For the assembly files only.
#pragma once

#include <cstdint>

#include "geometry/vertex.h"

// The current vertex completes a primitive the routine draws.
bool VO_AssemblyCompletes();

// The command-buffer slot of the current vertex is used again by the next one.
void VO_ReuseVertexSlot();

// Between the two halves of a quad: the face switch that waited for the quad, then whether
// the second half is seen.
bool VO_QuadSecondHalfShown();

// The quad of a quad strip that the current vertex completes: a the next vertex's record,
// b the previous descriptor's previous vertex, c the previous vertex, d the own vertex.
struct VO_StripQuad {
  VO_Vertex *a, *b, *c, *d;
};
VO_StripQuad VO_CurrentStripQuad();

// An edge from a to b with the register sets (0, 1, 2) that a hardware line loads them into
// and the slot control word of that pair.
using VO_EdgeSink = void (*)(VO_Vertex* a, VO_Vertex* b, uint32_t controlWord, uint32_t setA,
                             uint32_t setB);

// The edges of the primitive the current vertex completes, in drawing order. An edge hidden by
// its edge flag restarts the stipple. With `fromClipper`, a line segment runs from slot 0 to
// slot 1.
void VO_AssembleEdges(uint32_t kick, bool fromClipper, VO_EdgeSink sink);
