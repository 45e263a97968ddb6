// Point rasterization: one fragment for a size-1 point, a square of vo_pointSizeInt fragments
// on a side (started at the pixel corner nearest the point) for every other size, smoothing
// and texturing; the fragments go through the pixel list.
#pragma once

#include "geometry/vertex.h"

void VO_SwPoint(VO_Vertex* v);
void VO_SwPointWide(VO_Vertex* v);
void VO_SwPointAntialiased(VO_Vertex* v);
void VO_SwPointTextured(VO_Vertex* v);
void VO_SwPointAntialiasedTextured(VO_Vertex* v);
