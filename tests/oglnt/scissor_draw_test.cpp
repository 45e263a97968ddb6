// glScissor through the proc table with the scissor test on: edges as far off as the integer
// range allows scissor nothing away, an empty box everything.
#include <gtest/gtest.h>

#include <climits>

#include "board/simulated_board.h"
#include "gl_context_fixture.h"

namespace {

using gl_test::Gl;

class ScissorDrawTest : public gl_test::GlContextTest {
 protected:
  // Triangles the board drew for one triangle inside the window.
  size_t DrawnAfterScissor(GLint x, GLint y, GLsizei width, GLsizei height) {
    Gl<VO_CMD_Enable>()(GL_SCISSOR_TEST);
    Gl<VO_CMD_Scissor>()(x, y, width, height);
    const size_t before = core_test::Board().records().draws.size();
    Gl<VO_CMD_Begin>()(GL_TRIANGLES);
    Gl<VO_CMD_Vertex2f>()(10.0f, 10.0f);
    Gl<VO_CMD_Vertex2f>()(30.0f, 10.0f);
    Gl<VO_CMD_Vertex2f>()(10.0f, 30.0f);
    Gl<VO_CMD_End>()();
    Gl<VO_CMD_Flush>()();
    EXPECT_EQ(Error(), GLenum{GL_NO_ERROR});
    return core_test::Board().records().draws.size() - before;
  }
};

TEST_F(ScissorDrawTest, TheLargestBoxScissorsNothingAway) {
  ASSERT_NE(Current(context_test::kRgbaPlain), nullptr);
  PixelSpace();
  EXPECT_EQ(DrawnAfterScissor(0, 0, INT_MAX, INT_MAX), 1u);
  EXPECT_EQ(DrawnAfterScissor(-1000000000, -1000000000, 2000000000, 2000000000), 1u);
  EXPECT_EQ(DrawnAfterScissor(0, 0, 0, 0), 0u);
}

}  // namespace
