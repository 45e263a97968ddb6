// The facing test of the facing hooks: each completed triangle's orientation from the window
// positions of its vertices; a triangle that turns onto a culled face is not emitted and the
// facing hook of the mode takes over; a degenerate one never changes the face; strips invert
// every other test and fans keep their first vertex.
#include <gtest/gtest.h>

#include <array>
#include <ostream>
#include <string>
#include <vector>

#include "fast_hooks_fixture.h"
#include "geometry/facing.h"

namespace {

using fast_test::FastHooksWorld;

struct FacingCase {
  const char* name;
  VO_VertexHook hook;
  GLenum mode;
  uint32_t face;  // the front-face winding, and the face the primitive starts on
  std::vector<std::array<float, 2>> points;
  size_t draws;
  bool culledAtEnd;  // the facing hook stands in at glEnd
};

void PrintTo(const FacingCase& c, std::ostream* os) { *os << c.name; }

// Window positions; with the front face 0 the triangle (10,10) (10,50) (50,10) is front-facing.
const FacingCase kCases[] = {
    {"FrontThenBackTriangle", VO_XformVertexAffineFacing, GL_TRIANGLES, 0,
     {{10, 10}, {10, 50}, {50, 10}, {10, 10}, {50, 10}, {10, 50}}, 1, true},
    {"BackTriangleFirst", VO_XformVertexAffineFacingSlot, GL_TRIANGLES, 0,
     {{10, 10}, {50, 10}, {10, 50}}, 0, true},
    {"PerspectiveBackTriangle", VO_XformVertexPerspFacing, GL_TRIANGLES, 0,
     {{10, 10}, {10, 50}, {50, 10}, {10, 10}, {50, 10}, {10, 50}}, 1, true},
    {"GeneralBackTriangle", VO_XformVertexGeneral, GL_TRIANGLES, 0,
     {{10, 10}, {10, 50}, {50, 10}, {10, 10}, {50, 10}, {10, 50}}, 1, true},
    // The front face is 1 here: the degenerate triangle would turn to 0, the culled back face.
    {"DegenerateTriangleKeepsTheFace", VO_XformVertexAffineFacing, GL_TRIANGLES, 1,
     {{10, 10}, {20, 20}, {30, 30}, {10, 10}, {50, 10}, {10, 50}}, 2, false},
    {"StripOfOneWinding", VO_XformVertexAffineFacing, GL_TRIANGLE_STRIP, 0,
     {{10, 10}, {10, 50}, {50, 10}, {50, 50}, {90, 10}}, 3, false},
    {"StripTurningOver", VO_XformVertexAffineFacing, GL_TRIANGLE_STRIP, 0,
     {{10, 10}, {10, 50}, {50, 10}, {5, 5}}, 1, true},
    // The third triangle's first vertex is the fan's: against the one before, it would turn.
    {"FanKeepsItsFirstVertex", VO_XformVertexAffineFacing, GL_TRIANGLE_FAN, 0,
     {{10, 10}, {10, 50}, {50, 50}, {80, 60}}, 2, false},
};

class FacingTest : public FastHooksWorld, public ::testing::WithParamInterface<FacingCase> {
 protected:
  void SetUp() override {
    FastHooksWorld::SetUp();
    if (HasFatalFailure()) return;
    VO_StateBlock& s = vo_liveState;
    s.stateFlags |= VO_SF_FACING | VO_SF_CULL_FACE | VO_SF_FACE_FILL;
    s.cullFaceMode = GL_BACK;
    s.frontFace = GetParam().face;
    s.currentFace = GetParam().face;
  }
};

TEST_P(FacingTest, CulledTrianglesProduceNoEvent) {
  const FacingCase& c = GetParam();
  VO_StateBlock& s = vo_liveState;
  if (c.mode == GL_TRIANGLE_FAN) s.stateFlags |= VO_SF_FACING_PIVOT;
  if (c.hook == VO_XformVertexPerspFacing) UsePerspective(1.0f);
  UseHook(c.hook);
  s.savedVertexHook = c.hook;
  s.savedVertex4Hook = VO_XformVertexGeneral;
  Begin(c.mode);
  for (const auto& p : c.points) VO_FastVertex2f(p[0], p[1]);
  const VO_VertexHook atEnd = s.vertexHook;
  VO_End();
  VO_Flush();
  EXPECT_EQ(Draws().size(), c.draws);
  EXPECT_EQ(atEnd == VO_FacingVertexPolygon, c.culledAtEnd);
  EXPECT_EQ(s.currentFace != c.face, c.culledAtEnd);
}

INSTANTIATE_TEST_SUITE_P(Faces, FacingTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
