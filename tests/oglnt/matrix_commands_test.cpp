// The matrix commands on the current context: each changes the live matrix by exactly the
// operand it hands to its hook, sets the current dirty bit and the level's changed flag; the
// errors (between glBegin and glEnd, bad values, bad modes) change nothing and call no matrix
// hook; the zero-axis rotation, the orthographic keep-channel rounding and the matrix mode.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "matrix_fixture.h"

namespace {

using matrix_test::Busy;
using matrix_test::ExpectMatrixNear;
using matrix_test::hookLog;
using matrix_test::Matrix;
using matrix_test::MatrixD;
using matrix_test::MatrixTest;
using matrix_test::Product;
using matrix_test::Widen;

// Tells which matrix hook a command has to reach. The multiplying commands, from glRotate to
// glFrustum, share MultMatrix.
enum class Hook { LoadIdentity, LoadMatrix, MultMatrix };

// Column-major: the scale 2, 3, 4 is on the diagonal and the translation 5, 6, 7 in elements 12 to
// 14. These are small integers, so the float and double forms hold equal values and share one
// expected operand.
const float kLoaded[16] = {2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 4, 0, 5, 6, 7, 1};
const double kLoadedD[16] = {2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 4, 0, 5, 6, 7, 1};

// The command is stored as a callable because the table is built before a test has a context; it
// runs inside the test body.
struct CommandCase {
  std::string name;
  std::function<void()> command;
  Hook hook;
  MatrixD operand;  // the matrix the command applies (the live matrix for the loads)
};

// Widens 16 floats without loss, so `m` must point at a full matrix.
MatrixD Of(const float* m) {
  MatrixD out;
  std::copy(m, m + 16, out.begin());
  return out;
}

// `m{}` zeroes the remaining elements, which the helpers built on this one rely on.
MatrixD Diagonal(double x, double y, double z) {
  MatrixD m{};
  m[0] = x;
  m[5] = y;
  m[10] = z;
  m[15] = 1;
  return m;
}

MatrixD Translation(double x, double y, double z) {
  MatrixD m = Diagonal(1, 1, 1);
  m[12] = x;
  m[13] = y;
  m[14] = z;
  return m;
}

// In column-major order element 1 is row 1 of column 0, so it takes +sin and element 4 takes -sin.
// Exchanging them would describe a turn the other way.
MatrixD ZRotation(double radians) {
  MatrixD m = Diagonal(1, 1, 1);
  m[0] = m[5] = std::cos(radians);
  m[1] = std::sin(radians);
  m[4] = -m[1];
  return m;
}

const double kOperandRadians = 0.017453292f;  // the hooks' single-precision constant

// Expected result of glOrtho(0, 640, 0, 480, -10, 10). The x and y offsets are -(640 + 0) / 640 =
// -1 and -(480 + 0) / 480 = -1; the z offset is zero because near and far are symmetric.
MatrixD OrthoBox() {
  MatrixD m = Diagonal(2.0 / 640, 2.0 / 480, -2.0 / 20);
  m[12] = -1;
  m[13] = -1;
  return m;
}

// Expected result of glFrustum(-1, 1, -0.75, 0.75, 1, 10): element 10 is -(10 + 1) / 9 and element
// 14 is -2 * 10 * 1 / 9. Elements 8 and 9 stay zero because the box is centred, and element 15 is
// zero because w comes from -z.
MatrixD FrustumBox() {
  MatrixD m{};
  m[0] = 2.0 / 2;
  m[5] = 2.0 / 1.5;
  m[10] = -11.0 / 9;
  m[11] = -1;
  m[14] = -20.0 / 9;
  return m;
}

class Commands : public MatrixTest, public ::testing::WithParamInterface<CommandCase> {};

TEST_P(Commands, ApplyTheirOperandAndTellTheHook) {
  const CommandCase& c = GetParam();
  // Starts from a filled matrix rather than the identity, so that a multiplication cannot be
  // mistaken for a load.
  SetLive(Busy());
  const MatrixD before = Widen(Busy());
  c.command();

  const bool load = c.hook != Hook::MultMatrix;
  // A load replaces the live matrix. The others multiply with the old matrix as the first factor,
  // as OpenGL requires, so the new operand acts on vertices first.
  ExpectMatrixNear(Live(), load ? c.operand : Product(before, c.operand));
  EXPECT_EQ(hookLog.perCall, 1);
  EXPECT_EQ(hookLog.loadIdentity, c.hook == Hook::LoadIdentity ? 1 : 0);
  EXPECT_EQ(hookLog.loadMatrix, c.hook == Hook::LoadMatrix ? 1 : 0);
  EXPECT_EQ(hookLog.multMatrix, c.hook == Hook::MultMatrix ? 1 : 0);
  // The operand is compared apart from the live matrix because the two may be computed separately,
  // as they are for rotations. For the identity there is no operand to check.
  if (c.hook != Hook::LoadIdentity) ExpectMatrixNear(hookLog.operand, c.operand, 1e-6);
  // Compared for equality, so a command that also marked another matrix would fail.
  EXPECT_EQ(vo_liveState.dirtyFlags, VO_DIRTY_MODELVIEW);
  EXPECT_EQ(context->modelviewStack.changedFlags[0], 1u);
  EXPECT_EQ(vo_liveState.errorCode, GL_NO_ERROR);
  EXPECT_EQ(vo_liveState.callFailed, GL_NO_ERROR);
}

// The rotations pass the axis (0, 0, 2) and expect a plain 30 degree turn about z, which shows
// that the axis is normalised. The names become parts of test names, so they must be unique and
// made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Each, Commands,
    ::testing::Values(
        CommandCase{"LoadIdentity", [] { VO_LoadIdentity(); }, Hook::LoadIdentity,
                    Diagonal(1, 1, 1)},
        CommandCase{"LoadMatrixf", [] { VO_LoadMatrixf(kLoaded); }, Hook::LoadMatrix,
                    Of(kLoaded)},
        CommandCase{"LoadMatrixd", [] { VO_LoadMatrixd(kLoadedD); }, Hook::LoadMatrix,
                    Of(kLoaded)},
        CommandCase{"MultMatrixf", [] { VO_MultMatrixf(kLoaded); }, Hook::MultMatrix,
                    Of(kLoaded)},
        CommandCase{"MultMatrixd", [] { VO_MultMatrixd(kLoadedD); }, Hook::MultMatrix,
                    Of(kLoaded)},
        CommandCase{"Rotatef", [] { VO_Rotatef(30, 0, 0, 2); }, Hook::MultMatrix,
                    ZRotation(30 * kOperandRadians)},
        CommandCase{"Rotated", [] { VO_Rotated(30, 0, 0, 2); }, Hook::MultMatrix,
                    ZRotation(30 * kOperandRadians)},
        CommandCase{"Scalef", [] { VO_Scalef(2, -3, 0.5f); }, Hook::MultMatrix,
                    Diagonal(2, -3, 0.5)},
        CommandCase{"Scaled", [] { VO_Scaled(2, -3, 0.5); }, Hook::MultMatrix,
                    Diagonal(2, -3, 0.5)},
        CommandCase{"Translatef", [] { VO_Translatef(1.5f, -2, 4); }, Hook::MultMatrix,
                    Translation(1.5, -2, 4)},
        CommandCase{"Translated", [] { VO_Translated(1.5, -2, 4); }, Hook::MultMatrix,
                    Translation(1.5, -2, 4)},
        CommandCase{"Ortho", [] { VO_Ortho(0, 640, 0, 480, -10, 10); }, Hook::MultMatrix,
                    OrthoBox()},
        CommandCase{"Frustum", [] { VO_Frustum(-1, 1, -0.75, 0.75, 1, 10); },
                    Hook::MultMatrix, FrustumBox()}),
    [](const ::testing::TestParamInfo<CommandCase>& info) { return info.param.name; });

// The live rotation uses 3.141592/180 (so a quarter turn leaves a cosine of about 3.27e-7),
// the operand for the hook single precision.
TEST_F(MatrixTest, QuarterTurnUsesTheLiveDegreeConstant) {
  VO_Rotatef(90, 0, 0, 1);
  const Matrix m = Live();
  // This is 90 * 3.141592 / 180 = 1.570796, about 3.27e-7 short of a true quarter turn, and the
  // cosine is that shortfall. The lower bound of 3.2e-7 below would fail if a more exact pi were
  // used for the live matrix.
  const double a = 90 * 0.01745328888888889;
  EXPECT_NEAR(m[0], std::cos(a), 1e-9);
  EXPECT_GT(m[0], 3.2e-7f);
  EXPECT_FLOAT_EQ(m[1], static_cast<float>(std::sin(a)));
  EXPECT_FLOAT_EQ(m[4], -static_cast<float>(std::sin(a)));
  EXPECT_NEAR(m[5], std::cos(a), 1e-9);
  EXPECT_FLOAT_EQ(m[10], 1.0f);
  // The argument is a float, so std::cos works in single precision here, as the operand does.
  EXPECT_FLOAT_EQ(hookLog.operand[0], std::cos(90 * 0.017453292f));
}

// Loads, push and pop refuse before the per-call hook runs. The multiplying commands run it first
// and are refused afterwards, which is what perCallRuns tells apart.
struct RefusedCase {
  std::string name;
  std::function<void()> command;
  bool perCallRuns;  // the commands that leave the Begin/End test to the matrix layer
};

class RefusedInBegin : public MatrixTest, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedInBegin, ChangesNothingAndCallsNoMatrixHook) {
  const RefusedCase& c = GetParam();
  SetLive(Busy());
  EnterBegin();
  c.command();
  // Tolerance 0, since a refused command must leave each element exactly as it was.
  ExpectMatrixNear(Live(), Widen(Busy()), 0);
  EXPECT_EQ(vo_liveState.errorCode, GL_INVALID_OPERATION);
  // Just errorCode is set on this path. VO_MatrixMode differs and records its refusal in
  // callFailed as well.
  EXPECT_EQ(vo_liveState.callFailed, GL_NO_ERROR);
  EXPECT_EQ(vo_liveState.dirtyFlags, 0u);
  EXPECT_EQ(hookLog.MatrixHooks(), 0);
  EXPECT_EQ(hookLog.perCall, c.perCallRuns ? 1 : 0);
  EXPECT_EQ(context->modelviewStack.changedFlags[0], 0u);
  // Matters for push and pop, which would otherwise move the stack level.
  EXPECT_EQ(context->modelviewStack.level, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Each, RefusedInBegin,
    ::testing::Values(RefusedCase{"LoadIdentity", [] { VO_LoadIdentity(); }, false},
                      RefusedCase{"LoadMatrixf", [] { VO_LoadMatrixf(kLoaded); }, false},
                      RefusedCase{"LoadMatrixd", [] { VO_LoadMatrixd(kLoadedD); }, false},
                      RefusedCase{"PushMatrix", [] { VO_PushMatrix(); }, false},
                      RefusedCase{"PopMatrix", [] { VO_PopMatrix(); }, false},
                      RefusedCase{"MultMatrixf", [] { VO_MultMatrixf(kLoaded); }, true},
                      RefusedCase{"MultMatrixd", [] { VO_MultMatrixd(kLoadedD); }, true},
                      RefusedCase{"Rotatef", [] { VO_Rotatef(10, 1, 0, 0); }, true},
                      RefusedCase{"Rotated", [] { VO_Rotated(10, 1, 0, 0); }, true},
                      RefusedCase{"Scalef", [] { VO_Scalef(2, 2, 2); }, true},
                      RefusedCase{"Scaled", [] { VO_Scaled(2, 2, 2); }, true},
                      RefusedCase{"Translatef", [] { VO_Translatef(1, 1, 1); }, true},
                      RefusedCase{"Translated", [] { VO_Translated(1, 1, 1); }, true},
                      RefusedCase{"Ortho", [] { VO_Ortho(0, 1, 0, 1, 0, 1); }, true},
                      // Bad values too: the Begin/End error wins.
                      RefusedCase{"Frustum", [] { VO_Frustum(0, 1, 0, 1, 0, -1); }, true}),
    [](const ::testing::TestParamInfo<RefusedCase>& info) { return info.param.name; });

TEST_F(MatrixTest, AnEarlierErrorStaysTheFirstError) {
  // The two calls cover both places where a command can be refused, and neither may replace the
  // error already waiting to be read.
  vo_liveState.errorCode = GL_INVALID_ENUM;
  EnterBegin();
  VO_Translatef(1, 2, 3);
  VO_LoadIdentity();
  EXPECT_EQ(vo_liveState.errorCode, GL_INVALID_ENUM);
  EXPECT_EQ(vo_liveState.callFailed, GL_NO_ERROR);
}

TEST_F(MatrixTest, ZeroAxisRotationDoesNothingAtAll) {
  SetLive(Busy());
  // The second pass runs between Begin and End and still records no error, so the zero axis test
  // has to come before the Begin/End test.
  for (bool inBegin : {false, true}) {
    if (inBegin) EnterBegin();
    VO_Rotatef(30, 0, -0.0f, 0);
    VO_Rotated(30, -0.0, 0, 0);
    // The smallest positive float is about 1.4e-45, so 1e-50 turns into zero when narrowed. The
    // test for a zero axis therefore works on the narrowed values.
    VO_Rotated(30, 1e-50, 0, 0);  // zero once it is a float
  }
  ExpectMatrixNear(Live(), Widen(Busy()), 0);
  EXPECT_EQ(vo_liveState.errorCode, GL_NO_ERROR);
  EXPECT_EQ(vo_liveState.dirtyFlags, 0u);
  EXPECT_EQ(hookLog.perCall, 0);
  EXPECT_EQ(hookLog.MatrixHooks(), 0);
}

// The box holds left, right, bottom, top, near, far, in the argument order of glOrtho and
// glFrustum.
struct BadBoxCase {
  std::string name;
  double box[6];
};

class OrthoZeroRange : public MatrixTest, public ::testing::WithParamInterface<BadBoxCase> {};

// Refused before the Begin/End test and before the per-call hook.
TEST_P(OrthoZeroRange, IsAnInvalidValueEvenInsideBegin) {
  const double* b = GetParam().box;
  for (bool inBegin : {false, true}) {
    // The first error sticks, so without this reset the second pass would succeed on the error
    // left by the first.
    vo_liveState.errorCode = GL_NO_ERROR;
    if (inBegin) EnterBegin();
    VO_Ortho(b[0], b[1], b[2], b[3], b[4], b[5]);
    // The same error is expected inside Begin, where most other commands report
    // GL_INVALID_OPERATION.
    EXPECT_EQ(vo_liveState.errorCode, GL_INVALID_VALUE) << inBegin;
  }
  ExpectMatrixNear(Live(), Widen(matrix_test::Identity()), 0);
  EXPECT_EQ(hookLog.perCall, 0);
  EXPECT_EQ(hookLog.MatrixHooks(), 0);
  EXPECT_EQ(vo_liveState.callFailed, GL_NO_ERROR);
}

// 0.0 and -0.0 differ in their bits but compare equal, so the width is zero and the box is
// refused.
INSTANTIATE_TEST_SUITE_P(Boxes, OrthoZeroRange,
                         ::testing::Values(BadBoxCase{"width", {0, 0, 0, 1, 0, 1}},
                                           BadBoxCase{"height", {0, 1, 2, 2, 0, 1}},
                                           BadBoxCase{"depth", {0, 1, 0, 1, 3, 3}},
                                           BadBoxCase{"negative_zero", {0.0, -0.0, 0, 1, 0, 1}}),
                         [](const auto& info) { return info.param.name; });

class FrustumBadValue : public MatrixTest, public ::testing::WithParamInterface<BadBoxCase> {};

TEST_P(FrustumBadValue, IsAnInvalidValueThatChangesNothing) {
  const double* b = GetParam().box;
  VO_Frustum(b[0], b[1], b[2], b[3], b[4], b[5]);
  EXPECT_EQ(vo_liveState.errorCode, GL_INVALID_VALUE);
  EXPECT_EQ(vo_liveState.callFailed, GL_NO_ERROR);
  ExpectMatrixNear(Live(), Widen(matrix_test::Identity()), 0);
  // Unlike glOrtho with an empty range, glFrustum reaches the per-call hook before it looks at its
  // values.
  EXPECT_EQ(hookLog.perCall, 1);
  EXPECT_EQ(hookLog.MatrixHooks(), 0);
  EXPECT_EQ(context->modelviewStack.changedFlags[0], 0u);
  EXPECT_EQ(vo_liveState.dirtyFlags, 0u);
}

// The pair 0 and 1e-50 differs as doubles but not as floats, so the width has to be tested after
// narrowing. A NaN near plane fails each ordered comparison, so it is refused only if the check
// asks whether near is positive, not whether it is zero or less.
INSTANTIATE_TEST_SUITE_P(
    Boxes, FrustumBadValue,
    ::testing::Values(BadBoxCase{"near_zero", {-1, 1, -1, 1, 0, 10}},
                      BadBoxCase{"far_negative", {-1, 1, -1, 1, 1, -10}},
                      BadBoxCase{"width_zero", {1, 1, -1, 1, 1, 10}},
                      BadBoxCase{"height_zero", {-1, 1, 1, 1, 1, 10}},
                      BadBoxCase{"width_zero_as_float", {0, 1e-50, -1, 1, 1, 10}},
                      BadBoxCase{"near_nan", {-1, 1, -1, 1, std::nan(""), 10}}),
    [](const auto& info) { return info.param.name; });

// Both edges move together or not at all. The rounding needs the flag and a positive left edge:
// with left at -0.5, the right edge 640.5 also stays where it is.
struct KeepChannelCase {
  std::string name;
  uint32_t keepChannel;
  double left, right;
  double projectedLeft, projectedRight;  // the edges the matrix then maps to -1 and 1
};

class OrthoKeepChannel : public MatrixTest,
                         public ::testing::WithParamInterface<KeepChannelCase> {};

TEST_P(OrthoKeepChannel, MovesHalfPixelEdgesOntoPixelEdges) {
  const KeepChannelCase& c = GetParam();
  vo_liveState.keepChannel = c.keepChannel;
  VO_Ortho(c.left, c.right, 0, 480, -1, 1);
  const Matrix m = Live();
  // An edge x maps to m[0] * x + m[12]. For the edges 1 and 641 the scale is 2 / 640 = 0.003125
  // and the offset -642 / 640 = -1.003125, so 1 gives -1 and 641 gives 1.
  EXPECT_NEAR(m[0] * c.projectedLeft + m[12], -1.0, 1e-6);
  EXPECT_NEAR(m[0] * c.projectedRight + m[12], 1.0, 1e-6);
  // The hook's operand is built from the arguments as given.
  EXPECT_NEAR(hookLog.operand[0] * c.left + hookLog.operand[12], -1.0, 1e-6);
}

INSTANTIATE_TEST_SUITE_P(
    Boxes, OrthoKeepChannel,
    ::testing::Values(KeepChannelCase{"rounded", 1, 0.5, 640.5, 1, 641},
                      KeepChannelCase{"right_only_half", 1, 2, 640.5, 2, 641},
                      KeepChannelCase{"left_not_positive", 1, -0.5, 640.5, -0.5, 640.5},
                      KeepChannelCase{"no_flag", 0, 0.5, 640.5, 0.5, 640.5}),
    [](const auto& info) { return info.param.name; });

// `live` is a function, so the matrix is looked up while the test runs. The same pointer also
// identifies the chosen row when the test goes through the three matrices.
struct ModeCase {
  GLenum mode;
  float* (*live)();
  uint32_t dirtyBit;
};

float* LiveModelview() { return vo_liveState.modelviewMatrix; }
float* LiveProjection() { return vo_liveState.projectionMatrix; }
float* LiveTexture() { return vo_liveState.textureMatrix; }

class MatrixModes : public MatrixTest, public ::testing::WithParamInterface<ModeCase> {};

// Only the chosen matrix changes, and only its dirty bit is set.
TEST_P(MatrixModes, ChooseTheMatrixAndItsDirtyBit) {
  const ModeCase& c = GetParam();
  // A recognisable value in the level word: a successful mode change has to carry this 4 into word
  // 114, the mark checked below.
  vo_liveState.attribChangeMask[VO_ATTRIB_LEVEL_WORD] = 4;
  VO_MatrixMode(c.mode);
  // The context has a mode word of its own beside the live pointer. It is set by hand before the
  // translation, whose changed flag is expected on the stack of that mode.
  context->matrixMode = c.mode;
  EXPECT_EQ(vo_liveState.currentMatrix, c.live());
  EXPECT_EQ(vo_liveState.currentMatrixDirtyBit, c.dirtyBit);
  EXPECT_EQ(vo_liveState.attribChangeMask[114], 4u);

  VO_Translatef(1, 2, 3);
  for (float* (*live)() : {LiveModelview, LiveProjection, LiveTexture}) {
    const bool chosen = live == c.live;
    // Element 12 is the x translation, which is 1 after the call on the chosen matrix and still 0
    // on the other two.
    EXPECT_EQ(live()[12], chosen ? 1.0f : 0.0f);
  }
  EXPECT_EQ(vo_liveState.dirtyFlags, c.dirtyBit);
  EXPECT_EQ(Stack(c.mode)->changedFlags[0], 1u);
}

INSTANTIATE_TEST_SUITE_P(Modes, MatrixModes,
                         ::testing::Values(ModeCase{GL_MODELVIEW, LiveModelview, 0x10},
                                           ModeCase{GL_PROJECTION, LiveProjection, 0x8},
                                           ModeCase{GL_TEXTURE, LiveTexture, 0x20}));

TEST_F(MatrixTest, MatrixModeRefusesOtherValuesAndBeginEnd) {
  // A valid mode comes first, so the check that the projection matrix is still current shows that
  // the refused call left the choice alone. GL_MODELVIEW_MATRIX is a name for glGet, not a mode.
  VO_MatrixMode(GL_PROJECTION);
  VO_MatrixMode(GL_MODELVIEW_MATRIX);
  EXPECT_EQ(vo_liveState.errorCode, GL_INVALID_ENUM);
  EXPECT_EQ(vo_liveState.callFailed, GL_INVALID_ENUM);  // for the hardware-path wrapper
  EXPECT_EQ(vo_liveState.currentMatrix, vo_liveState.projectionMatrix);

  // Wipes the first error, which would otherwise hide the second one. It also clears the current
  // matrix pointer, so that has to be set again before the next call.
  vo_liveState = VO_StateBlock{};
  // The texture matrix is chosen because the refused call asks for modelview: a change of the
  // pointer would show.
  vo_liveState.currentMatrix = vo_liveState.textureMatrix;
  EnterBegin();
  VO_MatrixMode(GL_MODELVIEW);
  EXPECT_EQ(vo_liveState.errorCode, GL_INVALID_OPERATION);
  EXPECT_EQ(vo_liveState.callFailed, GL_INVALID_OPERATION);
  EXPECT_EQ(vo_liveState.currentMatrix, vo_liveState.textureMatrix);
  EXPECT_EQ(vo_liveState.attribChangeMask[114], 0u);
}

// glLoadMatrix changes the live matrix only; glLoadIdentity also writes the identity into the
// top entry of the stack.
TEST_F(MatrixTest, LoadIdentityAlsoResetsTheTopEntry) {
  VO_MatrixStackEntry& top = *context->modelviewStack.top;
  // 9 occurs in neither kLoaded nor the identity, so it shows whether a command wrote to the stack
  // entry.
  std::fill(std::begin(top.matrix), std::end(top.matrix), 9.0f);
  VO_LoadMatrixf(kLoaded);
  EXPECT_EQ(top.matrix[0], 9.0f);
  VO_LoadIdentity();
  ExpectMatrixNear(matrix_test::Load(top.matrix), Widen(matrix_test::Identity()), 0);
}

}  // namespace
