// Placeholder: the geometry pipeline's vertex-ring work replaces this file.
#include "placeholder_primitive_rings.h"

void VO_BuildPrimitiveRings() {}
