// The primitive assembly routines: primitive hooks that, in place of a packet-completing
// emitter, take each primitive completed in the vertex slots and draw it another way. The
// hardware one draws stippled lines and stippled polygon outlines through VO_EmitHwLine; the
// software ones hand points, lines and triangles to the raster hooks of the software path or
// of feedback and selection. Each is called with the window position of the current vertex
// in the current slot (or, from the clipper, with register set address 0) and leaves the
// slot to be reused.
#pragma once

#include <cstdint>

void VO_AssemblePrimitiveHw(uint32_t registerSet, uint32_t kick);
void VO_AssemblePointsSw(uint32_t registerSet, uint32_t kick);
void VO_AssembleLinesSw(uint32_t registerSet, uint32_t kick);
void VO_AssembleTrianglesSw(uint32_t registerSet, uint32_t kick);
