// Polygon facing: the facing test of a completed polygon on object coordinates, the face switch
// that loads the per-face polygon mode, culling, smoothing and material (two-sided lighting),
// and the vertex hooks that stand in while the current face is culled.
#pragma once

#include <cstdint>

// Facing of the polygon the current vertex completes; switches the face when it turned.
void VO_TestPolygonFacing();

// toggle 1: the polygon turned to the other face (begin modes from GL_TRIANGLES on). toggle 0:
// a new primitive starts on a face that is not culled.
void VO_SwitchFace(uint32_t toggle);

// Vertex hooks while the current face is culled: a vertex is dropped unless it completes a
// primitive that turns to a visible face.
void VO_FacingVertexPolygon();
void VO_FacingVertexQuads();
void VO_FacingVertexQuadStrip();
