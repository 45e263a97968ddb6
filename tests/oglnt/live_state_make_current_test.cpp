// Making a context current swaps the whole live state block: the outgoing context's state is
// saved into its record and the incoming one's loaded, exactly; re-selecting the current
// context does nothing; a real switch re-arms the shared Begin slots and makes the incoming
// context re-select its paths.
#include <gtest/gtest.h>

#include <cstring>

#include "dispatch_builders.h"
#include "dispatch_fixture.h"
#include "hw_setters.h"
#include "register_image.h"
#include "state_block.h"
#include "state_words.h"

namespace {

using dispatch_test::ContextWorld;
using dispatch_test::Made;

// A byte pattern over the whole block, different for each seed.
VO_StateBlock Pattern(uint8_t seed) {
  VO_StateBlock block;
  auto* bytes = reinterpret_cast<uint8_t*>(&block);
  for (size_t i = 0; i < sizeof block; ++i) bytes[i] = static_cast<uint8_t>(i * 7 + seed);
  return block;
}

bool SameBytes(const VO_StateBlock& a, const VO_StateBlock& b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

// `block` as make-current loads it: its dirty flags also ask for a whole validation.
VO_StateBlock Loaded(VO_StateBlock block) {
  block.dirtyFlags |= VO_DIRTY_MAKE_CURRENT;
  return block;
}

uint32_t StippleWord(const VO_Context* context, uint32_t word) {
  return context->device->registers->image->at(VO_RI_STIPPLE + 4 * word);
}

bool Refreshed(const VO_Context* context) {
  return (context->device->registers->image->at(VO_SI_ACCUM_D0) & VO_ACCUM_REFRESHED) != 0;
}

void ForgetRefresh(const VO_Context* context) {
  context->device->registers->image->at(VO_SI_ACCUM_D0) &= ~VO_ACCUM_REFRESHED;
}

VO_Proc BeginOf(VO_Family family) {
  return family == VO_Family::VALIDATING
             ? VO_AsProc(VO_Routine<VO_Family::VALIDATING, VO_CMD_Begin>::fn)
             : VO_AsProc(VO_Routine<VO_Family::PLAIN, VO_CMD_Begin>::fn);
}

class MakeCurrentTest : public ContextWorld {
 protected:
  void SetUp() override {
    ContextWorld::SetUp();
    a = NewContext();
    b = NewContext();
    ASSERT_NE(a.context, nullptr);
    ASSERT_NE(b.context, nullptr);
    MakeCurrent(a);
    ASSERT_EQ(vo_currentContext, a.context);
  }
  // The scribbled blocks hold no usable pointer: put real state back before the contexts are
  // deleted.
  void TearDown() override {
    if (restore) {
      VO_MakeCurrent(a.context);
      vo_liveState = realA;
      b.context->saved = realB;
    }
    ContextWorld::TearDown();
  }
  void KeepRealState() {
    realA = vo_liveState;
    realB = b.context->saved;
    restore = true;
  }

  Made a{};
  Made b{};
  VO_StateBlock realA{};
  VO_StateBlock realB{};
  bool restore = false;
};

TEST_F(MakeCurrentTest, RoundTripsKeepEachContextsLiveStateExactly) {
  KeepRealState();
  const VO_StateBlock stateA = Pattern(1);
  const VO_StateBlock stateB = Pattern(2);
  vo_liveState = stateA;
  b.context->saved = stateB;

  VO_MakeCurrent(b.context);
  EXPECT_EQ(vo_currentContext, b.context);
  EXPECT_TRUE(SameBytes(a.context->saved, stateA)) << "A's state saved as it was live";
  EXPECT_TRUE(SameBytes(vo_liveState, Loaded(stateB)));

  // B changes its state while current; both survive the way back and forth.
  const VO_StateBlock changedB = Pattern(3);
  vo_liveState = changedB;
  VO_MakeCurrent(a.context);
  EXPECT_TRUE(SameBytes(b.context->saved, changedB));
  EXPECT_TRUE(SameBytes(vo_liveState, Loaded(stateA)));
  VO_MakeCurrent(b.context);
  EXPECT_TRUE(SameBytes(vo_liveState, Loaded(changedB)));
  EXPECT_TRUE(SameBytes(a.context->saved, Loaded(stateA)));
}

TEST_F(MakeCurrentTest, ReselectingTheCurrentContextDoesNothing) {
  const VO_StateBlock savedBefore = a.context->saved;
  vo_liveState.errorCode = GL_INVALID_VALUE;
  vo_liveState.dirtyFlags = 0;
  const VO_StateBlock liveBefore = vo_liveState;
  VO_DefaultArmBegin();  // the hardware glBegin is armed
  a.context->primitiveClass = 2;
  a.context->lastBeginMode = GL_TRIANGLES;
  ForgetRefresh(a.context);

  VO_MakeCurrent(a.context);

  EXPECT_TRUE(SameBytes(vo_liveState, liveBefore)) << "no load, no dirty bits";
  EXPECT_TRUE(SameBytes(a.context->saved, savedBefore)) << "no save";
  EXPECT_FALSE(Refreshed(a.context)) << "the chip state is not re-sent";
  EXPECT_EQ(vo_immediateTable.slots[VO_SLOT_Begin], BeginOf(VO_Family::PLAIN));
  EXPECT_EQ(a.context->primitiveClass, 2);
  EXPECT_EQ(a.context->lastBeginMode, static_cast<int32_t>(GL_TRIANGLES));
}

TEST_F(MakeCurrentTest, SwitchingReArmsBeginAndTheIncomingContextReselects) {
  VO_DefaultArmBegin();
  VO_SetHardwareBegin(&vo_batchImmediateTable);
  b.context->primitiveClass = 2;
  b.context->lastBeginMode = GL_TRIANGLES;
  ForgetRefresh(b.context);

  VO_MakeCurrent(b.context);

  EXPECT_EQ(vo_currentDevice, b.context->device);
  EXPECT_TRUE(Refreshed(b.context)) << "the incoming context's chip state is re-sent";
  EXPECT_EQ(vo_liveState.dirtyFlags & VO_DIRTY_MAKE_CURRENT, VO_DIRTY_MAKE_CURRENT);
  EXPECT_EQ(vo_immediateTable.slots[VO_SLOT_Begin], BeginOf(VO_Family::VALIDATING));
  EXPECT_EQ(vo_batchImmediateTable.slots[VO_SLOT_Begin], BeginOf(VO_Family::VALIDATING));
  EXPECT_EQ(VO_AsProc(vo_vertexOps.begin), BeginOf(VO_Family::VALIDATING));
  EXPECT_EQ(b.context->primitiveClass, -1);
  EXPECT_EQ(b.context->lastBeginMode, -1);
}

TEST_F(MakeCurrentTest, AfterTheCurrentContextIsDeletedTheNextLoadsWithoutSaving) {
  b.context->saved.errorCode = GL_STACK_OVERFLOW;
  const VO_StateBlock stateB = b.context->saved;
  Delete(a);
  EXPECT_EQ(vo_currentContext, nullptr);
  EXPECT_EQ(vo_currentDevice, nullptr);

  VO_MakeCurrent(b.context);  // a write into the freed record would show under the sanitizer

  EXPECT_EQ(vo_currentContext, b.context);
  EXPECT_TRUE(SameBytes(vo_liveState, Loaded(stateB)));
}

// Through the export: the live words a context changed come back when it is made current
// again by DrvSetContext.
TEST_F(MakeCurrentTest, DrvSetContextSwapsTheLiveBlock) {
  vo_liveState.errorCode = GL_INVALID_ENUM;
  vo_liveState.modelviewMatrix[12] = 5.0f;
  MakeCurrent(b);
  EXPECT_EQ(vo_liveState.errorCode, b.context->saved.errorCode);
  EXPECT_EQ(a.context->saved.errorCode, static_cast<GLenum>(GL_INVALID_ENUM));
  MakeCurrent(a);
  EXPECT_EQ(vo_liveState.errorCode, static_cast<GLenum>(GL_INVALID_ENUM));
  EXPECT_EQ(vo_liveState.modelviewMatrix[12], 5.0f);
}

// Both contexts share the thread's register image: each one's own pattern is in it while it
// is current, and a context that never set one has the solid default.
TEST_F(MakeCurrentTest, EachContextsStipplePatternIsTheChipsWhileItIsCurrent) {
  GLubyte checker[128];
  for (int i = 0; i < 128; ++i) checker[i] = (i / 4) % 2 == 0 ? 0xAA : 0x55;
  VO_HwPolygonStipple(checker);
  VO_MakeCurrent(b.context);
  for (uint32_t word = 0; word < VO_STIPPLE_WORDS; ++word) {
    EXPECT_EQ(StippleWord(b.context, word), 0xffffffffu) << "word " << word;
  }
  VO_MakeCurrent(a.context);
  EXPECT_NE(StippleWord(a.context, 0), 0xffffffffu);
  EXPECT_NE(StippleWord(a.context, 0), StippleWord(a.context, 1)) << "rows alternate";
}

}  // namespace
