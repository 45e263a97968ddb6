// glClear: the chip clears the colour, depth and stencil buffers from the clear values loaded
// into the register image; the driver clears its own host copies (the accumulation buffer and
// the stencil copy) at once.
#pragma once

#include "gl11.h"

// Errors are recorded in the first-error word only. Outside GL_RENDER nothing is cleared.
void VO_Clear(GLbitfield mask);
