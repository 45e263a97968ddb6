// Selection mode on a context of the simulated board, through the proc table: hit records with
// their name counts, depths and names, the overflow inside a record, the name-stack limits and
// errors, and primitives that are clipped away or culled.
#include <gtest/gtest.h>

#include <array>
#include <initializer_list>
#include <vector>

#include "gl_context_fixture.h"
#include "render_mode.h"

namespace {

using gl_test::Gl;

// Object z 1..-1 is window depth 0..1; the hit record holds depth x 0xFFFFFFFF.
GLuint DepthWord(float objectZ) {
  const double depth = (1.0 - static_cast<double>(objectZ)) / 2.0;
  return static_cast<GLuint>(static_cast<double>(static_cast<float>(depth)) * 4294967295.0);
}

class SelectTest : public gl_test::GlContextTest {
 protected:
  void SetUp() override {
    GlContextTest::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_NE(Current(context_test::kRgbaPlain), nullptr);
    PixelSpace();
  }
  void Start(GLsizei size = 512) {
    buffer.assign(600, 0xA5A5A5A5u);
    Gl<VO_CMD_SelectBuffer>()(size, buffer.data());
    ASSERT_EQ(Gl<VO_CMD_RenderMode>()(GL_SELECT), 0);
    Gl<VO_CMD_InitNames>()();
  }
  GLint Stop() { return Gl<VO_CMD_RenderMode>()(GL_RENDER); }
  static void Triangle(float z0, float z1, float z2, float x = 10.0f) {
    Gl<VO_CMD_Begin>()(GL_TRIANGLES);
    Gl<VO_CMD_Vertex3f>()(x, 10.0f, z0);
    Gl<VO_CMD_Vertex3f>()(x + 20.0f, 10.0f, z1);
    Gl<VO_CMD_Vertex3f>()(x, 30.0f, z2);
    Gl<VO_CMD_End>()();
  }
  std::vector<GLuint> buffer;
};

TEST_F(SelectTest, AHitWithoutNamesHoldsItsCountAndDepths) {
  Start();
  Triangle(0.5f, 0.0f, -0.5f);
  EXPECT_EQ(Stop(), 1);
  EXPECT_EQ(buffer[0], 0u);
  EXPECT_EQ(buffer[1], DepthWord(0.5f));
  EXPECT_EQ(buffer[2], DepthWord(-0.5f));
  EXPECT_EQ(buffer[3], 0xA5A5A5A5u);
}

TEST_F(SelectTest, TwoNamesAndTheDepthsOfEveryPrimitiveUntilTheStackChanges) {
  Start();
  Gl<VO_CMD_PushName>()(7);
  Gl<VO_CMD_PushName>()(9);
  Triangle(0.0f, 0.0f, 0.0f);
  Triangle(0.75f, 0.25f, 0.25f);  // the same record: its minimum and maximum widen
  Triangle(-0.25f, -0.25f, -0.25f);
  Gl<VO_CMD_LoadName>()(11);  // closes the record
  Triangle(1.0f, 1.0f, 1.0f);
  EXPECT_EQ(Stop(), 2);
  const std::vector<GLuint> want = {
      2, DepthWord(0.75f), DepthWord(-0.25f), 7, 9,
      2, 0u,               0u,                7, 11,
  };
  EXPECT_EQ(std::vector<GLuint>(buffer.begin(), buffer.begin() + 10), want);
  EXPECT_EQ(DepthWord(-1.0f), 0xFFFFFFFFu);
}

TEST_F(SelectTest, AFullStackOf128NamesAndThe129thPush) {
  Start();
  for (GLuint name = 1; name <= 128; ++name) Gl<VO_CMD_PushName>()(name);
  EXPECT_EQ(Error(), GLenum{GL_NO_ERROR});
  Gl<VO_CMD_PushName>()(129);
  EXPECT_EQ(Error(), GLenum{GL_STACK_OVERFLOW});
  Triangle(0.0f, 0.0f, 0.0f);
  EXPECT_EQ(Stop(), 1);
  EXPECT_EQ(buffer[0], 128u);
  for (GLuint i = 0; i < 128; ++i) ASSERT_EQ(buffer[3 + i], i + 1);
  EXPECT_EQ(buffer[131], 0xA5A5A5A5u);
}

TEST_F(SelectTest, AnOverflowInTheMiddleOfARecordFillsTheBufferAndReturnsMinusOne) {
  Start(4);
  Gl<VO_CMD_PushName>()(5);
  Gl<VO_CMD_PushName>()(6);
  Triangle(0.0f, 0.0f, 0.0f);
  EXPECT_EQ(buffer[0], 2u);
  EXPECT_EQ(buffer[3], 5u);
  EXPECT_EQ(buffer[4], 0xA5A5A5A5u);  // the second name did not fit
  Gl<VO_CMD_LoadName>()(8);
  Triangle(0.0f, 0.0f, 0.0f);  // nothing more once full
  EXPECT_EQ(buffer[4], 0xA5A5A5A5u);
  EXPECT_EQ(Stop(), -1);
}

TEST_F(SelectTest, PopAndLoadOnAnEmptyStackFail) {
  Start();
  Gl<VO_CMD_PopName>()();
  EXPECT_EQ(Error(), GLenum{GL_STACK_UNDERFLOW});
  Gl<VO_CMD_LoadName>()(3);
  EXPECT_EQ(Error(), GLenum{GL_INVALID_OPERATION});
  Triangle(0.0f, 0.0f, 0.0f);
  EXPECT_EQ(Stop(), 1);
  EXPECT_EQ(buffer[0], 0u);
}

TEST_F(SelectTest, NameCommandsOutsideSelectionModeDoNothing) {
  Gl<VO_CMD_PushName>()(3);
  Gl<VO_CMD_PopName>()();
  Gl<VO_CMD_PopName>()();
  Gl<VO_CMD_LoadName>()(3);
  EXPECT_EQ(Error(), GLenum{GL_NO_ERROR});
  EXPECT_EQ(vo_currentContext->select.top, vo_currentContext->select.nameStack);
}

TEST_F(SelectTest, ClippedAwayAndCulledPrimitivesRecordNoHit) {
  Start();
  Triangle(0.0f, 0.0f, 0.0f, 500.0f);  // beyond the right edge
  Gl<VO_CMD_Enable>()(GL_CULL_FACE);
  Gl<VO_CMD_Begin>()(GL_TRIANGLES);  // clockwise: a back face
  Gl<VO_CMD_Vertex3f>()(10.0f, 10.0f, 0.0f);
  Gl<VO_CMD_Vertex3f>()(10.0f, 30.0f, 0.0f);
  Gl<VO_CMD_Vertex3f>()(30.0f, 10.0f, 0.0f);
  Gl<VO_CMD_End>()();
  EXPECT_EQ(Stop(), 0);
  // A triangle cut by the edge records the depths of what is left.
  Start();
  Triangle(0.5f, 0.5f, -0.5f, 310.0f);
  EXPECT_EQ(Stop(), 1);
  EXPECT_EQ(buffer[1], DepthWord(0.5f));
}

TEST_F(SelectTest, SelectBufferErrorsAndAModeWithoutABuffer) {
  EXPECT_EQ(Gl<VO_CMD_RenderMode>()(GL_SELECT), 0);
  EXPECT_EQ(Error(), GLenum{GL_INVALID_OPERATION});
  EXPECT_EQ(vo_currentContext->renderMode, GLenum{GL_RENDER});
  GLuint words[4];
  Gl<VO_CMD_SelectBuffer>()(-1, words);
  EXPECT_EQ(Error(), GLenum{GL_INVALID_VALUE});
  EXPECT_EQ(vo_currentContext->select.buffer, nullptr);
  Start();
  Gl<VO_CMD_SelectBuffer>()(4, words);
  EXPECT_EQ(Error(), GLenum{GL_INVALID_OPERATION});
  EXPECT_EQ(vo_currentContext->select.buffer, buffer.data());
}

}  // namespace
