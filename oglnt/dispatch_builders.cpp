// The four dispatch tables and their builders. Which family fills a slot in which table is
// decided per slot by the rules below; the routine itself comes from dispatch_routines.h.
#include "dispatch_builders.h"

#include <cstring>

#include "context.h"
#include "current_context.h"
#include "dispatch_routines.h"
#include "path_select.h"

// Fills the process-wide dispatch tables from one list of rows. Constexpr rules map a slot number
// to a routine family for each kind of table, MembersOf turns the answers into a row of routine
// pointers, and Store copies one column of the rows into a table, skipping nulls. The immediate
// and compile builders clear their table before storing, while VO_BuildVertexSlots only adds, so
// it has to run after VO_BuildImmediateTable on the same table. The remaining functions switch
// glBegin between its plain and validating routines, which means changing both a table's Begin
// slot and the separate begin entry of vo_vertexOps.
VO_DispatchTable vo_immediateTable;
VO_DispatchTable vo_compileTable;
VO_DispatchTable vo_batchImmediateTable;
VO_DispatchTable vo_batchCompileTable;

void VO_Hint(GLenum /*target*/, GLenum /*mode*/) {}

namespace {

// No routine of this table in the slot.
constexpr VO_Family kNoFamily = static_cast<VO_Family>(0xFF);

// The commands whose immediate routine is the hardware-path wrapper VO_Hw<command>.
constexpr VO_Slot kHardwareWrapped[] = {
    VO_SLOT_Materialf,     VO_SLOT_Materiali,     VO_SLOT_Materialfv,    VO_SLOT_Materialiv,
    VO_SLOT_Enable,        VO_SLOT_Disable,       VO_SLOT_MatrixMode,    VO_SLOT_DepthRange,
    VO_SLOT_Viewport,      VO_SLOT_Lightf,        VO_SLOT_Lighti,        VO_SLOT_Lightfv,
    VO_SLOT_Lightiv,       VO_SLOT_LightModelf,   VO_SLOT_LightModeli,   VO_SLOT_LightModelfv,
    VO_SLOT_LightModeliv,  VO_SLOT_ShadeModel,    VO_SLOT_FrontFace,     VO_SLOT_Indexf,
    VO_SLOT_Indexfv,       VO_SLOT_Indexd,        VO_SLOT_Indexdv,       VO_SLOT_Indexi,
    VO_SLOT_Indexiv,       VO_SLOT_Indexs,        VO_SLOT_Indexsv,       VO_SLOT_TexGend,
    VO_SLOT_TexGenf,       VO_SLOT_TexGeni,       VO_SLOT_TexGendv,      VO_SLOT_TexGenfv,
    VO_SLOT_TexGeniv,      VO_SLOT_ClearColor,    VO_SLOT_ClearStencil,  VO_SLOT_DrawBuffer,
    VO_SLOT_StencilMask,   VO_SLOT_PointSize,     VO_SLOT_LineStipple,   VO_SLOT_LineWidth,
    VO_SLOT_PolygonStipple, VO_SLOT_DepthFunc,    VO_SLOT_CullFace,      VO_SLOT_PolygonMode,
    VO_SLOT_Scissor,       VO_SLOT_AlphaFunc,     VO_SLOT_BlendFunc,     VO_SLOT_StencilFunc,
    VO_SLOT_StencilOp,     VO_SLOT_LogicOp,       VO_SLOT_TexParameterf, VO_SLOT_TexParameteri,
    VO_SLOT_TexParameterfv, VO_SLOT_TexParameteriv, VO_SLOT_TexEnvi,     VO_SLOT_TexEnvf,
    VO_SLOT_TexEnviv,      VO_SLOT_TexEnvfv,      VO_SLOT_Fogf,          VO_SLOT_Fogfv,
    VO_SLOT_Fogi,          VO_SLOT_Fogiv,
};
// A command dropped from the list falls back to PLAIN in ImmediateFamily. For most entries that
// fails to compile, but the Index commands also have PLAIN routines, so VO_Indexf would silently
// replace VO_HwIndexf; the count catches that.
static_assert(sizeof(kHardwareWrapped) / sizeof(kHardwareWrapped[0]) == 62);

// Commands that are never compiled: the same routine in every table.
constexpr VO_Slot kCommonSlots[] = {
    VO_SLOT_NewList,  VO_SLOT_EndList,     VO_SLOT_PixelStorei, VO_SLOT_PixelStoref,
    VO_SLOT_FeedbackBuffer, VO_SLOT_GenLists, VO_SLOT_IsList, VO_SLOT_DeleteLists,
    VO_SLOT_RenderMode,
};
// Both ends are inclusive, so the range covers 28 slots. VO_SLOT_IsEnabled is tested by name in
// CompileFamily instead.
constexpr uint32_t kFirstQuerySlot = VO_SLOT_GetBooleanv;  // 273 to 300: the queries
constexpr uint32_t kLastQuerySlot = VO_SLOT_GetError;
// IsCommonSlot compares slot numbers, so renumbering the slots must stop the build here rather
// than move other commands into the query range.
static_assert(kFirstQuerySlot == 273 && kLastQuerySlot == 300);

template <size_t N>
constexpr bool Listed(const VO_Slot (&slots)[N], uint32_t slot) {
  for (VO_Slot listed : slots)
    if (listed == slot) return true;
  return false;
}

// Common slots are refused by ImmediateFamily and CompileFamily, apart from nothing else claiming
// them, so the later Store calls never overwrite what VO_FillCommonSlots wrote. Slot 280, for
// example, is common through the range test alone.
constexpr bool IsCommonSlot(uint32_t slot) {
  return Listed(kCommonSlots, slot) || (slot >= kFirstQuerySlot && slot <= kLastQuerySlot);
}

// The two ranges leave a gap: slots 67 and 69 are vertex slots, but 68 is not, so ImmediateFamily
// has to supply its routine. Joining the ranges would leave slot 68 empty after
// VO_BuildImmediateTable.
constexpr bool IsVertexSlot(uint32_t slot) {
  return (slot >= VO_SLOT_Vertex2f && slot <= VO_SLOT_Color4usv) ||
         (slot >= VO_SLOT_TexCoord1f && slot <= VO_SLOT_TexCoord4sv);
}
// Pins the range ends to the numbers of the slot layout, since a command inserted between them
// would be taken for a vertex attribute without any other sign.
static_assert(VO_SLOT_Vertex2f == 2 && VO_SLOT_Color4usv == 67 && VO_SLOT_TexCoord1f == 69 &&
              VO_SLOT_TexCoord4sv == 100);

// Being common decides the family even where a hardware wrapper exists: PixelStorei has both a
// PLAIN and an HW routine, and the tables get the PLAIN one.
constexpr VO_Family CommonFamily(uint32_t slot) {
  return IsCommonSlot(slot) ? VO_Family::PLAIN : kNoFamily;
}

// PLAIN is the default, so a newly slotted command that is in neither list and outside the ranges
// needs a PLAIN routine, or MemberOf fails to compile. Begin also resolves to PLAIN here;
// VO_BuildImmediateTable replaces it afterwards.
constexpr VO_Family ImmediateFamily(uint32_t slot) {
  if (IsCommonSlot(slot) || IsVertexSlot(slot)) return kNoFamily;
  return Listed(kHardwareWrapped, slot) ? VO_Family::HW : VO_Family::PLAIN;
}

constexpr VO_Family VertexFamily(uint32_t slot) {
  return IsVertexSlot(slot) ? VO_Family::FAST : kNoFamily;
}

// Vertex slots are not excluded, so the compile table gets its vertex routines from this column
// and needs no separate pass. Anything not singled out here must have a COMPILE routine. A
// kNoFamily answer becomes a null member, which leaves the cleared slot at 0.
constexpr VO_Family CompileFamily(uint32_t slot) {
  if (IsCommonSlot(slot)) return kNoFamily;
  if (slot == VO_SLOT_IsEnabled) return VO_Family::PLAIN;  // queries are never compiled
  if (slot == VO_SLOT_ReadPixels || slot == VO_SLOT_SelectBuffer) return kNoFamily;
  return VO_Family::COMPILE;
}

// A slotted command's routine in each kind of table, or null where that table leaves the slot
// to another builder or empty.
struct SlotMembers {
  // Index into VO_DispatchTable::slots, not the command number: commands without a slot have no
  // row, so the position of a row in kRows says nothing about its slot.
  uint32_t slot;
  VO_Proc common;
  VO_Proc immediate;
  VO_Proc vertex;
  VO_Proc compile;
};

// The test has to be if constexpr: the discarded branch is not instantiated, so VO_Routine is
// never named for kNoFamily, for which it has no definition.
template <VO_Family Family, uint32_t Command>
VO_Proc MemberOf() {
  if constexpr (Family == kNoFamily) {
    return nullptr;
  } else {
    return VO_AsProc(VO_Routine<Family, Command>::fn);
  }
}

// The slot must be a constant expression because the family rules run inside template arguments.
// For Vertex2f, slot 2, the row has null for common and immediate, the FAST routine for vertex and
// the COMPILE routine for compile.
template <uint32_t Command>
SlotMembers MembersOf() {
  constexpr uint32_t slot = vo_glCommands[Command].slot;
  return {slot, MemberOf<CommonFamily(slot), Command>(), MemberOf<ImmediateFamily(slot), Command>(),
          MemberOf<VertexFamily(slot), Command>(), MemberOf<CompileFamily(slot), Command>()};
}

// Only the name and slot columns of the command list are used. Commands without a slot produce no
// row, which the count after kRows relies on.
#define VO_MEMBERS_ROW(name, result, parameters, arguments, kind, slot) \
  VO_IF_SLOTTED(slot, MembersOf<VO_CMD_##name>(), )

const SlotMembers kRows[] = {VO_GL_COMMANDS(VO_MEMBERS_ROW)};
#undef VO_MEMBERS_ROW
// 13 slot numbers have no command and stay 0 in a cleared table. Giving one of them a command, or
// taking a slot from a command, means changing this number as well.
static_assert(sizeof(kRows) / sizeof(kRows[0]) == VO_SLOT_COUNT - 13, "one row a named slot");

// The member pointer picks the column to copy. A null entry leaves the slot as it was, which is
// what lets several columns be layered into one table.
void Store(VO_DispatchTable* table, VO_Proc SlotMembers::*member) {
  for (const SlotMembers& row : kRows) {
    if (row.*member != nullptr) table->slots[row.slot] = row.*member;
  }
}

// All-zero bytes are null routine pointers on this platform, so a slot that no later Store fills
// reads as empty.
void Clear(VO_DispatchTable* table) { std::memset(table, 0, sizeof *table); }

}  // namespace

void VO_FillCommonSlots(VO_DispatchTable* table) { Store(table, &SlotMembers::common); }

// Clearing also wipes the vertex slots, so after any rebuild VO_BuildVertexSlots has to fill them
// again. Store puts the plain glBegin in the Begin slot, so the validating one must be set after
// it.
void VO_BuildImmediateTable(VO_DispatchTable* table) {
  Clear(table);
  VO_FillCommonSlots(table);
  Store(table, &SlotMembers::immediate);
  // The rebuild also resets the enable slots the current context's first glBegin chose, and
  // the Begin slot it may have had armed: let its next glBegin validate and re-select.
  VO_SetValidatingBegin(table);
  // The shared record is reset whichever table was passed, so it cannot keep a plain glBegin from
  // before the rebuild.
  VO_SetValidatingBegin(&vo_vertexOps);
  // Tables may be built while no context is current; there is then no chosen primitive class to
  // forget.
  if (vo_currentContext != nullptr) VO_ForgetPrimitiveClass(vo_currentContext);
}

// Does not clear, so the other slots of an immediate table survive. On a compile table it would
// overwrite the vertex compile routines with the FAST ones.
void VO_BuildVertexSlots(VO_DispatchTable* table) { Store(table, &SlotMembers::vertex); }

// Needs no Begin adjustment: the compile column holds VO_CompileBegin, and the switching functions
// below are not applied to the compile tables.
void VO_BuildCompileTable(VO_DispatchTable* table) {
  Clear(table);
  VO_FillCommonSlots(table);
  Store(table, &SlotMembers::compile);
}

void VO_SetHardwareBegin(VO_DispatchTable* table) {
  VO_SetSlotRoutine<VO_SLOT_Begin>(table, VO_Routine<VO_Family::PLAIN, VO_CMD_Begin>::fn);
}

// The record holds its own copy of the routine pointer, so changing a table's Begin slot does not
// change it; callers have to update both.
void VO_SetHardwareBegin(VO_VertexOps* record) {
  record->begin = VO_Routine<VO_Family::PLAIN, VO_CMD_Begin>::fn;
}

void VO_SetValidatingBegin(VO_DispatchTable* table) {
  VO_SetSlotRoutine<VO_SLOT_Begin>(table, VO_Routine<VO_Family::VALIDATING, VO_CMD_Begin>::fn);
}

void VO_SetValidatingBegin(VO_VertexOps* record) {
  record->begin = VO_Routine<VO_Family::VALIDATING, VO_CMD_Begin>::fn;
}

// The record's entry is read back from the slot just written, so the two agree by construction.
// Only vo_immediateTable is armed here; vo_batchImmediateTable keeps whatever its Begin slot held.
void VO_DefaultArmBegin() {
  VO_SetHardwareBegin(&vo_immediateTable);
  vo_vertexOps.begin = VO_SlotRoutine<VO_SLOT_Begin>(&vo_immediateTable);
}

// The counterpart of VO_DefaultArmBegin, with the same table and record, so the next glBegin
// through either one validates first.
void VO_DefaultStateChanged() {
  VO_SetValidatingBegin(&vo_immediateTable);
  vo_vertexOps.begin = VO_SlotRoutine<VO_SLOT_Begin>(&vo_immediateTable);
}

// VO_DefaultStateChanged leaves the batch table alone, so that one is armed here directly; the
// call then covers the immediate table and vo_vertexOps.
void VO_RearmValidatingBegin() {
  VO_SetValidatingBegin(&vo_batchImmediateTable);
  VO_DefaultStateChanged();
}
