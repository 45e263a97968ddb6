// Placeholder until the dispatch tables are built; that work replaces this file.
#include "placeholder_dispatch_builders.h"

void VO_BuildImmediateTable(VO_DispatchTable* /*table*/) {}

void VO_BuildVertexSlots(VO_DispatchTable* /*table*/) {}

void VO_BuildCompileTable(VO_DispatchTable* /*table*/) {}

void VO_DefaultArmBegin() {}

void VO_DefaultStateChanged() {}
