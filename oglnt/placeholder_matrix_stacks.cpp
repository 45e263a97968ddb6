// Placeholder until the matrix stacks are built; that work replaces this file.
#include "placeholder_context.h"

void VO_InitMatrixStacks(VO_Context* /*context*/) {}
