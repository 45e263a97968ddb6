// Placeholder until the default state of a new context is built; that work replaces this file.
#include "placeholder_context.h"

void VO_InitContextState(VO_Context* /*context*/) {}

void VO_ValidateContextState(VO_Context* /*context*/) {}
