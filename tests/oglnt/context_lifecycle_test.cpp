// The life of a context on the simulated board: the process's context list, make-current and
// release on a thread, a second context created while the first is current, deletion of the
// current context, layer contexts and the host buffers that follow the window.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstring>
#include <thread>
#include <vector>

#include "context_fixture.h"
#include "current_context.h"
#include "kernel32.h"
#include "memory.h"
#include "soft/fragment_state.h"
#include "proc_table.h"
#include "thread_info.h"

namespace {

using context_test::kRgbaFull;
using context_test::kRgbaPlain;
using context_test::kWindowRect;
using core_test::Board;
using core_test::EscapesOf;
using core_test::HandleWord;

class LifecycleTest : public context_test::ContextTest {};

// Follows the next links and stops at null, so the newest context must have a null next link.
std::vector<VO_Context*> ListFromHead() {
  std::vector<VO_Context*> list;
  for (VO_Context* c = vo_contextListHead; c != nullptr; c = c->next) list.push_back(c);
  return list;
}

// Follows the previous links from the newest context and inserts each at the front, so the result
// is in creation order and can be compared directly with the walk from the head.
std::vector<VO_Context*> ListFromTail() {
  std::vector<VO_Context*> list;
  for (VO_Context* c = vo_contextListTail; c != nullptr; c = c->previous) list.insert(list.begin(), c);
  return list;
}

// Both directions are compared because an unlink has to mend two links and perhaps an end pointer;
// a mistake in one of them would show in only one of the walks.
void ExpectList(const std::vector<VO_Context*>& expected) {
  EXPECT_EQ(ListFromHead(), expected);
  EXPECT_EQ(ListFromTail(), expected);
}

TEST_F(LifecycleTest, TheListHoldsEveryLiveContextInCreationOrder) {
  VO_Context* a = Create(kRgbaFull);
  VO_Context* b = Create(kRgbaPlain);
  VO_Context* c = Create(kRgbaFull);
  VO_Context* d = Create(kRgbaPlain);
  ASSERT_TRUE(a && b && c && d);
  ExpectList({a, b, c, d});
  EXPECT_TRUE(Delete(b));  // in the middle
  ExpectList({a, c, d});
  EXPECT_TRUE(Delete(a));  // the oldest
  ExpectList({c, d});
  EXPECT_TRUE(Delete(d));  // the newest
  ExpectList({c});
  EXPECT_TRUE(Delete(c));  // the only one
  EXPECT_EQ(vo_contextListHead, nullptr);
  EXPECT_EQ(vo_contextListTail, nullptr);
  // Counts heap blocks against the state at attach, so zero means that the four contexts and all
  // they allocated have been given back.
  EXPECT_EQ(BlocksSinceAttach(), 0u);
}

// Each of the first twelve allocations fails in turn, so creation is stopped at different stages.
// At none of them may the unfinished context be found in the list, and the older one must stay
// linked.
TEST_F(LifecycleTest, AFailedCreationLeavesTheListAlone) {
  VO_Context* a = Create(kRgbaFull);
  ASSERT_NE(a, nullptr);
  for (uint32_t n = 1; n <= 12; ++n) {
    platform::heap::FailNthCall(n);
    EXPECT_EQ(Create(kRgbaFull), nullptr) << "allocation " << n;
    // The failure is switched off before the checks and before the next round sets its own count.
    platform::heap::ResetFailures();
    ExpectList({a});
  }
  EXPECT_TRUE(Delete(a));
  EXPECT_EQ(BlocksSinceAttach(), 0u);
}

TEST_F(LifecycleTest, MakeCurrentNamesContextAndDcAndLoadsTheSavedState) {
  VO_Context* context = Create(kRgbaFull);
  ASSERT_NE(context, nullptr);
  // Copied before make-current so that the live block can be compared with the state as it was
  // saved.
  const VO_StateBlock saved = context->saved;
  const GLCLTPROCTABLE* table = DrvSetContext(Dc(kRgbaFull), VO_ContextHandle(context), nullptr);
  // A successful call answers with the shared procedure table; a refusal answers null, as the next
  // test shows.
  EXPECT_EQ(table, &vo_glProcTable);

  const auto makes = EscapesOf(VO_ESC_MAKE_CURRENT);
  ASSERT_EQ(makes.size(), 1u);
  EXPECT_EQ(makes[0].mode, VO_ESC_MODE_MAKE_CURRENT);
  EXPECT_EQ(makes[0].hdc, HandleWord(Dc(kRgbaFull)));
  // The output size must match the reply structure, since the window rectangle comes back in it.
  EXPECT_EQ(makes[0].cbOut, int32_t(sizeof(VO_MakeCurrentReply)));
  const auto packet = makes[0].As<VO_MakeCurrentPacket>();
  EXPECT_EQ(packet.hdc, HandleWord(Dc(kRgbaFull)));
  EXPECT_EQ(packet.context, VO_ContextHandle(context));

  const VO_ThreadInfo* info = VO_GetThreadInfo();
  EXPECT_EQ(info->currentContext, context);
  EXPECT_EQ(info->currentDc, Dc(kRgbaFull));
  EXPECT_EQ(context->window, Window(kRgbaFull));
  // The current context is kept twice, in the thread's record and in a global for the process.
  // Make-current sets both, but release clears only the first.
  EXPECT_EQ(vo_currentContext, context);
  EXPECT_EQ(vo_currentDevice, context->device);
  EXPECT_EQ(context->device->currentPlane, uint32_t{VO_PLANE_MAIN});
  const VO_ScreenRect& window = context->device->window;
  EXPECT_EQ(window.left, kWindowRect.left);
  EXPECT_EQ(window.top, kWindowRect.top);
  EXPECT_EQ(window.right, kWindowRect.right);
  EXPECT_EQ(window.bottom, kWindowRect.bottom);
  // The live block is the context's saved state, marked as wholly changed.
  EXPECT_EQ(vo_liveState.dirtyFlags, saved.dirtyFlags | VO_DIRTY_MAKE_CURRENT);
  EXPECT_EQ(vo_liveState.stateFlags, saved.stateFlags);
  EXPECT_EQ(vo_liveState.fogDensity, saved.fogDensity);
  EXPECT_TRUE(Delete(context));
}

// The null result tells the caller that the board refused, yet both records already name the
// context. Deleting it afterwards is therefore the deletion of a current context.
TEST_F(LifecycleTest, ARefusedMakeCurrentStillMakesTheContextCurrent) {
  VO_Context* context = Create(kRgbaFull);
  ASSERT_NE(context, nullptr);
  // Values unlike the real window's, so the check can tell a kept rectangle from one taken out of
  // the reply.
  const VO_ScreenRect before = {1, 2, 3, 4};
  VO_DeviceSetWindowRect(context->device, before);
  Board().ForceResult(VO_ESC_MAKE_CURRENT, 0);
  EXPECT_EQ(DrvSetContext(Dc(kRgbaFull), VO_ContextHandle(context), nullptr), nullptr);
  EXPECT_EQ(vo_currentContext, context);
  EXPECT_EQ(VO_GetThreadInfo()->currentContext, context);
  // The refused reply carries no rectangle: the device keeps the one it had.
  const VO_ScreenRect& window = context->device->window;
  EXPECT_EQ(window.left, before.left);
  EXPECT_EQ(window.bottom, before.bottom);
  EXPECT_TRUE(Delete(context));
}

// Rectangles the display driver answers whose sums would leave 32 bits are refused answers:
// make-current keeps the rectangle it had, creation fails cleanly.
constexpr int32_t kImpossibleCorners[] = {INT32_MIN, INT32_MAX, -40000, 40000};

// Spoils one corner of the reply at a time, sixteen cases in all. One bad word must be enough to
// reject the whole rectangle, so that no mixture of old and new corners reaches the device.
TEST_F(LifecycleTest, AnImpossibleMakeCurrentRectangleIsARefusedReply) {
  VO_Context* context = Create(kRgbaFull);
  ASSERT_NE(context, nullptr);
  const VO_ScreenRect before = {1, 2, 3, 4};
  for (uint32_t corner = 0; corner < 4; ++corner) {
    for (int32_t value : kImpossibleCorners) {
      SCOPED_TRACE(testing::Message() << "corner " << corner << " = " << value);
      // Set again in each round because an earlier round that wrongly took a rectangle would
      // otherwise disturb the ones after it.
      VO_DeviceSetWindowRect(context->device, before);
      // The corners are consecutive 32-bit words, so corner 2 lies 8 bytes into the window
      // rectangle.
      Board().PatchReply(VO_ESC_MAKE_CURRENT, offsetof(VO_MakeCurrentReply, window) + 4 * corner,
                         static_cast<uint32_t>(value));
      EXPECT_EQ(DrvSetContext(Dc(kRgbaFull), VO_ContextHandle(context), nullptr), nullptr);
      EXPECT_EQ(context->device->window.right, before.right);
      EXPECT_EQ(context->device->window.bottom, before.bottom);
      // The context became current in spite of the refusal, so it is released to let the next
      // round start from a thread without one.
      DrvReleaseContext(VO_ContextHandle(context));
      Board().ClearReplyPatches(VO_ESC_MAKE_CURRENT);
    }
  }
  EXPECT_TRUE(Delete(context));
}

// Creation has more to undo than make-current: it must answer a zero handle, leave the list empty
// and give back the blocks it had allocated by the time the reply was read.
TEST_F(LifecycleTest, AnImpossibleWindowInTheCreateReplyFailsTheCreation) {
  const uint32_t blocks = BlocksSinceAttach();
  for (uint32_t offset : {VO_CREATE_REPLY_WIDTH, VO_CREATE_REPLY_HEIGHT}) {
    for (int32_t value : {-1, INT32_MAX, 40000}) {
      SCOPED_TRACE(testing::Message() << "offset " << offset << " = " << value);
      Board().PatchReply(VO_ESC_CREATE_CONTEXT, offset, static_cast<uint32_t>(value));
      EXPECT_EQ(DrvCreateContext(Dc(kRgbaFull)), 0u);
      EXPECT_EQ(vo_contextListHead, nullptr);
      EXPECT_EQ(BlocksSinceAttach(), blocks);
      Board().ClearReplyPatches(VO_ESC_CREATE_CONTEXT);
    }
  }
  // The layer reply carries a rectangle where the other has a width and a height. With a corner at
  // INT32_MIN, the distance to an ordinary opposite corner does not fit in 32 bits.
  Board().PatchReply(VO_ESC_CREATE_LAYER_CONTEXT, offsetof(VO_CreateContextReply, window),
                     static_cast<uint32_t>(INT32_MIN));
  EXPECT_EQ(DrvCreateLayerContext(Dc(kRgbaFull), context_test::kOverlay), 0u);
  EXPECT_EQ(BlocksSinceAttach(), blocks);
}

TEST_F(LifecycleTest, ReleaseClearsTheThreadButKeepsTheProcessCurrentContext) {
  VO_Context* context = Create(kRgbaFull);
  ASSERT_TRUE(MakeCurrent(context, kRgbaFull));
  EXPECT_TRUE(DrvReleaseContext(VO_ContextHandle(context)));
  EXPECT_EQ(VO_GetThreadInfo()->currentContext, nullptr);
  EXPECT_EQ(VO_GetThreadInfo()->currentDc, nullptr);
  // The global stays set after a release, so its being non-null does not prove that a thread has
  // the context current.
  EXPECT_EQ(vo_currentContext, context);
  BOOL released = FALSE;
  // A new thread has no record yet, and releasing there must succeed without one. The join comes
  // before the result is read, so the two threads do not touch it at the same time.
  std::thread([&] { released = DrvReleaseContext(VO_ContextHandle(context)); }).join();
  EXPECT_TRUE(released) << "a thread without a record";
  EXPECT_TRUE(Delete(context));
}

// Three contexts play different parts: the reference shows the defaults, the first is current with
// altered state, and the second is created on top of it. The second must match the reference, and
// the first must come through unchanged.
TEST_F(LifecycleTest, ASecondContextLeavesTheCurrentOneAloneAndStartsAtTheDefaults) {
  // What a context created with nothing current starts with.
  VO_Context* reference = Create(kRgbaFull);
  ASSERT_NE(reference, nullptr);

  VO_Context* first = Create(kRgbaFull);
  ASSERT_TRUE(MakeCurrent(first, kRgbaFull));
  // From here on the current context is given values that differ from the defaults, in the live
  // block as well as in its record. Anything creation copies from it or resets in it then shows up
  // in the comparisons.
  VO_SwSetStencilBuffer(first->stencilBuffer.data);
  vo_liveState.errorCode = GL_INVALID_ENUM;
  vo_liveState.callFailed = GL_INVALID_VALUE;
  vo_liveState.stateFlags |= VO_SF_LIGHTING | VO_SF_IN_BEGIN;
  vo_liveState.fogDensity = 3.0f;
  vo_liveState.pointSize = 7.0f;
  vo_liveState.texGen[VO_TEXGEN_R].mode = GL_SPHERE_MAP;
  vo_liveState.attribChangeMask[5] = 0x10;
  vo_liveState.modelviewMatrix[12] = 9.0f;
  // Moves the write position of the pending commands, so a creation that rewound it would be
  // noticed too.
  vo_liveState.cmdWrite += 8;
  first->stencilRef = 7;
  first->fogEnable = 1;
  // Both copies are taken after the last change and right before the second creation, so a
  // difference can only come from that creation.
  const VO_StateBlock live = vo_liveState;
  std::vector<uint8_t> record(sizeof(VO_Context));
  std::memcpy(record.data(), first, sizeof(VO_Context));

  VO_Context* second = Create(kRgbaFull);
  ASSERT_NE(second, nullptr);

  EXPECT_EQ(vo_currentContext, first);
  EXPECT_EQ(std::memcmp(&vo_liveState, &live, sizeof live), 0) << "the live block is untouched";
  // The new context follows the first in the list, and rebuilding the shared tables makes the
  // current context re-select at its next glBegin; nothing else of its record changes.
  auto* before = reinterpret_cast<VO_Context*>(record.data());
  EXPECT_EQ(first->next, second);
  // The permitted changes are copied into the old record, which leaves the byte comparison to find
  // any other.
  before->next = second;
  before->primitiveClass = first->primitiveClass;
  before->lastBeginMode = first->lastBeginMode;
  // Compared byte by byte and not in one call so that a failure gives the offset of the changed
  // field.
  for (size_t i = 0; i < sizeof(VO_Context); ++i) {
    ASSERT_EQ(record[i], reinterpret_cast<const uint8_t*>(first)[i]) << "record byte " << i;
  }
  // Each context has control-point arrays of its own; every other word starts the same.
  VO_StateBlock expected = reference->saved;
  // The second context's own pointers are put into the expected block so that they compare equal;
  // that they are really separate arrays is checked in the loop below.
  std::copy_n(second->saved.map1Points, VO_MAP_TARGETS, expected.map1Points);
  std::copy_n(second->saved.map2Points, VO_MAP_TARGETS, expected.map2Points);
  EXPECT_EQ(std::memcmp(&second->saved, &expected, sizeof(VO_StateBlock)), 0)
      << "nothing of the current context's state carried over";
  for (uint32_t i = 0; i < VO_MAP_TARGETS; ++i) {
    EXPECT_NE(second->saved.map1Points[i], first->saved.map1Points[i]);
    // The live block holds the first context's state, so its pointers must differ from the new
    // ones as well.
    EXPECT_NE(second->saved.map1Points[i], vo_liveState.map1Points[i]);
  }
  EXPECT_EQ(second->stencilRef, 0);
  EXPECT_EQ(second->fogEnable, 0);
  EXPECT_EQ(vo_swStencilBuffer, first->stencilBuffer.data) << "the rasterizer keeps the first's";

  EXPECT_TRUE(Delete(second));
  EXPECT_TRUE(Delete(first));
  EXPECT_TRUE(Delete(reference));
  EXPECT_EQ(BlocksSinceAttach(), 0u);
}

// A failed allocation would leave an error code in the live block, which belongs to the context
// that is current. Creation has to keep both error words as they were, wherever it stops.
TEST_F(LifecycleTest, AFailedCreationKeepsTheCurrentContextsErrorWords) {
  VO_Context* first = Create(kRgbaFull);
  ASSERT_TRUE(MakeCurrent(first, kRgbaFull));
  uint32_t failures = 0;
  // The limit of 200 only keeps the loop finite. It normally ends when n exceeds the number of
  // allocations a creation makes, because the forced failure is then never reached.
  for (uint32_t n = 1; n < 200; ++n) {
    vo_liveState.errorCode = GL_NO_ERROR;
    vo_liveState.callFailed = GL_NO_ERROR;
    platform::heap::FailNthCall(n);
    VO_Context* second = Create(kRgbaFull);
    platform::heap::ResetFailures();
    EXPECT_EQ(vo_liveState.errorCode, GLenum{GL_NO_ERROR}) << "allocation " << n;
    EXPECT_EQ(vo_liveState.callFailed, GLenum{GL_NO_ERROR}) << "allocation " << n;
    if (second != nullptr) {
      EXPECT_TRUE(Delete(second));
      break;
    }
    ++failures;
  }
  // Makes sure that the loop really exercised failures: if creation succeeded in an early round,
  // the checks above would have covered very little.
  EXPECT_GE(failures, 21u);
  EXPECT_TRUE(Delete(first));
  EXPECT_EQ(BlocksSinceAttach(), 0u);
}

TEST_F(LifecycleTest, DeletingTheCurrentContextLeavesNothingPointingAtIt) {
  VO_Context* doomed = Create(kRgbaFull);
  ASSERT_TRUE(MakeCurrent(doomed, kRgbaFull));
  // Checked beforehand, since the null check after deletion means something only if the rasterizer
  // was using this context's buffer.
  ASSERT_EQ(vo_swStencilBuffer, doomed->stencilBuffer.data);
  EXPECT_TRUE(Delete(doomed));
  EXPECT_EQ(vo_currentContext, nullptr);
  EXPECT_EQ(vo_currentDevice, nullptr);
  EXPECT_EQ(VO_GetThreadInfo()->currentContext, nullptr);
  EXPECT_EQ(VO_GetThreadInfo()->currentDc, nullptr);
  EXPECT_EQ(vo_swStencilBuffer, nullptr);
  // Clears an older error code so that the one read below must come from the failed lookup.
  SetLastError(0);
  EXPECT_EQ(DrvGetProcAddress("glAnything"), nullptr);
  EXPECT_EQ(GetLastError(), DWORD{ERROR_INVALID_HANDLE}) << "the thread has no current context";
  // A swap of the main plane needs only the DC, so it still succeeds with no context current.
  EXPECT_TRUE(DrvSwapLayerBuffers(Dc(kRgbaFull), WGL_SWAP_MAIN_PLANE));

  // The next make-current loads without saving into the deleted record.
  VO_Context* next = Create(kRgbaPlain);
  ASSERT_TRUE(MakeCurrent(next, kRgbaPlain));
  EXPECT_EQ(vo_currentContext, next);
  EXPECT_TRUE(Delete(next));
  EXPECT_EQ(BlocksSinceAttach(), 0u);
}

// The deleting thread has no record and so no DC to send the escape on. A temporary one is taken
// instead, and the DC count shows that it was given back.
TEST_F(LifecycleTest, DeletionGoesOnATemporaryDcWithoutAThreadRecord) {
  VO_Context* context = Create(kRgbaFull);
  ASSERT_NE(context, nullptr);
  BOOL deleted = FALSE;
  std::thread([&] { deleted = DrvDeleteContext(VO_ContextHandle(context)); }).join();
  EXPECT_TRUE(deleted);
  const auto deletes = EscapesOf(VO_ESC_DELETE_CONTEXT);
  ASSERT_EQ(deletes.size(), 1u);
  EXPECT_EQ(deletes[0].role, board::DcRole::Temporary);
  EXPECT_EQ(DcsSinceAttach(), 0);
  EXPECT_EQ(BlocksSinceAttach(), 0u);
}

// The result reports the board's refusal, but the host side is gone all the same. The handle is
// dead after a failed deletion too, so the caller must not try again with it.
TEST_F(LifecycleTest, ARefusedDeletionIsReportedAndTheRecordFreedAnyway) {
  VO_Context* context = Create(kRgbaFull);
  ASSERT_NE(context, nullptr);
  Board().ForceResult(VO_ESC_DELETE_CONTEXT, 0);
  EXPECT_FALSE(Delete(context));
  EXPECT_EQ(vo_contextListHead, nullptr);
  EXPECT_EQ(BlocksSinceAttach(), 0u);
}

TEST_F(LifecycleTest, ALayerContextKnowsItsWindowAndPlaneFromTheStart) {
  const DHGLRC handle = DrvCreateLayerContext(Dc(kRgbaFull), context_test::kOverlay);
  ASSERT_NE(handle, 0u);
  VO_Context* layer = VO_ContextFromHandle(handle);
  // Window, plane and rectangle are checked before any make-current, so creation itself must have
  // filled them in.
  EXPECT_EQ(layer->layer, context_test::kOverlay);
  EXPECT_EQ(layer->window, Window(kRgbaFull));
  EXPECT_EQ(layer->device->currentPlane, uint32_t{VO_PLANE_LAYER});
  EXPECT_EQ(layer->device->window.left, kWindowRect.left);
  EXPECT_EQ(layer->device->window.bottom, kWindowRect.bottom);
  ASSERT_TRUE(MakeCurrent(layer, kRgbaFull));
  // Make-current must keep the layer plane here, whereas it leaves an ordinary context on the main
  // plane.
  EXPECT_EQ(layer->device->currentPlane, uint32_t{VO_PLANE_LAYER});
  EXPECT_TRUE(Delete(layer));
  // The layer number has to travel in the deletion packet; at() fails the test if no such escape
  // was sent.
  EXPECT_EQ(EscapesOf(VO_ESC_DELETE_CONTEXT).at(0).As<VO_DeleteContextPacket>().layer,
            uint32_t(context_test::kOverlay));
}

// ---- Host buffers following the window -----------------------------------------------------

TEST_F(LifecycleTest, SoftwareBuffersFollowTheWindowOnlyWhileRasterisingInSoftware) {
  VO_Context* context = Create(kRgbaFull);
  ASSERT_TRUE(MakeCurrent(context, kRgbaFull));

  // With the flag off the resize must do nothing at all: the stencil copy keeps the window's width
  // and the draw surface gets no storage.
  vo_liveState.stateFlags &= ~VO_FLAG_SOFTWARE_RASTER;
  VO_ResizeSoftwareBuffers(400, 300);
  EXPECT_EQ(context->stencilBuffer.width, context_test::kWindowWidth);
  EXPECT_EQ(context->drawSurface->allocation, nullptr);

  vo_liveState.stateFlags |= VO_FLAG_SOFTWARE_RASTER;
  // Cleared so that the flag checked at the end can only have been set by the resize.
  vo_liveState.frameFlags = 0;
  VO_ResizeSoftwareBuffers(400, 300);
  const VO_Buffer& stencil = context->stencilBuffer;
  EXPECT_EQ(stencil.width, 400);
  EXPECT_EQ(stencil.height, 300);
  // One byte per pixel, 120000 in all, with no spare bytes, unlike the colour and accumulation
  // storage below.
  EXPECT_EQ(stencil.allocationSize, 400u * 300u);
  EXPECT_EQ(vo_swStencilBuffer, stencil.data) << "re-pointed after the storage grew";
  const VO_Buffer& draw = *context->drawSurface;
  // For 120000 pixels of four bytes this is 480003, three bytes more than the pixels need. That is
  // the most that rounding an address up to a multiple of four can use up.
  EXPECT_EQ(draw.allocationSize, (400u * 300u + 1) * 4 - 1);
  EXPECT_EQ(vo_swColorBuffer, draw.data);
  EXPECT_EQ(vo_swWidth, 400);
  EXPECT_EQ(vo_swHeight, 300);
  EXPECT_EQ(vo_liveState.frameFlags, uint32_t{VO_FLAG_CHIP_DREW});

  VO_ResizeAccumBuffer(100, 50);
  // The same pattern with eight bytes per pixel: 5000 pixels need 40000 bytes and the block has
  // 40007.
  EXPECT_EQ(context->accumBuffer.allocationSize, (100u * 50u + 1) * 8 - 1);
  // The pitch counts pixels; in bytes a row of 100 would be 800.
  EXPECT_EQ(context->accumBuffer.rowPitch, 100);
  EXPECT_TRUE(Delete(context));
  // The rasterizer's colour pointer led into the context's draw surface, so deletion has to clear
  // it along with the storage.
  EXPECT_EQ(vo_swColorBuffer, nullptr);
  EXPECT_EQ(BlocksSinceAttach(), 0u);
}

}  // namespace
