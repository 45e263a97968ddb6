// The polygon stipple query.
#pragma once

#include "gl11.h"

// The 32 x 32 stipple into `mask` under the context's pack state.
void VO_GetPolygonStipple(GLubyte* mask);
