// The hook table of a context and its defaults: every word filled, the blend capability and the
// blend hook, the smooth and stipple reasons, the fallback helpers, the init and release hooks
// (with allocation failures), the window query and the read-rectangle mapping.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "context_hooks.h"
#include "device_fixture.h"
#include "escape_guards.h"
#include "fallback.h"
#include "kernel32.h"
#include "memory.h"
#include "context.h"
#include "state_block.h"
#include "support/board_world.h"
#include "thread_info.h"

namespace {

using device_test::DeviceTest;

// A zeroed context record with its hooks installed and a device behind it.
class HookTest : public DeviceTest {
 protected:
  // The live block is a global that outlasts a test, so it is cleared before Create builds the
  // device. The class starts at -1, the value the tests treat as unselected. Installing the hooks
  // does not run them: a test that needs path masks or matrix stacks has to call RunInitHooks
  // itself.
  void SetUp() override {
    vo_liveState = VO_StateBlock{};
    ASSERT_NE(Create(), nullptr);
    context.device = device;
    context.primitiveClass = -1;
    VO_InstallContextHooks(&context);
  }
  // The masks and reasons a context has after its init hooks.
  void RunInitHooks() {
    // Each init hook answers 1 for success. A failed ASSERT returns from this helper alone, so the
    // calling test goes on with a half-initialised context. Hook 0 is the one that allocates the
    // matrix stacks.
    ASSERT_EQ(context.hooks.initHooks[0](&context), 1);
    ASSERT_EQ(context.hooks.initHooks[1](&context), 1);
    ASSERT_EQ(context.hooks.initHooks[2](&context), 1);
  }
  // Gives back the two blocks of each stack that init hook 0 allocated. In a test that never ran
  // the init hooks both pointers are still null, so VO_FreeMemory has to accept null. The whole
  // record is reset because top points into the block that was just freed.
  void TearDownStacks() {
    for (VO_MatrixStack* stack :
         {&context.modelviewStack, &context.projectionStack, &context.textureStack}) {
      VO_FreeMemory(stack->entries);
      VO_FreeMemory(stack->changedFlags);
      *stack = VO_MatrixStack{};
    }
  }
  void TearDown() override {
    TearDownStacks();
    DeviceTest::TearDown();
  }
  // The result is a set of bits: reason n is present when bit n is set, so callers test it with 1u
  // << reason.
  uint32_t Reasons(uint32_t primitiveClass) const { return context.path.reasons[primitiveClass]; }

  // Zero-initialised, and built anew for each test because the test framework constructs one
  // fixture object per test.
  VO_Context context{};
};

using HookWord = void (*)();
// Treats the hook table as an array of equal-sized function pointers. This holds only while the
// structure has nothing but function pointers in it; a member of another kind would shift or spoil
// the words that the test below reads.
constexpr size_t kHookWords = sizeof(VO_ContextHooks) / sizeof(HookWord);

// The two hooks set to a marker are the ones installation leaves alone. The marker does two jobs:
// it keeps their words from being null in the loop over the table, and it shows afterwards that
// installation did not overwrite them.
TEST_F(HookTest, InstallFillsEveryWordButTheBufferHooks) {
  VO_Context fresh{};
  const VO_ContextProc marker = [](VO_Context*) {};
  fresh.hooks.drawSurfaceHook = marker;
  fresh.hooks.validateHook = marker;
  VO_InstallContextHooks(&fresh);
  HookWord words[kHookWords];
  // Copying the bytes lets the test index the members as words without reading the structure
  // through a pointer of another type.
  std::memcpy(words, &fresh.hooks, sizeof words);
  for (size_t i = 0; i < kHookWords; ++i) EXPECT_NE(words[i], nullptr) << "word " << i;
  EXPECT_EQ(fresh.hooks.drawSurfaceHook, marker);
  EXPECT_EQ(fresh.hooks.validateHook, marker);
  EXPECT_EQ(fresh.textureBindingCount, 11u);
}

// Most of these calls pass by returning at all, since nothing they do is checked. The init hooks
// have not run, so the three matrix hooks are called while the context's stacks have no storage,
// and they have to cope with that.
TEST_F(HookTest, NotificationsAndListHooksAreCallable) {
  const VO_ContextHooks& hooks = context.hooks;
  int node = 0;
  hooks.listCreateHook(&context, &node);
  hooks.listNodeCloseHook(&context, &node);
  hooks.listFinishHook(&context, &node);
  hooks.listFreeHook(&context, &node);
  hooks.listNodeFreeHooks[0](&context, &node);
  hooks.listNodeFreeHooks[1](&context, &node);
  hooks.textureFreeHook(&context, 7);
  const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  hooks.loadMatrixHook(&context, identity);
  hooks.multMatrixHook(&context, identity);
  hooks.loadIdentityHook(&context);
  // These two hooks report through their result, and 1 lets the caller go on; the image hook gives
  // it even for a null image.
  EXPECT_EQ(hooks.perCallHook(&context), 1);
  EXPECT_EQ(hooks.textureImageHook(&context, nullptr, GL_RGBA, GL_UNSIGNED_BYTE), 1);
  EXPECT_EQ(hooks.allocTextureMemory, VO_ManageBoardMemory);
}

// ---- Blend capability and the blend hook -------------------------------------------------

const GLenum kSources[] = {GL_ZERO,      GL_ONE,          GL_DST_COLOR,
                           GL_ONE_MINUS_DST_COLOR, GL_SRC_ALPHA,   GL_ONE_MINUS_SRC_ALPHA,
                           GL_DST_ALPHA, GL_ONE_MINUS_DST_ALPHA, GL_SRC_ALPHA_SATURATE};
// The column order is shared by the strings of kChipPairs and by kDestCodes, so the three must
// change together. GL_SRC_ALPHA_SATURATE is missing because it is treated here as a source factor
// without a column.
const GLenum kDests[] = {GL_ZERO,      GL_ONE,           GL_SRC_COLOR, GL_ONE_MINUS_SRC_COLOR,
                         GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_DST_ALPHA,
                         GL_ONE_MINUS_DST_ALPHA};
// The pairs the chip blends itself, rows and columns as above.
const char* const kChipPairs[] = {
    "11111111", "11101111", "11000000", "00000000", "11001111",
    "11001111", "00000000", "00000000", "11000000",
};
// One code per entry of kSources, in the same order. The codes do not follow the row number: row
// 2, GL_DST_COLOR, has code 9, while row 4, GL_SRC_ALPHA, has code 3.
const uint32_t kSourceCodes[] = {1, 2, 9, 10, 3, 4, 7, 8, 11};
// Destination codes equal the column number, so they are numbered apart from the source codes:
// GL_ONE is 1 as a destination but 2 as a source.
const uint32_t kDestCodes[] = {0, 1, 2, 3, 4, 5, 6, 7};

// Runs all 72 pairs through both the capability query and the hook. For example GL_DST_COLOR with
// GL_ZERO is row 2, column 0, a '1', so no reason is set; GL_DST_COLOR with GL_SRC_COLOR is column
// 2, a '0', so each class gets the blend reason and the software path.
TEST_F(HookTest, BlendHookFollowsTheCapabilityTableForEveryPair) {
  RunInitHooks();
  context.blendEnable = 1;
  for (size_t s = 0; s < std::size(kSources); ++s) {
    for (size_t d = 0; d < std::size(kDests); ++d) {
      const bool chip = kChipPairs[s][d] == '1';
      SCOPED_TRACE(testing::Message() << "source " << std::hex << kSources[s] << " dest "
                                      << kDests[d]);
      EXPECT_EQ(VO_ChipBlendsPair(kSources[s], kDests[d]), chip);
      context.blendSource = kSources[s];
      context.blendDest = kDests[d];
      // Both words are cleared for each pair so that the bits checked below come from this call.
      // Frame flags left by a refused pair would otherwise make the next accepted pair look
      // refused.
      vo_liveState.frameFlags = 0;
      vo_liveState.dirtyFlags = 0;
      VO_DefaultBlendChanged(&context);
      for (uint32_t c = 0; c < VO_CLASS_COUNT; ++c) {
        EXPECT_EQ((Reasons(c) >> VO_REASON_BLEND) & 1, chip ? 0u : 1u);
        // The generic bit is there in either case because the init hooks gave every class the
        // generic reason. A refused pair adds the software bit to it and does not replace it.
        EXPECT_EQ(context.path.pathMode[c], chip ? VO_PATH_GENERIC
                                                 : VO_PATH_GENERIC | VO_PATH_SOFTWARE);
      }
      EXPECT_EQ(vo_liveState.frameFlags, chip ? 0u : 0x6u);
      // The codes reach the live block and the device whether or not the chip can blend the pair;
      // only the reason and the frame flags depend on the capability.
      EXPECT_EQ(vo_liveState.blendSourceCode, kSourceCodes[s]);
      EXPECT_EQ(vo_liveState.blendDestCode, kDestCodes[d]);
      EXPECT_EQ(device->blendSource, kSourceCodes[s]);
      EXPECT_EQ(device->blendDest, kDestCodes[d]);
      EXPECT_EQ(vo_liveState.dirtyFlags, 0x14000u);
    }
  }
}

// Starts from a pair the chip refuses, row 6 and column 0 of the table, so that there is a reason
// to clear. Switching blending off must remove it although the two factors in the context stay the
// same.
TEST_F(HookTest, BlendingOffSendsOneAndZeroAndClearsTheReason) {
  RunInitHooks();
  context.blendEnable = 1;
  context.blendSource = GL_DST_ALPHA;
  context.blendDest = GL_ZERO;
  VO_DefaultBlendChanged(&context);
  ASSERT_NE(Reasons(VO_CLASS_LINES) & (1u << VO_REASON_BLEND), 0u);
  vo_liveState.frameFlags = 0x5;  // GL_BLEND and the read-back bit stay as they are
  context.blendEnable = 0;
  VO_DefaultBlendChanged(&context);
  EXPECT_EQ(Reasons(VO_CLASS_LINES) & (1u << VO_REASON_BLEND), 0u);
  EXPECT_EQ(vo_liveState.frameFlags, 0x5u);
  // Code 2 is GL_ONE as a source and code 0 is GL_ZERO as a destination: source times one plus
  // destination times zero, which gives the source colour unchanged.
  EXPECT_EQ(device->blendSource, 2u);
  EXPECT_EQ(device->blendDest, 0u);
}

// The pair is one that would set the blend reason in an RGBA context, so its absence shows that
// the hook returned early and did not merely accept the pair.
TEST_F(HookTest, BlendHookDoesNothingInAColourIndexContext) {
  RunInitHooks();
  context.colorIndexMode = 1;
  context.blendEnable = 1;
  context.blendSource = GL_DST_ALPHA;
  context.blendDest = GL_ZERO;
  // Dirty bits left by the set-up and the init hooks are dropped here; otherwise the two zero
  // checks could not tell them from bits set by the blend hook.
  ClearDirty();
  VO_DefaultBlendChanged(&context);
  EXPECT_EQ(Reasons(VO_CLASS_POINTS) & (1u << VO_REASON_BLEND), 0u);
  EXPECT_EQ(vo_liveState.dirtyFlags, 0u);
  EXPECT_EQ(device->dirty[0] | device->dirty[1], 0u);
}

// 0x0309 is the value right after GL_SRC_ALPHA_SATURATE, the highest of the listed source factors,
// so it probes the first step past the end; 0xffffffff probes the far end of the type.
TEST_F(HookTest, UnknownFactorsAreRefusedWithoutReadingPastTheTable) {
  EXPECT_EQ(VO_MapBlendFactor(0x0309), VO_NO_BLEND_FACTOR);
  EXPECT_EQ(VO_MapBlendFactor(0xffffffff), VO_NO_BLEND_FACTOR);
  EXPECT_FALSE(VO_ChipBlendsPair(GL_ONE, 0x0309));
  EXPECT_FALSE(VO_ChipBlendsPair(0x0309, GL_ZERO));
  // A source-only factor has no destination column.
  EXPECT_FALSE(VO_ChipBlendsPair(GL_ONE, GL_SRC_ALPHA_SATURATE));
  RunInitHooks();
  context.blendEnable = 1;
  context.blendSource = 0x0309;
  context.blendDest = GL_ZERO;
  VO_DefaultBlendChanged(&context);
  EXPECT_NE(Reasons(VO_CLASS_POLYGONS) & (1u << VO_REASON_BLEND), 0u);
  // The device ends up with the source code of GL_ONE and not with VO_NO_BLEND_FACTOR, so the
  // value that marks an unknown factor does not get into the device.
  EXPECT_EQ(device->blendSource, 2u);
}

// ---- Enable and disable hooks ------------------------------------------------------------

struct CapabilityCase {
  // Becomes the suffix of the test's name, so it must be unique in the table and hold only
  // characters that the framework accepts in a name.
  const char* name;
  uint8_t colorIndex;
  GLenum capability;
  // The one class that may gain a reason; the test expects the others to stay as the init hooks
  // left them.
  uint32_t primitiveClass;
  // A bit number and not a mask. Zero can mean none only as long as no row expects the reason
  // numbered 0.
  uint32_t reason;  // 0: none
};

// Point and line smoothing appear twice because the outcome depends on the colour mode: they add a
// reason in a colour-index context and none in an RGBA one. The dither row covers a capability
// that adds none even in colour-index mode.
const CapabilityCase kCapabilities[] = {
    {"PointSmoothIndex", 1, GL_POINT_SMOOTH, VO_CLASS_POINTS, VO_REASON_SMOOTH_POINTS},
    {"LineSmoothIndex", 1, GL_LINE_SMOOTH, VO_CLASS_LINES, VO_REASON_SMOOTH_LINES},
    {"PolygonSmoothIndex", 1, GL_POLYGON_SMOOTH, VO_CLASS_POLYGONS, VO_REASON_SMOOTH_POLYGONS},
    {"PointSmoothRgba", 0, GL_POINT_SMOOTH, VO_CLASS_POINTS, 0},
    {"LineSmoothRgba", 0, GL_LINE_SMOOTH, VO_CLASS_LINES, 0},
    {"DitherIndex", 1, GL_DITHER, VO_CLASS_POINTS, 0},
};

class CapabilityTest : public HookTest, public ::testing::WithParamInterface<CapabilityCase> {};

// Enabling must add the reason to the row's class alone, and disabling must bring all classes
// back. A path mode of 1 is the generic bit and 3 is the generic and software bits together, so
// LineSmoothIndex takes the line class from 1 to 3 and back to 1.
TEST_P(CapabilityTest, EnableAndDisableMoveTheClass) {
  const CapabilityCase& c = GetParam();
  RunInitHooks();
  context.colorIndexMode = c.colorIndex;
  context.hooks.enableHook(&context, c.capability);
  const uint32_t expected = c.reason != 0 ? 1u << c.reason : 0;
  for (uint32_t k = 0; k < VO_CLASS_COUNT; ++k) {
    const uint32_t extra = k == c.primitiveClass ? expected : 0;
    EXPECT_EQ(Reasons(k), (1u << VO_REASON_GENERIC) | extra) << "class " << k;
    EXPECT_EQ(context.path.pathMode[k], extra != 0 ? 3u : 1u) << "class " << k;
  }
  context.hooks.disableHook(&context, c.capability);
  for (uint32_t k = 0; k < VO_CLASS_COUNT; ++k) {
    EXPECT_EQ(context.path.pathMode[k], 1u) << "class " << k;
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, CapabilityTest, ::testing::ValuesIn(kCapabilities),
                         [](const auto& info) { return std::string(info.param.name); });

// The context is an RGBA one here, where the smooth reasons are not used. The bit is written
// straight into the reason word so that the test depends on the disable hook and not on what
// enabling does.
TEST_F(HookTest, DisablingLineStippleClearsItsReasonInEveryContext) {
  RunInitHooks();
  context.path.reasons[VO_CLASS_LINES] |= 1u << VO_REASON_LINE_STIPPLE;
  context.hooks.disableHook(&context, GL_LINE_STIPPLE);
  EXPECT_EQ(Reasons(VO_CLASS_LINES), 1u << VO_REASON_GENERIC);
}

// ---- Fallback helpers --------------------------------------------------------------------

int gFallbackCalls = 0;

TEST_F(HookTest, AReasonChangeReselectsAndTellsTheHookOnce) {
  RunInitHooks();
  gFallbackCalls = 0;
  // A hook is a plain function pointer, so the lambda cannot capture anything and has to count in
  // a global. That is why the counter is reset at the start of the test.
  context.hooks.fallbackChangedHook = [](VO_Context*) { ++gFallbackCalls; };
  // Neither value is -1, so the checks below can see that the change of reason reset both and
  // forces a new selection at the next begin.
  context.primitiveClass = 1;
  context.lastBeginMode = 4;
  VO_SetFallbackReason(&context, VO_REASON_TEXTURE_NOT_RESIDENT, VO_CLASSES_LINES);
  EXPECT_EQ(gFallbackCalls, 1);
  EXPECT_EQ(context.primitiveClass, -1);
  EXPECT_EQ(context.lastBeginMode, -1);
  EXPECT_EQ(context.path.pathMode[VO_CLASS_LINES], 3u);
  EXPECT_EQ(context.path.pathMode[VO_CLASS_POINTS], 1u);

  // Already set for every class of the mask: nothing happens.
  context.primitiveClass = 1;
  VO_SetFallbackReason(&context, VO_REASON_TEXTURE_NOT_RESIDENT, VO_CLASSES_LINES);
  EXPECT_EQ(gFallbackCalls, 1);
  EXPECT_EQ(context.primitiveClass, 1);

  // A mask that adds a class changes that one.
  VO_SetFallbackReason(&context, VO_REASON_TEXTURE_NOT_RESIDENT, VO_CLASSES_ALL);
  // The line class already had the reason and the others gain it, yet the hook is told once for
  // the call, not once per class.
  EXPECT_EQ(gFallbackCalls, 2);
  VO_ClearFallbackReason(&context, VO_REASON_TEXTURE_NOT_RESIDENT, VO_CLASSES_ALL);
  EXPECT_EQ(gFallbackCalls, 3);
  for (uint32_t k = 0; k < VO_CLASS_COUNT; ++k) EXPECT_EQ(context.path.pathMode[k], 1u);
}

// A reason moves a class only if its bit lies in that class's generic or software mask. This one
// is in neither, so it is recorded without effect and the mode stays 1 from the generic reason.
TEST_F(HookTest, ReasonOutsideBothMasksLeavesThePathModeAlone) {
  RunInitHooks();
  VO_SetFallbackReason(&context, VO_REASON_DRAW_BUFFER, VO_CLASSES_ALL);
  for (uint32_t k = 0; k < VO_CLASS_COUNT; ++k) EXPECT_EQ(context.path.pathMode[k], 1u);
}

// ---- Init and release hooks --------------------------------------------------------------

TEST_F(HookTest, InitHooksLeaveEveryClassOnTheGenericPath) {
  RunInitHooks();
  for (uint32_t k = 0; k < VO_CLASS_COUNT; ++k) {
    EXPECT_EQ(Reasons(k), 1u << VO_REASON_GENERIC);
    // The reason word is matched against two masks: a bit in this one selects the generic path,
    // and a bit in the software mask adds the software path.
    EXPECT_EQ(context.path.genericMask[k], 1u << VO_REASON_GENERIC);
    EXPECT_EQ(context.path.pathMode[k], VO_PATH_GENERIC);
  }
  // These bits send any of the three classes to software. Each class has one more bit of its own,
  // 17 for points, 18 for lines and 19 for polygons, so that such a reason in one class says
  // nothing about the others.
  const uint32_t common = (1u << 31) | (1u << 2) | (1u << 5) | (1u << 12) | (1u << 11) |
                          (1u << 10) | (1u << 1);
  EXPECT_EQ(context.path.softwareMask[VO_CLASS_POINTS], common | (1u << 17));
  EXPECT_EQ(context.path.softwareMask[VO_CLASS_LINES], common | (1u << 18));
  EXPECT_EQ(context.path.softwareMask[VO_CLASS_POLYGONS], common | (1u << 19));
  EXPECT_EQ(context.lastBeginMode, -1);
}

TEST_F(HookTest, MatrixStacksAreAllocatedAtLevelZero) {
  RunInitHooks();
  // The depth is the number of entries each stack must have room for, and its array of flags must
  // be just as long.
  const struct {
    const VO_MatrixStack* stack;
    uint32_t depth;
  } stacks[] = {{&context.modelviewStack, 32}, {&context.projectionStack, 10},
                {&context.textureStack, 10}};
  for (const auto& s : stacks) {
    ASSERT_NE(s.stack->entries, nullptr);
    ASSERT_NE(s.stack->changedFlags, nullptr);
    // At level 0 the top is the first entry; the level and the pointer describe the same position
    // and have to move together.
    EXPECT_EQ(s.stack->top, s.stack->entries);
    EXPECT_EQ(s.stack->level, 0);
    // Every level is usable: the last entry and flag lie inside their blocks.
    s.stack->entries[s.depth - 1].word = 1;
    s.stack->changedFlags[s.depth - 1] = 1;
  }
}

// Three stacks with two blocks each make six allocations, and each is made to fail in turn. When
// the fourth fails, for instance, three blocks already exist and the hook has to give them back
// before it answers 0.
TEST_F(HookTest, AnyMatrixStackAllocationFailureFailsTheHookCleanly) {
  for (uint32_t failing = 1; failing <= 6; ++failing) {
    SCOPED_TRACE(testing::Message() << "allocation " << failing);
    // A context of its own is used because the fixture's teardown knows only the member context; a
    // failed hook must leave nothing here that would need freeing.
    VO_Context fresh{};
    fresh.device = device;
    VO_InstallContextHooks(&fresh);
    vo_liveState.errorCode = 0;
    const uint32_t blocks = platform::heap::LiveBlocks();
    platform::heap::FailNthCall(failing);
    EXPECT_EQ(fresh.hooks.initHooks[0](&fresh), 0);
    // Ends the forced failure before the checks, so that it cannot hit an allocation made outside
    // the hook.
    platform::heap::ResetFailures();
    EXPECT_EQ(platform::heap::LiveBlocks(), blocks);
    EXPECT_EQ(vo_liveState.errorCode, static_cast<GLenum>(GL_OUT_OF_MEMORY));
    for (const VO_MatrixStack* stack :
         {&fresh.modelviewStack, &fresh.projectionStack, &fresh.textureStack}) {
      // The pointers must be null and not just freed, or a later cleanup of the same context would
      // free the blocks a second time.
      EXPECT_EQ(stack->entries, nullptr);
      EXPECT_EQ(stack->changedFlags, nullptr);
      EXPECT_EQ(stack->top, nullptr);
    }
    // No path mask was set up for a context that will not be handed out.
    EXPECT_EQ(fresh.path.genericMask[VO_CLASS_POINTS], 0u);
  }
}

TEST_F(HookTest, ResetStateKeepsAnUnselectedClass) {
  // The block is a local variable, so the reset may only drop the pointer to it; handing it to the
  // allocator would be an error.
  int block = 0;
  context.initBlock = &block;
  context.primitiveClass = -1;
  context.lastBeginMode = 7;
  EXPECT_EQ(VO_DefaultResetState(&context), 1);
  EXPECT_EQ(context.initBlock, nullptr);
  EXPECT_EQ(context.primitiveClass, -1);
  EXPECT_EQ(context.lastBeginMode, -1);
  // A selected class does not survive as it was: 0 becomes 2. Only -1 is kept, so a reset cannot
  // select a class for a context that had none.
  context.primitiveClass = 0;
  VO_DefaultResetState(&context);
  EXPECT_EQ(context.primitiveClass, 2);
}

TEST_F(HookTest, FreeBuffersReturnsEveryHostCopy) {
  const uint32_t blocks = platform::heap::LiveBlocks();
  context.hasStencil = 1;
  context.hasAccum = 1;
  // The front buffer is left without storage on purpose: the release hook has to cope with it, and
  // it is checked with the others below.
  for (VO_Buffer* buffer : {&context.stencilBuffer, &context.accumBuffer, &context.backBuffer}) {
    buffer->allocation = VO_AllocMemory(64);
    buffer->data = buffer->allocation;
    buffer->allocationSize = 64;
  }
  context.hooks.releaseHooks[0](&context);
  EXPECT_EQ(platform::heap::LiveBlocks(), blocks);
  for (const VO_Buffer* buffer :
       {&context.stencilBuffer, &context.accumBuffer, &context.backBuffer, &context.frontBuffer}) {
    EXPECT_EQ(buffer->allocation, nullptr);
    EXPECT_EQ(buffer->data, nullptr);
    EXPECT_EQ(buffer->allocationSize, 0u);
  }
}

// The plane is chosen from the flag at each call, code 3 with double buffering and 2 without, so a
// change of the flag reaches the device only through another call.
TEST_F(HookTest, DrawPlaneFollowsDoubleBuffering) {
  context.doubleBuffered = 1;
  VO_SelectDrawPlane(&context);
  EXPECT_EQ(device->mainDrawBuffer, 3u);
  context.doubleBuffered = 0;
  VO_SelectDrawPlane(&context);
  EXPECT_EQ(device->mainDrawBuffer, 2u);
}

// ---- Stencil reads from the host copy ----------------------------------------------------

class StencilReadTest : public HookTest {
 protected:
  // A 4 x 3 copy; the byte of copy row r, column c is 0x10 r + c. Copy row 0 is the window's top.
  void SetUp() override {
    HookTest::SetUp();
    for (uint32_t r = 0; r < 3; ++r) {
      // Row and column can be read off the value: 0x21 is copy row 2, column 1. A swapped axis or
      // a wrong row therefore shows in the result itself.
      for (uint32_t c = 0; c < 4; ++c) bytes[r * 4 + c] = static_cast<uint8_t>(0x10 * r + c);
    }
    context.hasStencil = 1;
    // Only the data pointer is set. The allocation pointer stays null because the bytes belong to
    // the fixture and must not be freed as a heap block.
    context.stencilBuffer.data = bytes;
    context.stencilBuffer.width = 4;
    context.stencilBuffer.height = 3;
  }
  // The output is filled with a pattern first, so a word the hook did not write can be told from
  // one it wrote as zero. Width and height must not be negative, since they size the vector.
  std::vector<uint32_t> Read(GLenum buffer, GLint x, GLint y, GLsizei w, GLsizei h) {
    std::vector<uint32_t> out(static_cast<size_t>(w) * h, 0xdeadbeef);
    context.hooks.readRectHook(&context, buffer, x, y, w, h, out.data());
    return out;
  }
  uint8_t bytes[12];
};

TEST_F(StencilReadTest, RowsRunUpFromTheBottomOfTheCopy) {
  // GL counts rows from the bottom, so row y is copy row 3 - 1 - y: row 0 is copy row 2, giving
  // 0x21 and 0x22 from column 1, and row 1 is copy row 1, giving 0x11 and 0x12.
  const std::vector<uint32_t> expected = {0x21, 0x22, 0x11, 0x12};  // GL rows 0 and 1
  EXPECT_EQ(Read(GL_STENCIL_INDEX, 1, 0, 2, 2), expected);
  EXPECT_EQ(Read(GL_STENCIL, 1, 0, 2, 2), expected);
}

TEST_F(StencilReadTest, ValuesOutsideTheCopyReadAsZero) {
  // Columns -1..4 and GL rows 2..3: row 3 lies above the copy, columns -1 and 4 beside it.
  const std::vector<uint32_t> expected = {0, 0x00, 0x01, 0x02, 0x03, 0,
                                          0, 0,    0,    0,    0,    0};
  EXPECT_EQ(Read(GL_STENCIL_INDEX, -1, 2, 6, 2), expected);
  // GL rows -3 and -2 would be copy rows 5 and 4, past the end of a copy with three rows, so no
  // byte may be read for them.
  const std::vector<uint32_t> below(4, 0);
  EXPECT_EQ(Read(GL_STENCIL_INDEX, 0, -3, 2, 2), below);
}

TEST_F(StencilReadTest, NoCopyReadsZeros) {
  // Zeros and not the fill pattern are expected: without a copy the hook still has to write the
  // caller's whole rectangle.
  context.stencilBuffer.data = nullptr;
  EXPECT_EQ(Read(GL_STENCIL_INDEX, 0, 0, 2, 1), std::vector<uint32_t>(2, 0));
}

TEST_F(StencilReadTest, OtherBuffersReadNothing) {
  // Here the pattern must survive, because a buffer this hook does not serve leaves the output
  // untouched.
  EXPECT_EQ(Read(GL_RED, 0, 0, 2, 1), std::vector<uint32_t>(2, 0xdeadbeef));
  // With a width of zero the vector is empty and its data pointer may be null, so the hook must
  // not write even one word.
  EXPECT_EQ(Read(GL_STENCIL_INDEX, 0, 0, 0, 1), std::vector<uint32_t>());
}

// ---- Window query and board reads --------------------------------------------------------

constexpr platform::Rect kWindow = core_test::kThreadWindow;

class BoardHookTest : public core_test::ThreadWindowWorld {
 protected:
  void SetUp() override {
    ThreadWindowWorld::SetUp();
    // A fatal failure in the base set-up returns only from that function. Without this check the
    // next line could use thread information that was never set up.
    if (HasFatalFailure()) return;
    const uint32_t shared = VO_GetThreadInfo()->channel->sharedInfo;
    vo_liveState.sharedInfo = shared;
    // Both pointers start at the same word, which makes an empty batch, and commands written
    // through them land in the fixture's own array.
    vo_liveState.cmdWrite = vo_liveState.cmdBatchStart = batch;
    VO_DeviceDesc desc = device_test::MakeDesc(
        {.width = kWindow.right - kWindow.left, .height = kWindow.bottom - kWindow.top},
        reinterpret_cast<VO_RegisterImage*>(uintptr_t{shared}));
    device = VO_CreateDevice(&desc);
    ASSERT_NE(device, nullptr);
    VO_DeviceSetWindowRect(device, {kWindow.left, kWindow.top, kWindow.right, kWindow.bottom});
    vo_currentDevice = device;
    context.device = device;
    VO_InstallContextHooks(&context);
  }
  void TearDown() override {
    // The global is cleared before the device is destroyed so that it does not point at freed
    // memory. The device can still be null here when the set-up stopped early.
    vo_currentDevice = nullptr;
    if (device != nullptr) VO_DestroyDevice(device);
    ThreadWindowWorld::TearDown();
  }

  VO_Device* device = nullptr;
  VO_Context context{};
  uint32_t batch[64] = {};
};

TEST_F(BoardHookTest, WindowQueryGivesPositionAndSize) {
  // Filled with -1 so that a field the query fails to write cannot pass for an answer.
  VO_WindowExtent out{-1, -1, -1, -1};
  context.hooks.windowRectHook(&context, &out);
  EXPECT_EQ(out.x, 100);
  EXPECT_EQ(out.y, 50);
  EXPECT_EQ(out.width, 320);
  EXPECT_EQ(out.height, 240);
  const auto queries = core_test::EscapesOf(VO_ESC_MAKE_CURRENT);
  ASSERT_EQ(queries.size(), 1u);
  // The query shares its escape with make-current and differs in the mode, so asking for the
  // rectangle is not sent as a make-current request.
  EXPECT_EQ(queries[0].mode, VO_ESC_MODE_DRAWABLE);
  EXPECT_EQ(queries[0].hdc, core_test::HandleWord(window.hdc));
}

TEST_F(BoardHookTest, FailedWindowQueryGivesZeros) {
  core_test::Board().ForceResult(VO_ESC_MAKE_CURRENT, 0);
  VO_WindowExtent out{-1, -1, -1, -1};
  VO_QueryWindowRect(&context, &out);
  // The OR of the four fields is zero only if each of them is zero.
  EXPECT_EQ(out.x | out.y | out.width | out.height, 0);
}

TEST_F(BoardHookTest, WindowQueryWithoutACurrentDcGivesZeros) {
  VO_GetThreadInfo()->currentDc = nullptr;
  VO_WindowExtent out{-1, -1, -1, -1};
  VO_QueryWindowRect(&context, &out);
  EXPECT_EQ(out.x | out.y | out.width | out.height, 0);
  // Without a DC there is nothing to ask with, so the query must answer by itself and not send an
  // escape.
  EXPECT_TRUE(core_test::EscapesOf(VO_ESC_MAKE_CURRENT).empty());
}

struct BoardReadCase {
  const char* name;
  GLenum buffer;
  uint32_t code;
};

// Two GL names lead to the same depth code; the rows check that both spellings are accepted.
const BoardReadCase kBoardReads[] = {
    {"Front", GL_FRONT, VO_READ_FRONT},
    {"Back", GL_BACK, VO_READ_BACK},
    {"DepthComponent", GL_DEPTH_COMPONENT, VO_READ_DEPTH},
    {"Depth", GL_DEPTH, VO_READ_DEPTH},
};

class BoardReadTest : public BoardHookTest, public ::testing::WithParamInterface<BoardReadCase> {};

TEST_P(BoardReadTest, MapsWindowCoordinatesToTheScreen) {
  const BoardReadCase& c = GetParam();
  uint32_t out[4 * 3] = {};
  context.hooks.readRectHook(&context, c.buffer, 5, 7, 4, 3, out);
  const auto reads = core_test::EscapesOf(VO_ESC_READ_PIXELS);
  ASSERT_EQ(reads.size(), 1u);
  const auto packet = reads[0].As<VO_ReadPixelsPacket>();
  EXPECT_EQ(packet.x, kWindow.left + 5);
  // GL rows count up from the window's bottom edge while screen rows count down, and the bottom
  // edge itself is exclusive. With a bottom of 290, row 7 is screen row 290 - 7 - 1 = 282, the
  // lowest row of the rectangle and not its top.
  EXPECT_EQ(packet.y, kWindow.bottom - 7 - 1);
  EXPECT_EQ(packet.width, 4);
  EXPECT_EQ(packet.height, 3);
  EXPECT_EQ(packet.buffer, c.code);
}

INSTANTIATE_TEST_SUITE_P(Buffers, BoardReadTest, ::testing::ValuesIn(kBoardReads),
                         [](const auto& info) { return std::string(info.param.name); });

// A buffer without a read code must be dropped before anything is sent to the board.
TEST_F(BoardHookTest, OtherBuffersSendNoRead) {
  uint32_t out[4] = {};
  context.hooks.readRectHook(&context, GL_COLOR_INDEX, 0, 0, 2, 2, out);
  EXPECT_TRUE(core_test::EscapesOf(VO_ESC_READ_PIXELS).empty());
}

}  // namespace
