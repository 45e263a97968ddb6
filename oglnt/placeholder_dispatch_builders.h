// Placeholder for the dispatch-table builders and the arming of glBegin, until the dispatch
// tables are built (that work replaces this header and placeholder_dispatch_builders.cpp).
#pragma once

struct VO_DispatchTable;

void VO_BuildImmediateTable(VO_DispatchTable* table);
void VO_BuildVertexSlots(VO_DispatchTable* table);
void VO_BuildCompileTable(VO_DispatchTable* table);
void VO_DefaultArmBegin();
void VO_DefaultStateChanged();
