// User clip planes: glClipPlane keeps the plane in eye coordinates with the modelview of the
// call, the validation turns the enabled ones into object space, the user-clip hooks hand a
// vertex outside a plane to the batch path, which clips against the plane, and the reject
// probe drops vertices that stay outside while carrying their attributes on.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "geometry/clip_planes.h"
#include "geometry/current_attributes.h"
#include "geometry/vertex_batch.h"
#include "vertex_batch_fixture.h"

namespace {

using batch_test::BatchWorld;
using primitive_test::FloatOf;

class ClipPlaneTest : public BatchWorld {
 protected:
  void SetUp() override {
    BatchWorld::SetUp();
    float* m = vo_liveState.modelviewMatrix;
    std::fill_n(m, 16, 0.0f);
    m[0] = m[5] = m[10] = m[15] = 1.0f;
  }
  static void SetPlane(uint32_t i, double a, double b, double c, double d) {
    const GLdouble equation[4] = {a, b, c, d};
    VO_ClipPlane(GL_CLIP_PLANE0 + i, equation);
  }
  // As the validation leaves things with the planes enabled: the active list built and the
  // user-clip hooks in front of the chosen ones.
  static void Activate() {
    VO_StateBlock& s = vo_liveState;
    VO_BuildActiveClipPlanes();
    s.afterClipTest2Hook = s.afterClipTest3Hook = s.vertexHook;
    s.afterClipTest4Hook = s.vertex4Hook;
    s.vertexHook = VO_UserClipTest3;
    s.vertex4Hook = VO_UserClipTest4;
    s.savedVertexHook = s.vertexHook;
    s.savedVertex4Hook = s.vertex4Hook;
  }
  static void Translate(float x) { vo_liveState.modelviewMatrix[12] = x; }
  // Plane 0 as x <= 150, enabled and active.
  static void ClipRightOf150() {
    SetPlane(0, -1, 0, 0, 150);
    vo_liveState.clipPlanes[0].marker = 1;
    Activate();
  }
};

TEST_F(ClipPlaneTest, ThePlaneIsKeptInEyeCoordinatesWithTheModelviewOfTheCall) {
  VO_StateBlock& s = vo_liveState;
  s.dirtyFlags = 0;
  s.attribChangeMask[VO_ITEM_CLIP_PLANE] = 0;
  Translate(10);
  SetPlane(3, -1, 0, 0, 150);  // object x <= 150: eye x <= 160
  EXPECT_EQ(s.clipPlanes[3].plane[0], -1.0f);
  EXPECT_EQ(s.clipPlanes[3].plane[3], 160.0f);
  EXPECT_NE(s.dirtyFlags & VO_DIRTY_CLIP_PLANES, 0u);
  EXPECT_EQ(s.attribChangeMask[VO_ITEM_CLIP_PLANE], s.attribChangeMask[VO_ATTRIB_LEVEL_WORD]);
  EXPECT_EQ(s.clipPlanes[3].marker, 0u);  // setting a plane does not enable it
  Translate(0);  // a later modelview does not move it
  EXPECT_EQ(s.clipPlanes[3].plane[3], 160.0f);
  s.clipPlanes[3].marker = 1;
  VO_BuildActiveClipPlanes();
  EXPECT_EQ(s.activeClipPlanes[0].marker, 1u);
  EXPECT_EQ(s.activeClipPlanes[0].plane[3], 160.0f);
  EXPECT_EQ(s.activeClipPlanes[1].marker, 0u);
}

TEST_F(ClipPlaneTest, OnlyTheEnabledPlanesAreActiveInPlaneOrder) {
  VO_StateBlock& s = vo_liveState;
  for (uint32_t i = 0; i < VO_USER_CLIP_PLANES; ++i) SetPlane(i, 0, 0, 0, i);
  for (uint32_t i : {0u, 1u, 2u, 5u}) s.clipPlanes[i].marker = 1;
  s.clipPlanes[1].marker = s.clipPlanes[2].marker = 0;  // enabled, then disabled again
  VO_BuildActiveClipPlanes();
  EXPECT_EQ(s.activeClipPlanes[0].plane[3], 0.0f);
  EXPECT_EQ(s.activeClipPlanes[1].plane[3], 5.0f);
  EXPECT_EQ(s.activeClipPlanes[2].marker, 0u);
}

TEST_F(ClipPlaneTest, ABadPlaneOrACallInsideBeginEndIsRefused) {
  VO_StateBlock& s = vo_liveState;
  s.stateFlags |= VO_SF_IN_BEGIN;
  s.errorCode = s.callFailed = GL_NO_ERROR;
  SetPlane(6, 1, 0, 0, 0);  // the enum is checked first
  EXPECT_EQ(s.errorCode, static_cast<GLenum>(GL_INVALID_ENUM));
  s.errorCode = s.callFailed = GL_NO_ERROR;
  SetPlane(0, 1, 2, 3, 4);
  EXPECT_EQ(s.errorCode, static_cast<GLenum>(GL_INVALID_OPERATION));
  EXPECT_EQ(s.clipPlanes[0].plane[1], 0.0f);
  s.stateFlags &= ~VO_SF_IN_BEGIN;
  s.errorCode = s.callFailed = GL_NO_ERROR;
}

// x <= 150 cuts the corner (200, 50) off the triangle: the fan (100, 50), (150, 50),
// (150, 100) and (100, 50), (100, 150), (150, 100).
TEST_F(ClipPlaneTest, AUserPlaneClipsATriangle) {
  ClipRightOf150();
  Begin(GL_TRIANGLES);
  V(100, 50);
  V(200, 50);  // outside the plane: the batch path takes over
  EXPECT_EQ(vo_liveState.vertexHook, VO_FlushVertexBatch);
  V(100, 150);
  V(10, 10);  // on the plane or inside it: the user-clip hooks are back for the next one
  V(150, 10);
  V(10, 20);
  VO_End();
  const auto& drawn = Drawn();
  ASSERT_EQ(drawn.size(), 3u);
  EXPECT_EQ(Xs(drawn[0]), (std::vector<float>{100, 150, 150}));
  EXPECT_EQ(FloatOf(drawn[0].vertices[2].y), 100.0f);
  EXPECT_EQ(Xs(drawn[1]), (std::vector<float>{100, 100, 150}));
  EXPECT_EQ(Xs(drawn[2]), (std::vector<float>{10, 150, 10}));
  EXPECT_EQ(vo_liveState.vertexHook, VO_UserClipTest3);
}

// While a primitive is wholly outside a user plane its probe drops vertices; a colour given
// before a dropped vertex still reaches the next vertex drawn.
TEST_F(ClipPlaneTest, TheUserPlaneProbeDropsVerticesAndCarriesTheirAttributesOn) {
  ClipRightOf150();
  Begin(GL_TRIANGLE_STRIP);
  V(200, 10);
  V(210, 10);
  V(200, 20);  // all three outside: the probe is installed
  EXPECT_EQ(vo_liveState.vertexHook, VO_UserClipProbe);
  EXPECT_EQ(vo_liveState.rejectClipPlane, &vo_liveState.activeClipPlanes[0]);
  Color(0.5f, 0, 0);
  V(220, 20);  // dropped
  EXPECT_EQ(vo_liveState.vertexHook, VO_UserClipProbe);
  V(100, 20);  // back inside: the batch path clips (200, 20), (220, 20), (100, 20)
  VO_End();
  const auto& drawn = Drawn();
  ASSERT_EQ(drawn.size(), 1u);
  uint32_t inside = 0;
  for (uint32_t i = 0; i < 3; ++i) {
    const board::VertexSnapshot& v = drawn[0].vertices[i];
    EXPECT_LE(FloatOf(v.x), 150.0f) << i;
    if (FloatOf(v.x) != 100.0f) continue;
    ++inside;
    EXPECT_EQ(FloatOf(v.r), 128.0f) << "the colour given before the dropped vertex";
  }
  EXPECT_EQ(inside, 1u);
}

}  // namespace
