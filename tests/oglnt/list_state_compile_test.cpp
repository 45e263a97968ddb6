// Compiling state commands: errors recorded at compile time are raised where the command
// stood; GL_COMPILE_AND_EXECUTE runs a command once and records one record; a glMatrixMode in
// a list leaves the matrix stack commands on the stack it chose; the matrix records' space
// check.
#include <gtest/gtest.h>

#include <vector>

#include "list_fixture.h"
#include "list_opcodes.h"
#include "state_block.h"

namespace {

using list_test::Error;
using list_test::ExpectSameDraws;
using list_test::Gl;
using list_test::ListWorld;

const GLfloat kV[] = {0.5f, -1.0f, 2.0f, 0.25f};

// ---- Errors recorded at compile time ------------------------------------------------------

TEST_F(ListWorld, ACompileTimeErrorIsRaisedWhenTheListRunsUnlessOneIsPending) {
  Gl<VO_CMD_NewList>()(1, GL_COMPILE);
  Gl<VO_CMD_Lightfv>()(GL_LIGHT0, GL_SHININESS, kV);
  Gl<VO_CMD_PixelMapfv>()(GL_PIXEL_MAP_I_TO_I, -1, kV);
  Gl<VO_CMD_EndList>()();
  EXPECT_EQ(Error(), GLenum{GL_NO_ERROR});
  Gl<VO_CMD_CallList>()(1);
  EXPECT_EQ(Error(), GLenum{GL_INVALID_ENUM});  // the first of the two
  EXPECT_EQ(Error(), GLenum{GL_NO_ERROR});
  Gl<VO_CMD_GenLists>()(-1);  // GL_INVALID_VALUE pending
  Gl<VO_CMD_CallList>()(1);
  EXPECT_EQ(Error(), GLenum{GL_INVALID_VALUE});
  EXPECT_EQ(Error(), GLenum{GL_NO_ERROR});
}

TEST_F(ListWorld, UnderCompileAndExecuteTheCommandRaisesItsErrorAtOnceAndAgainWhenCalled) {
  Gl<VO_CMD_NewList>()(1, GL_COMPILE_AND_EXECUTE);
  Gl<VO_CMD_Materialfv>()(GL_FRONT, GL_SPOT_CUTOFF, kV);
  EXPECT_EQ(Error(), GLenum{GL_INVALID_ENUM});
  Gl<VO_CMD_EndList>()();
  EXPECT_EQ(Words(Filed(1)), (std::vector<uint32_t>{VO_OP_ERROR, GL_INVALID_ENUM}));
  Gl<VO_CMD_CallList>()(1);
  EXPECT_EQ(Error(), GLenum{GL_INVALID_ENUM});
}

// Values are not checked while compiling: the command refuses them when the list runs.
TEST_F(ListWorld, AValueRefusedByTheCommandIsRefusedWhenTheListRuns) {
  Gl<VO_CMD_NewList>()(1, GL_COMPILE);
  Gl<VO_CMD_CullFace>()(0x1234);
  Gl<VO_CMD_LineWidth>()(-1.0f);
  Gl<VO_CMD_EndList>()();
  EXPECT_EQ(Error(), GLenum{GL_NO_ERROR});
  EXPECT_EQ(Words(Filed(1)),
            (std::vector<uint32_t>{VO_OP_CULL_FACE, 0x1234, VO_OP_LINE_WIDTH, FloatWord(-1.0f)}));
  const GLenum cull = vo_liveState.cullFaceMode;
  Gl<VO_CMD_CallList>()(1);
  EXPECT_EQ(Error(), GLenum{GL_INVALID_ENUM});
  EXPECT_EQ(vo_liveState.cullFaceMode, cull);
}

// ---- Compile and execute --------------------------------------------------------------------

// The scalar light command runs the vector setter itself, not the compile table's, so one
// record is written and the light is set once.
TEST_F(ListWorld, GlLightfUnderCompileAndExecuteRecordsOneRecord) {
  Gl<VO_CMD_NewList>()(1, GL_COMPILE_AND_EXECUTE);
  Gl<VO_CMD_Lightf>()(GL_LIGHT1, GL_SPOT_EXPONENT, 12.0f);
  Gl<VO_CMD_LightModelf>()(GL_LIGHT_MODEL_TWO_SIDE, 1.0f);
  Gl<VO_CMD_Materialf>()(GL_FRONT, GL_SHININESS, 20.0f);
  Gl<VO_CMD_EndList>()();
  EXPECT_EQ(Error(), GLenum{GL_NO_ERROR});
  EXPECT_EQ(Words(Filed(1)),
            (std::vector<uint32_t>{VO_OP_LIGHTF, GL_LIGHT1, GL_SPOT_EXPONENT, FloatWord(12.0f),
                                   VO_OP_LIGHT_MODELF, GL_LIGHT_MODEL_TWO_SIDE, FloatWord(1.0f),
                                   VO_OP_MATERIALF, GL_FRONT, GL_SHININESS, FloatWord(20.0f)}));
  EXPECT_EQ(vo_liveState.lights[1].spotExponent, 12.0f);
}

// ---- The matrix mode a list leaves --------------------------------------------------------

TEST_F(ListWorld, PushAndPopAfterAListThatChoseTheProjectionWorkOnTheProjectionStack) {
  auto triangle = [] {
    Gl<VO_CMD_Begin>()(GL_TRIANGLES);
    Gl<VO_CMD_Vertex2f>()(10.0f, 10.0f);
    Gl<VO_CMD_Vertex2f>()(60.0f, 12.0f);
    Gl<VO_CMD_Vertex2f>()(30.0f, 50.0f);
    Gl<VO_CMD_End>()();
  };
  const auto plain = DrawsOf(triangle);
  Gl<VO_CMD_NewList>()(1, GL_COMPILE);
  Gl<VO_CMD_MatrixMode>()(GL_PROJECTION);
  Gl<VO_CMD_EndList>()();
  Gl<VO_CMD_CallList>()(1);
  EXPECT_EQ(context->matrixMode, GLenum{GL_PROJECTION});

  Gl<VO_CMD_PushMatrix>()();
  Gl<VO_CMD_Translatef>()(0.5f, 0.0f, 0.0f);  // in clip units: a quarter of the window
  const auto moved = DrawsOf(triangle);
  Gl<VO_CMD_PopMatrix>()();
  ASSERT_EQ(moved.size(), plain.size());
  EXPECT_NE(moved[0].vertices[0].x, plain[0].vertices[0].x);
  ExpectSameDraws(DrawsOf(triangle), plain);
  // The modelview stack was never touched: popping it underflows.
  Gl<VO_CMD_MatrixMode>()(GL_MODELVIEW);
  Gl<VO_CMD_PopMatrix>()();
  EXPECT_EQ(Error(), GLenum{GL_STACK_UNDERFLOW});
  ExpectSameDraws(DrawsOf(triangle), plain);
}

// ---- Space --------------------------------------------------------------------------------

TEST_F(ListWorld, ADoubleMatrixGoesToAFreshBlockWhenLessThanItsSizeAndTheHeadroomIsFree) {
  Gl<VO_CMD_NewList>()(1, GL_COMPILE);
  // Fill the first block to 96 free bytes: more than the headroom, less than 216.
  const uint32_t fill = VO_LIST_BLOCK_MIN - 96;
  for (uint32_t used = 0; used < fill; used += 8) Gl<VO_CMD_LineWidth>()(1.0f);
  ASSERT_EQ(context->compilingList->currentBlock->Free(), 96u);
  GLdouble m[16] = {};
  m[0] = m[5] = m[10] = m[15] = 1.0;
  Gl<VO_CMD_LoadMatrixd>()(m);
  Gl<VO_CMD_Frustum>()(-1.0, 1.0, -1.0, 1.0, 1.0, 2.0);
  const VO_ListBlock* second = context->compilingList->currentBlock;
  EXPECT_NE(second, context->compilingList->firstBlock);
  EXPECT_EQ(second->used, 132u + 52u);
  Gl<VO_CMD_EndList>()();
  EXPECT_EQ(Error(), GLenum{GL_NO_ERROR});
  EXPECT_EQ(BlockCount(Filed(1)), 2u);
  Gl<VO_CMD_CallList>()(1);
  EXPECT_EQ(Error(), GLenum{GL_NO_ERROR});
}

}  // namespace
