// Routine types of the render hooks that vertex.h does not already name: the words of the
// live state block through which every vertex and every primitive passes once the validation
// at glBegin has chosen them (the hook words themselves are members of VO_StateBlock, in the
// group of the validation at Begin).
#pragma once

#include "geometry/vertex.h"
#include "texture_state.h"

// Software rasterizers and the feedback and selection writers of assembled points and triangles.
using VO_PointRasterHook = void (*)(VO_Vertex* a);
using VO_TriangleRasterHook = void (*)(VO_Vertex* a, VO_Vertex* b, VO_Vertex* c);
// The level of detail of the current record, from the vertex slots.
using VO_TexLodHook = void (*)();
// The generated coordinate of the current record for one coordinate's generation record.
using VO_TexGenHook = float (*)(const VO_TexGenCoord* coordinate);
// Applies the current colour to the material the colour follows.
using VO_ColorMaterialHook = void (*)();
