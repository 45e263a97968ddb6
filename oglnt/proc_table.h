// The GL proc table that DrvSetContext hands out: the entry count, 336, and the driver's entry
// stub of every OpenGL 1.1 command in the published client order (glNewList first,
// glPushClientAttrib last).
#pragma once

#include "wingdi_types.h"

extern const GLCLTPROCTABLE vo_glProcTable;
