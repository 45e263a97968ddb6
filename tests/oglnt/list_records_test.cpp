// The records the compile routines write: the stored forms of the attribute commands (colours
// as four floats converted once, integers kept where the command keeps its type, padding
// zero), the texture-state pass before glBegin, the call records and the error record; and the
// executors and size routines agreeing on the bytes of each record.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <functional>
#include <ostream>
#include <vector>

#include "list_fixture.h"
#include "list_opcodes.h"
#include "state_block.h"

namespace {

using list_test::Error;
using list_test::Gl;
using list_test::ListWorld;

uint32_t F(float value) {
  uint32_t word;
  std::memcpy(&word, &value, 4);
  return word;
}

constexpr uint32_t kOne = 0x3F800000u;
constexpr uint32_t kByteStep = 0x3B808081u;  // nearest to 1/255

struct RecordCase {
  const char* name;
  std::function<void()> compile;
  std::vector<uint32_t> words;
};

void PrintTo(const RecordCase& c, std::ostream* os) { *os << c.name; }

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
       const GLshort a[] = {1, 2};
       const GLshort b[] = {3, 4};
       Gl<VO_CMD_Rectsv>()(a, b);
     },
     {VO_OP_RECTSV, 0x00020001u, 0x00040003u}},
    {"TheFirstBeginRecordsTheTextureStatePass",
     [] {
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
       Gl<VO_CMD_CallList>()(77);
       Gl<VO_CMD_Begin>()(GL_POINTS);
       Gl<VO_CMD_End>()();
     },
     {VO_OP_PROCESS_TEXTURE_STATE, VO_OP_BEGIN, GL_POINTS, VO_OP_END, VO_OP_CALL_LIST, 77,
      VO_OP_PROCESS_TEXTURE_STATE, VO_OP_BEGIN, GL_POINTS, VO_OP_END}},
    {"CallListsCopiesTheNamesAndPadsWithZero",
     [] {
       const GLubyte names[] = {0x01, 0x02, 0x00, 0x05, 0xFF, 0xFF};
       Gl<VO_CMD_CallLists>()(3, GL_2_BYTES, names);
     },
     {VO_OP_CALL_LISTS, 3, GL_2_BYTES, 0x05000201u, 0x0000FFFFu}},
    {"CallListsOfNoNames", [] { Gl<VO_CMD_CallLists>()(0, GL_UNSIGNED_INT, nullptr); },
     {VO_OP_CALL_LISTS, 0, GL_UNSIGNED_INT}},
    {"CallListsOfAnUnknownTypeIsAnErrorRecord",
     [] {
       const GLuint names[] = {1};
       Gl<VO_CMD_CallLists>()(1, GL_DOUBLE, names);
     },
     {VO_OP_ERROR, GL_INVALID_ENUM}},
    // The byte count of so many names does not fit 32 bits: refused before any allocation.
    {"CallListsTooLargeForMemory",
     [] {
       const GLuint names[] = {1};
       Gl<VO_CMD_CallLists>()(INT_MAX, GL_UNSIGNED_INT, names);
     },
     {VO_OP_ERROR, GL_OUT_OF_MEMORY}},
    {"ListBase", [] { Gl<VO_CMD_ListBase>()(9); }, {VO_OP_LIST_BASE, 9}},
};

class ListRecordTest : public ListWorld, public ::testing::WithParamInterface<RecordCase> {};

TEST_P(ListRecordTest, TheListHoldsTheseWords) {
  Gl<VO_CMD_NewList>()(1, GL_COMPILE);
  GetParam().compile();
  Gl<VO_CMD_EndList>()();
  EXPECT_EQ(Error(), GLenum{GL_NO_ERROR});
  EXPECT_EQ(Words(Filed(1)), GetParam().words);
}

INSTANTIATE_TEST_SUITE_P(Records, ListRecordTest, ::testing::ValuesIn(kRecords),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ListWorld, GlCompileLeavesTheCurrentColourAlone) {
  Gl<VO_CMD_Color3f>()(0.0f, 0.0f, 1.0f);
  const float before[] = {vo_liveState.currentColor[0], vo_liveState.currentColor[1],
                          vo_liveState.currentColor[2], vo_liveState.currentColor[3]};
  Gl<VO_CMD_NewList>()(1, GL_COMPILE);
  Gl<VO_CMD_Color3ub>()(255, 0, 128);
  Gl<VO_CMD_EndList>()();
  for (int i = 0; i < 4; ++i) EXPECT_EQ(vo_liveState.currentColor[i], before[i]);
  Gl<VO_CMD_CallList>()(1);
  EXPECT_EQ(vo_liveState.currentColor[1], 1.0f);  // A, R, G, B
}

// ---- Executors and size routines ----------------------------------------------------------

struct ExecCase {
  const char* name;
  uint32_t opcode;
  std::vector<uint32_t> args;
  uint32_t bytes;
};

void PrintTo(const ExecCase& c, std::ostream* os) { *os << c.name; }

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

TEST_P(ListExecutorTest, ExecutorAndSizeRoutineGiveTheArgumentBytes) {
  const ExecCase& c = GetParam();
  std::vector<uint32_t> args = c.args;
  args.resize(args.size() + 4);
  const auto* at = reinterpret_cast<const uint8_t*>(args.data());
  if (vo_listSizeTable[c.opcode] != nullptr) EXPECT_EQ(vo_listSizeTable[c.opcode](at), c.bytes);
  EXPECT_EQ(vo_listExecTable[c.opcode](at), c.bytes);
}

INSTANTIATE_TEST_SUITE_P(Records, ListExecutorTest, ::testing::ValuesIn(kExecCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Re-issued records run through the context's immediate table, as the command would now.
TEST_F(ListWorld, ARecordRunsTheCommandThroughTheImmediateTable) {
  const uint32_t mask[] = {0x01000100u};  // red off, green on, blue off, alpha on
  vo_listExecTable[VO_OP_COLOR_MASK](reinterpret_cast<const uint8_t*>(mask));
  EXPECT_EQ(context->colorWrite[0], 0);
  EXPECT_EQ(context->colorWrite[1], 1);
  EXPECT_EQ(context->colorWrite[2], 0);
  EXPECT_EQ(context->colorWrite[3], 1);
  const uint32_t mode[] = {GL_PROJECTION};
  vo_listExecTable[VO_OP_MATRIX_MODE](reinterpret_cast<const uint8_t*>(mode));
  EXPECT_EQ(context->matrixMode, GLenum{GL_PROJECTION});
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
  static_assert(sizeof record == 36);
  EXPECT_EQ(vo_listExecTable[VO_OP_CLIP_PLANE](reinterpret_cast<const uint8_t*>(&record)), 36u);
  const float* plane = vo_liveState.clipPlanes[1].plane;
  EXPECT_EQ(plane[0], 1.0f);
  EXPECT_EQ(plane[1], -2.0f);
  EXPECT_EQ(plane[2], 0.5f);
  EXPECT_EQ(plane[3], 4.0f);
  EXPECT_EQ(Error(), GLenum{GL_NO_ERROR});
}

TEST_F(ListWorld, TheErrorRecordKeepsAPendingError) {
  Gl<VO_CMD_GenLists>()(-1);
  const uint32_t code[] = {GL_INVALID_ENUM};
  vo_listExecTable[VO_OP_ERROR](reinterpret_cast<const uint8_t*>(code));
  EXPECT_EQ(Error(), GLenum{GL_INVALID_VALUE});
  vo_listExecTable[VO_OP_ERROR](reinterpret_cast<const uint8_t*>(code));
  EXPECT_EQ(Error(), GLenum{GL_INVALID_ENUM});
  EXPECT_EQ(vo_liveState.callFailed, GLenum{GL_NO_ERROR});
}

}  // namespace
