// Stippled lines on the chip. The chip has no line stipple of its own: a stippled line is cut
// into the dashes of the GL pattern, each dash drawn as a chip line (or a point when it is one
// pixel long), with the position in the pattern carried from one line to the next of a
// primitive. Where the validation bound the stipple texture, the line goes in one piece with
// the pattern as a one-dimensional texture instead.
//
// The records' `swWindow`, `rasterColor`, `swFog` and `swTexCoord` must be final; `controlWord`
// is the line entry of the two register sets, given as aperture addresses.
#pragma once

#include <cstdint>

#include "geometry/vertex.h"

void VO_EmitHwLine(VO_Vertex* a, VO_Vertex* b, uint32_t controlWord, uint32_t registerSetA,
                   uint32_t registerSetB);
// The stipple-texture form: both ends snapped to whole pixels, two textured packets to
// register sets 0 and 1.
void VO_EmitHwLineSnapped(VO_Vertex* a, VO_Vertex* b, uint32_t controlWord,
                          uint32_t registerSetA, uint32_t registerSetB);
// The next stippled line starts the pattern afresh.
void VO_ResetLineStipple();
// Draws nothing: what a software line rasterizer leaves to the chip.
void VO_NoHwLineHook(VO_Vertex* a, VO_Vertex* b, uint32_t controlWord, uint32_t registerSetA,
                     uint32_t registerSetB);
