// Triangle scan conversion: one window-space triangle as horizontal spans for the span flush.
// The seven routines are one template over the family's choices (Gouraud or flat colour, linear
// depth, perspective weighting, texturing).
#pragma once

#include "geometry/vertex.h"

void VO_SwTriangleSmooth(VO_Vertex* a, VO_Vertex* b, VO_Vertex* c);
void VO_SwTriangleFlat(VO_Vertex* a, VO_Vertex* b, VO_Vertex* c);
void VO_SwTriangleSmoothDepth(VO_Vertex* a, VO_Vertex* b, VO_Vertex* c);
void VO_SwTriangleFlatDepth(VO_Vertex* a, VO_Vertex* b, VO_Vertex* c);
void VO_SwTrianglePersp(VO_Vertex* a, VO_Vertex* b, VO_Vertex* c);
void VO_SwTriangleTextured(VO_Vertex* a, VO_Vertex* b, VO_Vertex* c);
void VO_SwTriangleTexturedPersp(VO_Vertex* a, VO_Vertex* b, VO_Vertex* c);
