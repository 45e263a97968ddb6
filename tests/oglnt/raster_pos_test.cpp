// The raster position: every glRasterPos form's conversion through the installed routines, the
// window position through modelview, projection and viewport against a double-precision
// computation, positions outside the viewport, scissor box and depth range, the current colour,
// texture coordinates and index latched into it, lighting through the lighting hook, selection
// hits, and the glBegin/glEnd error.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>

#include "dispatch_routines.h"
#include "geometry/current_attributes.h"
#include "matrix_fixture.h"
#include "matrix_math.h"
#include "raster_pos.h"
#include "render_mode.h"
#include "validation_fixture.h"
#include "window_state.h"

namespace {

using matrix_test::Frustum;
using matrix_test::Matrix;
using matrix_test::MatrixD;
using matrix_test::Ortho;
using matrix_test::Product;
using matrix_test::Widen;

// Both helpers below raise this whole set, so a test may change the viewport or the matrices in
// either order and the next position still rebuilds everything derived from them.
constexpr uint32_t kMatrixBits =
    VO_DIRTY_VIEWPORT | VO_DIRTY_DEPTH_RANGE | VO_DIRTY_PROJECTION | VO_DIRTY_MODELVIEW;

// The lower left corner and size in pixels, y counted from the bottom as glViewport takes them.
struct Viewport {
  int32_t x, y, width, height;
};

template <uint32_t Command>
constexpr auto Installed() {
  // The command is a template argument, so the result keeps the pointer type of that command's own
  // routine and the arguments are checked against it. For RasterPos2d, for example, it is called
  // with two doubles.
  return VO_Routine<VO_Family::PLAIN, Command>::fn;
}

// The primitive world with the thread window as the drawable at window scale 1, a full-window
// viewport, depth range 0..1 and identity matrices, all to be validated by the next glBegin.
class RasterPosTest : public validation_test::ValidationWorld {
 protected:
  // The base world comes first, because the lines after it overwrite parts of the live block that
  // it has set up.
  void SetUp() override {
    ValidationWorld::SetUp();
    // A fatal failure in the base SetUp only returns from that function, so it has to be tested
    // here before the block is used.
    if (HasFatalFailure()) return;
    VO_StateBlock& s = vo_liveState;
    const float rect[4] = {static_cast<float>(primitive_test::kWindow.left),
                           static_cast<float>(primitive_test::kWindow.right),
                           static_cast<float>(primitive_test::kWindow.top),
                           static_cast<float>(primitive_test::kWindow.bottom)};
    std::copy_n(rect, 4, s.windowRect);
    s.windowExtent[0] = primitive_test::kWindowWidth;
    s.windowExtent[1] = primitive_test::kWindowHeight;
    // With both scales at 1, window units equal pixels, which is why Expected has no scale in its
    // formulas. The scaled case has a test of its own.
    s.windowScale = s.windowScaleInverse = 1.0f;
    s.depthRangeScale = 1.0f;
    s.colorAttribBit = VO_ATTRIB_COLOR;  // an RGBA context's colour lanes
    VO_InitRasterPos(&s.rasterPos);
    Place({0, 0, 320, 240}, 0.0, 1.0);
    // A raster position call copies the level word into its item word. Clearing the item here
    // means that a non-zero Item() later can only come from a call made by the test.
    s.attribChangeMask[VO_ATTRIB_LEVEL_WORD] = VO_ATTRIB_BOTTOM_LEVEL;
    s.attribChangeMask[VO_ITEM_RASTER_POS] = 0;
  }

  // The arguments are also kept in static members, because Expected computes from those and not
  // from what the driver stored. A test that called VO_Viewport directly would leave Expected with
  // the old numbers.
  static void Place(const Viewport& v, double nearZ, double farZ) {
    viewport = v;
    depthNear = nearZ;
    depthFar = farZ;
    VO_Viewport(v.x, v.y, v.width, v.height);
    VO_DepthRange(nearZ, farZ);
    vo_liveState.dirtyFlags |= kMatrixBits;
  }
  // The matrices are written straight into the block, past the matrix routines, so the dirty bits
  // have to be raised by hand. Without them the next position would still use the composite of the
  // old matrices.
  static void SetMatrices(const Matrix& projection, const Matrix& modelview) {
    VO_StateBlock& s = vo_liveState;
    std::copy(projection.begin(), projection.end(), s.projectionMatrix);
    std::copy(modelview.begin(), modelview.end(), s.modelviewMatrix);
    s.dirtyFlags |= kMatrixBits;
  }

  // GL's window position of an object point, with the raster y convention of this driver
  // (1.0 below, 0.001 above) and, under perspective, its depth linear in clip w.
  static std::array<double, 3> Expected(const std::array<double, 4>& object, bool perspective,
                                        double farPlane = 0.0) {
    const VO_StateBlock& s = vo_liveState;
    // Widened to double before the product, so that the reference does not share the rounding of
    // the driver's float composite.
    const MatrixD pm = Product(Widen(matrix_test::Load(s.projectionMatrix)),
                               Widen(matrix_test::Load(s.modelviewMatrix)));
    double clip[4] = {};
    for (int r = 0; r < 4; ++r) {
      // The matrices are stored by columns: element (row r, column c) is at 4 * c + r.
      for (int c = 0; c < 4; ++c) clip[r] += pm[4 * c + r] * object[c];
    }
    // With the viewport {0, 0, 320, 240}, identity matrices and the object (-0.25, 0.5, -0.5, 1),
    // x is 0.75 * 320 / 2 = 120, y is 1.5 * 240 / 2 - 0.999 = 179.001, and z over the depth range
    // 0..1 is 0.5 / 2 = 0.25.
    const double x = viewport.x + (clip[0] / clip[3] + 1.0) * viewport.width / 2.0;
    const double y = viewport.y + (clip[1] / clip[3] + 1.0) * viewport.height / 2.0 - 0.999;
    // The perspective branch divides by farPlane, so such a caller must pass the far distance of
    // its frustum; the default 0 serves the other branch only. A clip w of 5 with the far plane at
    // 10 gives half the depth range.
    const double z = perspective
                         ? depthNear + (depthFar - depthNear) * clip[3] / farPlane
                         : depthNear + (clip[2] / clip[3] + 1.0) * (depthFar - depthNear) / 2.0;
    return {x, y, z};
  }

  static const VO_RasterPos& Raster() { return vo_liveState.rasterPos; }
  // The clip array of the latched vertex holds the finished window position: x, y and z in window
  // terms.
  static const float* Window() { return vo_liveState.rasterPos.vertex.clip; }
  static uint32_t Item() { return vo_liveState.attribChangeMask[VO_ITEM_RASTER_POS]; }

  // The latched colour is in R, G, B, A order with 256 for 1.0, unlike the chip colour of a
  // vertex, which has alpha first.
  static void ExpectColor(const float (&expected)[4]) {
    for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(Raster().color[i], expected[i]) << i;
  }

  // A triangle whose vertices take the colours given (GL units).
  void ColoredTriangle(const std::array<std::array<float, 3>, 3>& colors) {
    VO_Begin(GL_TRIANGLES);
    const float corners[3][2] = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.0f, 0.5f}};
    // Each colour is set before its vertex, since the vertex takes the colour current at that
    // moment. After VO_End the current colour is therefore the third one.
    for (int i = 0; i < 3; ++i) {
      VO_FastColor3f(colors[i][0], colors[i][1], colors[i][2]);
      VO_FastVertex2f(corners[i][0], corners[i][1]);
    }
    VO_End();
  }

  // These are static because Place and Expected are, so they outlive a test. SetUp calls Place and
  // thereby resets them for the next one.
  static inline Viewport viewport{};
  static inline double depthNear = 0.0;
  static inline double depthFar = 1.0;
};

// ---- Conversions --------------------------------------------------------------------------

struct FormCase {
  const char* name;
  std::function<void()> call;
  // What the current vertex must hold after the call, with the z and w that the shorter forms do
  // not supply.
  std::array<float, 4> object;
};

// None of these is exact in float, so the double forms also show the rounding to kDf. The values
// of an array all differ, so a swapped or repeated component is noticed.
const GLdouble kD[4] = {0.1, -0.3, 0.7, 1.9};
const GLfloat kF[4] = {0.25f, -0.5f, 0.75f, 2.0f};
const GLint kI[4] = {3, -4, 5, 6};
const GLshort kS[4] = {-1, 2, 5, 7};
const float kDf[4] = {0.1f, -0.3f, 0.7f, 1.9f};  // the doubles rounded to float

// The vector forms all get a four-element array. The 2dv form must ignore 0.7 and 1.9 in it and
// still give z 0 and w 1.
const FormCase kForms[] = {
    {"2d", [] { Installed<VO_CMD_RasterPos2d>()(kD[0], kD[1]); }, {kDf[0], kDf[1], 0, 1}},
    {"2dv", [] { Installed<VO_CMD_RasterPos2dv>()(kD); }, {kDf[0], kDf[1], 0, 1}},
    {"2f", [] { Installed<VO_CMD_RasterPos2f>()(kF[0], kF[1]); }, {kF[0], kF[1], 0, 1}},
    {"2fv", [] { Installed<VO_CMD_RasterPos2fv>()(kF); }, {kF[0], kF[1], 0, 1}},
    {"2i", [] { Installed<VO_CMD_RasterPos2i>()(kI[0], kI[1]); }, {3, -4, 0, 1}},
    {"2iv", [] { Installed<VO_CMD_RasterPos2iv>()(kI); }, {3, -4, 0, 1}},
    {"2s", [] { Installed<VO_CMD_RasterPos2s>()(kS[0], kS[1]); }, {-1, 2, 0, 1}},
    {"2sv", [] { Installed<VO_CMD_RasterPos2sv>()(kS); }, {-1, 2, 0, 1}},
    {"3d", [] { Installed<VO_CMD_RasterPos3d>()(kD[0], kD[1], kD[2]); },
     {kDf[0], kDf[1], kDf[2], 1}},
    {"3dv", [] { Installed<VO_CMD_RasterPos3dv>()(kD); }, {kDf[0], kDf[1], kDf[2], 1}},
    {"3f", [] { Installed<VO_CMD_RasterPos3f>()(kF[0], kF[1], kF[2]); },
     {kF[0], kF[1], kF[2], 1}},
    {"3fv", [] { Installed<VO_CMD_RasterPos3fv>()(kF); }, {kF[0], kF[1], kF[2], 1}},
    {"3i", [] { Installed<VO_CMD_RasterPos3i>()(kI[0], kI[1], kI[2]); }, {3, -4, 5, 1}},
    {"3iv", [] { Installed<VO_CMD_RasterPos3iv>()(kI); }, {3, -4, 5, 1}},
    {"3s", [] { Installed<VO_CMD_RasterPos3s>()(kS[0], kS[1], kS[2]); }, {-1, 2, 5, 1}},
    {"3sv", [] { Installed<VO_CMD_RasterPos3sv>()(kS); }, {-1, 2, 5, 1}},
    {"4d", [] { Installed<VO_CMD_RasterPos4d>()(kD[0], kD[1], kD[2], kD[3]); },
     {kDf[0], kDf[1], kDf[2], kDf[3]}},
    {"4dv", [] { Installed<VO_CMD_RasterPos4dv>()(kD); }, {kDf[0], kDf[1], kDf[2], kDf[3]}},
    {"4f", [] { Installed<VO_CMD_RasterPos4f>()(kF[0], kF[1], kF[2], kF[3]); },
     {kF[0], kF[1], kF[2], kF[3]}},
    {"4fv", [] { Installed<VO_CMD_RasterPos4fv>()(kF); }, {kF[0], kF[1], kF[2], kF[3]}},
    {"4i", [] { Installed<VO_CMD_RasterPos4i>()(kI[0], kI[1], kI[2], kI[3]); }, {3, -4, 5, 6}},
    {"4iv", [] { Installed<VO_CMD_RasterPos4iv>()(kI); }, {3, -4, 5, 6}},
    {"4s", [] { Installed<VO_CMD_RasterPos4s>()(kS[0], kS[1], kS[2], kS[3]); }, {-1, 2, 5, 7}},
    {"4sv", [] { Installed<VO_CMD_RasterPos4sv>()(kS); }, {-1, 2, 5, 7}},
};

TEST_F(RasterPosTest, EveryFormWritesItsPositionCompletedWithZ0AndW1AndMarksTheItem) {
  for (const FormCase& c : kForms) {
    SCOPED_TRACE(c.name);
    VO_StateBlock& s = vo_liveState;
    s.attribChangeMask[VO_ITEM_RASTER_POS] = 0;
    // A level other than the one from SetUp shows that the item takes the level word's value and
    // not a constant.
    s.attribChangeMask[VO_ATTRIB_LEVEL_WORD] = 4;
    c.call();
    // The position reaches the current vertex whether or not it is a valid one: under the identity
    // matrices (3, -4) lies outside the view volume and is still expected here. The comparison is
    // exact because the only rounding is the one already in kDf.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(s.currentVertex->object[i], c.object[i]) << i;
    EXPECT_EQ(Item(), 4u);
    EXPECT_EQ(s.errorCode, GLenum{GL_NO_ERROR});
    EXPECT_EQ(s.callFailed, GLenum{GL_NO_ERROR});
  }
}

TEST_F(RasterPosTest, TheEmptyPrimitiveValidatesThePendingState) {
  // SetUp leaves the viewport, depth range and matrix bits pending. The call has to clear them by
  // running an empty primitive, and must then be outside glBegin/glEnd again with the idle
  // descriptor in place.
  VO_RasterPos2f(0.0f, 0.0f);
  EXPECT_EQ(vo_liveState.dirtyFlags, 0u);
  EXPECT_EQ(vo_liveState.stateFlags & VO_SF_IN_BEGIN, 0u);
  EXPECT_EQ(vo_liveState.currentDescriptor, &vo_liveState.idleSlotDescriptor);
}

// ---- Window position ----------------------------------------------------------------------

// A translation, a rotation and a non-uniform scale.
Matrix Placement(float tz) {
  Matrix m = matrix_test::Identity();
  VO_TranslateColumns(m.data(), 0.3f, -0.2f, tz);
  // 0.6 and 0.8 have squares that add up to 1, so the unit axis and the angle's sine and cosine
  // can be given as plain literals without any trigonometry.
  VO_RotateColumns(m.data(), VO_RotationTerms(0.0f, 0.6f, 0.8f, 0.8f, 0.6f));
  VO_ScaleColumns(m.data(), 1.5f, 0.5f, 0.8f);
  return m;
}

struct WindowCase {
  const char* name;
  Matrix projection;
  Matrix modelview;
  Viewport viewport;
  double depthNear, depthFar;
  std::array<double, 4> object;
  // Chooses the depth formula in Expected and is also compared with the perspective flag that the
  // driver derives from the projection.
  bool perspective;
  // Has to repeat the far distance given to Frustum in the same row. The orthographic rows pass 0,
  // which is not read.
  double farPlane;
};

TEST_F(RasterPosTest, WindowPositionFollowsModelviewProjectionAndViewport) {
  // The last object is the third one times 2. Its clip x/w and y/w are unchanged, but clip w
  // doubles, and since the depth is linear in clip w its fraction of the depth range doubles too.
  // The row would fail if w were taken as 1.
  const WindowCase cases[] = {
      {"orthographic, placed", Ortho(-2, 2, -1.5, 1.5, -10, 10), Placement(-1.0f),
       {20, 10, 200, 150}, 0.2, 0.9, {0.4, 0.3, 0.5, 1.0}, false, 0},
      {"orthographic, identity", matrix_test::Identity(), matrix_test::Identity(),
       {0, 0, 320, 240}, 0.0, 1.0, {-0.25, 0.5, -0.5, 1.0}, false, 0},
      {"perspective, placed", Frustum(-1, 1, -0.75, 0.75, 1, 10), Placement(-4.0f),
       {0, 0, 320, 240}, 0.0, 1.0, {0.5, -0.4, 0.2, 1.0}, true, 10},
      {"perspective, four components", Frustum(-1, 1, -0.75, 0.75, 1, 10), Placement(-4.0f),
       {30, 40, 240, 180}, 0.1, 0.8, {1.0, -0.8, 0.4, 2.0}, true, 10},
  };
  for (const WindowCase& c : cases) {
    SCOPED_TRACE(c.name);
    Place(c.viewport, c.depthNear, c.depthFar);
    SetMatrices(c.projection, c.modelview);
    VO_RasterPos4dv(c.object.data());
    // An invalid position leaves the previous window values in place, so comparing them would say
    // nothing. The test stops here instead.
    ASSERT_EQ(Raster().invalid, 0u);
    const std::array<double, 3> expected = Expected(c.object, c.perspective, c.farPlane);
    // Window x and y are float values of up to a few hundred pixels and get a wider tolerance than
    // the depth, which stays within 0..1.
    EXPECT_NEAR(Window()[0], expected[0], 2e-3);
    EXPECT_NEAR(Window()[1], expected[1], 2e-3);
    EXPECT_NEAR(Window()[2], expected[2], 1e-4);
    // The test does not set this flag; validation has to derive it from the projection, and must
    // clear it again when an orthographic matrix follows.
    EXPECT_EQ(c.perspective, (vo_liveState.stateFlags & VO_SF_PERSPECTIVE) != 0);
  }
}

// The drawable's own origin and the window scale: pixels from its left and bottom edges.
TEST_F(RasterPosTest, WindowPositionIsInDrawablePixelsOverTheWindowScale) {
  VO_StateBlock& s = vo_liveState;
  VO_RasterPos2f(0.0f, 0.0f);  // validated once; the words below stand as set
  // Indices 0, 5, 10 and 15 are the diagonal. With an identity composite the object coordinates
  // arrive directly as screen coordinates, so the expected values below depend on the offset and
  // scale only.
  for (uint32_t i = 0; i < 16; ++i) s.compositeMatrix[i] = i % 5 == 0 ? 1.0f : 0.0f;
  s.stateFlags &= ~VO_SF_PERSPECTIVE;
  // Wide bounds keep (300, 100) valid, so that only the origin and the scale are under test.
  const float bounds[4] = {0.0f, 1000.0f, 0.0f, 1000.0f};
  std::copy_n(bounds, 4, s.viewportBounds);
  s.windowScaleInverse = 0.5f;
  VO_RasterPos3f(300.0f, 100.0f, 0.5f);
  ASSERT_EQ(Raster().invalid, 0u);
  // Position and drawable edge are both scaled: x is 150 - 50 = 100. For y the screen position is
  // taken from the bottom edge and one more is subtracted: 145 - 50 - 1 = 94.
  EXPECT_FLOAT_EQ(Window()[0], 300.0f * 0.5f - 100.0f * 0.5f);
  EXPECT_FLOAT_EQ(Window()[1], 290.0f * 0.5f - 100.0f * 0.5f - 1.0f);
  EXPECT_FLOAT_EQ(Window()[2], 0.5f);
  EXPECT_FLOAT_EQ(Window()[3], 1.0f);
}

// ---- Validity -----------------------------------------------------------------------------

struct OutsideCase {
  const char* name;
  std::array<float, 3> object;
  bool scissor;
};

// A viewport smaller than the drawable; the scissor box covers its lower left quarter.
TEST_F(RasterPosTest, OutsideTheViewportScissorBoxOrDepthRangeOnlyInvalidates) {
  // In the viewport {40, 30, 160, 120}, x -1.2 is pixel 40 - 0.2 * 80 = 24 and y 1.2 is pixel 30 +
  // 2.2 * 60 = 162, both still inside the drawable. Depths 1.5 and -1.5 become 1.25 and -0.25. The
  // point (0.5, 0.5) is pixel (160, 120), while the scissor box ends at (120, 90).
  const OutsideCase cases[] = {
      {"left of the viewport, inside the drawable", {-1.2f, 0.0f, 0.0f}, false},
      {"above the viewport, inside the drawable", {0.0f, 1.2f, 0.0f}, false},
      {"beyond the far plane", {0.0f, 0.0f, 1.5f}, false},
      {"before the near plane", {0.0f, 0.0f, -1.5f}, false},
      {"inside the viewport, outside the scissor box", {0.5f, 0.5f, 0.0f}, true},
  };
  for (const OutsideCase& c : cases) {
    SCOPED_TRACE(c.name);
    VO_StateBlock& s = vo_liveState;
    Place({40, 30, 160, 120}, 0.0, 1.0);
    if (c.scissor) {
      VO_Scissor(40, 30, 80, 60);
      s.stateFlags |= VO_SF_SCISSOR_TEST;
    } else {
      // Cleared explicitly because the rows share one live block. A row without the scissor test
      // must not depend on the rows before it.
      s.stateFlags &= ~VO_SF_SCISSOR_TEST;
    }
    VO_FastColor3f(1.0f, 0.0f, 0.0f);
    // A valid reference position at pixel (80, 60), inside the viewport and also inside the
    // scissor box. It latches red.
    VO_RasterPos2f(-0.5f, -0.5f);
    ASSERT_EQ(Raster().invalid, 0u);
    const std::array<float, 4> before = {Window()[0], Window()[1], Window()[2], Window()[3]};

    // The current colour changes to green before the failing call, so a latch that wrongly took
    // place would show.
    VO_FastColor3f(0.0f, 1.0f, 0.0f);
    // Cleared so that the 1 expected below comes from the invalid position and not from the valid
    // one before it.
    s.attribChangeMask[VO_ITEM_RASTER_POS] = 0;
    VO_RasterPos3f(c.object[0], c.object[1], c.object[2]);
    EXPECT_EQ(Raster().invalid, 1u);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(Window()[i], before[i]) << i;
    ExpectColor({256.0f, 0.0f, 0.0f, 256.0f});
    EXPECT_EQ(Raster().vertex.object[0], -0.5f);
    // The attribute masks move on all the same, and the command succeeded.
    EXPECT_EQ(s.attribSetMask, 0u);
    EXPECT_EQ(s.attribStaleMask & s.currentVertex->laneMask, 0u);
    EXPECT_EQ(Item(), 1u);
    EXPECT_EQ(s.errorCode, GLenum{GL_NO_ERROR});

    // The next valid position rewrites everything.
    VO_RasterPos2f(-0.5f, -0.5f);
    // Green was set before the invalid call and is still current, so it is latched now.
    EXPECT_EQ(Raster().invalid, 0u);
    ExpectColor({0.0f, 256.0f, 0.0f, 256.0f});
  }
}

// ---- Latched attributes -------------------------------------------------------------------

TEST_F(RasterPosTest, CurrentColourAndTextureCoordinatesAreLatched) {
  VO_FastColor4f(0.25f, 0.5f, 0.75f, 0.125f);
  VO_FastTexCoord4f(0.1f, 0.2f, 0.3f, 0.4f);
  VO_RasterPos2f(0.0f, 0.0f);
  ASSERT_EQ(Raster().invalid, 0u);
  // The latched colour is the GL colour times 256: 0.25 gives 64, 0.5 gives 128, 0.75 gives 192
  // and 0.125 gives 32.
  ExpectColor({64.0f, 128.0f, 192.0f, 32.0f});
  const float tex[4] = {0.1f, 0.2f, 0.3f, 0.4f};
  for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(Raster().vertex.texCoord[i], tex[i]) << i;
  EXPECT_FLOAT_EQ(Raster().index, 1.0f);  // RGBA mode leaves the index alone
}

// The record taking the position still holds the first vertex's colour; the current colour
// is the last vertex's, found through the stale lanes.
TEST_F(RasterPosTest, StaleColourOfTheRecordComesFromTheLastVertex) {
  // With nothing set after glEnd, and with a texture coordinate set after it.
  for (const bool texCoordSet : {false, true}) {
    SCOPED_TRACE(texCoordSet ? "texture coordinate set" : "nothing set");
    // The last vertex is blue, so blue is what must be latched in both rounds. The round without a
    // texture coordinate has to run first, because a coordinate once set stays current and would
    // spoil its expected 0.
    ColoredTriangle({{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}});
    if (texCoordSet) VO_FastTexCoord2f(0.5f, 0.25f);
    VO_RasterPos2f(0.0f, 0.0f);
    ASSERT_EQ(Raster().invalid, 0u);
    ExpectColor({0.0f, 0.0f, 256.0f, 256.0f});
    EXPECT_FLOAT_EQ(Raster().vertex.texCoord[0], texCoordSet ? 0.5f : 0.0f);
    EXPECT_FLOAT_EQ(Raster().vertex.texCoord[1], texCoordSet ? 0.25f : 0.0f);
    // The call must have brought the record's stale lanes up to date, not just read around them.
    EXPECT_EQ(vo_liveState.attribStaleMask & vo_liveState.currentVertex->laneMask, 0u);
  }
}

TEST_F(RasterPosTest, ColourIndexModeLatchesTheIndexAndLeavesTheColour) {
  VO_StateBlock& s = vo_liveState;
  s.stateFlags |= VO_SF_COLOR_INDEX;
  // The mode flag alone is not enough: this word names the lane that carries the colour, and in
  // colour index mode that is the index lane.
  s.colorAttribBit = VO_ATTRIB_INDEX;
  VO_Begin(GL_TRIANGLES);
  VO_Indexf(2.0f);
  VO_FastVertex2f(-0.5f, -0.5f);
  // The third vertex has no index of its own, so it takes 9, and 9 is the current index after
  // VO_End.
  VO_Indexf(9.0f);
  VO_FastVertex2f(0.5f, -0.5f);
  VO_FastVertex2f(0.0f, 0.5f);
  VO_End();
  VO_RasterPos2f(0.0f, 0.0f);
  ASSERT_EQ(Raster().invalid, 0u);
  EXPECT_FLOAT_EQ(Raster().index, 9.0f);
  // The colour keeps the white that VO_InitRasterPos gave it in SetUp.
  ExpectColor({256.0f, 256.0f, 256.0f, 256.0f});

  VO_Indexf(5.0f);
  VO_RasterPos2f(0.0f, 0.0f);
  EXPECT_FLOAT_EQ(Raster().index, 5.0f);
}

// The lit colour of the lighting hook, not the current colour, becomes the raster colour.
float vo_testLitRed = 0.0f;
// A vertex stage is a plain function pointer and cannot capture, so the hook reports the vertex it
// worked on through this global.
VO_Vertex* vo_testLitVertex = nullptr;
void TestLightingHook() {
  VO_Vertex* v = vo_liveState.currentVertex;
  vo_testLitVertex = v;
  const float lit[4] = {200.0f, vo_testLitRed, 20.0f, 30.0f};  // A, R, G, B
  std::copy_n(lit, 4, v->chip.color);
}

TEST_F(RasterPosTest, LightingRunsThroughTheLightingHook) {
  VO_StateBlock& s = vo_liveState;
  VO_RasterPos2f(0.0f, 0.0f);  // validated; the lighting words below stand as set
  s.stateFlags |= VO_SF_LIGHTING | VO_SF_LIGHT_FUSED;
  // The hook stands in for the lighting stage. It is installed after the first position, since
  // that call has already used up the pending validation.
  s.vertexStages[2] = TestLightingHook;
  vo_testLitRed = 10.0f;
  // White would latch as 256 in each channel, which cannot be confused with the hook's values.
  VO_FastColor3f(1.0f, 1.0f, 1.0f);
  VO_RasterPos2f(0.25f, 0.25f);
  ASSERT_EQ(Raster().invalid, 0u);
  EXPECT_EQ(vo_testLitVertex, s.currentVertex);
  // The hook wrote 200, 10, 20, 30 with alpha first; latching moves alpha to the end.
  ExpectColor({10.0f, 20.0f, 30.0f, 200.0f});
}

// ---- Render modes and errors --------------------------------------------------------------

TEST_F(RasterPosTest, SelectionRecordsOneHitPerValidPositionAtItsDepth) {
  VO_StateBlock& s = vo_liveState;
  VO_SelectRecord select{};
  VO_InitSelectState(&select);
  GLuint buffer[8] = {};
  select.buffer = select.write = buffer;
  select.size = 8;
  s.selectRecord = &select;
  // Validates the state while the render mode is still the normal one, so this position adds no
  // hit.
  VO_RasterPos2f(0.0f, 0.0f);
  s.renderMode = GL_SELECT;
  VO_RasterPos3f(0.0f, 0.0f, 0.5f);
  EXPECT_EQ(select.hitCount, 1u);
  // Object z 0.5 becomes (0.5 + 1) / 2 = 0.75 in the depth range 0..1.
  EXPECT_NEAR(Window()[2], 0.75f, 1e-6);
  // The product is taken in double, because float cannot represent 4294967295. A single point has
  // equal minimum and maximum depth, so both words of the record hold this value.
  const auto depth = static_cast<GLuint>(static_cast<double>(Window()[2]) * 4294967295.0);
  EXPECT_EQ(buffer[0], 0u);  // no names
  EXPECT_EQ(buffer[1], depth);
  EXPECT_EQ(buffer[2], depth);
  VO_RasterPos2f(3.0f, 0.0f);  // outside: no hit
  EXPECT_EQ(Raster().invalid, 1u);
  // The hit record took three words: name count, minimum and maximum. Neither the invalid position
  // nor the one in feedback mode may move the write pointer on.
  EXPECT_EQ(select.write, buffer + 3);
  s.renderMode = GL_FEEDBACK;
  VO_RasterPos2f(0.0f, 0.0f);
  EXPECT_EQ(select.write, buffer + 3);
}

TEST_F(RasterPosTest, InsideBeginEndIsAnInvalidOperationThatChangesNothing) {
  VO_StateBlock& s = vo_liveState;
  VO_RasterPos2f(0.5f, 0.5f);
  const VO_RasterPos before = Raster();
  s.attribChangeMask[VO_ITEM_RASTER_POS] = 0;
  VO_Begin(GL_POINTS);
  // Copied after VO_Begin, so that the comparison is against the record in use inside the
  // primitive.
  const float object[4] = {s.currentVertex->object[0], s.currentVertex->object[1],
                           s.currentVertex->object[2], s.currentVertex->object[3]};
  VO_RasterPos3s(-1, 2, 5);
  EXPECT_EQ(s.errorCode, GLenum{GL_INVALID_OPERATION});
  // This error goes into errorCode only and callFailed stays clear, so a check of callFailed alone
  // would miss it.
  EXPECT_EQ(s.callFailed, GLenum{GL_NO_ERROR});
  EXPECT_EQ(Item(), 0u);
  EXPECT_NE(s.stateFlags & VO_SF_IN_BEGIN, 0u);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(s.currentVertex->object[i], object[i]) << i;
  EXPECT_EQ(std::memcmp(&before, &Raster(), sizeof before), 0);
  // The refused call must leave the primitive open, so it is closed here in the normal way.
  VO_End();
}

TEST_F(RasterPosTest, ANewContextStartsValidAtTheOriginInWhite) {
  VO_RasterPos raster;
  // The record is filled with a pattern first, so that a checked field the initialisation fails to
  // write does not pass by chance.
  std::fill_n(reinterpret_cast<uint8_t*>(&raster), sizeof raster, 0xAB);
  VO_InitRasterPos(&raster);
  const float object[4] = {-1.0f, -1.0f, 0.0f, 1.0f};
  // The object position (-1, -1) is the lower left corner of the view volume, which is why the
  // window position is (0, 0).
  const float window[4] = {0.0f, 0.0f, 0.0f, 1.0f};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(raster.vertex.object[i], object[i]) << i;
    EXPECT_EQ(raster.vertex.clip[i], window[i]) << i;
    EXPECT_EQ(raster.color[i], 256.0f) << i;
  }
  EXPECT_EQ(raster.invalid, 0u);
  EXPECT_EQ(raster.index, 1.0f);
}

}  // namespace
