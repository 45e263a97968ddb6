// Feedback mode on a context of the simulated board, through the proc table: the float stream
// of points, lines and triangles for every feedback type, line strips, clipped polygons, lit
// and textured vertices, glPassThrough, the overflow and the errors of the render-mode commands.
#include <gtest/gtest.h>

#include <array>
#include <initializer_list>
#include <vector>

#include "gl_context_fixture.h"
#include "render_mode.h"

namespace {

using gl_test::Gl;

// Feedback y lies 0.001 above the window y: the viewport's offset keeps pixel centres off the
// edges.
constexpr float kY = 0.001f;

class FeedbackTest : public gl_test::GlContextTest {
 protected:
  void SetUp() override {
    GlContextTest::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_NE(Current(context_test::kRgbaPlain), nullptr);
    PixelSpace();
    buffer.assign(256, -7.0f);
  }
  void Start(GLenum type, GLsizei size = 256) {
    Gl<VO_CMD_FeedbackBuffer>()(size, type, buffer.data());
    ASSERT_EQ(Gl<VO_CMD_RenderMode>()(GL_FEEDBACK), 0);
  }
  // Ends feedback mode; the floats written.
  std::vector<float> Stop() {
    const GLint count = Gl<VO_CMD_RenderMode>()(GL_RENDER);
    EXPECT_EQ(Error(), GLenum{GL_NO_ERROR});
    if (count < 0) return {-1.0f};
    return {buffer.begin(), buffer.begin() + count};
  }
  static void Vertices(GLenum mode, std::initializer_list<std::array<float, 3>> vertices) {
    Gl<VO_CMD_Begin>()(mode);
    for (const auto& v : vertices) Gl<VO_CMD_Vertex3f>()(v[0], v[1], v[2]);
    Gl<VO_CMD_End>()();
  }
  std::vector<GLfloat> buffer;
};

void ExpectStream(const std::vector<float>& got, const std::vector<float>& want) {
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) EXPECT_FLOAT_EQ(got[i], want[i]) << "float " << i;
}

// One vertex (10, 20, 0) of colour (1, 0.5, 0.25, 0.75) and texture coordinates
// (0.5, 0.25, 0.75, 2) as each type writes it.
struct TypeCase {
  GLenum type;
  std::vector<float> vertex;
};

const TypeCase kTypes[] = {
    {GL_2D, {10, 20 + kY}},
    {GL_3D, {10, 20 + kY, 0.5f}},
    {GL_3D_COLOR, {10, 20 + kY, 0.5f, 1, 0.5f, 0.25f, 0.75f}},
    {GL_3D_COLOR_TEXTURE, {10, 20 + kY, 0.5f, 1, 0.5f, 0.25f, 0.75f, 0.5f, 0.25f, 0.75f, 2}},
    // w is 1.0 and r, q are written as given.
    {GL_4D_COLOR_TEXTURE, {10, 20 + kY, 0.5f, 1, 1, 0.5f, 0.25f, 0.75f, 0.5f, 0.25f, 0.75f, 2}},
};

class FeedbackTypeTest : public FeedbackTest, public testing::WithParamInterface<TypeCase> {};

TEST_P(FeedbackTypeTest, APointALineAndATriangleWriteTheirTokensAndVertices) {
  const TypeCase& c = GetParam();
  Start(c.type);
  Gl<VO_CMD_Color4f>()(1.0f, 0.5f, 0.25f, 0.75f);
  Gl<VO_CMD_TexCoord4f>()(0.5f, 0.25f, 0.75f, 2.0f);
  Vertices(GL_POINTS, {{10, 20, 0}});
  Vertices(GL_LINES, {{10, 20, 0}, {10, 20, 0}});
  Vertices(GL_TRIANGLES, {{10, 20, 0}, {10, 20, 0}, {10, 20, 0}});
  std::vector<float> want = {VO_POINT_TOKEN};
  auto vertex = [&] { want.insert(want.end(), c.vertex.begin(), c.vertex.end()); };
  vertex();
  want.push_back(VO_LINE_RESET_TOKEN);
  vertex(), vertex();
  want.push_back(VO_POLYGON_TOKEN);
  want.push_back(3.0f);
  vertex(), vertex(), vertex();
  ExpectStream(Stop(), want);
}

INSTANTIATE_TEST_SUITE_P(Types, FeedbackTypeTest, testing::ValuesIn(kTypes));

TEST_F(FeedbackTest, EverySegmentOfALineStripStartsWithALineReset) {
  Start(GL_2D);
  Vertices(GL_LINE_STRIP, {{10, 20, 0}, {30, 20, 0}, {30, 40, 0}});
  ExpectStream(Stop(), {VO_LINE_RESET_TOKEN, 10, 20 + kY, 30, 20 + kY,
                        VO_LINE_RESET_TOKEN, 30, 20 + kY, 30, 40 + kY});
}

TEST_F(FeedbackTest, APolygonCutByTheWindowEdgeIsWrittenAsClipped) {
  Start(GL_2D);
  // A triangle whose right corner lies beyond the right edge; the clip limit is the edge
  // (x 320) plus 0.061.
  Vertices(GL_TRIANGLES, {{300, 10, 0}, {340, 10, 0}, {300, 50, 0}});
  const float right = 320.061f;
  const float cut = 50.0f - (right - 300.0f);  // where the hypotenuse meets the limit
  const std::vector<float> got = Stop();
  const std::vector<float> want = {
      VO_POLYGON_TOKEN, 3, 300, 10 + kY, right, 10 + kY, right, cut + kY,
      VO_POLYGON_TOKEN, 3, 300, 10 + kY, 300, 50 + kY, right, cut + kY,
  };
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) EXPECT_NEAR(got[i], want[i], 1e-3) << "float " << i;
}

TEST_F(FeedbackTest, APrimitiveOutsideTheWindowWritesNothing) {
  Start(GL_2D);
  Vertices(GL_TRIANGLES, {{400, 10, 0}, {440, 10, 0}, {400, 50, 0}});
  Vertices(GL_POINTS, {{-5, 10, 0}});
  EXPECT_TRUE(Stop().empty());
}

TEST_F(FeedbackTest, LitVerticesCarryTheLitColour) {
  Start(GL_3D_COLOR);
  const GLfloat ambient[4] = {0.25f, 0.5f, 0.75f, 1.0f};
  Gl<VO_CMD_LightModelfv>()(GL_LIGHT_MODEL_AMBIENT, ambient);
  const GLfloat black[4] = {0, 0, 0, 1};
  Gl<VO_CMD_Lightfv>()(GL_LIGHT0, GL_DIFFUSE, black);
  Gl<VO_CMD_Lightfv>()(GL_LIGHT0, GL_SPECULAR, black);
  Gl<VO_CMD_Enable>()(GL_LIGHTING);
  Gl<VO_CMD_Enable>()(GL_LIGHT0);
  // Material ambient 0.2, emission 0: the colour is 0.2 x the model ambient.
  Vertices(GL_POINTS, {{10, 20, 0}});
  const std::vector<float> got = Stop();
  ASSERT_EQ(got.size(), 8u);
  EXPECT_NEAR(got[4], 0.05f, 1e-5);
  EXPECT_NEAR(got[5], 0.1f, 1e-5);
  EXPECT_NEAR(got[6], 0.15f, 1e-5);
  EXPECT_NEAR(got[7], 1.0f, 1e-5);  // the material's diffuse alpha
}

TEST_F(FeedbackTest, TexturedVerticesCarryCoordinatesAfterTheTextureMatrix) {
  Start(GL_3D_COLOR_TEXTURE);
  Gl<VO_CMD_MatrixMode>()(GL_TEXTURE);
  Gl<VO_CMD_Translatef>()(1.0f, 2.0f, 3.0f);
  Gl<VO_CMD_MatrixMode>()(GL_MODELVIEW);
  Gl<VO_CMD_TexCoord4f>()(0.5f, 0.25f, 0.75f, 1.0f);
  Vertices(GL_POINTS, {{10, 20, 0}});
  const std::vector<float> got = Stop();
  ASSERT_EQ(got.size(), 12u);
  EXPECT_FLOAT_EQ(got[8], 1.5f);   // s transformed
  EXPECT_FLOAT_EQ(got[9], 2.25f);  // t transformed
  EXPECT_FLOAT_EQ(got[10], 0.75f);  // r as given
  EXPECT_FLOAT_EQ(got[11], 1.0f);   // q as given
}

TEST_F(FeedbackTest, AFullBufferSetsTheOverflowAndRenderModeReturnsMinusOne) {
  Start(GL_2D, 4);
  Vertices(GL_POINTS, {{10, 20, 0}, {11, 20, 0}});
  EXPECT_EQ(buffer[0], VO_POINT_TOKEN);
  EXPECT_EQ(buffer[3], VO_POINT_TOKEN);
  EXPECT_EQ(buffer[4], -7.0f);  // nothing beyond the size
  EXPECT_EQ(Gl<VO_CMD_RenderMode>()(GL_RENDER), -1);
  // Entering feedback again rewinds the buffer.
  ASSERT_EQ(Gl<VO_CMD_RenderMode>()(GL_FEEDBACK), 0);
  Vertices(GL_POINTS, {{12, 20, 0}});
  EXPECT_EQ(Gl<VO_CMD_RenderMode>()(GL_RENDER), 3);
  EXPECT_FLOAT_EQ(buffer[1], 12.0f);
}

TEST_F(FeedbackTest, PassThroughWritesItsTokenOnlyInFeedbackMode) {
  Gl<VO_CMD_PassThrough>()(5.0f);
  EXPECT_EQ(Error(), GLenum{GL_NO_ERROR});
  EXPECT_EQ(buffer[0], -7.0f);
  Start(GL_2D);
  Gl<VO_CMD_PassThrough>()(5.0f);
  Vertices(GL_POINTS, {{10, 20, 0}});
  Gl<VO_CMD_PassThrough>()(6.0f);
  ExpectStream(Stop(), {VO_PASS_THROUGH_TOKEN, 5, VO_POINT_TOKEN, 10, 20 + kY,
                        VO_PASS_THROUGH_TOKEN, 6});
}

TEST_F(FeedbackTest, AfterFeedbackThePrimitivesReachTheChipAgain) {
  Start(GL_2D);
  Stop();
  vo_liveState.errorCode = GL_NO_ERROR;
  const GLfloat* write = vo_currentContext->feedback.write;
  Vertices(GL_POINTS, {{10, 20, 0}});
  EXPECT_EQ(vo_currentContext->feedback.write, write);
  EXPECT_EQ(vo_liveState.pointRasterHook, nullptr);
}

TEST_F(FeedbackTest, ARasterTokenCarriesTheRasterPositionOnlyWhileItIsValid) {
  Start(GL_3D_COLOR);
  Gl<VO_CMD_Color3f>()(0.0f, 1.0f, 0.0f);
  Gl<VO_CMD_RasterPos2f>()(50.0f, 60.0f);
  Gl<VO_CMD_Color3f>()(1.0f, 0.0f, 0.0f);  // the current colour, not the raster colour
  VO_FeedbackRasterToken(VO_BITMAP_TOKEN);
  Gl<VO_CMD_RasterPos2f>()(-50.0f, 60.0f);  // outside the window: invalid
  VO_FeedbackRasterToken(VO_DRAW_PIXEL_TOKEN);
  // The position as GL_CURRENT_RASTER_POSITION reports it: y is 1.0 below the vertex's.
  ExpectStream(Stop(), {VO_BITMAP_TOKEN, 50, 60 + kY - 1.0f, 0.5f, 0, 1, 0, 1});
}

// ---- Errors ------------------------------------------------------------------------------

TEST_F(FeedbackTest, FeedbackWithoutABufferIsRefusedAndTheModeStays) {
  EXPECT_EQ(Gl<VO_CMD_RenderMode>()(GL_FEEDBACK), 0);
  EXPECT_EQ(Error(), GLenum{GL_INVALID_OPERATION});
  EXPECT_EQ(vo_currentContext->renderMode, GLenum{GL_RENDER});
  // A null buffer counts as none given, whatever its size.
  Gl<VO_CMD_FeedbackBuffer>()(16, GL_2D, nullptr);
  EXPECT_EQ(Gl<VO_CMD_RenderMode>()(GL_FEEDBACK), 0);
  EXPECT_EQ(Error(), GLenum{GL_INVALID_OPERATION});
  EXPECT_EQ(vo_currentContext->renderMode, GLenum{GL_RENDER});
}

TEST_F(FeedbackTest, CommandErrorsComeInTheirOrderAndChangeNothing) {
  struct Case {
    GLsizei size;
    GLenum type;
    GLenum error;
  };
  const Case cases[] = {
      {-1, 0x1234, GL_INVALID_ENUM},    // the type is checked first
      {-1, GL_2D, GL_INVALID_VALUE},
  };
  for (const Case& c : cases) {
    Gl<VO_CMD_FeedbackBuffer>()(c.size, c.type, buffer.data());
    EXPECT_EQ(Error(), c.error);
    EXPECT_EQ(vo_currentContext->feedback.base, nullptr);
  }
  Start(GL_2D);
  GLfloat other[4];
  Gl<VO_CMD_FeedbackBuffer>()(4, GL_3D, other);  // while in feedback mode
  EXPECT_EQ(Error(), GLenum{GL_INVALID_OPERATION});
  EXPECT_EQ(vo_currentContext->feedback.base, buffer.data());
  EXPECT_EQ(Gl<VO_CMD_RenderMode>()(0x1234), 0);
  EXPECT_EQ(Error(), GLenum{GL_INVALID_ENUM});
  Gl<VO_CMD_Begin>()(GL_POINTS);
  EXPECT_EQ(Gl<VO_CMD_RenderMode>()(GL_RENDER), 0);
  Gl<VO_CMD_PassThrough>()(1.0f);
  Gl<VO_CMD_End>()();
  EXPECT_EQ(Error(), GLenum{GL_INVALID_OPERATION});
  EXPECT_EQ(vo_currentContext->renderMode, GLenum{GL_FEEDBACK});
  EXPECT_EQ(vo_currentContext->feedback.write, buffer.data());
}

}  // namespace
