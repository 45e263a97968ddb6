// The fog factor of a vertex from the window depth just written into its command-buffer slot:
// the eye distance is recovered from the depth and the factor follows the fog mode.
#pragma once

#include "geometry/vertex.h"

// Fog hooks: the fog word (factor x 255) of the vertex. The depth is read at word
// vertexKickIndex - 1 of the slot at cmdWrite.
void VO_FogLinearDepth(VO_Vertex* vertex);  // not clamped
void VO_FogExpDepth(VO_Vertex* vertex);
void VO_FogExp2Depth(VO_Vertex* vertex);

// 2 to the power x: a cubic in the fraction scaled by a power of two built in the float's
// bits; 0 from -64 down.
float VO_FastExp2(float x);
