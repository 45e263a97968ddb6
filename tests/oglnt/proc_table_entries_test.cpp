// The GL proc table and its 336 entry stubs: the count and the entries in the command table's
// order (the published one), each entry reaching its own command's slot or routine; the fast
// path of the vertex attributes, the compile table during list compilation, direct stubs that
// ignore the table in force, no-op stubs that change nothing, and glGetString.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <type_traits>

#include "dispatch_builders.h"
#include "dispatch_fixture.h"
#include "path_select.h"
#include "proc_table.h"
#include "state_block.h"
#include "state_words.h"

namespace {

using dispatch_test::CallWithZeros;
using dispatch_test::kProbe;
using dispatch_test::ProbeTable;
using dispatch_test::Reached;
using dispatch_test::ResetProbeCalls;

PROC Entry(uint32_t command) { return vo_glProcTable.glDispatchTable[command]; }

// Whether a command takes a pointer: a real routine reads through it, so it is not called with
// zeros.
template <typename Fn>
struct TakesPointer;
template <typename Result, typename... Args>
struct TakesPointer<Result(Args...)> {
  static constexpr bool value = (std::is_pointer_v<Args> || ...);
};
#define PROC_TEST_TAKES_POINTER(name, result, parameters, arguments, kind, slot) \
  TakesPointer<VO_CommandFn<VO_CMD_##name>>::value,
constexpr bool kTakesPointer[] = {VO_GL_COMMANDS(PROC_TEST_TAKES_POINTER)};
#undef PROC_TEST_TAKES_POINTER

// A current context of the test's own whose dispatch table records every slot it is called
// through.
class ProcTableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    probe = ProbeTable();
    context = std::make_unique<VO_Context>();
    context->dispatch = &probe;
    vo_currentContext = context.get();
    ResetProbeCalls();
  }
  void TearDown() override { vo_currentContext = nullptr; }

  VO_DispatchTable probe{};
  std::unique_ptr<VO_Context> context;
};

TEST_F(ProcTableTest, HoldsTheCountAndAnEntryForEveryCommand) {
  EXPECT_EQ(vo_glProcTable.cEntries, 336);
  for (uint32_t c = 0; c < VO_CMD_COUNT; ++c)
    EXPECT_NE(Entry(c), nullptr) << vo_glCommands[c].name;
  EXPECT_STREQ(vo_glCommands[0].name, "glNewList");
  EXPECT_STREQ(vo_glCommands[VO_CMD_COUNT - 1].name, "glPushClientAttrib");
}

// Entry i belongs to command i: a table or fast-path entry reaches exactly its own slot of the
// table in force, a direct entry its own routine and never the table, a no-op entry nothing.
TEST_F(ProcTableTest, EveryEntryReachesItsOwnCommand) {
  vo_liveState.rasterFlags &= ~VO_RF_FAST_VERTEX;
  for (uint32_t c = 0; c < VO_CMD_COUNT; ++c) {
    const VO_GlCommand& command = vo_glCommands[c];
    // A direct entry calls its real routine, which would read through the null pointers.
    if (command.kind == VO_StubKind::DIRECT) continue;
    ResetProbeCalls();
    CallWithZeros(c, Entry(c));
    const auto reached = Reached();
    switch (command.kind) {
      case VO_StubKind::TABLE:
      case VO_StubKind::FAST:
        ASSERT_EQ(reached.size(), 1u) << command.name;
        EXPECT_EQ(reached[0].family, kProbe) << command.name;
        EXPECT_EQ(reached[0].command, c) << command.name;
        break;
      case VO_StubKind::DIRECT:
      case VO_StubKind::NOOP:
        EXPECT_TRUE(reached.empty()) << command.name;
        break;
    }
  }
}

TEST_F(ProcTableTest, FastEntriesCallTheirRoutineDirectlyWhileTheFastPathIsOn) {
  vo_liveState.rasterFlags |= VO_RF_FAST_VERTEX;
  vo_liveState.currentVertex = &vo_liveState.vertexSlots[0];  // the real attribute routines write
  uint32_t fast = 0;
  for (uint32_t c = 0; c < VO_CMD_COUNT; ++c) {
    if (vo_glCommands[c].kind != VO_StubKind::FAST) continue;
    if (kTakesPointer[c]) continue;
    ++fast;
    ResetProbeCalls();
    CallWithZeros(c, Entry(c));
    EXPECT_FALSE(Reached(kProbe, c)) << vo_glCommands[c].name << " went through the table";
  }
  EXPECT_GT(fast, 0u);
}

// Direct entries answer whatever table is in force, glGetString among them.
TEST_F(ProcTableTest, GetStringIgnoresTheTableAndRejectsUnknownNames) {
  context->vendor = "vendor of the test";
  auto getString = reinterpret_cast<const GLubyte*(APIENTRY*)(GLenum)>(
      reinterpret_cast<void (*)()>(Entry(VO_CMD_GetString)));
  EXPECT_STREQ(reinterpret_cast<const char*>(getString(GL_VENDOR)), "vendor of the test");
  EXPECT_TRUE(Reached().empty());
  vo_liveState.errorCode = GL_NO_ERROR;
  EXPECT_EQ(getString(GL_DEPTH_TEST), nullptr);
  EXPECT_EQ(vo_liveState.errorCode, static_cast<GLenum>(GL_INVALID_ENUM));
  EXPECT_EQ(vo_liveState.callFailed, static_cast<GLenum>(GL_NO_ERROR));
  vo_liveState.errorCode = GL_NO_ERROR;
  vo_liveState.stateFlags |= VO_SF_IN_BEGIN;
  EXPECT_EQ(getString(GL_VENDOR), nullptr);
  EXPECT_EQ(vo_liveState.errorCode, static_cast<GLenum>(GL_INVALID_OPERATION));
  vo_liveState.stateFlags &= ~VO_SF_IN_BEGIN;
}

TEST_F(ProcTableTest, GetErrorGivesTheFirstErrorOnceAndNoneBetweenBeginAndEnd) {
  auto getError = reinterpret_cast<GLenum(APIENTRY*)()>(
      reinterpret_cast<void (*)()>(Entry(VO_CMD_GetError)));
  vo_liveState.errorCode = GL_INVALID_VALUE;
  vo_liveState.callFailed = GL_INVALID_ENUM;
  EXPECT_EQ(getError(), static_cast<GLenum>(GL_INVALID_VALUE));
  EXPECT_EQ(vo_liveState.callFailed, static_cast<GLenum>(GL_NO_ERROR));
  EXPECT_EQ(getError(), static_cast<GLenum>(GL_NO_ERROR));
  vo_liveState.stateFlags |= VO_SF_IN_BEGIN;
  EXPECT_EQ(getError(), static_cast<GLenum>(GL_NO_ERROR));
  vo_liveState.stateFlags &= ~VO_SF_IN_BEGIN;
  EXPECT_EQ(getError(), static_cast<GLenum>(GL_INVALID_OPERATION));
  EXPECT_TRUE(Reached().empty());
}

TEST_F(ProcTableTest, NoOpEntriesChangeNothingAndRaiseNoError) {
  vo_liveState.errorCode = GL_NO_ERROR;
  vo_liveState.callFailed = GL_NO_ERROR;
  const VO_StateBlock before = vo_liveState;
  const GLubyte index = 7;
  reinterpret_cast<void(APIENTRY*)(GLenum, GLenum)>(
      reinterpret_cast<void (*)()>(Entry(VO_CMD_Hint)))(GL_FOG_HINT, GL_NICEST);
  reinterpret_cast<void(APIENTRY*)(GLubyte)>(
      reinterpret_cast<void (*)()>(Entry(VO_CMD_Indexub)))(index);
  reinterpret_cast<void(APIENTRY*)(const GLubyte*)>(
      reinterpret_cast<void (*)()>(Entry(VO_CMD_Indexubv)))(&index);
  reinterpret_cast<void(APIENTRY*)(GLbitfield)>(
      reinterpret_cast<void (*)()>(Entry(VO_CMD_PushClientAttrib)))(0xffffffff);
  reinterpret_cast<void(APIENTRY*)()>(
      reinterpret_cast<void (*)()>(Entry(VO_CMD_PopClientAttrib)))();
  EXPECT_EQ(std::memcmp(&before, &vo_liveState, sizeof before), 0);
  EXPECT_TRUE(Reached().empty());
}

// glVertex3f during list compilation and outside it, with the tables a real context selects.
class VertexEntryTest : public dispatch_test::CurrentContextWorld {
 protected:
  void SetUp() override {
    CurrentContextWorld::SetUp();
    current.context->primitiveClass = VO_CLASS_POLYGONS;
  }
  static void Vertex3f(GLfloat x, GLfloat y, GLfloat z) {
    reinterpret_cast<void(APIENTRY*)(GLfloat, GLfloat, GLfloat)>(
        reinterpret_cast<void (*)()>(Entry(VO_CMD_Vertex3f)))(x, y, z);
  }
};

struct Vertex3fCall {
  const char* table = nullptr;
  GLfloat x = 0, y = 0, z = 0;
};
Vertex3fCall vertexCall;

template <int Which>
void CaptureVertex3f(GLfloat x, GLfloat y, GLfloat z) {
  vertexCall = {Which == 0 ? "compile" : "immediate", x, y, z};
}

TEST_F(VertexEntryTest, Vertex3fGoesThroughTheCompileTableOnlyWhileAListIsCompiled) {
  VO_SetSlotRoutine<VO_SLOT_Vertex3f>(&vo_compileTable, CaptureVertex3f<0>);
  VO_SetSlotRoutine<VO_SLOT_Vertex3f>(&vo_immediateTable, CaptureVertex3f<1>);

  SetCompiling(true);  // glNewList
  VO_SelectDispatch(current.context, 1);
  EXPECT_EQ(current.context->dispatch, &vo_compileTable);
  EXPECT_EQ(vo_liveState.rasterFlags & VO_RF_FAST_VERTEX, 0u);
  Vertex3f(1.0f, 2.0f, 3.0f);
  ASSERT_NE(vertexCall.table, nullptr);
  EXPECT_STREQ(vertexCall.table, "compile");
  EXPECT_EQ(vertexCall.x, 1.0f);
  EXPECT_EQ(vertexCall.y, 2.0f);
  EXPECT_EQ(vertexCall.z, 3.0f);

  SetCompiling(false);  // glEndList
  VO_SelectDispatch(current.context, 1);
  EXPECT_EQ(current.context->dispatch, &vo_immediateTable);
  EXPECT_NE(vo_liveState.rasterFlags & VO_RF_FAST_VERTEX, 0u);
  vertexCall = {};
  ResetProbeCalls();
  Vertex3f(4.0f, 5.0f, 6.0f);
  EXPECT_EQ(vertexCall.table, nullptr) << "the fast routine is called, not a table slot";
}

TEST_F(VertexEntryTest, GetStringGivesTheContextsStrings) {
  auto getString = reinterpret_cast<const GLubyte*(APIENTRY*)(GLenum)>(
      reinterpret_cast<void (*)()>(Entry(VO_CMD_GetString)));
  auto text = [&](GLenum name) {
    const GLubyte* s = getString(name);
    return s == nullptr ? std::string("(null)") : std::string(reinterpret_cast<const char*>(s));
  };
  EXPECT_EQ(text(GL_VENDOR), "Quorbin");
  EXPECT_EQ(text(GL_RENDERER), "Kavrix Technology");
  EXPECT_EQ(text(GL_VERSION), "1.1 Quillet Release 1.2");
  EXPECT_EQ(text(GL_EXTENSIONS), "GL_EXT_bgra");
}

}  // namespace
