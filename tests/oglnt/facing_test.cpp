// Polygon facing on the batch path: the facing test on object coordinates, the face switch
// (a new primitive's face, culling, two-sided material and the re-lighting of the pending
// vertices), and the facing hooks that drop the vertices of culled faces until the primitive
// turns visible again.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

#include "geometry/facing.h"
#include "geometry/vertex_batch.h"
#include "geometry/vertex_hooks.h"
#include "lighting_hook_fixture.h"
#include "vertex_batch_fixture.h"

namespace {

using batch_test::BatchWorld;
using primitive_test::FloatOf;

using Point = std::array<float, 2>;
// With the identity composite, window y points down: this order faces front (counter-clockwise
// is the front face), its reverse faces back.
const std::vector<Point> kFront = {{10, 10}, {10, 20}, {20, 10}};
const std::vector<Point> kBack = {{10, 10}, {20, 10}, {10, 20}};

class FacingTest : public BatchWorld {
 protected:
  void SetUp() override {
    BatchWorld::SetUp();
    VO_StateBlock& s = vo_liveState;
    s.stateFlags |= VO_SF_FACING;
    const float eye[4] = {0.0f, 0.0f, -1.0f, 0.0f};  // the y row crossed with the x row
    std::copy_n(eye, 4, s.facingEye);
    s.frontFace = 0;
    s.cullFaceMode = GL_BACK;
    // Every primitive is looked at by the batch path.
    s.savedVertexHook = s.savedVertex4Hook = VO_FlushVertexBatch;
  }

  void Start(GLenum mode, VO_EndPrimitiveHook end = VO_EndPrimitive) {
    Begin(mode, end);
    VO_SwitchFace(0);
    UseBatchPath();
  }

  static void Put(const std::vector<Point>& points) {
    for (const Point& p : points) V(p[0], p[1]);
  }

  // The slots hold a triangle in this order; the facing test runs on it.
  static void Test(const std::vector<Point>& points) {
    VO_StateBlock& s = vo_liveState;
    for (uint32_t i = 0; i < 3; ++i) {
      s.vertexSlots[i].object[0] = points[i][0];
      s.vertexSlots[i].object[1] = points[i][1];
      s.vertexSlots[i].object[2] = 0.0f;
    }
    s.currentDescriptor = &s.ringNodes[VO_NODE_T2];
    VO_TestPolygonFacing();
  }
};

TEST_F(FacingTest, APolygonFacingTheOtherWayTurnsTheFace) {
  Begin(GL_TRIANGLES);
  VO_SwitchFace(0);
  EXPECT_EQ(vo_liveState.currentFace, 0u);  // culling back faces: a new primitive is front
  Test(kFront);
  EXPECT_EQ(vo_liveState.currentFace, 0u);
  Test(kBack);
  EXPECT_EQ(vo_liveState.currentFace, 1u);
  Test(kBack);
  EXPECT_EQ(vo_liveState.currentFace, 1u);
  Test(kFront);
  EXPECT_EQ(vo_liveState.currentFace, 0u);
  VO_End();
}

TEST_F(FacingTest, ADegenerateTriangleNeverTurnsTheFace) {
  Begin(GL_TRIANGLES);
  VO_SwitchFace(0);
  for (uint32_t face : {0u, 1u}) {
    vo_liveState.currentFace = face;
    Test({{10, 10}, {20, 20}, {30, 30}});
    EXPECT_EQ(vo_liveState.currentFace, face);
    Test({{10, 10}, {10, 10}, {40, 15}});
    EXPECT_EQ(vo_liveState.currentFace, face);
  }
  VO_End();
}

// A new primitive starts on a face that is not culled, with the front material.
TEST_F(FacingTest, ANewPrimitiveStartsOnAFaceThatIsNotCulled) {
  VO_StateBlock& s = vo_liveState;
  s.stateFlags |= VO_SF_CULL_FACE;
  Begin(GL_TRIANGLES);
  for (VO_Vertex& v : s.vertexSlots) v.material = &v.back;
  for (uint32_t frontFace : {0u, 1u}) {
    s.frontFace = frontFace;
    s.cullFaceMode = GL_BACK;
    VO_SwitchFace(0);
    EXPECT_EQ(s.currentFace, frontFace);
    EXPECT_EQ(s.stateFlags & VO_SF_FACE_CULLED, 0u);
    s.cullFaceMode = GL_FRONT;
    VO_SwitchFace(0);
    EXPECT_EQ(s.currentFace, 1 - frontFace);
    EXPECT_EQ(s.stateFlags & VO_SF_FACE_CULLED, 0u);
    EXPECT_NE(s.stateFlags & VO_SF_FACE_FILL, 0u);
  }
  for (const VO_Vertex& v : s.vertexSlots) EXPECT_EQ(v.material, &v.front);
  // With both faces culled there is nothing to draw: the facing hook stands in.
  s.cullFaceMode = GL_FRONT_AND_BACK;
  VO_SwitchFace(0);
  EXPECT_NE(s.stateFlags & VO_SF_FACE_CULLED, 0u);
  EXPECT_EQ(s.vertexHook, VO_FacingVertexPolygon);
  VO_End();
}

TEST_F(FacingTest, CulledTrianglesProduceNoEvent) {
  vo_liveState.stateFlags |= VO_SF_CULL_FACE;
  Start(GL_TRIANGLES);
  Put(kFront);
  Put(kBack);
  EXPECT_EQ(vo_liveState.vertexHook, VO_FacingVertexPolygon);
  EXPECT_EQ(vo_liveState.vertex4Hook, VO_FacingVertexPolygon);
  Put(kBack);
  Put({{50, 50}, {50, 60}, {60, 50}});  // front again
  EXPECT_EQ(vo_liveState.vertexHook, VO_FlushVertexBatch);
  EXPECT_EQ(vo_liveState.skipFacingOnce, 0u);
  VO_End();
  const auto& drawn = Drawn();
  ASSERT_EQ(drawn.size(), 2u);
  EXPECT_EQ(Xs(drawn[0]), (std::vector<float>{10, 10, 20}));
  EXPECT_EQ(Xs(drawn[1]), (std::vector<float>{50, 50, 60}));
}

// A strip that folds over faces back for two triangles, then front again: nothing is drawn
// while it faces back, and drawing resumes with the first triangle that faces front.
TEST_F(FacingTest, ACulledStripResumesWithTheFirstTriangleFacingFront) {
  vo_liveState.stateFlags |= VO_SF_CULL_FACE;
  Start(GL_TRIANGLE_STRIP);
  Put({{10, 10}, {10, 20}, {20, 10}, {5, 5}, {25, 0}, {30, 20}, {30, 10}});
  VO_End();
  const auto& drawn = Drawn();
  ASSERT_EQ(drawn.size(), 3u);
  EXPECT_EQ(Xs(drawn[0]), (std::vector<float>{10, 10, 20}));
  EXPECT_EQ(Xs(drawn[1]), (std::vector<float>{5, 25, 30}));
  EXPECT_EQ(Xs(drawn[2]), (std::vector<float>{30, 25, 30}));
}

TEST_F(FacingTest, CulledQuadsAreDroppedByTheQuadFacingHook) {
  vo_liveState.stateFlags |= VO_SF_CULL_FACE;
  Start(GL_QUADS, VO_EndQuads);
  Put({{10, 10}, {10, 20}, {20, 20}, {20, 10}});
  Put({{30, 10}, {40, 10}, {40, 20}, {30, 20}});  // back
  EXPECT_EQ(vo_liveState.vertexHook, VO_FacingVertexQuads);
  Put({{50, 10}, {60, 10}, {60, 20}, {50, 20}});  // back
  Put({{70, 10}, {70, 20}, {80, 20}, {80, 10}});
  VO_End();
  const auto& drawn = Drawn();
  ASSERT_EQ(drawn.size(), 4u);
  EXPECT_EQ(Xs(drawn[2]), (std::vector<float>{70, 80, 70}));
  EXPECT_EQ(Xs(drawn[3]), (std::vector<float>{70, 80, 80}));
}

// ---- Two-sided lighting ----------------------------------------------------------------------

// The lighting hook: the lit colour is the diffuse colour of the material in use.
void DiffuseLight() {
  VO_Vertex* v = vo_liveState.currentVertex;
  std::copy_n(v->material->diffuse, 4, v->chip.color);
}

class TwoSidedTest : public FacingTest {
 protected:
  void SetUp() override {
    FacingTest::SetUp();
    VO_StateBlock& s = vo_liveState;
    UseLightingHook(DiffuseLight);
    for (VO_Vertex& v : s.vertexSlots) {
      v.front.diffuse[1] = 100.0f;
      v.back.diffuse[1] = 200.0f;
      v.back.normalSign = -1.0f;
    }
  }
  static std::vector<float> Reds(const board::DrawEvent& e) {
    std::vector<float> reds;
    for (uint32_t i = 0; i < e.vertexCount; ++i) reds.push_back(FloatOf(e.vertices[i].r));
    return reds;
  }
};

TEST_F(TwoSidedTest, TheTriangleThatTurnsTheFaceIsDrawnWithTheBackMaterialThroughout) {
  Start(GL_TRIANGLES);
  Put(kFront);
  Put(kBack);
  for (const VO_Vertex& v : vo_liveState.vertexSlots) EXPECT_EQ(v.material, &v.back);
  Put(kFront);
  VO_End();
  const auto& drawn = Drawn();
  ASSERT_EQ(drawn.size(), 3u);
  EXPECT_EQ(Reds(drawn[0]), (std::vector<float>{100, 100, 100}));
  EXPECT_EQ(Reds(drawn[1]), (std::vector<float>{200, 200, 200}));
  EXPECT_EQ(Reds(drawn[2]), (std::vector<float>{100, 100, 100}));
}

// When the fast hooks turn the face mid-strip, the two vertices already in register sets were lit
// with the old material: they are lit again and reloaded, drawing nothing.
TEST_F(TwoSidedTest, TurningMidStripReloadsThePendingVerticesWithTheBackMaterial) {
  VO_StateBlock& s = vo_liveState;
  Begin(GL_TRIANGLE_STRIP);
  VO_SwitchFace(0);
  s.vertexHook = s.vertex4Hook = VO_XformVertexAffine;
  s.currentDescriptor = &s.ringNodes[VO_NODE_R2];  // slots 0 and 1 wait, slot 2 is current
  s.currentVertex = &s.vertexSlots[2];
  VO_SwitchFace(1);
  EXPECT_EQ(s.currentVertex, &s.vertexSlots[2]);
  VO_End();
  VO_Flush();
  ASSERT_FALSE(Submits().empty());
  std::vector<uint32_t> sets;
  for (const board::ChainPacket& packet : Submits().back().packets) {
    if (packet.count != VO_SLOT_PLAIN_WORDS) continue;
    sets.push_back((packet.dest - VO_VTX_A - channel.aperture - VO_REG_VERTEX_SET0) /
                   VO_REG_SET_BYTES);
    EXPECT_EQ(FloatOf(primitive_test::ReadWord(packet.data + 4)), 200.0f);  // red
    EXPECT_EQ(primitive_test::ReadWord(packet.data + 28), VO_KICK_NONE);
  }
  EXPECT_EQ(sets, (std::vector<uint32_t>{0, 1}));
  EXPECT_TRUE(Draws().empty());
}

}  // namespace
