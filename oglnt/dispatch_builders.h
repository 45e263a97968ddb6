// The builders of the dispatch tables and the vertex-operations records, and the switching of
// the Begin slot between the validating glBegin (after a state change that may need
// validation) and the plain hardware glBegin. The context's hooks name the builders; every
// context creation rebuilds the process's tables with the same contents.
#pragma once

#include "gl11.h"

struct VO_DispatchTable;
struct VO_VertexOps;

// The slots that are the same in every table, because their commands are never compiled:
// the list commands, pixel store, feedback buffer, render mode and the queries.
void VO_FillCommonSlots(VO_DispatchTable* table);

// Every slot but the vertex-attribute ones (VO_BuildVertexSlots' work): the common slots and
// each command's immediate routine (its hardware-path wrapper where it has one). The rebuilt
// table starts with the validating glBegin armed and the current context re-selects its paths
// at its next glBegin, so a rebuild never loses a pending validation.
void VO_BuildImmediateTable(VO_DispatchTable* table);
// The vertex-attribute slots 2-67 and 69-100: the routines the entry stubs call directly on
// the fast path.
void VO_BuildVertexSlots(VO_DispatchTable* table);
// The common slots and each command's compile routine; glIsEnabled is answered at once, and
// the slots of glReadPixels and glSelectBuffer (direct in every case) stay 0.
void VO_BuildCompileTable(VO_DispatchTable* table);

// The generic path's record, and that of path mode 0 (the same routines).
void VO_InitVertexOps(VO_VertexOps* record);
void VO_InitBatchVertexOps(VO_VertexOps* record);

// Slot 0 of a table or the begin entry of a record: the hardware or the validating glBegin.
void VO_SetHardwareBegin(VO_DispatchTable* table);
void VO_SetHardwareBegin(VO_VertexOps* record);
void VO_SetValidatingBegin(VO_DispatchTable* table);
void VO_SetValidatingBegin(VO_VertexOps* record);

// The default armBeginHook and stateChangedHook: the immediate table's Begin slot, followed by
// the begin entry of vo_vertexOps.
void VO_DefaultArmBegin();
void VO_DefaultStateChanged();

// Arms the validating glBegin in both immediate tables and vo_vertexOps: the Begin slots are
// process-wide, so a context made current must not inherit another context's disarmed one.
void VO_RearmValidatingBegin();

// glHint in the immediate table: hints are accepted and ignored.
void VO_Hint(GLenum target, GLenum mode);
