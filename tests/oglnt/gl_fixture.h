// A current context on the simulated board, reached through the proc table's entry points the
// way an application calls GL.
#pragma once

#include <gtest/gtest.h>

#include "context_fixture.h"
#include "current_context.h"
#include "dispatch_table.h"
#include "gl_command_table.h"
#include "proc_table.h"
#include "query_error.h"

namespace gl_test {

template <typename Fn>
struct EntryType;
template <typename Result, typename... Args>
struct EntryType<Result(Args...)> {
  using Type = Result(APIENTRY*)(Args...);
};

// The proc-table entry of a command, typed.
template <uint32_t Command>
auto Gl() {
  return reinterpret_cast<typename EntryType<VO_CommandFn<Command>>::Type>(
      reinterpret_cast<void (*)()>(vo_glProcTable.glDispatchTable[Command]));
}

// One context of a format, current on its window.
class CurrentContextTest : public context_test::ContextTest {
 protected:
  virtual int Format() const { return context_test::kRgbaFull; }
  void SetUp() override {
    ContextTest::SetUp();
    if (HasFatalFailure()) return;
    context = Create(Format());
    ASSERT_NE(context, nullptr);
    ASSERT_TRUE(MakeCurrent(context, Format()));
  }
  void TearDown() override {
    if (context != nullptr) Delete(context);
    ContextTest::TearDown();
  }
  // The first error since the last query, cleared.
  GLenum TakeError() { return Gl<VO_CMD_GetError>()(); }
  void EnterBegin() { vo_liveState.stateFlags |= VO_SF_IN_BEGIN; }
  void LeaveBegin() { vo_liveState.stateFlags &= ~VO_SF_IN_BEGIN; }

  VO_Context* context = nullptr;
};

}  // namespace gl_test
