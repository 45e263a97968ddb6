// The builders of the four dispatch tables and the vertex-operations records: which routine
// family fills each slot of each table, the slots left empty, the common slots, and the
// switching of the Begin slot between the validating and the hardware glBegin.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "dispatch_builders.h"
#include "dispatch_fixture.h"
#include "state_block.h"

namespace {

using dispatch_test::Reached;
using dispatch_test::ResetProbeCalls;

// Turns the routine of one family and command into the common VO_Proc type, so that routines with
// different signatures can be compared with table slots by address.
template <VO_Family Family, uint32_t Command>
VO_Proc RoutineOf() {
  return VO_AsProc(VO_Routine<Family, Command>::fn);
}

// The tables as a context's initialisation builds them.
class DispatchTablesTest : public ::testing::Test {
 protected:
  // Runs before each test because the tables and records are globals: a test that switches the
  // Begin slot would otherwise hand its hardware routine on to the next test.
  void SetUp() override {
    // An immediate table takes two builders, the second for its vertex slots, while a compile
    // table is complete after one.
    for (VO_DispatchTable* table : {&vo_batchImmediateTable, &vo_immediateTable}) {
      VO_BuildImmediateTable(table);
      VO_BuildVertexSlots(table);
    }
    VO_BuildCompileTable(&vo_batchCompileTable);
    VO_BuildCompileTable(&vo_compileTable);
    VO_InitVertexOps(&vo_vertexOps);
    VO_InitBatchVertexOps(&vo_batchVertexOps);
  }
};

// The compile flag picks the expectation for a table, since the compile tables leave slots empty
// that the immediate ones fill.
struct TableRef {
  const char* name;
  VO_DispatchTable* table;
  bool compile;
};
// The rows point at the global tables, so each loop sees the contents at the time of the test, not
// those at static initialisation.
const TableRef kTables[] = {
    {"immediate", &vo_immediateTable, false},
    {"batch immediate", &vo_batchImmediateTable, false},
    {"compile", &vo_compileTable, true},
    {"batch compile", &vo_batchCompileTable, true},
};

TEST_F(DispatchTablesTest, OnlyTheUnusedSlotsAndTheDirectOnesOfTheCompileTablesStayEmpty) {
  for (const TableRef& ref : kTables) {
    // Compares emptiness both ways for each slot: a hole where a routine belongs fails, and so
    // does a routine in a slot that should be empty.
    for (uint32_t slot = 0; slot < VO_SLOT_COUNT; ++slot) {
      bool unused = false;
      for (VO_Slot u : vo_unusedSlots) unused = unused || u == slot;
      const bool direct = slot == VO_SLOT_ReadPixels || slot == VO_SLOT_SelectBuffer;
      // For ReadPixels this gives false in the two immediate tables, which must hold a routine,
      // and true in the two compile tables, which must hold null.
      const bool empty = unused || (ref.compile && direct);
      EXPECT_EQ(ref.table->slots[slot] == nullptr, empty) << ref.name << " slot " << slot;
    }
  }
}

// The slots of the commands that are never compiled hold one routine in every table.
TEST_F(DispatchTablesTest, CommonSlotsAreTheSameInEveryTable) {
  const uint32_t common[] = {123, 124, 190, 191, 259, 265, 266, 267, 271};
  // The immediate table is the reference for the other three. Four null slots would also compare
  // equal here; the emptiness test above is what rules that out for the slots in use.
  auto check = [](uint32_t slot) {
    const VO_Proc routine = vo_immediateTable.slots[slot];
    for (const TableRef& ref : kTables)
      EXPECT_EQ(ref.table->slots[slot], routine) << ref.name << " slot " << slot;
  };
  for (uint32_t slot : common) check(slot);
  // The upper bound is inclusive, so this run covers 28 slots, 273 to 300.
  for (uint32_t slot = 273; slot <= 300; ++slot) check(slot);
  // Equality between the tables does not say which routine they share, so two slots are also tied
  // to the PLAIN family by name.
  EXPECT_EQ(vo_compileTable.slots[VO_SLOT_PixelStorei],
            (RoutineOf<VO_Family::PLAIN, VO_CMD_PixelStorei>()));
  EXPECT_EQ(vo_compileTable.slots[VO_SLOT_GetString],
            (RoutineOf<VO_Family::PLAIN, VO_CMD_GetString>()));
}

// One row gives a slot and its two expected routines; the batch table of each kind must hold the
// same routine as its ordinary one.
struct MemberCase {
  const char* what;
  uint32_t slot;
  VO_Proc immediate;
  VO_Proc compile;
};

// The telling rows: wrappers, plain routines, vertex routines, queries and the empty hint.
TEST_F(DispatchTablesTest, EachSlotHoldsTheRoutineOfItsFamily) {
  using F = VO_Family;
  // Begin is expected in its validating form because SetUp has just built the tables. IsEnabled
  // names the PLAIN routine on both sides, as a query answers at once even while a list is
  // compiled. The immediate Hint is the free function VO_Hint, not a VO_Routine member.
  const MemberCase cases[] = {
      {"Begin", VO_SLOT_Begin, RoutineOf<F::VALIDATING, VO_CMD_Begin>(),
       RoutineOf<F::COMPILE, VO_CMD_Begin>()},
      {"End", VO_SLOT_End, RoutineOf<F::PLAIN, VO_CMD_End>(), RoutineOf<F::COMPILE, VO_CMD_End>()},
      {"Vertex3f", VO_SLOT_Vertex3f, RoutineOf<F::FAST, VO_CMD_Vertex3f>(),
       RoutineOf<F::COMPILE, VO_CMD_Vertex3f>()},
      {"Color4usv", VO_SLOT_Color4usv, RoutineOf<F::FAST, VO_CMD_Color4usv>(),
       RoutineOf<F::COMPILE, VO_CMD_Color4usv>()},
      {"TexCoord4sv", VO_SLOT_TexCoord4sv, RoutineOf<F::FAST, VO_CMD_TexCoord4sv>(),
       RoutineOf<F::COMPILE, VO_CMD_TexCoord4sv>()},
      {"Clear", VO_SLOT_Clear, RoutineOf<F::PLAIN, VO_CMD_Clear>(),
       RoutineOf<F::COMPILE, VO_CMD_Clear>()},
      {"Enable", VO_SLOT_Enable, RoutineOf<F::HW, VO_CMD_Enable>(),
       RoutineOf<F::COMPILE, VO_CMD_Enable>()},
      {"Fogiv", VO_SLOT_Fogiv, RoutineOf<F::HW, VO_CMD_Fogiv>(),
       RoutineOf<F::COMPILE, VO_CMD_Fogiv>()},
      {"Indexf", VO_SLOT_Indexf, RoutineOf<F::HW, VO_CMD_Indexf>(),
       RoutineOf<F::COMPILE, VO_CMD_Indexf>()},
      {"Frustum", VO_SLOT_Frustum, RoutineOf<F::PLAIN, VO_CMD_Frustum>(),
       RoutineOf<F::COMPILE, VO_CMD_Frustum>()},
      {"CallList", VO_SLOT_CallList, RoutineOf<F::PLAIN, VO_CMD_CallList>(),
       RoutineOf<F::COMPILE, VO_CMD_CallList>()},
      {"Accum", VO_SLOT_Accum, RoutineOf<F::PLAIN, VO_CMD_Accum>(),
       RoutineOf<F::COMPILE, VO_CMD_Accum>()},
      {"TexImage2D", VO_SLOT_TexImage2D, RoutineOf<F::PLAIN, VO_CMD_TexImage2D>(),
       RoutineOf<F::COMPILE, VO_CMD_TexImage2D>()},
      {"PrioritizeTextures", VO_SLOT_PrioritizeTextures,
       RoutineOf<F::PLAIN, VO_CMD_PrioritizeTextures>(),
       RoutineOf<F::COMPILE, VO_CMD_PrioritizeTextures>()},
      {"IsEnabled", VO_SLOT_IsEnabled, RoutineOf<F::PLAIN, VO_CMD_IsEnabled>(),
       RoutineOf<F::PLAIN, VO_CMD_IsEnabled>()},
      {"Hint", VO_SLOT_Hint, VO_AsProc(VO_Hint), RoutineOf<F::COMPILE, VO_CMD_Hint>()},
  };
  for (const MemberCase& c : cases) {
    EXPECT_EQ(vo_immediateTable.slots[c.slot], c.immediate) << c.what;
    EXPECT_EQ(vo_batchImmediateTable.slots[c.slot], c.immediate) << c.what;
    EXPECT_EQ(vo_compileTable.slots[c.slot], c.compile) << c.what;
    EXPECT_EQ(vo_batchCompileTable.slots[c.slot], c.compile) << c.what;
  }
}

// Every vertex-attribute slot of the immediate tables holds the routine the fast-path stub
// calls directly.
template <uint32_t Command>
void ExpectFastSlot() {
  // The test must be made at compile time: with an ordinary if, RoutineOf for the FAST family
  // would be instantiated for every command, including those of other kinds.
  if constexpr (vo_glCommands[Command].kind == VO_StubKind::FAST) {
    EXPECT_EQ(vo_immediateTable.slots[vo_glCommands[Command].slot],
              (RoutineOf<VO_Family::FAST, Command>()))
        << vo_glCommands[Command].name;
  }
}
// The command list passes six arguments to whatever macro it is given, so all six are named here
// though only the name is used; kind and slot are read from vo_glCommands instead.
#define DISPATCH_TEST_FAST_SLOT(name, result, parameters, arguments, kind, slot) \
  ExpectFastSlot<VO_CMD_##name>();
TEST_F(DispatchTablesTest, VertexSlotsHoldTheFastRoutines) {
  VO_GL_COMMANDS(DISPATCH_TEST_FAST_SLOT)
}
#undef DISPATCH_TEST_FAST_SLOT

TEST_F(DispatchTablesTest, HintThroughTheImmediateTableChangesNothing) {
  const VO_StateBlock before = vo_liveState;
  ResetProbeCalls();
  // The call goes through the slot and not straight to VO_Hint, so it exercises the routine that
  // the table really holds.
  VO_SlotRoutine<VO_SLOT_Hint>(&vo_immediateTable)(GL_FOG_HINT, GL_NICEST);
  EXPECT_EQ(std::memcmp(&before, &vo_liveState, sizeof before), 0);
  EXPECT_TRUE(Reached().empty());
}

TEST_F(DispatchTablesTest, TheVertexOperationsRecordsNameTheGenericRoutines) {
  using F = VO_Family;
  // Apart from begin and end, the entries are the vector forms, which take a pointer. The index
  // entry comes from the HW family, unlike the colour, normal, texture and vertex entries, which
  // are FAST.
  for (const VO_VertexOps* ops : {&vo_vertexOps, &vo_batchVertexOps}) {
    EXPECT_EQ(VO_AsProc(ops->begin), (RoutineOf<F::VALIDATING, VO_CMD_Begin>()));
    EXPECT_EQ(VO_AsProc(ops->color), (RoutineOf<F::FAST, VO_CMD_Color4fv>()));
    EXPECT_EQ(VO_AsProc(ops->index), (RoutineOf<F::HW, VO_CMD_Indexfv>()));
    EXPECT_EQ(VO_AsProc(ops->normal), (RoutineOf<F::FAST, VO_CMD_Normal3fv>()));
    EXPECT_EQ(VO_AsProc(ops->texCoord1), (RoutineOf<F::FAST, VO_CMD_TexCoord1fv>()));
    EXPECT_EQ(VO_AsProc(ops->texCoord2), (RoutineOf<F::FAST, VO_CMD_TexCoord2fv>()));
    EXPECT_EQ(VO_AsProc(ops->texCoord3), (RoutineOf<F::FAST, VO_CMD_TexCoord3fv>()));
    EXPECT_EQ(VO_AsProc(ops->texCoord4), (RoutineOf<F::FAST, VO_CMD_TexCoord4fv>()));
    EXPECT_EQ(VO_AsProc(ops->vertex3f), (RoutineOf<F::FAST, VO_CMD_Vertex3fv>()));
    EXPECT_EQ(VO_AsProc(ops->vertex3d), (RoutineOf<F::FAST, VO_CMD_Vertex3dv>()));
    EXPECT_EQ(VO_AsProc(ops->vertex4f), (RoutineOf<F::FAST, VO_CMD_Vertex4fv>()));
    EXPECT_EQ(VO_AsProc(ops->vertex4d), (RoutineOf<F::FAST, VO_CMD_Vertex4dv>()));
    EXPECT_EQ(VO_AsProc(ops->end), (RoutineOf<F::PLAIN, VO_CMD_End>()));
  }
}

// ---- The Begin slot ------------------------------------------------------------------------

const VO_Proc kValidating = RoutineOf<VO_Family::VALIDATING, VO_CMD_Begin>();
// The hardware glBegin is the PLAIN routine of the same command, so the two constants differ in
// family alone.
const VO_Proc kHardware = RoutineOf<VO_Family::PLAIN, VO_CMD_Begin>();

TEST_F(DispatchTablesTest, AStateChangeArmsTheValidatingBeginAndArmingPutsTheHardwareOneBack) {
  // Arming has to move the table slot and the begin entry of vo_vertexOps together, or the two
  // paths to glBegin would disagree about whether validation is due.
  VO_DefaultArmBegin();
  EXPECT_EQ(vo_immediateTable.slots[VO_SLOT_Begin], kHardware);
  EXPECT_EQ(VO_AsProc(vo_vertexOps.begin), kHardware);
  // The default hooks leave the batch table to their callers.
  EXPECT_EQ(vo_batchImmediateTable.slots[VO_SLOT_Begin], kValidating);

  VO_DefaultStateChanged();
  EXPECT_EQ(vo_immediateTable.slots[VO_SLOT_Begin], kValidating);
  EXPECT_EQ(VO_AsProc(vo_vertexOps.begin), kValidating);

  // The batch slot is set to the hardware routine by hand, because the default hook does not touch
  // it. Without this the batch check below would hold even if the rearming skipped that table.
  VO_SetHardwareBegin(&vo_batchImmediateTable);
  VO_DefaultArmBegin();
  VO_RearmValidatingBegin();
  EXPECT_EQ(vo_immediateTable.slots[VO_SLOT_Begin], kValidating);
  EXPECT_EQ(vo_batchImmediateTable.slots[VO_SLOT_Begin], kValidating);
  EXPECT_EQ(VO_AsProc(vo_vertexOps.begin), kValidating);
  // Nothing else of the tables moves.
  EXPECT_EQ(vo_immediateTable.slots[VO_SLOT_End], (RoutineOf<VO_Family::PLAIN, VO_CMD_End>()));
}

// A second context's creation rebuilds the shared tables while the first is current: the
// first must still validate at its next glBegin and re-select its enable routines.
TEST_F(DispatchTablesTest, ARebuildKeepsTheCurrentContextsPendingValidation) {
  auto current = std::make_unique<VO_Context>();
  // Both fields start at values other than -1, so that the reset to -1 expected below can be seen.
  current->primitiveClass = 2;
  current->lastBeginMode = GL_TRIANGLES;
  vo_currentContext = current.get();
  // Puts the hardware glBegin in place, which gives the rebuild something to undo.
  VO_DefaultArmBegin();

  // VO_InitVertexOps is not called again here, yet the begin entry of vo_vertexOps is expected
  // back at the validating routine, so the rebuild itself must reach beyond the table.
  VO_BuildImmediateTable(&vo_immediateTable);
  VO_BuildVertexSlots(&vo_immediateTable);

  EXPECT_EQ(vo_immediateTable.slots[VO_SLOT_Begin], kValidating);
  EXPECT_EQ(VO_AsProc(vo_vertexOps.begin), kValidating);
  EXPECT_EQ(current->primitiveClass, -1);
  EXPECT_EQ(current->lastBeginMode, -1);
  // The global only borrows the context, which is destroyed at the end of this scope; left set, it
  // would dangle into later tests. The checks above are EXPECT and not ASSERT, so a failure still
  // gets here.
  vo_currentContext = nullptr;
}

}  // namespace
