// The driver's dispatch tables: 329 routine pointers in the driver's own slot order, each slot
// taking exactly the arguments of its GL command and returning its result. Four tables serve
// every context: the immediate and the compile table, and the pair of path mode 0 (the batch
// tables), which serve a new context only until its initialisation chooses. A context's
// `dispatch` points at the table the entry stubs call through, its `execDispatch` at the table
// display-list execution uses.
//
// Internal primitive generators (rectangles, evaluators) draw through the smaller
// VO_VertexOps record that `vo_liveState.attribDispatch` points at.
#pragma once

#include <cstdint>

#include "dispatch_slots.h"
#include "gl11.h"
#include "gl_command_table.h"

// ---- Commands ------------------------------------------------------------------------------

// Each command's index in the proc table.
#define VO_COMMAND_ENUMERATOR(name, result, parameters, arguments, kind, slot) VO_CMD_##name,
enum VO_Command : uint32_t { VO_GL_COMMANDS(VO_COMMAND_ENUMERATOR) VO_CMD_COUNT };
#undef VO_COMMAND_ENUMERATOR
static_assert(VO_CMD_COUNT == VO_GL_COMMAND_COUNT);

// The function type of each command, as its slot and its routines take it.
template <uint32_t Command>
struct VO_CommandType;
#define VO_COMMAND_TYPE(name, result, parameters, arguments, kind, slot) \
  template <>                                                            \
  struct VO_CommandType<VO_CMD_##name> {                                 \
    using Fn = result parameters;                                        \
  };
VO_GL_COMMANDS(VO_COMMAND_TYPE)
#undef VO_COMMAND_TYPE

template <uint32_t Command>
using VO_CommandFn = typename VO_CommandType<Command>::Fn;

// The command that owns a slot; VO_CMD_COUNT for an unused slot.
constexpr uint32_t VO_CommandOfSlot(uint32_t slot) {
  for (uint32_t c = 0; c < VO_CMD_COUNT; ++c)
    if (vo_glCommands[c].slot == slot) return c;
  return VO_CMD_COUNT;
}

template <uint32_t Slot>
using VO_SlotFn = VO_CommandFn<VO_CommandOfSlot(Slot)>;

// The routine families of a command, by the prefix of their names: VO_Enable, VO_HwEnable (the
// hardware-path wrapper), VO_FastVertex3f (the vertex-attribute routine the entry stubs call
// directly), VO_CompileVertex3f (appends to the list being compiled), and VO_ValidatingBegin,
// the one routine of its family.
enum class VO_Family : uint8_t {
  PLAIN,
  HW,
  FAST,
  COMPILE,
  VALIDATING,
};

// ---- The tables ----------------------------------------------------------------------------

// A slot's routine with its type taken off; VO_SlotRoutine gives it back.
using VO_Proc = void (*)();

struct VO_DispatchTable {
  VO_Proc slots[VO_SLOT_COUNT];  // 0 in an unused slot
};
static_assert(sizeof(VO_DispatchTable) == 4 * VO_SLOT_COUNT);

template <typename Fn>
VO_Proc VO_AsProc(Fn* routine) {
  return reinterpret_cast<VO_Proc>(routine);
}

// The routine of a slot, with its command's type: VO_SlotRoutine<VO_SLOT_Begin>(table)(mode).
template <uint32_t Slot>
VO_SlotFn<Slot>* VO_SlotRoutine(const VO_DispatchTable* table) {
  return reinterpret_cast<VO_SlotFn<Slot>*>(table->slots[Slot]);
}

// Stores a routine of the slot's exact type, for example the enable routines of the software
// path into slots 107 and 108.
template <uint32_t Slot>
void VO_SetSlotRoutine(VO_DispatchTable* table, VO_SlotFn<Slot>* routine) {
  table->slots[Slot] = VO_AsProc(routine);
}

extern VO_DispatchTable vo_immediateTable;
extern VO_DispatchTable vo_compileTable;
extern VO_DispatchTable vo_batchImmediateTable;
extern VO_DispatchTable vo_batchCompileTable;

// ---- Vertex operations ---------------------------------------------------------------------

// The begin, attribute, vertex and end routines of the internal primitive generators, in this
// order. The begin entry holds the same routine as slot 0 of the immediate table.
struct VO_VertexOps {
  VO_CommandFn<VO_CMD_Begin>* begin;
  VO_CommandFn<VO_CMD_Color4fv>* color;        // four floats, R, G, B, A
  VO_CommandFn<VO_CMD_Indexfv>* index;         // one float
  VO_CommandFn<VO_CMD_Normal3fv>* normal;      // three floats
  VO_CommandFn<VO_CMD_TexCoord1fv>* texCoord1;
  VO_CommandFn<VO_CMD_TexCoord2fv>* texCoord2;
  VO_CommandFn<VO_CMD_TexCoord3fv>* texCoord3;
  VO_CommandFn<VO_CMD_TexCoord4fv>* texCoord4;
  VO_CommandFn<VO_CMD_Vertex3fv>* vertex3f;
  VO_CommandFn<VO_CMD_Vertex3dv>* vertex3d;
  VO_CommandFn<VO_CMD_Vertex4fv>* vertex4f;
  VO_CommandFn<VO_CMD_Vertex4dv>* vertex4d;
  VO_CommandFn<VO_CMD_End>* end;
};
static_assert(sizeof(VO_VertexOps) == 13 * 4);

// The record of the generic path, and that of path mode 0.
extern VO_VertexOps vo_vertexOps;
extern VO_VertexOps vo_batchVertexOps;
