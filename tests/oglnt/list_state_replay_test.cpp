// State commands in lists set what they set when made immediately: for one representative
// change per attribute group (and for matrices, grids and the attribute stack), the group's state and what a triangle then draws after the list
// (compiled, then called) equal those after the same commands made on a context of its own;
// compiling changes nothing, and compiling and executing at once changes it as the commands do.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "attrib_group_cases.h"

namespace {

using attrib_test::AttribWorld;
using attrib_test::Gl;
using attrib_test::GroupCase;
using attrib_test::kGroupCases;
using attrib_test::Words;

class CompiledGroupTest : public AttribWorld, public ::testing::WithParamInterface<GroupCase> {
 protected:
  // The cases whose change writes a context field itself (their commands do not exist yet):
  // compiling changes the state too.
  static bool WritesFieldsDirectly(const GroupCase& c) {
    const std::string name = c.name;
    return name == "Accum" || name == "Hint" || name == "List" || name == "PixelMode";
  }
  // The state and the drawing the commands leave on a context of their own.
  void Immediately(const GroupCase& c, Words* state, Drawn* drawn) {
    ASSERT_NE(Current(context_test::kRgbaFull), nullptr);
    Gl<VO_CMD_PolygonStipple>()(std::vector<GLubyte>(128, 0xFF).data());
    c.change();
    ASSERT_EQ(TakeError(), GLenum{GL_NO_ERROR});
    *state = ReadCurrent(c);
    *drawn = Draw();
  }
};

TEST_P(CompiledGroupTest, AListSetsWhatTheCommandsSet) {
  const GroupCase& c = GetParam();
  const Words before = ReadCurrent(c);
  Gl<VO_CMD_NewList>()(1, GL_COMPILE);
  c.change();
  Gl<VO_CMD_EndList>()();
  ASSERT_EQ(TakeError(), GLenum{GL_NO_ERROR});
  if (!WritesFieldsDirectly(c)) {
    EXPECT_EQ(ReadCurrent(c), before) << "compiling changes nothing";
  }
  Gl<VO_CMD_CallList>()(1);
  EXPECT_EQ(TakeError(), GLenum{GL_NO_ERROR});
  const Words called = ReadCurrent(c);
  const Drawn calledDrawn = Draw();

  Words immediate;
  Drawn immediateDrawn;
  Immediately(c, &immediate, &immediateDrawn);
  EXPECT_EQ(called, immediate);
  EXPECT_EQ(calledDrawn, immediateDrawn);
}

TEST_P(CompiledGroupTest, CompileAndExecuteSetsItOnceAndTheCallSetsItAgain) {
  const GroupCase& c = GetParam();
  Words immediate;
  Drawn immediateDrawn;
  Immediately(c, &immediate, &immediateDrawn);

  ASSERT_NE(Current(context_test::kRgbaFull), nullptr);
  Gl<VO_CMD_PolygonStipple>()(std::vector<GLubyte>(128, 0xFF).data());
  Gl<VO_CMD_NewList>()(1, GL_COMPILE_AND_EXECUTE);
  c.change();
  Gl<VO_CMD_EndList>()();
  EXPECT_EQ(TakeError(), GLenum{GL_NO_ERROR});
  EXPECT_EQ(ReadCurrent(c), immediate);
  EXPECT_EQ(Draw(), immediateDrawn);
  // Drawing worked derived state out (light vectors among it): the call is judged by what it
  // draws.
  Gl<VO_CMD_CallList>()(1);
  EXPECT_EQ(TakeError(), GLenum{GL_NO_ERROR});
  EXPECT_EQ(Draw(), immediateDrawn);
}

using C = VO_Context;
using S = VO_StateBlock;

// State commands no group case makes: matrices, evaluator grids and the attribute stack.
const GroupCase kMoreCases[] = {
    {"Matrices", 0,
     [] {
       const GLfloat m[16] = {1, 0, 0, 0, 0, 2, 0, 0, 0, 0, 1, 0, 0.25f, 0, 0, 1};
       const GLdouble d[16] = {1, 0.5, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
       Gl<VO_CMD_MatrixMode>()(GL_PROJECTION);
       Gl<VO_CMD_PushMatrix>()();
       Gl<VO_CMD_LoadIdentity>()();
       Gl<VO_CMD_Frustum>()(-1.0, 1.0, -1.0, 1.0, 1.0, 4.0);
       Gl<VO_CMD_Ortho>()(-2.0, 2.0, -2.0, 2.0, -1.0, 1.0);
       Gl<VO_CMD_PopMatrix>()();
       Gl<VO_CMD_MatrixMode>()(GL_MODELVIEW);
       Gl<VO_CMD_LoadMatrixf>()(m);
       Gl<VO_CMD_MultMatrixd>()(d);
       Gl<VO_CMD_Rotated>()(30.0, 0.0, 0.0, 1.0);
       Gl<VO_CMD_Scalef>()(0.5f, 0.75f, 1.0f);
       Gl<VO_CMD_Translated>()(0.125, -0.25, 0.0);
       Gl<VO_CMD_PushMatrix>()();
       Gl<VO_CMD_Rotatef>()(10.0f, 1.0f, 0.0f, 0.0f);
     },
     [](const C& c, const S&) {
       return attrib_test::WordsOf(c.matrixMode, c.modelviewStack.level, c.modelviewStack.top->matrix,
                                   c.projectionStack.level, c.projectionStack.top->matrix);
     }},
    {"Grids", 0,
     [] {
       Gl<VO_CMD_MapGrid1f>()(7, 0.25f, 0.75f);
       Gl<VO_CMD_MapGrid2d>()(3, 0.0, 1.0, 5, -1.0, 2.0);
     },
     [](const C&, const S& s) { return attrib_test::WordsOf(s.mapGrid1, s.mapGrid2); }},
    {"AttribStack", 0,
     [] {
       Gl<VO_CMD_LineWidth>()(3.0f);
       Gl<VO_CMD_PushAttrib>()(GL_LINE_BIT | GL_POINT_BIT);
       Gl<VO_CMD_LineWidth>()(5.0f);
       Gl<VO_CMD_PointSize>()(4.0f);
       Gl<VO_CMD_PopAttrib>()();
       Gl<VO_CMD_PushAttrib>()(GL_FOG_BIT);
       Gl<VO_CMD_Fogf>()(GL_FOG_START, 2.0f);
     },
     [](const C& c, const S& s) {
       return attrib_test::WordsOf(s.lineWidth, s.pointSize, s.fogStart,
                                   static_cast<uint32_t>(c.attribStackTop - c.attribStack));
     }},
};

// glPolygonStipple is an image record, compiled by the image-record work; until then it is not
// recorded.
std::vector<GroupCase> StateCases() {
  std::vector<GroupCase> cases;
  for (const GroupCase& c : kGroupCases) {
    if (c.mask != GL_POLYGON_STIPPLE_BIT) cases.push_back(c);
  }
  cases.insert(cases.end(), std::begin(kMoreCases), std::end(kMoreCases));
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Groups, CompiledGroupTest, ::testing::ValuesIn(StateCases()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
