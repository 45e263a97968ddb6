// The records the compile routines write: the stored forms of the attribute commands (colours
// as four floats converted once, integers kept where the command keeps its type, padding
// zero), the texture-state pass before glBegin, the call records and the error record; the
// state commands' records (GL order, vectors by their pname's value count, layouts of their
// own, error records for refused pnames and counts, the texture pass armed again); and the
// executors and size routines agreeing on the bytes of each record.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <ostream>
#include <vector>

#include "list_fixture.h"
#include "list_opcodes.h"
#include "state_block.h"

namespace {

using list_test::Error;
using list_test::Gl;
using list_test::ListWorld;

// Copies the bits rather than converting the value, so 1.0f gives 0x3F800000, not 1. Records are
// compared word for word, which makes every float expectation exact: a result one rounding step
// away fails, and 0.0f differs from -0.0f.
uint32_t F(float value) {
  uint32_t word;
  std::memcpy(&word, &value, 4);
  return word;
}

// The two words of a double, low first.
std::vector<uint32_t> D(double value) {
  // The words come out in memory order, so low first holds on a little-endian machine: 1.0 gives 0
  // and then 0x3FF00000.
  uint32_t words[2];
  std::memcpy(words, &value, 8);
  return {words[0], words[1]};
}

// Joins runs of words in the order given. A case needs it when its record holds a double, because
// D returns a vector and cannot stand as a single word in a braced list.
std::vector<uint32_t> Cat(std::initializer_list<std::vector<uint32_t>> parts) {
  std::vector<uint32_t> all;
  for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// The bit pattern of 1.0f, which is also the alpha expected from the three-component colour
// commands.
constexpr uint32_t kOne = 0x3F800000u;
// Expected for a signed byte colour of 0. Signed components map as (2c + 1) / 255, so -128 gives
// -255/255 = -1, 127 gives 255/255 = 1 and 0 gives 1/255, not zero.
constexpr uint32_t kByteStep = 0x3B808081u;  // nearest to 1/255

// One compile test: the commands to issue and the complete contents the list must then have. The
// name becomes part of the gtest test name, so it must be unique within its table and use only
// letters, digits and underscores.
struct RecordCase {
  const char* name;
  // Held as a function so that the GL calls run inside the test body, between glNewList and
  // glEndList, and not while the table is being initialised.
  std::function<void()> compile;
  // Opcodes and arguments of every record in the list, end to end. A case that issues several
  // commands lists their records in issue order.
  std::vector<uint32_t> words;
};

// gtest finds this by argument-dependent lookup and uses it to show a failing parameter by name.
void PrintTo(const RecordCase& c, std::ostream* os) { *os << c.name; }

// Expected floats are written with the arithmetic that must match bit for bit: the byte 128 is
// multiplied by the rounded 1.0f / 255.0f, which need not equal a direct division by 255. Shorts
// share a word with the earlier value in the low half, so (-1, 2, 3) becomes 0x0002FFFF and
// 0x00000003, the unused upper half being zero.
const RecordCase kRecords[] = {
    {"Color3ubAsFourFloats", [] { Gl<VO_CMD_Color3ub>()(255, 0, 128); },
     {VO_OP_COLOR4FV, kOne, 0, F(128 * (1.0f / 255.0f)), kOne}},
    {"Color3bSigned", [] { Gl<VO_CMD_Color3b>()(-128, 127, 0); },
     {VO_OP_COLOR4FV, F(-1.0f), kOne, kByteStep, kOne}},
    {"Color4uiFullIsOne",
     [] { Gl<VO_CMD_Color4ui>()(0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu); },
     {VO_OP_COLOR4FV, kOne, kOne, kOne, kOne}},
    {"Color4dvRounded",
     [] {
       // None of these values is exact in binary, so the case checks the narrowing: each stored
       // word must equal the nearest float, such as 0.1f for 0.1.
       const GLdouble v[] = {0.1, 0.2, 0.3, 0.4};
       Gl<VO_CMD_Color4dv>()(v);
     },
     {VO_OP_COLOR4FV, F(0.1f), F(0.2f), F(0.3f), F(0.4f)}},
    {"Normal3sAsThreeFloats", [] { Gl<VO_CMD_Normal3s>()(-32768, 32767, 0); },
     {VO_OP_NORMAL3FV, F(-1.0f), kOne, F(1.0f / 65535.0f)}},
    {"Vertex2iByValue", [] { Gl<VO_CMD_Vertex2i>()(3, 4); }, {VO_OP_VERTEX2FV, F(3.0f), F(4.0f)}},
    {"Vertex4s", [] { Gl<VO_CMD_Vertex4s>()(1, -2, 3, 4); },
     {VO_OP_VERTEX4FV, F(1.0f), F(-2.0f), F(3.0f), F(4.0f)}},
    {"TexCoord1s", [] { Gl<VO_CMD_TexCoord1s>()(-2); }, {VO_OP_TEX_COORD1FV, F(-2.0f)}},
    {"TexCoord3dv",
     [] {
       const GLdouble v[] = {1.5, 2.5, 3.5};
       Gl<VO_CMD_TexCoord3dv>()(v);
     },
     {VO_OP_TEX_COORD3FV, F(1.5f), F(2.5f), F(3.5f)}},
    {"RasterPos2sTwoShortsInAWord", [] { Gl<VO_CMD_RasterPos2s>()(1, 2); },
     {VO_OP_RASTER_POS2SV, 0x00020001u}},
    {"RasterPos3sPaddedWithZero", [] { Gl<VO_CMD_RasterPos3s>()(-1, 2, 3); },
     {VO_OP_RASTER_POS3SV, 0x0002FFFFu, 0x00000003u}},
    {"RasterPos2dKeepsDoubles", [] { Gl<VO_CMD_RasterPos2d>()(1.0, -2.0); },
     {VO_OP_RASTER_POS2DV, 0, 0x3FF00000u, 0, 0xC0000000u}},
    {"IndexsInTheLowHalf", [] { Gl<VO_CMD_Indexs>()(-2); }, {VO_OP_INDEXSV, 0x0000FFFEu}},
    {"Indexi", [] { Gl<VO_CMD_Indexi>()(7); }, {VO_OP_INDEXIV, 7}},
    {"EdgeFlagInTheFirstByte", [] { Gl<VO_CMD_EdgeFlag>()(GL_TRUE); }, {VO_OP_EDGE_FLAGV, 1}},
    {"RectsvBothCorners",
     [] {
       // The corners arrive through two separate pointers, but the record holds the values
       // themselves, one word for each corner, and no pointer to the caller's arrays.
       const GLshort a[] = {1, 2};
       const GLshort b[] = {3, 4};
       Gl<VO_CMD_Rectsv>()(a, b);
     },
     {VO_OP_RECTSV, 0x00020001u, 0x00040003u}},
    {"TheFirstBeginRecordsTheTextureStatePass",
     [] {
       // The pass is written ahead of the first glBegin only. Nothing between the two primitives
       // touches texture state, so the second glBegin is recorded alone.
       Gl<VO_CMD_Begin>()(GL_LINES);
       Gl<VO_CMD_End>()();
       Gl<VO_CMD_Begin>()(GL_POINTS);
       Gl<VO_CMD_End>()();
     },
     {VO_OP_PROCESS_TEXTURE_STATE, VO_OP_BEGIN, GL_LINES, VO_OP_END, VO_OP_BEGIN, GL_POINTS,
      VO_OP_END}},
    {"ACallMakesTheNextBeginRecordThePassAgain",
     [] {
       Gl<VO_CMD_Begin>()(GL_POINTS);
       Gl<VO_CMD_End>()();
       // What list 77 will do when it runs cannot be known while compiling, and it may change
       // texture state. The pass before the first glBegin therefore no longer covers the next one.
       Gl<VO_CMD_CallList>()(77);
       Gl<VO_CMD_Begin>()(GL_POINTS);
       Gl<VO_CMD_End>()();
     },
     {VO_OP_PROCESS_TEXTURE_STATE, VO_OP_BEGIN, GL_POINTS, VO_OP_END, VO_OP_CALL_LIST, 77,
      VO_OP_PROCESS_TEXTURE_STATE, VO_OP_BEGIN, GL_POINTS, VO_OP_END}},
    {"CallListsCopiesTheNamesAndPadsWithZero",
     [] {
       // Three names of two bytes make six bytes, padded to eight. The bytes are copied as they
       // stand and not decoded into names: 01 02 00 05 reads as the word 0x05000201, and FF FF
       // with two zero bytes as 0x0000FFFF.
       const GLubyte names[] = {0x01, 0x02, 0x00, 0x05, 0xFF, 0xFF};
       Gl<VO_CMD_CallLists>()(3, GL_2_BYTES, names);
     },
     {VO_OP_CALL_LISTS, 3, GL_2_BYTES, 0x05000201u, 0x0000FFFFu}},
    {"CallListsOfNoNames", [] { Gl<VO_CMD_CallLists>()(0, GL_UNSIGNED_INT, nullptr); },
     {VO_OP_CALL_LISTS, 0, GL_UNSIGNED_INT}},
    {"CallListsOfAnUnknownTypeIsAnErrorRecord",
     [] {
       // The array is valid and the count is fine, so the type alone causes the refusal. The error
       // record replaces the call record, leaving no trace of the count or names.
       const GLuint names[] = {1};
       Gl<VO_CMD_CallLists>()(1, GL_DOUBLE, names);
     },
     {VO_OP_ERROR, GL_INVALID_ENUM}},
    // The byte count of so many names does not fit 32 bits: refused before any allocation.
    {"CallListsTooLargeForMemory",
     [] {
       // INT_MAX names of four bytes come to 8589934588 bytes, while 32 bits reach 4294967295. The
       // array holds a single name, so a copy of the claimed count would run far past its end.
       const GLuint names[] = {1};
       Gl<VO_CMD_CallLists>()(INT_MAX, GL_UNSIGNED_INT, names);
     },
     {VO_OP_ERROR, GL_OUT_OF_MEMORY}},
    {"ListBase", [] { Gl<VO_CMD_ListBase>()(9); }, {VO_OP_LIST_BASE, 9}},
};

// Four different values, all exact as floats, so a record shows both how many were taken and in
// which order: a spot direction stops before 0.25 and a shininess takes only 0.5. The -1.0 must be
// stored unclamped, even as a colour.
const GLfloat kV[] = {0.5f, -1.0f, 2.0f, 0.25f};
// The integer counterpart of kV. The negative entry is stored in two's complement, so -8 appears
// as 0xFFFFFFF8.
const GLint kI[] = {7, -8, 9, 10};

// The state commands: arguments in GL order, vectors of as many values as the pname takes,
// layouts of their own, error records in place of refused pnames and counts.
const RecordCase kStateRecords[] = {
    {"LightfvSpotDirectionThreeValues",
     [] { Gl<VO_CMD_Lightfv>()(GL_LIGHT0, GL_SPOT_DIRECTION, kV); },
     {VO_OP_LIGHTFV, GL_LIGHT0, GL_SPOT_DIRECTION, F(0.5f), F(-1.0f), F(2.0f)}},
    {"LightfvPositionFourValues", [] { Gl<VO_CMD_Lightfv>()(GL_LIGHT2, GL_POSITION, kV); },
     {VO_OP_LIGHTFV, GL_LIGHT2, GL_POSITION, F(0.5f), F(-1.0f), F(2.0f), F(0.25f)}},
    {"LightfvShininessIsAnError", [] { Gl<VO_CMD_Lightfv>()(GL_LIGHT0, GL_SHININESS, kV); },
     {VO_OP_ERROR, GL_INVALID_ENUM}},
    {"LightivKeepsIntegers", [] { Gl<VO_CMD_Lightiv>()(GL_LIGHT1, GL_SPOT_EXPONENT, kI); },
     {VO_OP_LIGHTIV, GL_LIGHT1, GL_SPOT_EXPONENT, 7}},
    {"LightfScalar", [] { Gl<VO_CMD_Lightf>()(GL_LIGHT3, GL_SPOT_CUTOFF, 45.0f); },
     {VO_OP_LIGHTF, GL_LIGHT3, GL_SPOT_CUTOFF, F(45.0f)}},
    {"MaterialfvShininessOneValue", [] { Gl<VO_CMD_Materialfv>()(GL_FRONT, GL_SHININESS, kV); },
     {VO_OP_MATERIALFV, GL_FRONT, GL_SHININESS, F(0.5f)}},
    {"MaterialivColorIndexes", [] { Gl<VO_CMD_Materialiv>()(GL_BACK, GL_COLOR_INDEXES, kI); },
     {VO_OP_MATERIALIV, GL_BACK, GL_COLOR_INDEXES, 7, static_cast<uint32_t>(-8), 9}},
    {"LightModelfvAmbient", [] { Gl<VO_CMD_LightModelfv>()(GL_LIGHT_MODEL_AMBIENT, kV); },
     {VO_OP_LIGHT_MODELFV, GL_LIGHT_MODEL_AMBIENT, F(0.5f), F(-1.0f), F(2.0f), F(0.25f)}},
    {"LightModeliTwoSide", [] { Gl<VO_CMD_LightModeli>()(GL_LIGHT_MODEL_TWO_SIDE, 1); },
     {VO_OP_LIGHT_MODELI, GL_LIGHT_MODEL_TWO_SIDE, 1}},
    {"FogfvColourAndDensity",
     [] {
       // Two records of different length follow each other with no separator. The reader has to
       // work out from GL_FOG_COLOR that four values follow, and from GL_FOG_MODE that one does.
       Gl<VO_CMD_Fogfv>()(GL_FOG_COLOR, kV);
       // Passes 7 as the fog mode, which names no mode. The record keeps it as given: compiling
       // checks the pname, because the length depends on it, but not the value.
       Gl<VO_CMD_Fogiv>()(GL_FOG_MODE, kI);
     },
     {VO_OP_FOGFV, GL_FOG_COLOR, F(0.5f), F(-1.0f), F(2.0f), F(0.25f), VO_OP_FOGIV, GL_FOG_MODE,
      7}},
    {"FogivUnknownPname", [] { Gl<VO_CMD_Fogiv>()(GL_FOG_HINT, kI); },
     {VO_OP_ERROR, GL_INVALID_ENUM}},
    {"TexEnvfvOtherPnameIsAnError",
     [] { Gl<VO_CMD_TexEnvfv>()(GL_TEXTURE_ENV, GL_TEXTURE_WRAP_S, kV); },
     {VO_OP_ERROR, GL_INVALID_ENUM}},
    {"TexParameterfvPriorityIsAnError",
     [] { Gl<VO_CMD_TexParameterfv>()(GL_TEXTURE_2D, GL_TEXTURE_PRIORITY, kV); },
     {VO_OP_ERROR, GL_INVALID_ENUM}},
    {"TexParameterivBorderColour",
     [] { Gl<VO_CMD_TexParameteriv>()(GL_TEXTURE_1D, GL_TEXTURE_BORDER_COLOR, kI); },
     {VO_OP_TEX_PARAMETERIV, GL_TEXTURE_1D, GL_TEXTURE_BORDER_COLOR, 7, static_cast<uint32_t>(-8),
      9, 10}},
    {"TexGendDoubleFirst", [] { Gl<VO_CMD_TexGend>()(GL_S, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP); },
     Cat({{VO_OP_TEX_GEND}, D(GL_SPHERE_MAP), {GL_S, GL_TEXTURE_GEN_MODE}})},
    {"TexGendvPlaneFourDoubles",
     [] {
       // In the vector form the doubles come after the coordinate and pname, unlike the scalar
       // glTexGend record, where the double comes first. The whole record is 3 + 4 * 2 = 11 words.
       const GLdouble plane[] = {1.0, 2.0, 3.0, 4.0};
       Gl<VO_CMD_TexGendv>()(GL_T, GL_EYE_PLANE, plane);
     },
     Cat({{VO_OP_TEX_GENDV, GL_T, GL_EYE_PLANE}, D(1.0), D(2.0), D(3.0), D(4.0)})},
    {"PixelMapNegativeSize", [] { Gl<VO_CMD_PixelMapfv>()(GL_PIXEL_MAP_I_TO_I, -1, kV); },
     {VO_OP_ERROR, GL_INVALID_VALUE}},
    {"PixelMapTooLarge", [] { Gl<VO_CMD_PixelMapuiv>()(GL_PIXEL_MAP_I_TO_I, 65537, nullptr); },
     {VO_OP_ERROR, GL_INVALID_VALUE}},
    {"PixelMapusvThreeValuesPadded",
     [] {
       // Three shorts fill six bytes of an eight-byte area. The last value is 0xFFFF so that a
       // sign-extended or uncleared upper half would show; it must be 0x0000FFFF.
       const GLushort values[] = {1, 2, 0xFFFF};
       Gl<VO_CMD_PixelMapusv>()(GL_PIXEL_MAP_I_TO_R, 3, values);
     },
     {VO_OP_PIXEL_MAPUSV, GL_PIXEL_MAP_I_TO_R, 3, 0x00020001u, 0x0000FFFFu}},
    {"PixelMapfvEmpty", [] { Gl<VO_CMD_PixelMapfv>()(GL_PIXEL_MAP_R_TO_R, 0, kV); },
     {VO_OP_PIXEL_MAPFV, GL_PIXEL_MAP_R_TO_R, 0}},
    {"PrioritizeTexturesNamesThenPriorities",
     [] {
       // Both arrays are stored whole, one after the other and not interleaved, so the start of
       // the priorities depends on the count: with three names they begin at the fifth word of the
       // record.
       const GLuint names[] = {3, 4, 5};
       const GLclampf priorities[] = {0.5f, 1.0f, 0.0f};
       Gl<VO_CMD_PrioritizeTextures>()(3, names, priorities);
     },
     {VO_OP_PRIORITIZE_TEXTURES, 3, 3, 4, 5, F(0.5f), F(1.0f), 0}},
    {"PrioritizeTexturesNegativeCount",
     [] { Gl<VO_CMD_PrioritizeTextures>()(-1, nullptr, nullptr); },
     {VO_OP_ERROR, GL_INVALID_VALUE}},
    {"ClipPlaneEquationFirst",
     [] {
       // The doubles follow the one-word opcode directly, with no padding word to align them, and
       // the plane's name comes last.
       const GLdouble equation[] = {1.0, -2.0, 0.5, 4.0};
       Gl<VO_CMD_ClipPlane>()(GL_CLIP_PLANE3, equation);
     },
     Cat({{VO_OP_CLIP_PLANE}, D(1.0), D(-2.0), D(0.5), D(4.0), {GL_CLIP_PLANE3}})},
    {"MapGrid1dDoublesFirst", [] { Gl<VO_CMD_MapGrid1d>()(5, 0.25, 0.75); },
     Cat({{VO_OP_MAP_GRID1D}, D(0.25), D(0.75), {5}})},
    {"MapGrid2dDoublesFirst", [] { Gl<VO_CMD_MapGrid2d>()(5, 0.0, 1.0, 7, -1.0, 2.0); },
     Cat({{VO_OP_MAP_GRID2D}, D(0.0), D(1.0), D(-1.0), D(2.0), {5, 7}})},
    {"MapGrid2fGlOrder", [] { Gl<VO_CMD_MapGrid2f>()(5, 0.0f, 1.0f, 7, -1.0f, 2.0f); },
     {VO_OP_MAP_GRID2F, 5, 0, F(1.0f), 7, F(-1.0f), F(2.0f)}},
    {"ColorMaskOneWord", [] { Gl<VO_CMD_ColorMask>()(GL_TRUE, GL_FALSE, GL_TRUE, GL_FALSE); },
     {VO_OP_COLOR_MASK, 0x00010001u}},
    {"DepthMaskLowByte", [] { Gl<VO_CMD_DepthMask>()(GL_TRUE); }, {VO_OP_DEPTH_MASK, 1}},
    {"LineStipplePatternLowHalf", [] { Gl<VO_CMD_LineStipple>()(3, 0xF0F0); },
     {VO_OP_LINE_STIPPLE, 3, 0xF0F0}},
    {"EvalCoordScalarsAsVectors",
     [] {
       // The scalar commands are stored under the vector opcodes, each keeping its own precision:
       // the double 0.5 takes two words, the floats one each.
       Gl<VO_CMD_EvalCoord1d>()(0.5);
       Gl<VO_CMD_EvalCoord2f>()(0.25f, 0.75f);
       const GLfloat u[] = {0.125f};
       Gl<VO_CMD_EvalCoord1fv>()(u);
     },
     Cat({{VO_OP_EVAL_COORD1DV}, D(0.5), {VO_OP_EVAL_COORD2FV, F(0.25f), F(0.75f)},
          {VO_OP_EVAL_COORD1FV, F(0.125f)}})},
    {"FrustumSixDoubles", [] { Gl<VO_CMD_Frustum>()(-1.0, 1.0, -2.0, 2.0, 1.0, 10.0); },
     Cat({{VO_OP_FRUSTUM}, D(-1.0), D(1.0), D(-2.0), D(2.0), D(1.0), D(10.0)})},
    {"RotatefAndPopMatrix",
     [] {
       Gl<VO_CMD_Rotatef>()(90.0f, 0.0f, 0.0f, 1.0f);
       // Commands without arguments are stored as the opcode word alone.
       Gl<VO_CMD_PopMatrix>()();
       Gl<VO_CMD_LoadIdentity>()();
     },
     {VO_OP_ROTATEF, F(90.0f), 0, 0, F(1.0f), VO_OP_POP_MATRIX, VO_OP_LOAD_IDENTITY}},
    {"ScalarStateInGlOrder",
     [] {
       // The reference value -3 must survive as the signed word 0xFFFFFFFD; it is not clamped
       // while compiling.
       Gl<VO_CMD_StencilFunc>()(GL_EQUAL, -3, 0xFF);
       Gl<VO_CMD_Viewport>()(1, 2, 3, 4);
       Gl<VO_CMD_ClearDepth>()(0.5);
       Gl<VO_CMD_Enable>()(GL_FOG);
       Gl<VO_CMD_CopyPixels>()(1, 2, 3, 4, GL_COLOR);
       Gl<VO_CMD_BindTexture>()(GL_TEXTURE_2D, 9);
     },
     Cat({{VO_OP_STENCIL_FUNC, GL_EQUAL, static_cast<uint32_t>(-3), 0xFF},
          {VO_OP_VIEWPORT, 1, 2, 3, 4},
          {VO_OP_CLEAR_DEPTH},
          D(0.5),
          {VO_OP_ENABLE, GL_FOG},
          {VO_OP_COPY_PIXELS, 1, 2, 3, 4, GL_COLOR},
          {VO_OP_BIND_TEXTURE, GL_TEXTURE_2D, 9}})},
    {"LoadMatrixfSixteenFloats",
     [] {
       // Sixteen different values, so a transposed or shifted matrix would not match.
       GLfloat m[16];
       for (int i = 0; i < 16; ++i) m[i] = static_cast<float>(i);
       Gl<VO_CMD_LoadMatrixf>()(m);
     },
     [] {
       // Built by a lambda called on the spot: the opcode, then element i at word i + 1.
       std::vector<uint32_t> words = {VO_OP_LOAD_MATRIXF};
       for (int i = 0; i < 16; ++i) words.push_back(F(static_cast<float>(i)));
       return words;
     }()},
    // A compiled glBegin writes the texture-state pass again after a texture command, not after
    // a binding.
    {"TexParameterArmsTheTexturePassBindTextureDoesNot",
     [] {
       // Uses up the pass that is due at the start of a list, so a pass seen later must come from
       // the commands in between. No glEnd is issued, and each glBegin is still recorded.
       Gl<VO_CMD_Begin>()(GL_POINTS);
       Gl<VO_CMD_TexParameteri>()(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP);
       Gl<VO_CMD_Begin>()(GL_POINTS);
       Gl<VO_CMD_BindTexture>()(GL_TEXTURE_2D, 1);
       Gl<VO_CMD_Begin>()(GL_POINTS);
       Gl<VO_CMD_TexEnvi>()(GL_TEXTURE_ENV, GL_TEXTURE_WRAP_S, GL_CLAMP);  // a scalar form takes any pname
       // Two texture commands in a row lead to one pass at the next glBegin, not two.
       Gl<VO_CMD_TexGenf>()(GL_S, GL_TEXTURE_GEN_MODE, 1.0f);
       Gl<VO_CMD_Begin>()(GL_POINTS);
     },
     {VO_OP_PROCESS_TEXTURE_STATE, VO_OP_BEGIN, GL_POINTS,
      VO_OP_TEX_PARAMETERI, GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP,
      VO_OP_PROCESS_TEXTURE_STATE, VO_OP_BEGIN, GL_POINTS,
      VO_OP_BIND_TEXTURE, GL_TEXTURE_2D, 1,
      VO_OP_BEGIN, GL_POINTS,
      VO_OP_TEX_ENVI, GL_TEXTURE_ENV, GL_TEXTURE_WRAP_S, GL_CLAMP,
      VO_OP_TEX_GENF, GL_S, GL_TEXTURE_GEN_MODE, F(1.0f),
      VO_OP_PROCESS_TEXTURE_STATE, VO_OP_BEGIN, GL_POINTS}},
    {"TexGenErrorDoesNotArmTheTexturePass",
     [] {
       Gl<VO_CMD_Begin>()(GL_POINTS);
       // GL_TEXTURE_ENV_MODE is no glTexGen pname, so only an error record is written. It changes
       // no texture state when run, and the glBegin after it needs no new pass.
       Gl<VO_CMD_TexGenfv>()(GL_S, GL_TEXTURE_ENV_MODE, kV);
       Gl<VO_CMD_Begin>()(GL_POINTS);
     },
     {VO_OP_PROCESS_TEXTURE_STATE, VO_OP_BEGIN, GL_POINTS, VO_OP_ERROR, GL_INVALID_ENUM,
      VO_OP_BEGIN, GL_POINTS}},
};

// One fixture serves both record tables; the two instantiations below supply the cases.
class ListRecordTest : public ListWorld, public ::testing::WithParamInterface<RecordCase> {};

TEST_P(ListRecordTest, TheListHoldsTheseWords) {
  // GL_COMPILE stores the commands without running them.
  Gl<VO_CMD_NewList>()(1, GL_COMPILE);
  GetParam().compile();
  Gl<VO_CMD_EndList>()();
  // Holds for the refused commands too: their error goes into the list as a record and is raised
  // when the list runs, not while it is compiled.
  EXPECT_EQ(Error(), GLenum{GL_NO_ERROR});
  // Compares the whole list, so a missing, extra or misplaced word fails the case.
  EXPECT_EQ(Words(Filed(1)), GetParam().words);
}

INSTANTIATE_TEST_SUITE_P(Records, ListRecordTest, ::testing::ValuesIn(kRecords),
                         [](const auto& info) { return std::string(info.param.name); });
// The prefix must differ from the one above, since both instantiate the same fixture.
INSTANTIATE_TEST_SUITE_P(StateRecords, ListRecordTest, ::testing::ValuesIn(kStateRecords),
                         [](const auto& info) { return std::string(info.param.name); });

// Sets a known colour outside a list, compiles another, and checks that the colour changes only
// when the list is called.
TEST_F(ListWorld, GlCompileLeavesTheCurrentColourAlone) {
  Gl<VO_CMD_Color3f>()(0.0f, 0.0f, 1.0f);
  // A copy, because the live array is what the later commands would change.
  const float before[] = {vo_liveState.currentColor[0], vo_liveState.currentColor[1],
                          vo_liveState.currentColor[2], vo_liveState.currentColor[3]};
  Gl<VO_CMD_NewList>()(1, GL_COMPILE);
  Gl<VO_CMD_Color3ub>()(255, 0, 128);
  Gl<VO_CMD_EndList>()();
  for (int i = 0; i < 4; ++i) EXPECT_EQ(vo_liveState.currentColor[i], before[i]);
  Gl<VO_CMD_CallList>()(1);
  // Index 1 is red. It was 0 before the call and 255 converts to 1.0, so this value can only come
  // from the list.
  EXPECT_EQ(vo_liveState.currentColor[1], 1.0f);  // A, R, G, B
}

// ---- Executors and size routines ----------------------------------------------------------

struct ExecCase {
  const char* name;
  // Indexes both the executor table and the size table.
  uint32_t opcode;
  // The words after the opcode; executors and size routines are handed a pointer to these, not to
  // the opcode.
  std::vector<uint32_t> args;
  // Length of the arguments without the opcode word, hence 0 for glEnd. Padding counts: three
  // two-byte names take 8 + 6 bytes, rounded up to 16.
  uint32_t bytes;
};

void PrintTo(const ExecCase& c, std::ostream* os) { *os << c.name; }

// Most lengths here depend on the contents: an eye plane in doubles is 8 + 4 * 8 = 40 bytes, and
// three priorities with their names are 4 + 3 * 4 + 3 * 4 = 28. The skip record carries its own
// length, so its argument 12 is also the result.
const ExecCase kExecCases[] = {
    {"CallListsTwoBytes", VO_OP_CALL_LISTS, {3, GL_2_BYTES, 0, 0}, 16},
    {"FogColour", VO_OP_FOGFV, {GL_FOG_COLOR, 0, 0, 0, 0}, 20},
    {"FogMode", VO_OP_FOGIV, {GL_FOG_MODE, GL_LINEAR}, 8},
    {"SpotDirection", VO_OP_LIGHTFV, {GL_LIGHT0, GL_SPOT_DIRECTION, 0, 0, F(-1.0f)}, 20},
    {"LightModelAmbient", VO_OP_LIGHT_MODELFV, {GL_LIGHT_MODEL_AMBIENT, 0, 0, 0, kOne}, 20},
    {"Shininess", VO_OP_MATERIALFV, {GL_FRONT, GL_SHININESS, F(10.0f)}, 12},
    {"EyePlaneInDoubles", VO_OP_TEX_GENDV, {GL_S, GL_EYE_PLANE, 0, 0, 0, 0, 0, 0, 0, 0}, 40},
    {"PixelMapusvOfThree", VO_OP_PIXEL_MAPUSV, {GL_PIXEL_MAP_I_TO_R, 3, 0, 0}, 16},
    {"PixelMapuivOfTwo", VO_OP_PIXEL_MAPUIV, {GL_PIXEL_MAP_I_TO_R, 2, 0, 0}, 16},
    {"PrioritizeThree", VO_OP_PRIORITIZE_TEXTURES, {3, 1, 2, 3, 0, 0, 0}, 28},
    {"End", VO_OP_END, {}, 0},
    {"PushMatrix", VO_OP_PUSH_MATRIX, {}, 0},
    {"PopMatrix", VO_OP_POP_MATRIX, {}, 0},
    {"ColorMask", VO_OP_COLOR_MASK, {0x00010001u}, 4},
    {"Error", VO_OP_ERROR, {GL_INVALID_VALUE}, 4},
    {"Skip", VO_OP_SKIP, {12}, 12},
};

class ListExecutorTest : public ListWorld, public ::testing::WithParamInterface<ExecCase> {};

// Code that steps over a record and code that runs it must arrive at the same next opcode, so both
// routines have to report the same length.
TEST_P(ListExecutorTest, ExecutorAndSizeRoutineGiveTheArgumentBytes) {
  const ExecCase& c = GetParam();
  std::vector<uint32_t> args = c.args;
  // Four zero words of slack. They also ensure that data() points at real storage for records
  // without arguments, where an empty vector may return null.
  args.resize(args.size() + 4);
  const auto* at = reinterpret_cast<const uint8_t*>(args.data());
  // An opcode may have no size routine; its entry is then null and only the executor is checked.
  if (vo_listSizeTable[c.opcode] != nullptr) {
    EXPECT_EQ(vo_listSizeTable[c.opcode](at), c.bytes);
  }
  // This really runs the command. Any GL error it raises is left unchecked, since the length must
  // be right even then, as for the error record.
  EXPECT_EQ(vo_listExecTable[c.opcode](at), c.bytes);
}

INSTANTIATE_TEST_SUITE_P(Records, ListExecutorTest, ::testing::ValuesIn(kExecCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Re-issued records run through the context's immediate table, as the command would now.
TEST_F(ListWorld, ARecordRunsTheCommandThroughTheImmediateTable) {
  // One byte per channel, red in the lowest: the bytes in memory are 00 01 00 01.
  const uint32_t mask[] = {0x01000100u};  // red off, green on, blue off, alpha on
  vo_listExecTable[VO_OP_COLOR_MASK](reinterpret_cast<const uint8_t*>(mask));
  EXPECT_EQ(context->colorWrite[0], 0);
  EXPECT_EQ(context->colorWrite[1], 1);
  EXPECT_EQ(context->colorWrite[2], 0);
  EXPECT_EQ(context->colorWrite[3], 1);
  const uint32_t mode[] = {GL_PROJECTION};
  vo_listExecTable[VO_OP_MATRIX_MODE](reinterpret_cast<const uint8_t*>(mode));
  EXPECT_EQ(context->matrixMode, GLenum{GL_PROJECTION});
  // No matrix mode has this value. The executor passes it on, and the command raises the same
  // error as a direct call would.
  const uint32_t bad[] = {0x1234};
  vo_listExecTable[VO_OP_MATRIX_MODE](reinterpret_cast<const uint8_t*>(bad));
  EXPECT_EQ(Error(), GLenum{GL_INVALID_ENUM});
}

// The plane record keeps its doubles ahead of the plane's name.
TEST_F(ListWorld, AClipPlaneRecordGivesThePlaneItsEquation) {
  struct {
    GLdouble equation[4];
    uint32_t plane;
  } record = {{1.0, -2.0, 0.5, 4.0}, GL_CLIP_PLANE1};
  // Four doubles and one word make 36 bytes only where a double inside a struct is aligned to four
  // bytes. With eight-byte alignment the tail padding would give 40, the struct would no longer
  // match the record's length, and the build stops here.
  static_assert(sizeof record == 36);
  EXPECT_EQ(vo_listExecTable[VO_OP_CLIP_PLANE](reinterpret_cast<const uint8_t*>(&record)), 36u);
  // The live state keeps the equation as floats. All four values are exact in both precisions, so
  // they can be compared directly.
  const float* plane = vo_liveState.clipPlanes[1].plane;
  EXPECT_EQ(plane[0], 1.0f);
  EXPECT_EQ(plane[1], -2.0f);
  EXPECT_EQ(plane[2], 0.5f);
  EXPECT_EQ(plane[3], 4.0f);
  EXPECT_EQ(Error(), GLenum{GL_NO_ERROR});
}

TEST_F(ListWorld, TheErrorRecordKeepsAPendingError) {
  // A negative range leaves GL_INVALID_VALUE pending before the record runs.
  Gl<VO_CMD_GenLists>()(-1);
  const uint32_t code[] = {GL_INVALID_ENUM};
  vo_listExecTable[VO_OP_ERROR](reinterpret_cast<const uint8_t*>(code));
  // The earlier error wins, as GL keeps the first one until it is read. Reading it clears it, so
  // the same record run again below now sets its own code.
  EXPECT_EQ(Error(), GLenum{GL_INVALID_VALUE});
  vo_listExecTable[VO_OP_ERROR](reinterpret_cast<const uint8_t*>(code));
  EXPECT_EQ(Error(), GLenum{GL_INVALID_ENUM});
  // Neither the refused glGenLists nor the error record leaves a code here; their errors are seen
  // only through Error().
  EXPECT_EQ(vo_liveState.callFailed, GLenum{GL_NO_ERROR});
}

}  // namespace
