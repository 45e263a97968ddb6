// The matrix stacks of a context: depths 32, 10 and 10 with overflow and underflow per mode,
// push and pop restoring the live matrix only when its level changed, the changed flags, and
// a new context's stacks and depth range.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "matrix_fixture.h"

namespace {

using matrix_test::Busy;
using matrix_test::ExpectMatrixNear;
using matrix_test::hookLog;
using matrix_test::Identity;
using matrix_test::Load;
using matrix_test::Matrix;
using matrix_test::MatrixTest;
using matrix_test::Widen;

struct DepthCase {
  GLenum mode;
  int32_t depth;
};

class StackDepth : public MatrixTest, public ::testing::WithParamInterface<DepthCase> {};

TEST_P(StackDepth, OverflowsAfterAllEntriesAreInUse) {
  const DepthCase& c = GetParam();
  SelectMode(c.mode);
  VO_MatrixStack& stack = *Stack(c.mode);
  for (int32_t i = 1; i < c.depth; ++i) {
    VO_PushMatrix();
    ASSERT_EQ(vo_liveState.errorCode, GL_NO_ERROR) << "push " << i;
  }
  EXPECT_EQ(stack.level, c.depth - 1);
  EXPECT_EQ(stack.top, stack.entries + c.depth - 1);

  // The refused push still refreshes the top entry with the live matrix.
  SetLive(Busy());
  VO_PushMatrix();
  EXPECT_EQ(vo_liveState.errorCode, GL_STACK_OVERFLOW);
  EXPECT_EQ(stack.level, c.depth - 1);
  EXPECT_EQ(stack.top, stack.entries + c.depth - 1);
  ExpectMatrixNear(Load(stack.top->matrix), Widen(Busy()), 0);
}

TEST_P(StackDepth, UnderflowsAtTheBottom) {
  const DepthCase& c = GetParam();
  SelectMode(c.mode);
  SetLive(Busy());
  VO_PopMatrix();
  EXPECT_EQ(vo_liveState.errorCode, GL_STACK_UNDERFLOW);
  EXPECT_EQ(Stack(c.mode)->level, 0);
  ExpectMatrixNear(Live(), Widen(Busy()), 0);
  EXPECT_EQ(hookLog.MatrixHooks(), 0);
  EXPECT_EQ(vo_liveState.dirtyFlags, 0u);
}

TEST_P(StackDepth, PopAfterAChangeRestoresTheSavedMatrixOnce) {
  const DepthCase& c = GetParam();
  SelectMode(c.mode);
  SetLive(Busy());
  VO_PushMatrix();
  VO_MatrixStack& stack = *Stack(c.mode);
  EXPECT_EQ(stack.changedFlags[1], 0u);
  VO_Translatef(1, 2, 3);
  EXPECT_EQ(stack.changedFlags[1], 1u);
  vo_liveState.dirtyFlags = 0;

  VO_PopMatrix();
  ExpectMatrixNear(Live(), Widen(Busy()), 0);
  EXPECT_EQ(hookLog.loadMatrix, 1);
  ExpectMatrixNear(hookLog.operand, Widen(Busy()), 0);
  EXPECT_EQ(vo_liveState.dirtyFlags, vo_liveState.currentMatrixDirtyBit);
  EXPECT_EQ(stack.level, 0);
  EXPECT_EQ(vo_liveState.errorCode, GL_NO_ERROR);
}

INSTANTIATE_TEST_SUITE_P(Modes, StackDepth,
                         ::testing::Values(DepthCase{GL_MODELVIEW, 32},
                                           DepthCase{GL_PROJECTION, 10},
                                           DepthCase{GL_TEXTURE, 10}));

// Nothing changed the matrix since the push, so the pop trusts the live matrix: a value
// written behind the commands' back survives, and no hook hears of the pop.
TEST_F(MatrixTest, PopWithoutAChangeLeavesTheLiveMatrixAlone) {
  VO_PushMatrix();
  SetLive(Busy());
  VO_PopMatrix();
  ExpectMatrixNear(Live(), Widen(Busy()), 0);
  EXPECT_EQ(hookLog.MatrixHooks(), 0);
  EXPECT_EQ(vo_liveState.dirtyFlags, 0u);
  EXPECT_EQ(context->modelviewStack.level, 0);
}

TEST_F(MatrixTest, NestedLevelsKeepTheirOwnChangedFlags) {
  VO_PushMatrix();        // level 1
  VO_Scalef(2, 2, 2);     // level 1 changed
  const Matrix scaled = Live();
  VO_PushMatrix();        // level 2, unchanged
  VO_PopMatrix();         // no reload
  EXPECT_EQ(hookLog.loadMatrix, 0);
  ExpectMatrixNear(Live(), Widen(scaled), 0);
  VO_PopMatrix();         // level 1 changed: back to the identity
  EXPECT_EQ(hookLog.loadMatrix, 1);
  ExpectMatrixNear(Live(), Widen(Identity()), 0);
  // The bottom level's flag was set by nobody.
  EXPECT_EQ(context->modelviewStack.changedFlags[0], 0u);
}

// Push saves the live matrix of the context's matrix mode, not the one the current-matrix
// pointer names.
TEST_F(MatrixTest, PushSavesTheMatrixOfTheStacksOwnMode) {
  std::fill(std::begin(vo_liveState.projectionMatrix), std::end(vo_liveState.projectionMatrix),
            7.0f);
  context->matrixMode = GL_PROJECTION;  // the live pointer stays on the modelview
  VO_PushMatrix();
  EXPECT_EQ(context->projectionStack.level, 1);
  EXPECT_EQ(context->projectionStack.entries[0].matrix[5], 7.0f);
  EXPECT_EQ(context->projectionStack.entries[1].matrix[5], 7.0f);
  EXPECT_EQ(context->modelviewStack.level, 0);
}

// The further blocks and the word of an entry travel with it.
TEST_F(MatrixTest, PushCopiesTheWholeEntry) {
  VO_MatrixStackEntry& bottom = context->modelviewStack.entries[0];
  bottom.saved[1][15] = 3.5f;
  bottom.word = 0xabcd;
  VO_PushMatrix();
  const VO_MatrixStackEntry& top = *context->modelviewStack.top;
  EXPECT_EQ(top.saved[1][15], 3.5f);
  EXPECT_EQ(top.word, 0xabcdu);
}

TEST_F(MatrixTest, NewStacksStartAtTheBottomWithTheIdentity) {
  for (GLenum mode : {GL_MODELVIEW, GL_PROJECTION, GL_TEXTURE}) {
    VO_MatrixStack& stack = *Stack(mode);
    stack.top = stack.entries + 3;
    std::fill(std::begin(stack.entries[0].matrix), std::end(stack.entries[0].matrix), 5.0f);
  }
  context->matrixMode = GL_TEXTURE;
  VO_InitMatrixStacks(context.get());
  EXPECT_EQ(context->matrixMode, static_cast<GLenum>(GL_MODELVIEW));
  for (GLenum mode : {GL_MODELVIEW, GL_PROJECTION, GL_TEXTURE}) {
    const VO_MatrixStack& stack = *Stack(mode);
    EXPECT_EQ(stack.top, stack.entries);
    EXPECT_EQ(stack.level, 0);
    ExpectMatrixNear(Load(stack.entries[0].matrix), Widen(Identity()), 0);
  }
  EXPECT_EQ(context->depthNear, 0.0);
  EXPECT_EQ(context->depthFar, 1.0);
  EXPECT_FLOAT_EQ(context->windowZScale, 0.5f * 0xffffff);
  EXPECT_FLOAT_EQ(context->windowZOffset, 0.5f * 0xffffff);
}

struct DepthRangeCase {
  double zNear, zFar;
  double storedNear, storedFar;
};

class ContextDepthRange : public MatrixTest,
                          public ::testing::WithParamInterface<DepthRangeCase> {};

TEST_P(ContextDepthRange, IsClampedAndGivesTheWindowDepthTransform) {
  const DepthRangeCase& c = GetParam();
  context->depthBuffer.depthMaximum = 1000;
  VO_SetContextDepthRange(context.get(), c.zNear, c.zFar);
  EXPECT_EQ(context->depthNear, c.storedNear);
  EXPECT_EQ(context->depthFar, c.storedFar);
  EXPECT_FLOAT_EQ(context->windowZScale, 500 * (c.storedFar - c.storedNear));
  EXPECT_FLOAT_EQ(context->windowZOffset, 500 * (c.storedFar + c.storedNear));
}

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

INSTANTIATE_TEST_SUITE_P(Ranges, ContextDepthRange,
                         ::testing::Values(DepthRangeCase{0.25, 0.75, 0.25, 0.75},
                                           DepthRangeCase{-1, 2, 0, 1},
                                           DepthRangeCase{1, 0, 1, 0},
                                           DepthRangeCase{kNaN, 0.5, 1, 0.5}));

}  // namespace
