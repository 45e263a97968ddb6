// Placeholder until the geometry pipeline's vertex records and primitive rings land (that work
// replaces this header and placeholder_primitive_rings.cpp).
#pragma once

// Builds the vertex slot descriptors and primitive rings once per process, after the first
// channel is open.
void VO_BuildPrimitiveRings();
