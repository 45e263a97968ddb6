// Primitives through the batch path, seen on the board: a primitive inside the limits is drawn
// straight into the register sets and the fast hooks come back; one crossing the limits goes to
// the clipper and the batch path stays; one wholly outside a plane installs a reject probe
// until a vertex comes back. Lighting goes through the lighting hook, only the provoking vertex
// under flat shading.
#include <gtest/gtest.h>

#include <vector>

#include "geometry/vertex_batch.h"
#include "geometry/vertex_hooks.h"
#include "lighting_hook_fixture.h"
#include "vertex_batch_fixture.h"

namespace {

using batch_test::BatchWorld;
using primitive_test::FloatOf;

class FlushTest : public BatchWorld {};

TEST_F(FlushTest, ATriangleInsideIsDrawnDirectlyAndTheFastHooksReturn) {
  Begin(GL_TRIANGLES);
  UseBatchPath();
  V(10, 10);
  V(20, 10);
  EXPECT_TRUE(OnBatchPath());  // nothing completed yet
  V(10, 20);
  EXPECT_TRUE(OnFastHooks());
  VO_End();
  ASSERT_EQ(Drawn().size(), 1u);
  const board::DrawEvent& e = Draws()[0];
  EXPECT_EQ(e.primitive, board::Primitive::Triangle);
  EXPECT_EQ(Xs(e), (std::vector<float>{10, 20, 10}));
  EXPECT_EQ(FloatOf(e.vertices[2].y), 20.0f);
  EXPECT_EQ(vo_liveState.inBatchFlush, 0u);
}

// The strip goes on through the fast hooks once the batch path drew a triangle that needed no
// clipping; the register sets were brought back to the ring's expectation.
TEST_F(FlushTest, AStripCrossingTheLimitsIsClippedThenContinuesDirectly) {
  Begin(GL_TRIANGLE_STRIP);
  V(10, 10);
  V(20, 10);
  V(-10, 20);  // the fast hook hands over
  EXPECT_TRUE(OnBatchPath());
  V(30, 30);
  V(40, 20);  // the last triangle with the vertex outside
  EXPECT_TRUE(OnBatchPath());
  V(50, 30);  // inside with the two before it
  EXPECT_TRUE(OnFastHooks());
  V(60, 20);
  VO_End();
  // Each of the three clipped triangles is cut at x min into a fan of two.
  const auto& drawn = Drawn();
  ASSERT_EQ(drawn.size(), 8u);
  for (uint32_t i = 0; i < 6; ++i) {
    for (float x : Xs(drawn[i])) EXPECT_GE(x, 0.0f) << i;
  }
  EXPECT_NEAR(Xs(drawn[0])[2], 0.0f, 1e-3);
  EXPECT_EQ(Xs(drawn[6]), (std::vector<float>{30, 40, 50}));
  EXPECT_EQ(Xs(drawn[7]), (std::vector<float>{60, 40, 50}));
}

TEST_F(FlushTest, AStripLeftOfXMinInstallsTheXMinProbeAndResumesWithTheWaitingVertices) {
  Begin(GL_TRIANGLE_STRIP);
  V(-10, 10);
  V(-20, 10);
  V(-10, 20);
  EXPECT_EQ(vo_liveState.vertexHook, VO_RejectProbeXMin);
  EXPECT_EQ(vo_liveState.vertex4Hook, VO_RejectProbeXMin);
  EXPECT_NE(vo_liveState.stateFlags & VO_SF_REJECTING, 0u);
  V(-30, 30);  // still outside: dropped by the probe
  EXPECT_TRUE(Drawn().empty());
  V(50, 30);  // back inside: the batch path takes it with the two waiting vertices
  EXPECT_EQ(vo_liveState.stateFlags & VO_SF_REJECTING, 0u);
  EXPECT_EQ(vo_liveState.vertexSlots[0].chip.window[0], -30.0f);  // the dropped vertex
  VO_End();
  // The triangle (-30, 30), (-20, 10), (50, 30) cut at x min: one triangle, its two made
  // vertices on x = 0.
  const auto& drawn = Drawn();
  ASSERT_EQ(drawn.size(), 1u);
  EXPECT_TRUE(XsNear(drawn[0], {0, 50, 0}));
}

// A point outside is dropped; a point inside that reaches the batch path goes to the clipper
// as a point (only lines and points are never drawn directly).
TEST_F(FlushTest, PointsAreRejectedOrHandedToTheClipperAsPoints) {
  vo_liveState.stateFlags |= VO_SF_FACE_POINT;
  Begin(GL_POINTS);
  UseBatchPath();
  V(-5, 10);
  EXPECT_EQ(vo_liveState.vertexHook, VO_RejectProbeXMin);
  V(5, 10);
  EXPECT_EQ(vo_liveState.clipPolygonMode, static_cast<GLenum>(GL_POINT));
  VO_End();
  const auto& drawn = Drawn();
  ASSERT_EQ(drawn.size(), 1u);
  EXPECT_EQ(drawn[0].primitive, board::Primitive::Point);
  EXPECT_EQ(Xs(drawn[0]), (std::vector<float>{5}));
}

TEST_F(FlushTest, ALineCrossingTheLimitsGoesToTheLineClipper) {
  Begin(GL_LINE_STRIP);
  UseBatchPath();
  V(10, 10);
  V(400, 10);
  EXPECT_EQ(vo_liveState.vertexSlots[1].outcodes, VO_OUT_XMAX);
  V(20, 20);  // the strip's next segment runs from slot 1 to slot 0
  VO_End();
  // Both segments end at x max; the second starts there.
  const auto& drawn = Drawn();
  ASSERT_EQ(drawn.size(), 2u);
  EXPECT_EQ(drawn[0].primitive, board::Primitive::Line);
  EXPECT_EQ(Xs(drawn[0]), (std::vector<float>{10, 300}));
  EXPECT_EQ(Xs(drawn[1]), (std::vector<float>{300, 20}));
}

TEST_F(FlushTest, WithoutTheBatchFlushBitAVertexIsOnlyLatched) {
  vo_liveState.rasterFlags &= ~VO_RF_BATCH_FLUSH;
  Begin(GL_TRIANGLES);
  UseBatchPath();
  vo_liveState.attribSetMask = VO_ATTRIB_COLOR;
  V(10, 10);
  V(20, 10);
  V(10, 20);
  EXPECT_EQ(vo_liveState.attribSetMask, 0u);
  EXPECT_NE(vo_liveState.rasterFlags & VO_RF_PROBED, 0u);
  EXPECT_TRUE(OnBatchPath());
  VO_End();
  EXPECT_TRUE(Drawn().empty());
}

// ---- Lighting and shading ----------------------------------------------------------------

uint32_t lightCalls = 0;
// The lighting hook: the lit colour is the material's diffuse colour, counted per call.
void DiffuseLight() {
  ++lightCalls;
  VO_Vertex* v = vo_liveState.currentVertex;
  std::copy_n(v->material->diffuse, 4, v->chip.color);
}

class LitFlushTest : public BatchWorld {
 protected:
  void SetUp() override {
    BatchWorld::SetUp();
    lightCalls = 0;
    UseLightingHook(DiffuseLight);
    for (uint32_t i = 0; i < VO_VERTEX_SLOTS; ++i) {
      float* d = vo_liveState.vertexSlots[i].front.diffuse;
      d[0] = 256.0f;
      d[1] = 10.0f * static_cast<float>(i + 1);  // red names the slot
      d[2] = d[3] = 0.0f;
    }
  }
  static float Red(const board::DrawEvent& e, uint32_t i) { return FloatOf(e.vertices[i].r); }
  // One triangle of the mode through the batch path, then what the board drew.
  const std::vector<board::DrawEvent>& DrawTriangle(GLenum mode) {
    Begin(mode);
    UseBatchPath();
    V(10, 10);
    V(20, 10);
    V(20, 20);
    VO_End();
    return Drawn();
  }
};

TEST_F(LitFlushTest, SmoothShadingLightsEveryVertexThroughTheLightingHook) {
  ASSERT_EQ(DrawTriangle(GL_TRIANGLES).size(), 1u);
  EXPECT_EQ(lightCalls, 3u);
  // The flush re-arms the chain for the vertex that follows.
  EXPECT_EQ(vo_liveState.vertexStageCount, 3u);
  EXPECT_EQ(vo_liveState.stateFlags & VO_SF_LIGHT_FUSED, 0u);
  EXPECT_EQ(Red(Draws()[0], 0), 10.0f);
  EXPECT_EQ(Red(Draws()[0], 1), 20.0f);
  EXPECT_EQ(Red(Draws()[0], 2), 30.0f);
}

TEST_F(LitFlushTest, FlatShadingLightsOnlyTheLastVertex) {
  vo_liveState.stateFlags |= VO_SF_FLAT;
  ASSERT_EQ(DrawTriangle(GL_TRIANGLES).size(), 1u);
  EXPECT_EQ(lightCalls, 1u);
  for (uint32_t i = 0; i < 3; ++i) EXPECT_EQ(Red(Draws()[0], i), 30.0f) << i;
}

TEST_F(LitFlushTest, AFlatPolygonTakesItsFirstVertexColour) {
  vo_liveState.stateFlags |= VO_SF_FLAT;
  ASSERT_EQ(DrawTriangle(GL_POLYGON).size(), 1u);
  for (uint32_t i = 0; i < 3; ++i) EXPECT_EQ(Red(Draws()[0], i), 10.0f) << i;
}

// The software assembly routines finish the current vertex during a flush: a flat polygon's
// vertices take the first vertex's colour, any other its own.
TEST_F(LitFlushTest, TheProvokingColourOfAFlatPolygonIsItsFirstVertexs) {
  VO_StateBlock& s = vo_liveState;
  s.stateFlags |= VO_SF_FLAT;
  s.vertexSlots[0].finalColor[1] = 50.0f;
  s.vertexSlots[2].finalColor[1] = 70.0f;
  s.currentVertex = &s.vertexSlots[2];
  for (GLenum mode : {GL_POLYGON, GL_TRIANGLE_FAN}) {
    s.beginMode = mode;
    VO_CopyProvokingColor();
    EXPECT_EQ(s.vertexSlots[2].rasterColor[1], mode == GL_POLYGON ? 50.0f : 70.0f);
  }
  EXPECT_EQ(lightCalls, 2u);
}

// A texture unit change put off while primitives were rejected is made with the next one drawn.
TEST_F(FlushTest, APendingTextureReloadIsMadeBeforeThePrimitiveIsDrawn) {
  vo_liveState.rasterFlags |= VO_RF_STATE_RELOAD;
  vo_liveState.stateFlags |= VO_SF_REJECTING;
  vo_currentDevice->textureEnable = 7;  // a word the unit never writes
  Begin(GL_TRIANGLES);
  UseBatchPath();
  V(10, 10);
  V(20, 10);
  V(10, 20);
  EXPECT_EQ(vo_currentDevice->textureEnable, 0u) << "the unit was programmed";
  EXPECT_EQ(vo_liveState.rasterFlags & VO_RF_STATE_RELOAD, 0u);
  EXPECT_EQ(vo_liveState.stateFlags & VO_SF_REJECTING, 0u);
  VO_End();
  EXPECT_EQ(Drawn().size(), 1u);
}

// ---- Reset --------------------------------------------------------------------------------

void OtherHook() {}
void OtherHook4() {}

TEST_F(FlushTest, ResetRestoresTheSavedHooksPoisonsTheCacheAndReloadsTheHistory) {
  VO_StateBlock& s = vo_liveState;
  s.savedVertexHook = OtherHook;
  s.savedVertex4Hook = OtherHook4;
  s.colorCache[1][2] = 7;
  Begin(GL_TRIANGLE_STRIP);
  for (uint32_t i = 0; i < 3; ++i) {
    s.vertexSlots[i].clip[0] = 10.0f * static_cast<float>(i + 1);
    s.vertexSlots[i].clip[1] = 5.0f;
  }
  s.currentDescriptor = &s.ringNodes[VO_NODE_R2];  // slot 2, after slot 1
  s.currentVertex = &s.vertexSlots[2];
  VO_ResetVertexBatch();
  EXPECT_EQ(s.vertexHook, OtherHook);
  EXPECT_EQ(s.vertex4Hook, OtherHook4);
  for (const auto& entry : s.colorCache) {
    for (uint32_t word : entry) EXPECT_EQ(word, VO_POISON);
  }
  EXPECT_EQ(s.facingHistory[0], 20.0f);  // the previous vertex
  EXPECT_EQ(s.facingHistory[2], 30.0f);
  // A fan keeps its first vertex as the older point; under perspective the points divide.
  s.stateFlags |= VO_SF_FACING_PIVOT | VO_SF_PERSPECTIVE;
  for (VO_Vertex& v : s.vertexSlots) v.invW = 0.5f;
  VO_ResetVertexBatch();
  EXPECT_EQ(s.facingHistory[0], 5.0f);
  EXPECT_EQ(s.facingHistory[1], 2.5f);
  EXPECT_EQ(s.facingHistory[2], 15.0f);
  VO_End();
}

}  // namespace
