// Placeholder for the validation at Begin, until that work builds it (it replaces this header
// and placeholder_validation.cpp with VO_ValidateAtBegin and VO_PickEndPrimitive). It records
// the begin mode and installs what the plain hardware path of the mode needs: the placeholder
// vertex hooks, the plain colour emitter for the shading and lighting, and the end handler of
// the mode; pending output and device changes are flushed as the real validation does.
#pragma once

#include <cstdint>

#include "gl11.h"

void VO_Placeholder_ValidateAtBegin(GLenum mode);
extern uint32_t vo_placeholderValidations;

// The end-of-primitive handler of the mode.
void VO_Placeholder_PickEndPrimitive(GLenum mode);
