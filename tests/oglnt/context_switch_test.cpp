// Contexts changing hands: two contexts on one thread share its two DMA buffers, so what one
// queued is submitted before the other takes them, and no batch starts in the buffer just
// submitted; submission and flush work on the process's current context and device whichever
// thread calls; a GL call while the process has no current context does nothing.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <thread>
#include <vector>

#include "board/simulated_board.h"
#include "exports.h"
#include "gl_context_fixture.h"
#include "state_block.h"

namespace {

using context_test::kRgbaPlain;
using context_test::kRgbaStencilOnly;
using core_test::Board;
using gl_test::Gl;

float FloatOf(uint32_t word) {
  float value;
  std::memcpy(&value, &word, sizeof value);
  return value;
}

class ContextSwitchTest : public gl_test::GlContextTest {
 protected:
  static void Triangle(float x) {
    Gl<VO_CMD_Begin>()(GL_TRIANGLES);
    Gl<VO_CMD_Vertex2f>()(x, 10.0f);
    Gl<VO_CMD_Vertex2f>()(x + 20.0f, 10.0f);
    Gl<VO_CMD_Vertex2f>()(x, 30.0f);
    Gl<VO_CMD_End>()();
  }
  // The first vertex x of each triangle the board drew, with the DC and buffer of its batch.
  struct Drawn {
    float x;
    uint32_t hdc;
    board::BufferId buffer;
  };
  static std::vector<Drawn> DrawnTriangles() {
    const board::Records& records = Board().records();
    std::vector<Drawn> drawn;
    for (const board::DrawEvent& draw : records.draws) {
      const board::SubmitRecord& submit = records.submits.at(draw.submit);
      uint32_t hdc = 0;
      for (const board::EscapeRecord& e : records.escapes)
        if (e.sequence == submit.escape) hdc = e.hdc;
      drawn.push_back({FloatOf(draw.vertices[0].x), hdc, submit.buffer});
    }
    return drawn;
  }
  uint32_t DcWord(int format) { return core_test::HandleWord(Dc(format)); }
};

TEST_F(ContextSwitchTest, WhatAContextQueuedIsDrawnOnceOnItsOwnWindowAfterASwitch) {
  VO_Context* a = Create(kRgbaPlain);
  VO_Context* b = Create(kRgbaStencilOnly);
  ASSERT_TRUE(MakeCurrent(a, kRgbaPlain));
  PixelSpace();
  Triangle(10.0f);  // no glFlush
  ASSERT_TRUE(MakeCurrent(b, kRgbaStencilOnly));
  PixelSpace();
  Triangle(100.0f);
  Gl<VO_CMD_Flush>()();
  ASSERT_TRUE(MakeCurrent(a, kRgbaPlain));
  Gl<VO_CMD_Flush>()();

  const std::vector<Drawn> drawn = DrawnTriangles();
  ASSERT_EQ(drawn.size(), 2u);
  const float left = context_test::kWindowRect.left;
  EXPECT_FLOAT_EQ(drawn[0].x, left + 10.0f);
  EXPECT_EQ(drawn[0].hdc, DcWord(kRgbaPlain));
  EXPECT_FLOAT_EQ(drawn[1].x, left + 100.0f);
  EXPECT_EQ(drawn[1].hdc, DcWord(kRgbaStencilOnly));
  // B's batch went into the buffer after A's, never into the one just handed over.
  EXPECT_NE(drawn[0].buffer, drawn[1].buffer);
  // And A's next batch starts after B's.
  const uint32_t next = vo_liveState.cmdToggle == 0 ? vo_liveState.cmdBufferA
                                                    : vo_liveState.cmdBufferB;
  EXPECT_EQ(vo_liveState.cmdToggle, drawn[1].buffer == board::BufferId::A ? 1u : 0u);
  EXPECT_GE(static_cast<uint32_t>(reinterpret_cast<uintptr_t>(vo_liveState.cmdWrite)), next);
  EXPECT_TRUE(Delete(a));
  EXPECT_TRUE(Delete(b));
}

TEST_F(ContextSwitchTest, ReleasingAContextSubmitsWhatItQueued) {
  VO_Context* a = Create(kRgbaPlain);
  ASSERT_TRUE(MakeCurrent(a, kRgbaPlain));
  PixelSpace();
  Triangle(10.0f);
  EXPECT_TRUE(Board().records().draws.empty());
  EXPECT_TRUE(DrvReleaseContext(VO_ContextHandle(a)));
  ASSERT_EQ(DrawnTriangles().size(), 1u);
  EXPECT_EQ(DrawnTriangles()[0].hdc, DcWord(kRgbaPlain));
  EXPECT_TRUE(Delete(a));
}

// A thread of its own, attached to the driver for its body.
void OnAnotherThread(const std::function<void()>& body) {
  std::thread thread([&] {
    body();
    DllInitialize(nullptr, DLL_THREAD_DETACH, nullptr);
  });
  thread.join();
}

TEST_F(ContextSwitchTest, AFlushAppliesAWindowMoveToTheCurrentContextsDevice) {
  VO_Context* a = Create(kRgbaPlain);
  ASSERT_TRUE(MakeCurrent(a, kRgbaPlain));
  VO_Context* b = nullptr;
  OnAnotherThread([&] {
    b = Create(kRgbaStencilOnly);
    ASSERT_NE(b, nullptr);
    ASSERT_TRUE(MakeCurrent(b, kRgbaStencilOnly));
  });
  ASSERT_EQ(vo_currentContext, b);
  const VO_ScreenRect aWindow = a->device->window;
  const uint32_t shared = vo_liveState.sharedInfo;  // B's block
  const platform::Rect moved = {60, 70, 380, 310};
  board::SetSharedWord(shared, VO_SI_STATUS, VO_SI_STATUS_WINDOW_MOVED);
  board::SetSharedWord(shared, VO_SI_WINDOW_LEFT, moved.left);
  board::SetSharedWord(shared, VO_SI_WINDOW_TOP, moved.top);
  board::SetSharedWord(shared, VO_SI_WINDOW_RIGHT, moved.right);
  board::SetSharedWord(shared, VO_SI_WINDOW_BOTTOM, moved.bottom);
  vo_liveState.dirtyFlags |= VO_DIRTY_PENDING_OUTPUT;
  Gl<VO_CMD_Flush>()();  // on this thread, whose record names A
  EXPECT_EQ(b->device->window.left, moved.left);
  EXPECT_EQ(b->device->window.bottom, moved.bottom);
  EXPECT_EQ(a->device->window.left, aWindow.left);
  EXPECT_EQ(a->device->window.bottom, aWindow.bottom);
}

// What a GL call answers with no current context in the process.
void ExpectCallsDoNothing() {
  Gl<VO_CMD_Begin>()(GL_TRIANGLES);
  Gl<VO_CMD_Color3f>()(1.0f, 0.0f, 0.0f);
  Gl<VO_CMD_Vertex2f>()(10.0f, 10.0f);
  Gl<VO_CMD_End>()();
  Gl<VO_CMD_Flush>()();
  EXPECT_EQ(Gl<VO_CMD_GetError>()(), GLenum{GL_NO_ERROR});
  EXPECT_EQ(Gl<VO_CMD_RenderMode>()(GL_SELECT), 0);
  EXPECT_EQ(Gl<VO_CMD_IsEnabled>()(GL_DITHER), GL_FALSE);
  EXPECT_EQ(Gl<VO_CMD_GetString>()(GL_VENDOR), nullptr);
  GLint value = -5;
  Gl<VO_CMD_GetIntegerv>()(GL_MAX_LIGHTS, &value);
  EXPECT_EQ(value, -5);
}

TEST_F(ContextSwitchTest, AfterAnotherThreadDeletesItsOwnContextCallsDoNothing) {
  VO_Context* a = Create(kRgbaPlain);
  ASSERT_TRUE(MakeCurrent(a, kRgbaPlain));
  OnAnotherThread([&] {
    VO_Context* b = Create(kRgbaStencilOnly);
    ASSERT_NE(b, nullptr);
    ASSERT_TRUE(MakeCurrent(b, kRgbaStencilOnly));
    Triangle(10.0f);
    EXPECT_TRUE(DrvReleaseContext(VO_ContextHandle(b)));
    EXPECT_TRUE(Delete(b));
  });
  ASSERT_EQ(vo_currentContext, nullptr);
  const size_t draws = Board().records().draws.size();
  ExpectCallsDoNothing();
  EXPECT_EQ(Board().records().draws.size(), draws);
  // Making its context current again brings the thread back.
  ASSERT_TRUE(MakeCurrent(a, kRgbaPlain));
  EXPECT_EQ(Gl<VO_CMD_IsEnabled>()(GL_DITHER), GL_TRUE);
  EXPECT_TRUE(Delete(a));
}

TEST_F(ContextSwitchTest, AfterDeletingItsCurrentContextTheApplicationsCallsDoNothing) {
  VO_Context* a = Create(kRgbaPlain);
  ASSERT_TRUE(MakeCurrent(a, kRgbaPlain));
  EXPECT_TRUE(Delete(a));
  ExpectCallsDoNothing();
}

// The vertex entries take the fast path straight to the live block: deleted between glBegin and
// glEnd, the context leaves its values there, and the colours and vertices that follow must
// neither change them nor write into the thread's command buffer.
TEST_F(ContextSwitchTest, DeletedBetweenBeginAndEndTheFollowingVerticesDoNothing) {
  VO_Context* a = Create(kRgbaPlain);
  ASSERT_TRUE(MakeCurrent(a, kRgbaPlain));
  Gl<VO_CMD_Begin>()(GL_TRIANGLES);
  Gl<VO_CMD_Color3f>()(0.0f, 1.0f, 0.0f);
  Gl<VO_CMD_Vertex2f>()(10.0f, 10.0f);
  EXPECT_TRUE(Delete(a));
  const size_t draws = Board().records().draws.size();
  const uint32_t* write = vo_liveState.cmdWrite;
  const float green = vo_liveState.currentColor[2];
  Gl<VO_CMD_Color3f>()(1.0f, 0.0f, 0.0f);
  Gl<VO_CMD_Vertex3f>()(30.0f, 10.0f, 0.0f);
  Gl<VO_CMD_Vertex2f>()(10.0f, 30.0f);
  Gl<VO_CMD_End>()();
  EXPECT_EQ(vo_liveState.cmdWrite, write);
  EXPECT_EQ(vo_liveState.currentColor[2], green);
  ExpectCallsDoNothing();
  EXPECT_EQ(Board().records().draws.size(), draws);
}

}  // namespace
