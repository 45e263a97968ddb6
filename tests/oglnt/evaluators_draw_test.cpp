// Evaluators through plain GL calls: a mesh of a bilinear patch and a one-dimensional map reach
// the board as the same draw events as the immediate commands with the evaluated values, and
// the current colour is the one set before the evaluation.
#include <gtest/gtest.h>

#include <vector>

#include "gl_draw_fixture.h"

namespace {

using gl_test::Drawn;

class EvaluatorsDrawTest : public gl_test::GlDrawWorld {};

// The patch's value at (u, v) is (u - 0.5, v - 0.5, 0) exactly at these grid points, its
// colour (u, v, 1 - u, 1).
TEST_F(EvaluatorsDrawTest, AFilledMeshDrawsAsItsQuadStrips) {
  const GLfloat position[] = {-0.5f, -0.5f, 0, -0.5f, 0.5f, 0, 0.5f, -0.5f, 0, 0.5f, 0.5f, 0};
  const GLfloat colour[] = {0, 0, 1, 1, 0, 1, 1, 1, 1, 0, 0, 1, 1, 1, 0, 1};
  glMap2f(GL_MAP2_VERTEX_3, 0, 1, 6, 2, 0, 1, 3, 2, position);
  glMap2f(GL_MAP2_COLOR_4, 0, 1, 8, 2, 0, 1, 4, 2, colour);
  glEnable(GL_MAP2_VERTEX_3);
  glEnable(GL_MAP2_COLOR_4);
  glMapGrid2f(2, 0.0f, 1.0f, 4, 0.0f, 1.0f);
  glColor4f(0.2f, 0.3f, 0.4f, 0.5f);
  glEvalMesh2(GL_FILL, 0, 2, 0, 4);
  const std::vector<Drawn> mesh = TakeDraws();
  ASSERT_EQ(mesh.size(), 2u * 8u);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

  // The current colour stayed the one given before the mesh.
  glBegin(GL_POINTS);
  glVertex2f(0.0f, 0.0f);
  glEnd();
  const std::vector<Drawn> after = TakeDraws();
  glColor4f(0.2f, 0.3f, 0.4f, 0.5f);
  glBegin(GL_POINTS);
  glVertex2f(0.0f, 0.0f);
  glEnd();
  EXPECT_EQ(TakeDraws(), after);

  for (int i = 0; i < 2; ++i) {
    glBegin(GL_QUAD_STRIP);
    for (int j = 4; j >= 0; --j) {
      for (int row : {i, i + 1}) {
        const float u = static_cast<float>(row) * 0.5f;
        const float v = static_cast<float>(j) * 0.25f;
        glColor4f(u, v, 1.0f - u, 1.0f);
        glVertex3f(u - 0.5f, v - 0.5f, 0.0f);
      }
    }
    glEnd();
  }
  EXPECT_EQ(TakeDraws(), mesh);

}

TEST_F(EvaluatorsDrawTest, ALineMeshOfAOneDimensionalMapDrawsItsStrip) {
  const GLdouble line[] = {-0.5, 0.0, 0.0, 0.5, 0.5, 0.0};
  glMap1d(GL_MAP1_VERTEX_3, 0.0, 1.0, 3, 2, line);
  glEnable(GL_MAP1_VERTEX_3);
  glMapGrid1d(4, 0.0, 1.0);
  glEvalMesh1(GL_LINE, 0, 4);
  const std::vector<Drawn> mesh = TakeDraws();
  ASSERT_EQ(mesh.size(), 4u);
  glBegin(GL_LINE_STRIP);
  for (int i = 0; i <= 4; ++i) {
    const float t = static_cast<float>(i) * 0.25f;
    glVertex3f(-0.5f + t, 0.5f * t, 0.0f);
  }
  glEnd();
  EXPECT_EQ(TakeDraws(), mesh);
  glBegin(GL_LINE_STRIP);
  for (int i = 0; i <= 4; ++i) glEvalPoint1(i);
  glEnd();
  EXPECT_EQ(TakeDraws(), mesh);
}

}  // namespace
