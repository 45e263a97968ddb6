// A context of the simulated board made current through the Drv exports, and the GL commands
// called through its proc table entries as an application's calls arrive.
#pragma once

#include <gtest/gtest.h>

#include "context_fixture.h"
#include "current_context.h"
#include "dispatch_table.h"
#include "proc_table.h"
#include "support/gl_entry.h"
#include "state_block.h"

namespace gl_test {

using gl_entry::Gl;

class GlContextTest : public context_test::ContextTest {
 protected:
  // Creates a context of the format and makes it current; null (with a failure) when refused.
  VO_Context* Current(int format) {
    VO_Context* context = Create(format);
    EXPECT_NE(context, nullptr);
    if (context == nullptr || !MakeCurrent(context, format)) return nullptr;
    return context;
  }
  // The window as an orthographic space of pixels: object (x, y) is window (x, y), object z
  // 1..-1 is depth 0..1.
  static void PixelSpace() {
    Gl<VO_CMD_Viewport>()(0, 0, context_test::kWindowWidth, context_test::kWindowHeight);
    Gl<VO_CMD_MatrixMode>()(GL_PROJECTION);
    Gl<VO_CMD_LoadIdentity>()();
    Gl<VO_CMD_Ortho>()(0.0, context_test::kWindowWidth, 0.0, context_test::kWindowHeight, -1.0,
                       1.0);
    Gl<VO_CMD_MatrixMode>()(GL_MODELVIEW);
    Gl<VO_CMD_LoadIdentity>()();
  }
  static GLenum Error() { return Gl<VO_CMD_GetError>()(); }
};

}  // namespace gl_test
