// Software assembly: every completed point, line and triangle goes to the raster hooks as the
// slot records, in the order of the mode, and nothing goes to the chip.
#include <gtest/gtest.h>

#include <vector>

#include "assembly_fixture.h"
#include "geometry/begin_end.h"
#include "geometry/primitive_assembly.h"

namespace {

using assembly_test::AssemblyWorld;

// What a raster hook received: the window x of each record and the red of the first.
struct Raster {
  std::vector<float> xs;
  float red;
};
// The raster hooks take nothing but vertices, so their calls are logged in this file-scope list.
// It outlives a test, which is why SetUp empties it, and a second Run in the same test adds to it
// unless the test clears it first.
std::vector<Raster> received;

void Note(std::initializer_list<const VO_Vertex*> vs) {
  // The values are copied during the call because later vertices reuse the slots. The first record
  // is read unconditionally, so the list must not be empty.
  Raster r{{}, (*vs.begin())->rasterColor[1]};
  for (const VO_Vertex* v : vs) r.xs.push_back(v->swWindow[0]);
  received.push_back(r);
}
void PointHook(VO_Vertex* a) { Note({a}); }
void LineHook(VO_Vertex* a, VO_Vertex* b) { Note({a, b}); }
void TriangleHook(VO_Vertex* a, VO_Vertex* b, VO_Vertex* c) { Note({a, b, c}); }

class SoftwareTest : public AssemblyWorld {
 protected:
  void SetUp() override {
    AssemblyWorld::SetUp();
    if (HasFatalFailure()) return;
    received.clear();
    VO_StateBlock& s = vo_liveState;
    s.stateFlags = (s.stateFlags | VO_FLAG_SOFTWARE_RASTER | VO_SF_ASSEMBLY) & ~VO_SF_HW_VERTICES;
  }
  void Run(GLenum mode, VO_PrimitiveHook hook, std::initializer_list<float> xs) {
    VO_StateBlock& s = vo_liveState;
    Begin(mode, VO_EndPrimitiveSw);
    // The hooks go in after Begin and before the first vertex, so the first completed primitive
    // already finds them.
    s.primitiveHook = hook;
    s.pointRasterHook = PointHook;
    s.lineRasterHook = LineHook;
    s.triangleRasterHook = TriangleHook;
    const uint32_t* start = s.cmdWrite;
    float red = 0.125f;
    for (float x : xs) {
      Vertex(x, 20.0f, 1, red);
      // Red climbs 0.125, 0.25, 0.375, 0.5, which are exact in binary, so a test can tell vertices
      // apart by colour and compare with equality.
      red += 0.125f;
    }
    EXPECT_EQ(s.cmdWrite, start) << "every vertex slot is reused";
    VO_End();
  }
  static std::vector<std::vector<float>> Xs() {
    std::vector<std::vector<float>> all;
    for (const Raster& r : received) all.push_back(r.xs);
    return all;
  }
};

using Prims = std::vector<std::vector<float>>;

TEST_F(SoftwareTest, TrianglesReachTheTriangleHook) {
  Run(GL_TRIANGLE_STRIP, VO_AssembleTrianglesSw, {10, 20, 30, 40});
  // The fourth vertex takes the first one's place, giving 40, 20, 30 and not GL's order 30, 20,
  // 40.
  EXPECT_EQ(Xs(), (Prims{{10, 20, 30}, {40, 20, 30}}));
  EXPECT_TRUE(Drawn().empty());
}

TEST_F(SoftwareTest, QuadsReachTheTriangleHookAsTwoTriangles) {
  Run(GL_QUADS, VO_AssembleTrianglesSw, {10, 20, 30, 40});
  EXPECT_EQ(Xs(), (Prims{{10, 20, 30}, {30, 40, 10}}));
}

TEST_F(SoftwareTest, QuadStripsReachTheTriangleHookAsTwoTriangles) {
  Run(GL_QUAD_STRIP, VO_AssembleTrianglesSw, {10, 20, 30, 40});
  // c, a, b then b, d, c of the quad 10, 20, 40, 30.
  EXPECT_EQ(Xs(), (Prims{{30, 10, 20}, {20, 40, 30}}));
}

TEST_F(SoftwareTest, LineStripsAndLoopsReachTheLineHookInOrder) {
  Run(GL_LINE_STRIP, VO_AssembleLinesSw, {10, 20, 30});
  EXPECT_EQ(Xs(), (Prims{{10, 20}, {20, 30}}));
  received.clear();
  Run(GL_LINE_LOOP, VO_AssembleLinesSw, {10, 20, 30});
  EXPECT_EQ(Xs(), (Prims{{10, 20}, {20, 30}, {30, 10}})) << "glEnd closes the loop";
}

TEST_F(SoftwareTest, OutlinesSkipEdgesWhoseFlagIsOff) {
  Face(0);
  VO_StateBlock& s = vo_liveState;
  Begin(GL_TRIANGLES, VO_EndPrimitiveSw);
  s.primitiveHook = VO_AssembleLinesSw;
  s.lineRasterHook = LineHook;
  // A flag governs the edge that starts at its vertex: 10 has flag 0, so 10-20 is dropped, while
  // 20-30 and the closing 30-10 stay.
  Vertex(10, 10, 0);
  Vertex(20, 10, 1);
  Vertex(30, 40, 1);
  VO_End();
  EXPECT_EQ(Xs(), (Prims{{20, 30}, {30, 10}}));
}

TEST_F(SoftwareTest, PointsOfAFlatStripShowTheCompletingVertexColour) {
  Face(VO_SF_FACE_POINT);
  vo_liveState.stateFlags |= VO_SF_FLAT;
  Run(GL_TRIANGLE_STRIP, VO_AssemblePointsSw, {10, 20, 30, 40});
  // Two triangles give three points each, so the shared vertices 20 and 30 are reported twice. The
  // first three carry the third vertex's red, 0.375 * 256 = 96, the others the fourth's, 128.
  ASSERT_EQ(received.size(), 6u);
  for (size_t i = 0; i < 3; ++i) EXPECT_EQ(received[i].red, 0.375f * 256.0f) << i;
  for (size_t i = 3; i < 6; ++i) EXPECT_EQ(received[i].red, 0.5f * 256.0f) << i;
}

TEST_F(SoftwareTest, ACulledFaceReachesNoHook) {
  Face(VO_SF_FACE_CULLED);
  Run(GL_TRIANGLES, VO_AssembleTrianglesSw, {10, 20, 30});
  Run(GL_QUADS, VO_AssemblePointsSw, {10, 20, 30, 40});
  // The list is not cleared between the two runs, so this one check covers both assemblers.
  EXPECT_TRUE(received.empty());
}

}  // namespace
