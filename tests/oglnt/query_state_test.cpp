// The state query switch through the proc table: every parameter's answer in a fresh context
// and after a change, the conversion of each value kind into each caller kind, the errors that
// leave the caller's array alone, the current attributes after drawing, colour-index contexts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "gl_context_fixture.h"
#include "enable_table.h"
#include "query_state.h"
#include "window_state.h"

namespace {

using gl_test::Gl;

// The window size as doubles, the type in which the table below holds its expected answers. The
// fresh rows for the viewport and the scissor box use them as width and height.
constexpr double kW = context_test::kWindowWidth;
constexpr double kH = context_test::kWindowHeight;

// Asks for a parameter through glGetDoublev into an array filled with -99, so a caller can tell
// from the leftover fill how many values were written. n must be at least the count the query
// writes, or the write runs past the vector. The default of 20 leaves four fill values behind even
// a 16-value matrix. Passing the exact count gives a vector that can be compared whole.
std::vector<double> Doubles(GLenum pname, size_t n = 20) {
  std::vector<double> out(n, -99.0);
  Gl<VO_CMD_GetDoublev>()(pname, out.data());
  return out;
}

// One row of the parameter table: what a fresh context answers, a command that changes the state,
// and the answer after it. A new row needs nothing but an entry in kParams, since the test body
// reads no pname of its own.
struct Param {
  const char* name;
  GLenum pname;
  // The length counts as well as the values: the test expects exactly this many to be written and
  // looks at the element just past them.
  std::vector<double> fresh;
  // A plain function pointer, so the lambdas in the table can't capture anything. They reach state
  // through GL commands or the globals, and the buffers they hand to glSelectBuffer and
  // glFeedbackBuffer are static because GL goes on using that memory after the lambda has
  // returned.
  void (*change)();  // null: the answer does not change
  // Left empty in the rows with a null change, where it is never read. It can equal fresh where a
  // command must have no effect: glIndexf(3) leaves the current index of an RGBA context at 1.
  std::vector<double> changed;
};

// Both matrices must be defined above kParams, whose entries copy them while the file's globals
// are being initialised in order of definition.
const std::vector<double> kIdentity = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
// GL stores matrices by column, so glTranslatef(2, 3, 4) on the identity shows up in elements 12,
// 13 and 14, not in 3, 7 and 11.
const std::vector<double> kTranslated = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 2, 3, 4, 1};

// State whose commands are not built yet (pixel store and transfer, the accumulation clear,
// the client arrays) is changed here directly.
#define P(pname) #pname, pname
// clang-format off
const Param kParams[] = {
    {P(GL_CURRENT_COLOR), {1, 1, 1, 1}, [] { Gl<VO_CMD_Color4f>()(0.5f, 0.25f, 0, 1); }, {0.5, 0.25, 0, 1}},
    {P(GL_CURRENT_INDEX), {1}, [] { Gl<VO_CMD_Indexf>()(3); }, {1}},
    {P(GL_CURRENT_NORMAL), {0, 0, 1}, [] { Gl<VO_CMD_Normal3f>()(0, 1, 0); }, {0, 1, 0}},
    {P(GL_CURRENT_TEXTURE_COORDS), {0, 0, 0, 1}, [] { Gl<VO_CMD_TexCoord2f>()(0.5f, 2); }, {0.5, 2, 0, 1}},
    {P(GL_CURRENT_RASTER_COLOR), {1, 1, 1, 1}, [] { Gl<VO_CMD_Color3f>()(0, 0.5f, 1); Gl<VO_CMD_RasterPos2f>()(0, 0); }, {0, 0.5, 1, 1}},
    {P(GL_CURRENT_RASTER_INDEX), {1}, nullptr, {}},
    {P(GL_CURRENT_RASTER_TEXTURE_COORDS), {0, 0, 0, 1}, [] { Gl<VO_CMD_TexCoord2f>()(0.25f, 0.75f); }, {0.25, 0.75, 0, 1}},
    {P(GL_CURRENT_RASTER_POSITION_VALID), {1}, [] { Gl<VO_CMD_RasterPos2f>()(5, 5); }, {0}},
    {P(GL_CURRENT_RASTER_DISTANCE), {0}, nullptr, {}},
    {P(GL_POINT_SIZE), {1}, [] { Gl<VO_CMD_PointSize>()(2.6f); }, {3}},
    {P(GL_POINT_SIZE_RANGE), {1, 11}, nullptr, {}},
    {P(GL_POINT_SIZE_GRANULARITY), {0.125}, nullptr, {}},
    {P(GL_LINE_WIDTH), {1}, [] { Gl<VO_CMD_LineWidth>()(20); }, {11}},
    {P(GL_LINE_WIDTH_RANGE), {1, 11}, nullptr, {}},
    {P(GL_LINE_WIDTH_GRANULARITY), {1}, nullptr, {}},
    {P(GL_LINE_STIPPLE_PATTERN), {0xFFFF}, [] { Gl<VO_CMD_LineStipple>()(3, 0x0F0F); }, {0x0F0F}},
    {P(GL_LINE_STIPPLE_REPEAT), {1}, [] { Gl<VO_CMD_LineStipple>()(3, 0x0F0F); }, {3}},
    {P(GL_LIST_MODE), {0}, nullptr, {}},
    {P(GL_MAX_LIST_NESTING), {64}, nullptr, {}},
    {P(GL_LIST_BASE), {0}, nullptr, {}},
    {P(GL_LIST_INDEX), {0}, nullptr, {}},
    {P(GL_POLYGON_MODE), {GL_FILL, GL_FILL}, [] { Gl<VO_CMD_PolygonMode>()(GL_BACK, GL_LINE); }, {GL_FILL, GL_LINE}},
    {P(GL_EDGE_FLAG), {1}, [] { Gl<VO_CMD_EdgeFlag>()(GL_FALSE); }, {0}},
    {P(GL_CULL_FACE_MODE), {GL_BACK}, [] { Gl<VO_CMD_CullFace>()(GL_FRONT); }, {GL_FRONT}},
    {P(GL_FRONT_FACE), {GL_CCW}, [] { Gl<VO_CMD_FrontFace>()(GL_CW); }, {GL_CW}},
    {P(GL_LIGHT_MODEL_LOCAL_VIEWER), {0}, [] { Gl<VO_CMD_LightModeli>()(GL_LIGHT_MODEL_LOCAL_VIEWER, 1); }, {1}},
    {P(GL_LIGHT_MODEL_TWO_SIDE), {0}, [] { Gl<VO_CMD_LightModeli>()(GL_LIGHT_MODEL_TWO_SIDE, 1); }, {1}},
    {P(GL_LIGHT_MODEL_AMBIENT), {0.2, 0.2, 0.2, 1}, [] { const GLfloat a[4] = {0.5f, 0.25f, 0, 1}; Gl<VO_CMD_LightModelfv>()(GL_LIGHT_MODEL_AMBIENT, a); }, {0.5, 0.25, 0, 1}},
    {P(GL_SHADE_MODEL), {GL_SMOOTH}, [] { Gl<VO_CMD_ShadeModel>()(GL_FLAT); }, {GL_FLAT}},
    {P(GL_COLOR_MATERIAL_FACE), {GL_FRONT_AND_BACK}, [] { Gl<VO_CMD_ColorMaterial>()(GL_BACK, GL_EMISSION); }, {GL_BACK}},
    {P(GL_COLOR_MATERIAL_PARAMETER), {GL_AMBIENT_AND_DIFFUSE}, [] { Gl<VO_CMD_ColorMaterial>()(GL_BACK, GL_EMISSION); }, {GL_EMISSION}},
    {P(GL_FOG_INDEX), {0}, [] { Gl<VO_CMD_Fogf>()(GL_FOG_INDEX, 5.7f); }, {5}},
    {P(GL_FOG_DENSITY), {1}, [] { Gl<VO_CMD_Fogf>()(GL_FOG_DENSITY, 0.5f); }, {0.5}},
    {P(GL_FOG_START), {0}, [] { Gl<VO_CMD_Fogf>()(GL_FOG_START, 2); }, {2}},
    {P(GL_FOG_END), {1}, [] { Gl<VO_CMD_Fogf>()(GL_FOG_END, 8); }, {8}},
    {P(GL_FOG_MODE), {GL_EXP}, [] { Gl<VO_CMD_Fogi>()(GL_FOG_MODE, GL_LINEAR); }, {GL_LINEAR}},
    {P(GL_FOG_COLOR), {0, 0, 0, 0}, [] { const GLfloat c[4] = {1, 0, 0, 1}; Gl<VO_CMD_Fogfv>()(GL_FOG_COLOR, c); }, {1, 0, 0, 1}},
    {P(GL_DEPTH_RANGE), {0, 1}, [] { Gl<VO_CMD_DepthRange>()(0.25, 0.75); }, {0.25, 0.75}},
    {P(GL_DEPTH_WRITEMASK), {1}, [] { Gl<VO_CMD_DepthMask>()(GL_FALSE); }, {0}},
    {P(GL_DEPTH_CLEAR_VALUE), {1}, [] { Gl<VO_CMD_ClearDepth>()(0.5); }, {0.5}},
    {P(GL_DEPTH_FUNC), {GL_LESS}, [] { Gl<VO_CMD_DepthFunc>()(GL_GEQUAL); }, {GL_GEQUAL}},
    {P(GL_ACCUM_CLEAR_VALUE), {0, 0, 0, 0}, [] { const float c[4] = {0.5f, 0, 0, -0.5f}; std::copy_n(c, 4, vo_currentContext->clearAccum); }, {0.5, 0, 0, -0.5}},
    {P(GL_STENCIL_CLEAR_VALUE), {0}, [] { Gl<VO_CMD_ClearStencil>()(7); }, {7}},
    {P(GL_STENCIL_FUNC), {GL_ALWAYS}, [] { Gl<VO_CMD_StencilFunc>()(GL_EQUAL, 3, 0x0F); }, {GL_EQUAL}},
    {P(GL_STENCIL_VALUE_MASK), {255}, [] { Gl<VO_CMD_StencilFunc>()(GL_EQUAL, 3, 0x0F); }, {0x0F}},
    {P(GL_STENCIL_FAIL), {GL_KEEP}, [] { Gl<VO_CMD_StencilOp>()(GL_ZERO, GL_INCR, GL_INVERT); }, {GL_ZERO}},
    {P(GL_STENCIL_PASS_DEPTH_FAIL), {GL_KEEP}, [] { Gl<VO_CMD_StencilOp>()(GL_ZERO, GL_INCR, GL_INVERT); }, {GL_INCR}},
    {P(GL_STENCIL_PASS_DEPTH_PASS), {GL_KEEP}, [] { Gl<VO_CMD_StencilOp>()(GL_ZERO, GL_INCR, GL_INVERT); }, {GL_INVERT}},
    {P(GL_STENCIL_REF), {0}, [] { Gl<VO_CMD_StencilFunc>()(GL_EQUAL, 3, 0x0F); }, {3}},
    {P(GL_STENCIL_WRITEMASK), {255}, [] { Gl<VO_CMD_StencilMask>()(0x3C); }, {0x3C}},
    {P(GL_MATRIX_MODE), {GL_MODELVIEW}, [] { Gl<VO_CMD_MatrixMode>()(GL_TEXTURE); }, {GL_TEXTURE}},
    {P(GL_VIEWPORT), {0, 0, kW, kH}, [] { Gl<VO_CMD_Viewport>()(10, 20, 30, 40); }, {10, 20, 30, 40}},
    {P(GL_MODELVIEW_STACK_DEPTH), {1}, [] { Gl<VO_CMD_PushMatrix>()(); }, {2}},
    {P(GL_PROJECTION_STACK_DEPTH), {1}, [] { Gl<VO_CMD_MatrixMode>()(GL_PROJECTION); Gl<VO_CMD_PushMatrix>()(); }, {2}},
    {P(GL_TEXTURE_STACK_DEPTH), {1}, [] { Gl<VO_CMD_MatrixMode>()(GL_TEXTURE); Gl<VO_CMD_PushMatrix>()(); }, {2}},
    {P(GL_MODELVIEW_MATRIX), kIdentity, [] { Gl<VO_CMD_Translatef>()(2, 3, 4); }, kTranslated},
    {P(GL_PROJECTION_MATRIX), kIdentity, [] { Gl<VO_CMD_MatrixMode>()(GL_PROJECTION); Gl<VO_CMD_Translatef>()(2, 3, 4); }, kTranslated},
    {P(GL_TEXTURE_MATRIX), kIdentity, [] { Gl<VO_CMD_MatrixMode>()(GL_TEXTURE); Gl<VO_CMD_Translatef>()(2, 3, 4); }, kTranslated},
    {P(GL_ATTRIB_STACK_DEPTH), {0}, nullptr, {}},
    {P(GL_ALPHA_TEST_FUNC), {GL_ALWAYS}, [] { Gl<VO_CMD_AlphaFunc>()(GL_GREATER, 0.5f); }, {GL_GREATER}},
    {P(GL_ALPHA_TEST_REF), {0}, [] { Gl<VO_CMD_AlphaFunc>()(GL_GREATER, 0.5f); }, {0.5}},
    {P(GL_BLEND_DST), {GL_ZERO}, [] { Gl<VO_CMD_BlendFunc>()(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA); }, {GL_ONE_MINUS_SRC_ALPHA}},
    {P(GL_BLEND_SRC), {GL_ONE}, [] { Gl<VO_CMD_BlendFunc>()(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA); }, {GL_SRC_ALPHA}},
    {P(GL_LOGIC_OP_MODE), {GL_COPY}, [] { Gl<VO_CMD_LogicOp>()(GL_XOR); }, {GL_XOR}},
    {P(GL_AUX_BUFFERS), {0}, nullptr, {}},
    {P(GL_DRAW_BUFFER), {GL_BACK}, [] { Gl<VO_CMD_DrawBuffer>()(GL_FRONT); }, {GL_FRONT}},
    {P(GL_READ_BUFFER), {GL_BACK}, [] { Gl<VO_CMD_ReadBuffer>()(GL_FRONT); }, {GL_FRONT}},
    {P(GL_SCISSOR_BOX), {0, 0, kW, kH}, [] { Gl<VO_CMD_Scissor>()(1, 2, 3, 4); }, {1, 2, 3, 4}},
    {P(GL_INDEX_CLEAR_VALUE), {0}, [] { Gl<VO_CMD_ClearIndex>()(3); }, {3}},
    {P(GL_INDEX_WRITEMASK), {0}, nullptr, {}},
    {P(GL_COLOR_CLEAR_VALUE), {0, 0, 0, 0}, [] { Gl<VO_CMD_ClearColor>()(0.5f, 1, 0, 0.25f); }, {0.5, 1, 0, 0.25}},
    {P(GL_COLOR_WRITEMASK), {1, 1, 1, 1}, [] { Gl<VO_CMD_ColorMask>()(0, 1, 0, 1); }, {0, 1, 0, 1}},
    {P(GL_INDEX_MODE), {0}, nullptr, {}},
    {P(GL_RGBA_MODE), {1}, nullptr, {}},
    {P(GL_DOUBLEBUFFER), {1}, nullptr, {}},
    {P(GL_STEREO), {0}, nullptr, {}},
    {P(GL_RENDER_MODE), {GL_RENDER}, [] { static GLuint b[4]; Gl<VO_CMD_SelectBuffer>()(4, b); Gl<VO_CMD_RenderMode>()(GL_SELECT); }, {GL_SELECT}},
    // glHint is ignored: every hint stays GL_DONT_CARE.
    {P(GL_PERSPECTIVE_CORRECTION_HINT), {GL_DONT_CARE}, [] { Gl<VO_CMD_Hint>()(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST); }, {GL_DONT_CARE}},
    {P(GL_POINT_SMOOTH_HINT), {GL_DONT_CARE}, nullptr, {}},
    {P(GL_LINE_SMOOTH_HINT), {GL_DONT_CARE}, nullptr, {}},
    {P(GL_POLYGON_SMOOTH_HINT), {GL_DONT_CARE}, nullptr, {}},
    {P(GL_FOG_HINT), {GL_DONT_CARE}, nullptr, {}},
    {P(GL_PIXEL_MAP_I_TO_I_SIZE), {1}, nullptr, {}},
    {P(GL_PIXEL_MAP_S_TO_S_SIZE), {1}, nullptr, {}},
    {P(GL_PIXEL_MAP_I_TO_R_SIZE), {1}, nullptr, {}},
    {P(GL_PIXEL_MAP_I_TO_G_SIZE), {1}, nullptr, {}},
    {P(GL_PIXEL_MAP_I_TO_B_SIZE), {1}, nullptr, {}},
    {P(GL_PIXEL_MAP_I_TO_A_SIZE), {1}, nullptr, {}},
    {P(GL_PIXEL_MAP_R_TO_R_SIZE), {1}, nullptr, {}},
    {P(GL_PIXEL_MAP_G_TO_G_SIZE), {1}, nullptr, {}},
    {P(GL_PIXEL_MAP_B_TO_B_SIZE), {1}, nullptr, {}},
    {P(GL_PIXEL_MAP_A_TO_A_SIZE), {1}, nullptr, {}},
    {P(GL_UNPACK_SWAP_BYTES), {0}, [] { vo_currentContext->pixel.unpack.swapBytes = 1; }, {1}},
    {P(GL_UNPACK_LSB_FIRST), {0}, [] { vo_currentContext->pixel.unpack.lsbFirst = 1; }, {1}},
    {P(GL_UNPACK_ROW_LENGTH), {0}, [] { vo_currentContext->pixel.unpack.rowLength = 9; }, {9}},
    {P(GL_UNPACK_SKIP_ROWS), {0}, [] { vo_currentContext->pixel.unpack.skipRows = 2; }, {2}},
    {P(GL_UNPACK_SKIP_PIXELS), {0}, [] { vo_currentContext->pixel.unpack.skipPixels = 3; }, {3}},
    {P(GL_UNPACK_ALIGNMENT), {4}, [] { vo_currentContext->pixel.unpack.alignment = 8; }, {8}},
    {P(GL_PACK_SWAP_BYTES), {0}, [] { vo_currentContext->pixel.pack.swapBytes = 1; }, {1}},
    {P(GL_PACK_LSB_FIRST), {0}, [] { vo_currentContext->pixel.pack.lsbFirst = 1; }, {1}},
    {P(GL_PACK_ROW_LENGTH), {0}, [] { vo_currentContext->pixel.pack.rowLength = 9; }, {9}},
    {P(GL_PACK_SKIP_ROWS), {0}, [] { vo_currentContext->pixel.pack.skipRows = 2; }, {2}},
    {P(GL_PACK_SKIP_PIXELS), {0}, [] { vo_currentContext->pixel.pack.skipPixels = 3; }, {3}},
    {P(GL_PACK_ALIGNMENT), {4}, [] { vo_currentContext->pixel.pack.alignment = 1; }, {1}},
    {P(GL_MAP_COLOR), {0}, [] { vo_currentContext->pixel.mapColor = 1; }, {1}},
    {P(GL_MAP_STENCIL), {0}, [] { vo_currentContext->pixel.mapStencil = 1; }, {1}},
    {P(GL_INDEX_SHIFT), {0}, [] { vo_currentContext->pixel.indexShift = 2; }, {2}},
    {P(GL_INDEX_OFFSET), {0}, [] { vo_currentContext->pixel.indexOffset = -3; }, {-3}},
    {P(GL_RED_SCALE), {1}, [] { vo_currentContext->pixel.redScale = 2; }, {2}},
    {P(GL_RED_BIAS), {0}, [] { vo_currentContext->pixel.redBias = 0.5f; }, {0.5}},
    {P(GL_ZOOM_X), {1}, [] { vo_currentContext->pixel.zoomX = 2; vo_currentContext->pixel.zoomY = 3; }, {2}},
    {P(GL_ZOOM_Y), {1}, [] { vo_currentContext->pixel.zoomX = 2; vo_currentContext->pixel.zoomY = 3; }, {3}},
    {P(GL_GREEN_SCALE), {1}, nullptr, {}},
    {P(GL_GREEN_BIAS), {0}, nullptr, {}},
    {P(GL_BLUE_SCALE), {1}, nullptr, {}},
    {P(GL_BLUE_BIAS), {0}, nullptr, {}},
    {P(GL_ALPHA_SCALE), {1}, nullptr, {}},
    {P(GL_ALPHA_BIAS), {0}, nullptr, {}},
    {P(GL_DEPTH_SCALE), {1}, nullptr, {}},
    {P(GL_DEPTH_BIAS), {0}, nullptr, {}},
    {P(GL_MAX_EVAL_ORDER), {30}, nullptr, {}},
    {P(GL_MAX_LIGHTS), {8}, nullptr, {}},
    {P(GL_MAX_CLIP_PLANES), {6}, nullptr, {}},
    {P(GL_MAX_TEXTURE_SIZE), {1024}, nullptr, {}},
    {P(GL_MAX_PIXEL_MAP_TABLE), {65536}, nullptr, {}},
    {P(GL_MAX_ATTRIB_STACK_DEPTH), {16}, nullptr, {}},
    {P(GL_MAX_MODELVIEW_STACK_DEPTH), {32}, nullptr, {}},
    {P(GL_MAX_NAME_STACK_DEPTH), {128}, nullptr, {}},
    {P(GL_MAX_PROJECTION_STACK_DEPTH), {10}, nullptr, {}},
    {P(GL_MAX_TEXTURE_STACK_DEPTH), {10}, nullptr, {}},
    {P(GL_MAX_CLIENT_ATTRIB_STACK_DEPTH), {16}, nullptr, {}},
    {P(GL_SUBPIXEL_BITS), {3}, nullptr, {}},
    {P(GL_INDEX_BITS), {0}, nullptr, {}},
    {P(GL_RED_BITS), {8}, nullptr, {}},
    {P(GL_GREEN_BITS), {8}, nullptr, {}},
    {P(GL_BLUE_BITS), {8}, nullptr, {}},
    {P(GL_ALPHA_BITS), {8}, nullptr, {}},
    {P(GL_DEPTH_BITS), {24}, nullptr, {}},
    {P(GL_STENCIL_BITS), {8}, nullptr, {}},
    {P(GL_ACCUM_RED_BITS), {16}, nullptr, {}},
    {P(GL_ACCUM_GREEN_BITS), {16}, nullptr, {}},
    {P(GL_ACCUM_BLUE_BITS), {16}, nullptr, {}},
    {P(GL_ACCUM_ALPHA_BITS), {16}, nullptr, {}},
    {P(GL_NAME_STACK_DEPTH), {0}, [] { static GLuint b[4]; Gl<VO_CMD_SelectBuffer>()(4, b); Gl<VO_CMD_RenderMode>()(GL_SELECT); Gl<VO_CMD_PushName>()(1); }, {1}},
    {P(GL_MAP1_GRID_DOMAIN), {0, 1}, nullptr, {}},
    {P(GL_MAP1_GRID_SEGMENTS), {1}, nullptr, {}},
    {P(GL_MAP2_GRID_DOMAIN), {0, 1, 0, 1}, nullptr, {}},
    {P(GL_MAP2_GRID_SEGMENTS), {1, 1}, nullptr, {}},
    {P(GL_FEEDBACK_BUFFER_SIZE), {0}, [] { static GLfloat b[8]; Gl<VO_CMD_FeedbackBuffer>()(8, GL_3D, b); }, {8}},
    {P(GL_FEEDBACK_BUFFER_TYPE), {GL_2D}, [] { static GLfloat b[8]; Gl<VO_CMD_FeedbackBuffer>()(8, GL_3D, b); }, {GL_3D}},
    {P(GL_SELECTION_BUFFER_SIZE), {0}, [] { static GLuint b[5]; Gl<VO_CMD_SelectBuffer>()(5, b); }, {5}},
    {P(GL_POLYGON_OFFSET_UNITS), {0}, [] { Gl<VO_CMD_PolygonOffset>()(1.5f, 2.5f); }, {2.5}},
    {P(GL_POLYGON_OFFSET_FACTOR), {0}, [] { Gl<VO_CMD_PolygonOffset>()(1.5f, 2.5f); }, {1.5}},
    {P(GL_TEXTURE_BINDING_1D), {0}, nullptr, {}},
    {P(GL_TEXTURE_BINDING_2D), {0}, nullptr, {}},
    {P(GL_VERTEX_ARRAY_SIZE), {4}, nullptr, {}},
    {P(GL_VERTEX_ARRAY_TYPE), {GL_FLOAT}, nullptr, {}},
    {P(GL_VERTEX_ARRAY_STRIDE), {0}, nullptr, {}},
    {P(GL_NORMAL_ARRAY_TYPE), {GL_FLOAT}, nullptr, {}},
    {P(GL_NORMAL_ARRAY_STRIDE), {0}, nullptr, {}},
    {P(GL_COLOR_ARRAY_SIZE), {4}, nullptr, {}},
    {P(GL_COLOR_ARRAY_TYPE), {GL_FLOAT}, nullptr, {}},
    {P(GL_COLOR_ARRAY_STRIDE), {0}, nullptr, {}},
    {P(GL_INDEX_ARRAY_TYPE), {GL_FLOAT}, nullptr, {}},
    {P(GL_INDEX_ARRAY_STRIDE), {0}, nullptr, {}},
    {P(GL_TEXTURE_COORD_ARRAY_SIZE), {4}, nullptr, {}},
    {P(GL_TEXTURE_COORD_ARRAY_TYPE), {GL_FLOAT}, nullptr, {}},
    {P(GL_TEXTURE_COORD_ARRAY_STRIDE), {0}, nullptr, {}},
    {P(GL_EDGE_FLAG_ARRAY_STRIDE), {0}, nullptr, {}},
    // Capabilities.
    {P(GL_DITHER), {1}, [] { Gl<VO_CMD_Disable>()(GL_DITHER); }, {0}},
    {P(GL_LIGHT3), {0}, [] { Gl<VO_CMD_Enable>()(GL_LIGHT3); }, {1}},
    {P(GL_CLIP_PLANE5), {0}, [] { Gl<VO_CMD_Enable>()(GL_CLIP_PLANE5); }, {1}},
    {P(GL_MAP2_VERTEX_4), {0}, [] { Gl<VO_CMD_Enable>()(GL_MAP2_VERTEX_4); }, {1}},
    {P(GL_POLYGON_OFFSET_LINE), {0}, [] { Gl<VO_CMD_Enable>()(GL_POLYGON_OFFSET_LINE); }, {1}},
    {P(GL_EDGE_FLAG_ARRAY), {0}, [] { vo_liveState.clientArrayEnable |= VO_ClientArrayBit(GL_EDGE_FLAG_ARRAY); }, {1}},
};
// clang-format on
#undef P

// Runs one table row per test. gtest builds a new fixture and calls SetUp for each row, which is
// what lets a row push a matrix or enter select mode without undoing it.
class QueryParamTest : public gl_test::GlContextTest, public testing::WithParamInterface<Param> {
 protected:
  void SetUp() override {
    GlContextTest::SetUp();
    // A failed ASSERT in the base SetUp returns only from that function, so the failure has to be
    // looked for here before a context is asked for.
    if (HasFatalFailure()) return;
    // Has to succeed before the row runs, because several change functions write through
    // vo_currentContext without testing it.
    ASSERT_NE(Current(context_test::kRgbaFull), nullptr);
    // The first viewport of a context is the window's; glViewport makes the answer exact.
    Gl<VO_CMD_Viewport>()(0, 0, context_test::kWindowWidth, context_test::kWindowHeight);
  }
  // Queries the parameter and compares both the values and their number. want must hold fewer than
  // 20 values, as the element after the last one is read too; the longest rows, the matrices, have
  // 16.
  static void Expect(const Param& p, const std::vector<double>& want) {
    // The comparison needs a small margin because 0.2 in the light model ambient comes back as the
    // float 0.2f, about 3e-9 away from the double 0.2.
    const std::vector<double> got = Doubles(p.pname);
    // Values are kept as floats; colours pass through the colour scale.
    for (size_t i = 0; i < want.size(); ++i) EXPECT_NEAR(got[i], want[i], 1e-7) << "value " << i;
    // The -99 that Doubles put there must survive. For a four-value colour this is got[4], so a
    // query that wrote a fifth value would fail here.
    EXPECT_EQ(got[want.size()], -99.0) << "no more values than the parameter has";
    // GL_NO_ERROR is a plain int constant; the braces turn it into a GLenum so that both sides of
    // the comparison have the same unsigned type.
    EXPECT_EQ(Error(), GLenum{GL_NO_ERROR});
  }
};

// The default is checked before the change runs, so the second check can't pass on a value that
// was there all along, except in rows where the two are meant to be equal. Some rows expect an
// adjusted value: glPointSize(2.6) answers 3 and glLineWidth(20) answers 11, the top of the width
// range.
TEST_P(QueryParamTest, AnswersItsDefaultThenTheChangedValue) {
  const Param& p = GetParam();
  Expect(p, p.fresh);
  // Constants, and state whose change is not exercised, end here with only the default checked.
  if (p.change == nullptr) return;
  p.change();
  // Read before the next query so that an error raised by the changing command is reported here
  // and not blamed on the query that follows.
  EXPECT_EQ(Error(), GLenum{GL_NO_ERROR});
  Expect(p, p.changed);
}

INSTANTIATE_TEST_SUITE_P(Params, QueryParamTest, testing::ValuesIn(kParams),
                         [](const testing::TestParamInfo<Param>& info) {
                           // Skips the three characters of "GL_", so GL_FOG_MODE becomes the test
                           // name FOG_MODE. The text comes from the P macro. gtest needs the names
                           // to be unique, so a pname can have only one row.
                           return std::string(info.param.name + 3);
                         });

// ---- The conversion matrix -------------------------------------------------------------

struct ConversionCase {
  // Also the source of the test name, in which every character other than a letter or digit
  // becomes an underscore.
  const char* what;
  VO_ValueKind kind;
  float value;  // as a float, an integer or a byte by the kind
  // Expected from both the float and the double conversion. It equals the input in every row: even
  // the normalised 5 comes back as 5, since the cut to the range applies only to integers.
  float asFloat;
  // The normalised rows fit value times 2^31, held to the int32 range: 0.5 gives 1073741824, -0.25
  // gives -536870912, and 1.0 would give 2147483648, one too many, so INT32_MAX is expected. Plain
  // floats are rounded instead, and one too large for an integer behaves differently: 1e10 gives
  // INT32_MIN where the normalised 5 gives INT32_MAX.
  int32_t asInt;
  // Tests the stored value against zero, not the converted integer: 0.125 rounds to the integer 0
  // but is still GL_TRUE.
  GLboolean asBool;
};

// Negative zero compares equal to zero but has its sign bit set. It must convert to GL_FALSE,
// which a test for any nonzero bit would get wrong, and must keep its sign as a float.
constexpr float kNegZero = -0.0f;
// clang-format off
const ConversionCase kConversions[] = {
    {"float 2.6",        VO_ValueKind::FLOAT, 2.6f, 2.6f, 3, GL_TRUE},
    {"float -2.6",       VO_ValueKind::FLOAT, -2.6f, -2.6f, -3, GL_TRUE},  // to the nearest
    {"float -2.5",       VO_ValueKind::FLOAT, -2.5f, -2.5f, -3, GL_TRUE},  // halves away from 0
    {"float 0.125",      VO_ValueKind::FLOAT, 0.125f, 0.125f, 0, GL_TRUE},
    {"float -0.0",       VO_ValueKind::FLOAT, kNegZero, kNegZero, 0, GL_FALSE},
    {"float 1e10",       VO_ValueKind::FLOAT, 1e10f, 1e10f, INT32_MIN, GL_TRUE},
    {"integer 7",        VO_ValueKind::INTEGER, 7, 7, 7, GL_TRUE},
    {"integer 0",        VO_ValueKind::INTEGER, 0, 0, 0, GL_FALSE},
    {"boolean 1",        VO_ValueKind::BOOLEAN, 1, 1, 1, GL_TRUE},
    {"normalised 1.0",   VO_ValueKind::NORMALISED, 1.0f, 1.0f, INT32_MAX, GL_TRUE},
    {"normalised 0.5",   VO_ValueKind::NORMALISED, 0.5f, 0.5f, 1073741824, GL_TRUE},
    {"normalised -1.0",  VO_ValueKind::NORMALISED, -1.0f, -1.0f, INT32_MIN, GL_TRUE},
    {"normalised 5",     VO_ValueKind::NORMALISED, 5.0f, 5.0f, INT32_MAX, GL_TRUE},
    {"normalised -0.25", VO_ValueKind::NORMALISED, -0.25f, -0.25f, -536870912, GL_TRUE},
    {"normalised -0.0",  VO_ValueKind::NORMALISED, kNegZero, kNegZero, 0, GL_FALSE},
};
// clang-format on

class ConversionTest : public testing::TestWithParam<ConversionCase> {};

// Calls the converter directly with hand-made values, so it needs no window or context. Each row
// goes through all four caller kinds.
TEST_P(ConversionTest, EachValueKindReachesEachCallerKind) {
  const ConversionCase& c = GetParam();
  VO_StateValues values{};
  values.kind = c.kind;
  // With a count of one, the second element of each output array below is a guard that must keep
  // its fill.
  values.count = 1;
  values.floats[0] = c.value;
  values.integers[0] = static_cast<int32_t>(c.value);
  values.booleans[0] = static_cast<uint8_t>(c.value);
  float f[2] = {0, -9};
  double d[2] = {0, -9};
  int32_t i[2] = {0, -9};
  // 7 is neither GL_TRUE nor GL_FALSE, so the first element shows whether it was written at all,
  // whichever answer is expected.
  GLboolean b[2] = {7, 7};
  // The context is null in all four calls: the value kinds in kConversions are converted from the
  // values alone. The scaled colours are tested further down on a real context.
  VO_ConvertStateValues(nullptr, values, VO_CallerKind::FLOAT, f);
  VO_ConvertStateValues(nullptr, values, VO_CallerKind::DOUBLE, d);
  VO_ConvertStateValues(nullptr, values, VO_CallerKind::INTEGER, i);
  VO_ConvertStateValues(nullptr, values, VO_CallerKind::BOOLEAN, b);
  EXPECT_EQ(f[0], c.asFloat);
  // EXPECT_EQ treats -0.0 and 0.0 as equal, so the sign needs its own check.
  EXPECT_EQ(std::signbit(f[0]), std::signbit(c.asFloat));
  // The double must be the widened float, not the decimal it was written as: 2.6f widens to about
  // 2.5999999, which is not equal to the double 2.6.
  EXPECT_EQ(d[0], static_cast<double>(c.asFloat));
  EXPECT_EQ(i[0], c.asInt);
  EXPECT_EQ(b[0], c.asBool);
  EXPECT_EQ(f[1], -9.0f);  // one value written
  EXPECT_EQ(d[1], -9.0);
  EXPECT_EQ(i[1], -9);
  EXPECT_EQ(b[1], 7);
}

INSTANTIATE_TEST_SUITE_P(Kinds, ConversionTest, testing::ValuesIn(kConversions),
                         [](const testing::TestParamInfo<ConversionCase>& info) {
                           std::string name;
                           // "float 2.6" becomes float_2_6 and "float -2.6" becomes float__2_6, so
                           // the minus sign still tells them apart. Labels that differ only in
                           // which punctuation they use would collide. The cast is needed because
                           // std::isalnum is undefined for a negative char.
                           for (const char* p = info.param.what; *p != 0; ++p)
                             name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                           return name;
                         });

// ---- On a context -------------------------------------------------------------------------

class QueryTest : public gl_test::GlContextTest {
 protected:
  void SetUp() override {
    GlContextTest::SetUp();
    if (HasFatalFailure()) return;
    context = Current(context_test::kRgbaFull);
    ASSERT_NE(context, nullptr);
  }
  // Null until SetUp has made the context current. The tests use it to look at the context's own
  // copies of the state beside what the queries answer.
  VO_Context* context = nullptr;
};

// Colours and normals follow the normalised rule on their way to integers. The stored colour is
// not clamped to 0..1 first, so an alpha of -1 reaches INT32_MIN, while a normal of length 5 stops
// at INT32_MAX.
TEST_F(QueryTest, ColoursAndNormalsSpanTheIntegerRange) {
  Gl<VO_CMD_Color4f>()(1.0f, 0.5f, 0.0f, -1.0f);
  GLint color[4];
  Gl<VO_CMD_GetIntegerv>()(GL_CURRENT_COLOR, color);
  EXPECT_EQ(std::vector<GLint>(color, color + 4),
            (std::vector<GLint>{INT32_MAX, 1073741824, 0, INT32_MIN}));
  Gl<VO_CMD_Normal3f>()(0.0f, 0.0f, 5.0f);
  GLint normal[3];
  Gl<VO_CMD_GetIntegerv>()(GL_CURRENT_NORMAL, normal);
  EXPECT_EQ(std::vector<GLint>(normal, normal + 3), (std::vector<GLint>{0, 0, INT32_MAX}));
}

// Constants take the same conversions as changeable state. The granularity of 0.125 shows it: as
// an integer it rounds to 0, as a boolean it is true.
TEST_F(QueryTest, ConstantsInEveryCallerKind) {
  GLint range[2];
  Gl<VO_CMD_GetIntegerv>()(GL_POINT_SIZE_RANGE, range);
  EXPECT_EQ(range[0], 1);
  EXPECT_EQ(range[1], 11);
  // Starts at -1 so that the expected 0 can only come from the query.
  GLint granularity = -1;
  Gl<VO_CMD_GetIntegerv>()(GL_POINT_SIZE_GRANULARITY, &granularity);
  EXPECT_EQ(granularity, 0);
  GLboolean on = GL_FALSE;
  Gl<VO_CMD_GetBooleanv>()(GL_POINT_SIZE_GRANULARITY, &on);
  EXPECT_EQ(on, GL_TRUE);
  // Compared with the functions that supply the limits instead of with fixed numbers, which is why
  // this parameter has no row in kParams.
  GLint dims[2];
  Gl<VO_CMD_GetIntegerv>()(GL_MAX_VIEWPORT_DIMS, dims);
  EXPECT_EQ(dims[0], VO_MaxViewportWidth());
  EXPECT_EQ(dims[1], VO_MaxViewportHeight());
}

TEST_F(QueryTest, AScaledColourIsFourValuesInBufferUnitsAndBooleansTestTheStoredOnes) {
  const GLfloat fog[4] = {1.0f, 0.5f, 0.0f, 0.25f};
  Gl<VO_CMD_Fogfv>()(GL_FOG_COLOR, fog);
  double d[5] = {0, 0, 0, 0, -9};
  Gl<VO_CMD_GetDoublev>()(GL_FOG_COLOR, d);
  // One step of an 8-bit channel, 1/255 or about 0.0039, is allowed because the colour is scaled
  // to buffer units and back. The parameter table can use its far tighter margin for the fog
  // colour because that row holds only zeros and ones.
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(d[i], fog[i], 1.0 / 255) << i;
  EXPECT_EQ(d[4], -9.0);
  GLint ints[4];
  // Only the components given as 1 and 0 are checked as integers. The scaling may shift 0.5 and
  // 0.25 slightly, and the integer range would magnify that shift.
  Gl<VO_CMD_GetIntegerv>()(GL_FOG_COLOR, ints);
  EXPECT_EQ(ints[0], INT32_MAX);
  EXPECT_EQ(ints[2], 0);
  GLboolean b[4];
  Gl<VO_CMD_GetBooleanv>()(GL_FOG_COLOR, b);
  EXPECT_EQ(std::vector<GLboolean>(b, b + 4), (std::vector<GLboolean>{1, 1, 0, 1}));
}

// The first case is a valid parameter asked for at a forbidden time; the others are values the
// query doesn't accept at any time. The two buffer pointers belong to glGetPointerv. All four
// entry points are tried in each case.
TEST_F(QueryTest, ErrorsLeaveTheCallersArrayUntouched) {
  struct Case {
    GLenum pname;
    bool inBegin;
    GLenum error;
  };
  const Case cases[] = {
      {GL_CURRENT_COLOR, true, GL_INVALID_OPERATION},
      {0x1234, false, GL_INVALID_ENUM},
      {GL_CLIENT_ATTRIB_STACK_DEPTH, false, GL_INVALID_ENUM},
      {GL_FEEDBACK_BUFFER_POINTER, false, GL_INVALID_ENUM},
      {GL_SELECTION_BUFFER_POINTER, false, GL_INVALID_ENUM},
  };
  for (const Case& c : cases) {
    if (c.inBegin) Gl<VO_CMD_Begin>()(GL_POINTS);
    // The fills are values that none of these queries would return, so any write, even a partial
    // one, shows up in the loop below.
    float f[4] = {-5, -5, -5, -5};
    double d[4] = {-5, -5, -5, -5};
    GLint i[4] = {-5, -5, -5, -5};
    GLboolean b[4] = {9, 9, 9, 9};
    Gl<VO_CMD_GetFloatv>()(c.pname, f);
    Gl<VO_CMD_GetDoublev>()(c.pname, d);
    Gl<VO_CMD_GetIntegerv>()(c.pname, i);
    Gl<VO_CMD_GetBooleanv>()(c.pname, b);
    // The primitive must be closed before Error() is called, as glGetError is itself not allowed
    // between glBegin and glEnd.
    if (c.inBegin) Gl<VO_CMD_End>()();
    for (int k = 0; k < 4; ++k) {
      EXPECT_EQ(f[k], -5.0f);
      EXPECT_EQ(d[k], -5.0);
      EXPECT_EQ(i[k], -5);
      EXPECT_EQ(b[k], 9);
    }
    EXPECT_EQ(Error(), c.error) << std::hex << c.pname;
    // Checked after the error has been read: no failure mark may remain to affect the next case.
    EXPECT_EQ(vo_liveState.callFailed, GLenum{GL_NO_ERROR});
  }
}

// Each attribute is last set at a different point: the normal before the second vertex, the
// colour, texture coordinates and edge flag before the third. A query that looked only at what was
// given with the last vertex would miss the normal.
TEST_F(QueryTest, CurrentAttributesAfterDrawingAreTheLastOnesSet) {
  Gl<VO_CMD_Begin>()(GL_TRIANGLES);
  Gl<VO_CMD_Color3f>()(1, 0, 0);
  Gl<VO_CMD_Normal3f>()(1, 0, 0);
  Gl<VO_CMD_TexCoord2f>()(1, 1);
  Gl<VO_CMD_Vertex2f>()(10, 10);
  Gl<VO_CMD_Color3f>()(0, 1, 0);
  Gl<VO_CMD_Normal3f>()(0, 1, 0);
  Gl<VO_CMD_Vertex2f>()(20, 10);
  Gl<VO_CMD_Color3f>()(0, 0, 1);
  Gl<VO_CMD_TexCoord2f>()(3, 4);
  Gl<VO_CMD_EdgeFlag>()(GL_FALSE);
  Gl<VO_CMD_Vertex2f>()(10, 20);
  Gl<VO_CMD_End>()();
  // The next primitive starts in the record after the last one drawn.
  Gl<VO_CMD_Begin>()(GL_TRIANGLES);
  // A single vertex draws no triangle and sets no attribute, so the answers below must have been
  // carried over from the triangle before it.
  Gl<VO_CMD_Vertex2f>()(10, 10);
  Gl<VO_CMD_End>()();
  // Exact comparison works because these values have exact float forms. The alpha of 1 comes from
  // glColor3f, and the 0 and 1 that end the texture coordinates from glTexCoord2f.
  EXPECT_EQ(Doubles(GL_CURRENT_COLOR, 4), (std::vector<double>{0, 0, 1, 1}));
  EXPECT_EQ(Doubles(GL_CURRENT_NORMAL, 3), (std::vector<double>{0, 1, 0}));
  EXPECT_EQ(Doubles(GL_CURRENT_TEXTURE_COORDS, 4), (std::vector<double>{3, 4, 0, 1}));
  EXPECT_EQ(Doubles(GL_EDGE_FLAG, 1), (std::vector<double>{0}));
}

// Lighting computes another colour for each vertex, and that result must not replace the one the
// caller set. The components are multiples of 0.25, exact in binary, so no margin is needed.
TEST_F(QueryTest, WithLightingOnTheCurrentColourIsTheOneSetNotTheLitOne) {
  Gl<VO_CMD_Enable>()(GL_LIGHTING);
  Gl<VO_CMD_Enable>()(GL_LIGHT0);
  Gl<VO_CMD_Begin>()(GL_TRIANGLES);
  Gl<VO_CMD_Color4f>()(0.25f, 0.5f, 0.75f, 1.0f);
  Gl<VO_CMD_Vertex2f>()(10, 10);
  Gl<VO_CMD_Vertex2f>()(20, 10);
  Gl<VO_CMD_Vertex2f>()(10, 20);
  Gl<VO_CMD_End>()();
  EXPECT_EQ(Doubles(GL_CURRENT_COLOR, 4), (std::vector<double>{0.25, 0.5, 0.75, 1}));
}

TEST_F(QueryTest, QueriesWriteTheirValuesBackIntoTheContextCopies) {
  Gl<VO_CMD_Viewport>()(4, 5, 60, 70);
  GLint viewport[4];
  Gl<VO_CMD_GetIntegerv>()(GL_VIEWPORT, viewport);
  // The context holds the viewport as floats, and the query must have refreshed that copy along
  // with the caller's integers.
  EXPECT_EQ(std::vector<float>(context->viewport, context->viewport + 4),
            (std::vector<float>{4, 5, 60, 70}));
  Gl<VO_CMD_Translatef>()(1, 2, 3);
  // Wipes the context's copy after the translation and before the query. If the query only read
  // the matrix without storing it, the zeros would still be there afterwards.
  std::fill_n(context->modelviewStack.top->matrix, 16, 0.0f);
  GLfloat m[16];
  Gl<VO_CMD_GetFloatv>()(GL_MODELVIEW_MATRIX, m);
  // Element 12 is the x translation and element 15 the bottom right corner, both 1 after
  // glTranslatef(1, 2, 3), so neither can be a leftover zero.
  EXPECT_EQ(context->modelviewStack.top->matrix[12], 1.0f);
  EXPECT_EQ(context->modelviewStack.top->matrix[15], 1.0f);
}

// Dithering is on in a new context and the other four are off, so both answers are covered. The
// boolean is compared with glIsEnabled, then the float with the boolean.
TEST_F(QueryTest, CapabilitiesAnswerAsGlIsEnabledDoes) {
  for (GLenum cap : {GLenum{GL_DITHER}, GLenum{GL_LIGHTING}, GLenum{GL_CLIP_PLANE0},
                     GLenum{GL_TEXTURE_GEN_Q}, GLenum{GL_VERTEX_ARRAY}}) {
    GLboolean b = 9;
    Gl<VO_CMD_GetBooleanv>()(cap, &b);
    EXPECT_EQ(b, Gl<VO_CMD_IsEnabled>()(cap)) << std::hex << cap;
    GLfloat f = -1;
    Gl<VO_CMD_GetFloatv>()(cap, &f);
    EXPECT_EQ(f, b != 0 ? 1.0f : 0.0f);
  }
}

using QueryIndexTest = gl_test::GlContextTest;

TEST_F(QueryIndexTest, AColourIndexContextAnswersItsModeAndIndex) {
  VO_Context* context = Current(context_test::kIndexSingle12);
  ASSERT_NE(context, nullptr);
  // Taken before any query so that the comparison further down can show that these two fields,
  // unlike the viewport, are left as they were.
  const uint8_t formatFlags[2] = {context->colorIndexMode, context->rgbaMode};
  EXPECT_EQ(Doubles(GL_INDEX_MODE, 1), (std::vector<double>{1}));
  EXPECT_EQ(Doubles(GL_RGBA_MODE, 1), (std::vector<double>{0}));
  EXPECT_EQ(context->colorIndexMode, formatFlags[0]);  // nothing written back
  EXPECT_EQ(context->rgbaMode, formatFlags[1]);
  // In a colour-index context glIndexi does take effect, unlike glIndexf in the RGBA context of
  // the parameter table. The buffer sizes swap roles as well: 12 index bits and no red bits.
  Gl<VO_CMD_Indexi>()(9);
  EXPECT_EQ(Doubles(GL_CURRENT_INDEX, 1), (std::vector<double>{9}));
  EXPECT_EQ(Doubles(GL_INDEX_BITS, 1), (std::vector<double>{12}));
  EXPECT_EQ(Doubles(GL_RED_BITS, 1), (std::vector<double>{0}));
}

}  // namespace
