// The viewport validation: window and viewport bounds, clip limits and the chip and software
// scissor for the window inside and outside the viewport, with scissoring on and off; the
// composite matrix under affine and projective projections and modelviews, the perspective
// classification with its depth words and kick bits, the polygon-offset depth rows and the
// facing reference.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "device_fixture.h"
#include "geometry/matrix_analysis.h"
#include "geometry/viewport.h"
#include "matrix_fixture.h"
#include "register_image.h"

namespace {

using matrix_test::ExpectMatrixNear;
using matrix_test::Frustum;
using matrix_test::Matrix;
using matrix_test::MatrixD;
using matrix_test::Ortho;
using matrix_test::Product;
using matrix_test::Widen;

// Everything that feeds the composite matrix, for the first validation after the matrices are
// loaded. Later calls pass single bits to test each path alone.
constexpr uint32_t kAllMatrixBits =
    VO_DIRTY_VIEWPORT | VO_DIRTY_DEPTH_RANGE | VO_DIRTY_PROJECTION | VO_DIRTY_MODELVIEW;

struct Window {
  float left, top, width, height;
};

class ViewportTest : public device_test::DeviceTest {
 protected:
  void SetUp() override {
    vo_liveState = VO_StateBlock{};
    // A failed assertion here makes the framework skip the test body, so no test runs without a
    // device. TearDown still runs.
    ASSERT_NE(Create(), nullptr);
    vo_currentDevice = device;
    VO_StateBlock& s = vo_liveState;
    VO_SetIdentityMatrix(s.modelviewMatrix);
    VO_SetIdentityMatrix(s.projectionMatrix);
    // The window must come before the viewport, whose offsets are worked out from the window's
    // left and bottom edges.
    SetWindow({100, 50, 200, 100});
    SetViewport(0, 0, 200, 100);
    // Depth range 0..1 with a depth scale of 1.
    s.viewportScale[2] = 0.5f;
    s.viewportOffset[2] = 0.5f;
    s.clipLimits[4] = 0.0f;
    s.clipLimits[5] = 1.0f;
    // The words differ from one another, and word 0 is zero so that tests can compare it exactly:
    // validation must leave that one alone while it changes the kick bit in the other seven.
    const uint32_t controlWords[8] = {0, 1, 5, 9, 2, 6, 10, 3};
    std::copy(std::begin(controlWords), std::end(controlWords), s.slotControlWords);
  }
  void TearDown() override {
    // The global pointer is cleared before the base class tears down, so it does not refer to the
    // device during that step.
    vo_currentDevice = nullptr;
    DeviceTest::TearDown();
  }

  // The window in screen pixels; its extent is its size.
  void SetWindow(const Window& w) {
    window = w;
    vo_liveState.windowExtent[0] = w.width;
    vo_liveState.windowExtent[1] = w.height;
    // The rectangle is stored as left, right, top, bottom, whereas a screen rectangle lists left,
    // top, right, bottom.
    float* rect = vo_liveState.windowRect;
    rect[0] = w.left;
    rect[1] = w.left + w.width;
    rect[2] = w.top;
    rect[3] = w.top + w.height;
  }
  // The viewport transform as glViewport stores it: window x = sx x + cx, y grows downwards.
  void SetViewport(float x, float y, float width, float height) {
    // For the default window and a viewport of (0, 0, 200, 100) the scale is (100, -50) and the
    // offset (200, 99.999). Clip x from -1 to 1 then covers 100 to 300, and clip y = 1 maps to
    // 49.999, the top edge. Call SetWindow first, since the window is read here.
    VO_StateBlock& s = vo_liveState;
    s.viewportScale[0] = width * 0.5f;
    s.viewportScale[1] = -height * 0.5f;
    s.viewportOffset[0] = x + s.viewportScale[0] + window.left;
    s.viewportOffset[1] = (window.top + window.height) - y + s.viewportScale[1] - 0.001f;
  }
  void SetScissor(float x, float y, float width, float height) {
    // The box keeps GL's coordinates, counted from the window's lower left corner, as minimum and
    // maximum pairs. The test flag goes on with it, so a test that wants scissoring off must clear
    // the flag afterwards.
    float* box = vo_liveState.scissorBox;
    box[0] = x;
    box[1] = x + width;
    box[2] = y;
    box[3] = y + height;
    vo_liveState.stateFlags |= VO_SF_SCISSOR_TEST;
  }
  // Marks nothing as dirty; the caller must pass the matching bit to VO_ValidateViewport.
  static void SetMatrix(float* live, const Matrix& m) { std::copy(m.begin(), m.end(), live); }
  static Matrix Composite() { return matrix_test::Load(vo_liveState.compositeMatrix); }

  // Viewport transform x projection x modelview, in double precision.
  static MatrixD Oracle() {
    const VO_StateBlock& s = vo_liveState;
    MatrixD v{};
    for (int r = 0; r < 3; ++r) {
      // In column-major order the multiples of 5 are the diagonal and elements 12 to 14 the
      // translation.
      v[5 * r] = s.viewportScale[r];
      v[12 + r] = s.viewportOffset[r];
    }
    v[15] = 1;
    return Product(Product(v, Widen(matrix_test::Load(s.projectionMatrix))),
                   Widen(matrix_test::Load(s.modelviewMatrix)));
  }

  Window window{};
};

// A rotation, a non-uniform scale and a translation.
Matrix Placement() {
  // Each call multiplies on the right, so a point is scaled first, then turned, then moved. The
  // last column stays (0.5, -1, -4, 1).
  Matrix m = matrix_test::Identity();
  VO_TranslateColumns(m.data(), 0.5f, -1.0f, -4.0f);
  VO_RotateColumns(m.data(), VO_RotationTerms(0.6f, 0.0f, 0.8f, 0.8f, 0.6f));
  VO_ScaleColumns(m.data(), 1.5f, 0.5f, 2.0f);
  return m;
}

// ---- Window rectangle ------------------------------------------------------------------------

struct WindowCase {
  std::string name;
  Window window;
  float viewport[4];
  bool scissor;
  // Given as x, y, width and height, and used only when scissor is true.
  float scissorBox[4];
  int32_t bounds[4];          // x min, x max, y min, y max
  // The viewport cut by the scissor box but not by the window, so it may reach outside the screen.
  int32_t viewportBounds[4];
  // Clearing ignores the viewport: this is the whole window, or its overlap with the scissor box
  // when scissoring is on. A window left of the screen keeps its negative edge here, though the
  // bounds start at 0.
  VO_ScreenRect clearRect;
};

// ViewportTest already derives from the framework's test class, so only the parameter interface is
// added; TestWithParam would bring in a second base.
class WindowRect : public ViewportTest, public ::testing::WithParamInterface<WindowCase> {};

TEST_P(WindowRect, BoundsLimitsAndScissors) {
  const WindowCase& c = GetParam();
  SetWindow(c.window);
  SetViewport(c.viewport[0], c.viewport[1], c.viewport[2], c.viewport[3]);
  if (c.scissor) SetScissor(c.scissorBox[0], c.scissorBox[1], c.scissorBox[2], c.scissorBox[3]);
  VO_ValidateViewport(VO_DIRTY_VIEWPORT);

  const VO_StateBlock& s = vo_liveState;
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(s.windowBounds[i], static_cast<float>(c.bounds[i])) << i;
    EXPECT_EQ(s.viewportBounds[i], static_cast<float>(c.viewportBounds[i])) << i;
  }
  // The limits sit slightly past the whole-pixel bounds, by 0.061 across and 0.001 down: a left
  // bound of 100 gives 100.061.
  EXPECT_FLOAT_EQ(s.clipLimits[0], std::max(c.bounds[0] + 0.061f, 0.0f));
  EXPECT_FLOAT_EQ(s.clipLimits[1], c.bounds[1] + 0.061f);
  EXPECT_FLOAT_EQ(s.clipLimits[2], std::max(c.bounds[2] + 0.001f, 0.0f));
  EXPECT_FLOAT_EQ(s.clipLimits[3], c.bounds[3] + 0.001f);
  EXPECT_EQ(s.clipLimits[5], 1.0f);  // the depth limits are the depth range's

  // The chip's scissor is on even when GL scissoring is off, because it also confines drawing to
  // the viewport.
  EXPECT_EQ(device->scissorEnable, 1u);
  EXPECT_EQ(device->scissor.left, c.bounds[0]);
  EXPECT_EQ(device->scissor.right, c.bounds[1]);
  EXPECT_EQ(device->scissor.top, c.bounds[2]);
  EXPECT_EQ(device->scissor.bottom, c.bounds[3]);
  const VO_ScreenRect& clear = device->registers->clearRect;
  EXPECT_EQ(clear.left, c.clearRect.left);
  EXPECT_EQ(clear.top, c.clearRect.top);
  EXPECT_EQ(clear.right, c.clearRect.right);
  EXPECT_EQ(clear.bottom, c.clearRect.bottom);
  EXPECT_EQ(s.lodLimit, 1000.0f);
  EXPECT_NE(s.dirtyFlags & VO_DIRTY_DEVICE, 0u);
}

// Screen x 100..300, y 50..150. Edges are rounded as truncation of v + 0.5, so a viewport
// edge at -25 beyond the window's top comes out at -24.
constexpr Window kWindow{100, 50, 200, 100};
constexpr VO_ScreenRect kWholeWindow{100, 50, 300, 150};

// The partly outside viewport shows the sums: x runs from 100 + 150 = 250 to 350 and is cut at
// 300; y runs from 150 + 30 - 60 = 120 to 180 and is cut at 150. The largest scissor size rounds
// to 2147483648 as a float, one more than a 32-bit integer can hold, so edges must be limited
// before they are converted.
INSTANTIATE_TEST_SUITE_P(
    Cases, WindowRect,
    ::testing::Values(
        WindowCase{"viewport_fills_window", kWindow, {0, 0, 200, 100}, false, {},
                   {100, 300, 50, 150}, {100, 300, 50, 150}, kWholeWindow},
        WindowCase{"window_inside_viewport", kWindow, {-50, -25, 400, 200}, false, {},
                   {100, 300, 50, 150}, {50, 450, -24, 175}, kWholeWindow},
        WindowCase{"viewport_inside_window", kWindow, {20, 10, 100, 50}, false, {},
                   {120, 220, 90, 140}, {120, 220, 90, 140}, kWholeWindow},
        WindowCase{"viewport_partly_outside_window", kWindow, {150, -30, 100, 60}, false, {},
                   {250, 300, 120, 150}, {250, 350, 120, 180}, kWholeWindow},
        WindowCase{"viewport_left_of_screen", {0, 0, 200, 100}, {-20, 0, 100, 100}, false, {},
                   {0, 80, 0, 100}, {-19, 80, 0, 100}, {0, 0, 200, 100}},
        // A window partly left of the screen: the chip draws from screen column 0 on.
        WindowCase{"window_left_of_screen", {-50, 20, 200, 100}, {0, 0, 200, 100}, false, {},
                   {0, 150, 20, 120}, {-49, 150, 20, 120}, {-50, 20, 150, 120}},
        WindowCase{"scissor_inside_viewport", kWindow, {0, 0, 200, 100}, true,
                   {10, 20, 50, 30}, {110, 160, 100, 130}, {110, 160, 100, 130},
                   {110, 100, 160, 130}},
        WindowCase{"scissor_across_larger_viewport", kWindow, {-50, -25, 400, 200}, true,
                   {-20, -10, 100, 300}, {100, 180, 50, 150}, {80, 180, -24, 160},
                   {100, 50, 180, 150}},
        // Edges as far off as the integer range allows scissor nothing away.
        WindowCase{"scissor_of_the_largest_size", kWindow, {0, 0, 200, 100}, true,
                   {0, 0, 2147483647.0f, 2147483647.0f}, {100, 300, 50, 150},
                   {100, 300, 50, 150}, kWholeWindow},
        WindowCase{"scissor_from_far_below_and_left", kWindow, {0, 0, 200, 100}, true,
                   {-1.0e9f, -1.0e9f, 2.0e9f, 2.0e9f},
                   {100, 300, 50, 150}, {100, 300, 50, 150}, kWholeWindow}),
    [](const auto& info) { return info.param.name; });

TEST_F(ViewportTest, ScissorOffUsesTheViewportWhateverTheScissorBox) {
  SetScissor(10, 20, 50, 30);
  // The box stays in place with only the flag cleared, so a validation that looked at the box
  // alone would give 110 to 160 across.
  vo_liveState.stateFlags &= ~VO_SF_SCISSOR_TEST;
  VO_ValidateViewport(VO_DIRTY_VIEWPORT);
  EXPECT_EQ(vo_liveState.windowBounds[0], 100.0f);
  EXPECT_EQ(vo_liveState.windowBounds[3], 150.0f);
  EXPECT_EQ(device->registers->clearRect.left, 100);
  EXPECT_EQ(device->registers->clearRect.right, 300);
}

// ---- Texture generation ----------------------------------------------------------------------

TEST_F(ViewportTest, AModelviewChangeRefreshesTheEnabledEyeLinearPlanes) {
  VO_StateBlock& s = vo_liveState;
  // S and Q qualify on both counts. T has the right mode but is not enabled, and R is enabled with
  // another mode, so each condition is tested alone.
  s.textureEnables = VO_TEXTURE_GEN_S | VO_TEXTURE_GEN_R | VO_TEXTURE_GEN_Q;
  s.texGen[VO_TEXGEN_S].mode = GL_EYE_LINEAR;
  s.texGen[VO_TEXGEN_T].mode = GL_EYE_LINEAR;  // not enabled
  s.texGen[VO_TEXGEN_R].mode = GL_OBJECT_LINEAR;
  s.texGen[VO_TEXGEN_Q].mode = GL_EYE_LINEAR;
  for (VO_TexGenCoord& gen : s.texGen) {
    const float plane[4] = {1.0f, 2.0f, 3.0f, 4.0f};
    std::copy(plane, plane + 4, gen.eyePlaneInverse);
    // The filler marks planes that were never recomputed.
    std::fill(gen.derivedPlane, gen.derivedPlane + 4, -7.0f);
  }
  SetMatrix(s.modelviewMatrix, Placement());
  // The matrix has changed, but its bit is not passed, so even plane S must keep the filler. This
  // pins the refresh to the modelview bit.
  VO_ValidateViewport(VO_DIRTY_VIEWPORT | VO_DIRTY_PROJECTION);
  EXPECT_EQ(s.texGen[VO_TEXGEN_S].derivedPlane[0], -7.0f);
  VO_ValidateViewport(VO_DIRTY_MODELVIEW);
  const float* m = s.modelviewMatrix;
  for (uint32_t g : {VO_TEXGEN_S, VO_TEXGEN_Q}) {
    for (int i = 0; i < 4; ++i) {
      // The plane is a row vector times the modelview, so element i is its dot product with column
      // i. For the last column, (0.5, -1, -4, 1), that is 0.5 - 2 - 12 + 4 = -9.5.
      EXPECT_FLOAT_EQ(s.texGen[g].derivedPlane[i],
                      m[4 * i] + 2 * m[4 * i + 1] + 3 * m[4 * i + 2] + 4 * m[4 * i + 3]);
    }
  }
  EXPECT_EQ(s.texGen[VO_TEXGEN_T].derivedPlane[0], -7.0f);
  EXPECT_EQ(s.texGen[VO_TEXGEN_R].derivedPlane[0], -7.0f);
}

// ---- Composite matrix ------------------------------------------------------------------------

TEST_F(ViewportTest, AffineCompositeIsViewportTimesProjectionTimesModelview) {
  VO_StateBlock& s = vo_liveState;
  SetMatrix(s.projectionMatrix, Ortho(-2, 3, -1, 4, 0.5, 10));
  SetMatrix(s.modelviewMatrix, Placement());
  // Setting the perspective bits and flag beforehand proves that an affine projection clears them
  // and does not merely leave them unset.
  for (uint32_t& word : s.slotControlWords) word |= VO_KICK_PERSPECTIVE;
  s.stateFlags |= VO_SF_PERSPECTIVE;
  VO_ValidateViewport(kAllMatrixBits);
  ExpectMatrixNear(Composite(), Oracle());
  EXPECT_EQ(s.stateFlags & (VO_SF_PERSPECTIVE | VO_SF_PROJECTIVE_MODELVIEW), 0u);
  EXPECT_EQ(s.slotControlWords[0], VO_KICK_PERSPECTIVE);  // word 0 never changes
  for (int i = 1; i < 8; ++i) EXPECT_EQ(s.slotControlWords[i] & VO_KICK_PERSPECTIVE, 0u) << i;

  // Each kind of change alone brings the composite up to date.
  SetMatrix(s.modelviewMatrix, Ortho(-1, 1, -1, 1, -1, 1));
  VO_ValidateViewport(VO_DIRTY_MODELVIEW);
  ExpectMatrixNear(Composite(), Oracle());
  SetViewport(20, 10, 100, 50);
  VO_ValidateViewport(VO_DIRTY_VIEWPORT);
  ExpectMatrixNear(Composite(), Oracle());
  s.viewportScale[2] = 0.25f;
  s.viewportOffset[2] = 0.5f;
  VO_ValidateViewport(VO_DIRTY_DEPTH_RANGE);
  ExpectMatrixNear(Composite(), Oracle());
}

TEST_F(ViewportTest, PerspectiveCompositeAndItsDepthWords) {
  VO_StateBlock& s = vo_liveState;
  SetMatrix(s.projectionMatrix, Frustum(-1, 1, -0.75, 0.75, 1, 10));
  VO_ValidateViewport(kAllMatrixBits);
  ExpectMatrixNear(Composite(), Oracle());
  EXPECT_NE(s.stateFlags & VO_SF_PERSPECTIVE, 0u);
  EXPECT_EQ(s.slotControlWords[0], 0u);
  for (int i = 1; i < 8; ++i) EXPECT_NE(s.slotControlWords[i] & VO_KICK_PERSPECTIVE, 0u) << i;
  // Window depth linear in clip w: the near plane at near / far, the far plane at 1.
  EXPECT_FLOAT_EQ(s.depthScale, 0.1f);
  EXPECT_FLOAT_EQ(s.depthOffset, 0.0f);
  // Under this frustum w is the distance in front of the eye, so its limits are the near and far
  // distances, 1 and 10.
  EXPECT_FLOAT_EQ(s.wLimits[0], 1.0f);
  EXPECT_FLOAT_EQ(s.wLimits[1], 10.0f);

  SetMatrix(s.modelviewMatrix, Placement());
  VO_ValidateViewport(VO_DIRTY_MODELVIEW);
  ExpectMatrixNear(Composite(), Oracle());
}

struct ProjectionCase {
  std::string name;
  Matrix projection;
  bool perspective;
};

class ProjectionClass : public ViewportTest,
                        public ::testing::WithParamInterface<ProjectionCase> {};

TEST_P(ProjectionClass, SetsThePerspectiveFlagAndKickBits) {
  const ProjectionCase& c = GetParam();
  SetMatrix(vo_liveState.projectionMatrix, c.projection);
  VO_ValidateViewport(kAllMatrixBits);
  EXPECT_EQ((vo_liveState.stateFlags & VO_SF_PERSPECTIVE) != 0, c.perspective);
  // Word 7 stands in for words 1 to 7, which the perspective test above checks one by one.
  EXPECT_EQ((vo_liveState.slotControlWords[7] & VO_KICK_PERSPECTIVE) != 0, c.perspective);
  // A projective projection without perspective keeps the depth words neutral.
  const bool projective = c.projection[3] != 0 || c.projection[7] != 0 || c.projection[11] != 0;
  if (projective && !c.perspective) {
    EXPECT_EQ(vo_liveState.depthScale, 1.0f);
    EXPECT_EQ(vo_liveState.depthOffset, 0.0f);
  }
}

// Projective, but the depth is no affine function of w beyond [-1, 1].
Matrix ShallowProjective() {
  Matrix m = matrix_test::Identity();
  // Clip z is -0.5z and w is -z, so z / w is 0.5 wherever w is not zero. Such a matrix divides by
  // w but gets no perspective depth.
  m[10] = -0.5f;
  m[11] = -1.0f;
  m[15] = 0.0f;
  return m;
}
// Projective with a depth row proportional to the w row.
Matrix DepthFollowsW() {
  Matrix m = ShallowProjective();
  // Here z / w is 2 at each point with a nonzero w, again with no depth variation to express
  // through w.
  m[10] = -2.0f;
  return m;
}

INSTANTIATE_TEST_SUITE_P(
    Projections, ProjectionClass,
    ::testing::Values(ProjectionCase{"identity", matrix_test::Identity(), false},
                      ProjectionCase{"orthographic", Ortho(0, 640, 0, 480, -1, 1), false},
                      ProjectionCase{"frustum", Frustum(-1, 1, -1, 1, 0.5, 100), true},
                      ProjectionCase{"shallow_projective", ShallowProjective(), false},
                      ProjectionCase{"depth_follows_w", DepthFollowsW(), false}),
    [](const auto& info) { return info.param.name; });

TEST_F(ViewportTest, ProjectiveModelviewTakesTheFullProduct) {
  VO_StateBlock& s = vo_liveState;
  SetMatrix(s.projectionMatrix, Ortho(-2, 2, -2, 2, -2, 2));
  Matrix m = Placement();
  // A nonzero element in the w row's x column makes the modelview itself projective, so its w row
  // can no longer be assumed to be (0, 0, 0, 1).
  m[3] = 0.25f;
  SetMatrix(s.modelviewMatrix, m);
  VO_ValidateViewport(kAllMatrixBits);
  EXPECT_NE(s.stateFlags & VO_SF_PROJECTIVE_MODELVIEW, 0u);
  ExpectMatrixNear(Composite(), Oracle());

  SetMatrix(s.modelviewMatrix, Placement());
  // With only the modelview bit passed, the projective flag must be cleared again and the shorter
  // affine product must give the right matrix.
  VO_ValidateViewport(VO_DIRTY_MODELVIEW);
  EXPECT_EQ(s.stateFlags & VO_SF_PROJECTIVE_MODELVIEW, 0u);
  ExpectMatrixNear(Composite(), Oracle());
}

// An affine projection with a w scale: the affine composite divides it out, the projective one
// keeps it. A modelview change alone that switches between the two forms must not mix them.
TEST_F(ViewportTest, SwitchingCompositeFormsRebuildsTheProjectionProduct) {
  VO_StateBlock& s = vo_liveState;
  Matrix p = Ortho(-2, 3, -1, 4, 0.5, 10);
  // Scaling every element also makes the w term 2, which separates the two forms: the affine
  // composite comes out at half the full product.
  for (float& e : p) e *= 2.0f;
  SetMatrix(s.projectionMatrix, p);
  VO_ValidateViewport(kAllMatrixBits);
  Matrix projective = Placement();
  projective[7] = 0.5f;
  SetMatrix(s.modelviewMatrix, projective);
  // Only the modelview bit is passed, although the stored projection product was made for the
  // affine form. It has to be rebuilt here, and again on the way back below.
  VO_ValidateViewport(VO_DIRTY_MODELVIEW);
  ExpectMatrixNear(Composite(), Oracle());

  SetMatrix(s.modelviewMatrix, Placement());
  VO_ValidateViewport(VO_DIRTY_MODELVIEW);
  MatrixD divided = Oracle();
  for (double& e : divided) e /= 2.0;
  ExpectMatrixNear(Composite(), divided);
}

// ---- Polygon offset --------------------------------------------------------------------------

class PolygonOffset : public ViewportTest, public ::testing::WithParamInterface<bool> {};

// The offset rows come from the composite's own depth row, never from an offset row that an
// earlier validation installed in the composite.
TEST_P(PolygonOffset, OffsetRowsDoNotAccumulate) {
  VO_StateBlock& s = vo_liveState;
  const bool perspective = GetParam();
  SetMatrix(s.projectionMatrix, perspective ? Frustum(-1, 1, -1, 1, 1, 10)
                                            : Ortho(-2, 3, -1, 4, 0.5, 10));
  SetMatrix(s.modelviewMatrix, Placement());
  s.rasterFlags |= VO_RF_POLYGON_OFFSET_FILL;
  s.polygonOffsetSum = 8.0f;
  VO_ValidateViewport(kAllMatrixBits);
  const Matrix c = Composite();
  const float plainOffset = s.depthOffset;
  auto expectOffset = [&](double sum) {
    // A sum of 8 gives 8000 / 2097152, about 0.0038, in window depth.
    const double u = sum * 1000.0 / (1 << 21);
    for (int i = 0; i < 4; ++i) {
      EXPECT_FLOAT_EQ(s.plainDepthRow[i], c[4 * i + 2]) << i;
      // Adding u times the w row to the depth row adds exactly u to the depth once it has been
      // divided by w, so the offset is the same at every distance.
      EXPECT_NEAR(s.offsetDepthRow[i], c[4 * i + 2] + u * c[4 * i + 3], 1e-5) << i;
    }
    EXPECT_FLOAT_EQ(s.plainDepthOffset, plainOffset);
    EXPECT_NEAR(s.offsetDepthOffset, plainOffset + u, 1e-6);
  };
  expectOffset(8);

  // The validation of a filled primitive installs the offset row, then the offset changes.
  for (int i = 0; i < 4; ++i) s.compositeMatrix[4 * i + 2] = s.offsetDepthRow[i];
  s.depthOffset = s.offsetDepthOffset;
  s.polygonOffsetSum = 16.0f;
  // No matrix bit is passed, so the composite keeps the installed offset row. The new rows must
  // start from the saved plain row; starting from the composite would give an offset for 24
  // instead of 16.
  VO_ValidateViewport(VO_DIRTY_SCISSOR);
  expectOffset(16);
}

INSTANTIATE_TEST_SUITE_P(Projections, PolygonOffset, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "perspective" : "affine"; });

// ---- Facing reference ------------------------------------------------------------------------

TEST_F(ViewportTest, AffineFacingReferenceIsTheYRowCrossTheXRow) {
  VO_StateBlock& s = vo_liveState;
  SetMatrix(s.modelviewMatrix, Placement());
  s.stateFlags |= VO_SF_FACING;
  VO_ValidateViewport(kAllMatrixBits);
  const Matrix c = Composite();
  const double x[3] = {c[0], c[4], c[8]};
  const double y[3] = {c[1], c[5], c[9]};
  // With identity matrices and the default viewport the x row is (100, 0, 0) and the y row (0,
  // -50, 0), which makes the third component 0 + 50 x 100 = 5000. Swapping the rows would reverse
  // the sign, and with it the facing.
  EXPECT_NEAR(s.facingEye[0], y[1] * x[2] - y[2] * x[1], 1e-3);
  EXPECT_NEAR(s.facingEye[1], y[2] * x[0] - y[0] * x[2], 1e-3);
  EXPECT_NEAR(s.facingEye[2], y[0] * x[1] - y[1] * x[0], 1e-3);
}

TEST_F(ViewportTest, ProjectiveFacingReferenceIsOrthogonalToTheXYAndWRows) {
  VO_StateBlock& s = vo_liveState;
  SetMatrix(s.projectionMatrix, Frustum(-1, 1, -0.75, 0.75, 1, 10));
  SetMatrix(s.modelviewMatrix, Placement());
  s.stateFlags |= VO_SF_FACING;
  VO_ValidateViewport(kAllMatrixBits);
  const Matrix c = Composite();
  double e[4];
  for (int i = 0; i < 4; ++i) e[i] = s.facingEye[i];
  double scale = 0;
  // The largest components of the reference and of each row scale the tolerance below, as rounding
  // error in the dot product grows with both.
  for (int i = 0; i < 4; ++i) scale = std::max(scale, std::fabs(e[i]));
  // A point orthogonal to the x, y and w rows is the eye in homogeneous coordinates: the composite
  // sends it to x = y = w = 0. The depth row, 2, plays no part.
  for (int row : {0, 1, 3}) {
    double dot = 0, magnitude = 0;
    for (int i = 0; i < 4; ++i) {
      dot += e[i] * c[4 * i + row];
      magnitude = std::max(magnitude, std::fabs(double{c[4 * i + row]}));
    }
    EXPECT_NEAR(dot, 0.0, 1e-5 * scale * magnitude) << "row " << row;
  }
  // Orthogonality leaves the length and sign of the reference open. The determinant of the x, y
  // and w rows over the first three columns fixes both, and a reversed sign would swap front and
  // back.
  const double det = c[0] * (c[5] * c[11] - c[9] * c[7]) - c[4] * (c[1] * c[11] - c[9] * c[3]) +
                     c[8] * (c[1] * c[7] - c[5] * c[3]);
  EXPECT_NEAR(e[3], -det, 1e-5 * std::fabs(det));
}

}  // namespace
