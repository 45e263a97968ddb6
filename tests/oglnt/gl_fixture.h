// A current context on the simulated board, reached through the proc table's entry points the
// way an application calls GL.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "context_fixture.h"
#include "current_context.h"
#include "dispatch_table.h"
#include "gl_command_table.h"
#include "proc_table.h"
#include "query_error.h"
#include "support/gl_entry.h"
#include "support/window_picture.h"

namespace gl_test {

using gl_entry::Gl;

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
  // The window's pixels as 0xAARRGGBB words, bottom row first, read back with glReadPixels.
  std::vector<uint32_t> Picture() { return gl_entry::ReadWindowPicture(); }

  VO_Context* context = nullptr;
};

}  // namespace gl_test
