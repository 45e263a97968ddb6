// What a list keeps of the commands that read client data: the packed bitmap record, the
// errors recorded when compiled and raised when the list runs, the commands that record
// nothing (proxies, null pixels, validation errors, sizes past what memory could hold,
// allocation failures), and sub-images run at once and recorded.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

#include "captured_list_fixture.h"
#include "kernel32.h"
#include "list_record_layout.h"

namespace {

using captured_test::CapturedWorld;
using captured_test::Gl;
using list_test::Error;

using Records = CapturedWorld;

// glBitmap (10, 3): rows of 2 bytes, 6 bytes rounded to 8, read under the unpack state of the
// compile (alignment 4: the client rows are 4 bytes apart).
TEST_F(Records, ABitmapRecordHoldsItsRowsPackedAndRoundedToAWord) {
  const uint8_t client[12] = {0xAB, 0xC0, 0xEE, 0xEE, 0x12, 0x40,
                              0xEE, 0xEE, 0x34, 0x80, 0xEE, 0xEE};
  Gl<VO_CMD_NewList>()(1, GL_COMPILE);
  Gl<VO_CMD_Bitmap>()(10, 3, 1.5f, 2.5f, 11.0f, -1.0f, client);
  Gl<VO_CMD_EndList>()();
  ASSERT_EQ(Error(), GLenum{GL_NO_ERROR});
  const std::vector<uint32_t> words = Words(ListOf(1));
  ASSERT_EQ(words.size() * 4, 4u + 24u + 8u);
  EXPECT_EQ(words[0], uint32_t{VO_OP_BITMAP});
  EXPECT_EQ(words[1], 10u);
  EXPECT_EQ(words[2], 3u);
  EXPECT_EQ(words[3], FloatWord(1.5f));
  EXPECT_EQ(words[4], FloatWord(2.5f));
  EXPECT_EQ(words[5], FloatWord(11.0f));
  EXPECT_EQ(words[6], FloatWord(-1.0f));
  uint8_t bits[8];
  std::memcpy(bits, &words[7], sizeof bits);
  const uint8_t want[8] = {0xAB, 0xC0, 0x12, 0x40, 0x34, 0x80, 0, 0};
  EXPECT_EQ(std::vector<uint8_t>(bits, bits + 8), std::vector<uint8_t>(want, want + 8));
}

TEST_F(Records, MapRecordsHoldTheirPointsDenselyAsFloats) {
  // Two-component points with a stride of 3 doubles; the record drops the gaps.
  const GLdouble points[] = {1, 2, 99, 3, 4, 99, 5, 6, 99};
  Gl<VO_CMD_NewList>()(1, GL_COMPILE);
  Gl<VO_CMD_Map1d>()(GL_MAP1_TEXTURE_COORD_2, 0.5, 2.0, 3, 3, points);
  Gl<VO_CMD_EndList>()();
  ASSERT_EQ(Error(), GLenum{GL_NO_ERROR});
  const std::vector<uint32_t> words = Words(ListOf(1));
  ASSERT_EQ(words.size() * 4, 4u + 24u + 4u * 2 * 3);
  EXPECT_EQ(words[0], uint32_t{VO_OP_MAP1D});
  EXPECT_EQ(words[5], uint32_t{GL_MAP1_TEXTURE_COORD_2});
  EXPECT_EQ(words[6], 3u);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(words[7 + i], FloatWord(float(i + 1))) << i;
}

// The largest map, 30 x 30 four-component points, takes a record larger than a block: the
// block grows for it and the call defines the map the command defines.
TEST_F(Records, TheLargestMapGetsABlockOfItsOwnSize) {
  std::vector<GLfloat> points(4 * 30 * 30);
  for (size_t i = 0; i < points.size(); ++i) points[i] = float(i % 97) * 0.5f;
  Gl<VO_CMD_NewList>()(1, GL_COMPILE);
  Gl<VO_CMD_Map2f>()(GL_MAP2_VERTEX_4, 0, 1, 4, 30, 0, 2, 120, 30, points.data());
  Gl<VO_CMD_EndList>()();
  ASSERT_EQ(Error(), GLenum{GL_NO_ERROR});
  EXPECT_EQ(Words(ListOf(1)).size() * 4, 4u + 28u + 4u * 4 * 30 * 30);
  Gl<VO_CMD_CallList>()(1);
  ASSERT_EQ(Error(), GLenum{GL_NO_ERROR});
  std::vector<GLfloat> defined(points.size());
  Gl<VO_CMD_GetMapfv>()(GL_MAP2_VERTEX_4, GL_COEFF, defined.data());
  // The command took the u index fastest (ustride 4, vstride 120); the map holds v fastest.
  for (int i = 0; i < 30; ++i)
    for (int j = 0; j < 30; ++j)
      for (int c = 0; c < 4; ++c)
        ASSERT_EQ(defined[(i * 30 + j) * 4 + c], points[i * 4 + j * 120 + c]) << i << "," << j;
}

// Each command compiled with arguments it refuses records the error; nothing is raised while
// compiling, the error is raised by the call. In GL_COMPILE_AND_EXECUTE mode maps and bitmaps
// run at once first (and raise it then too); the refused draws do not run.
struct CompileErrorCase {
  const char* name;
  std::function<void()> command;
  GLenum error;
  bool runsFirst = true;
};

const GLfloat kPoints[4 * 31 * 2] = {};
const GLdouble kDoublePoints[4 * 4 * 4] = {};
const GLubyte kIndices[3] = {2, 0, 1};

const CompileErrorCase kCompileErrors[] = {
    {"Map1fOrder31", [] { Gl<VO_CMD_Map1f>()(GL_MAP1_VERTEX_3, 0, 1, 3, 31, kPoints); },
     GL_INVALID_VALUE},
    {"Map1fOrder0", [] { Gl<VO_CMD_Map1f>()(GL_MAP1_VERTEX_3, 0, 1, 3, 0, kPoints); },
     GL_INVALID_VALUE},
    {"Map1fStrideBelowComponents",
     [] { Gl<VO_CMD_Map1f>()(GL_MAP1_VERTEX_3, 0, 1, 2, 4, kPoints); }, GL_INVALID_VALUE},
    {"Map1fEmptyDomain", [] { Gl<VO_CMD_Map1f>()(GL_MAP1_VERTEX_3, 1, 1, 3, 4, kPoints); },
     GL_INVALID_VALUE},
    {"Map1fTexture2DTarget", [] { Gl<VO_CMD_Map1f>()(GL_TEXTURE_2D, 0, 1, 3, 4, kPoints); },
     GL_INVALID_ENUM},
    {"Map2fVorder31",
     [] { Gl<VO_CMD_Map2f>()(GL_MAP2_VERTEX_3, 0, 1, 3, 2, 0, 1, 6, 31, kPoints); },
     GL_INVALID_VALUE},
    {"Map2fVstrideBelowComponents",
     [] { Gl<VO_CMD_Map2f>()(GL_MAP2_VERTEX_3, 0, 1, 6, 2, 0, 1, 2, 2, kPoints); },
     GL_INVALID_VALUE},
    {"Map2dEmptyVDomain",
     [] { Gl<VO_CMD_Map2d>()(GL_MAP2_VERTEX_4, 0, 1, 8, 2, 2, 2, 4, 2, kDoublePoints); },
     GL_INVALID_VALUE},
    {"Map1dUnknownTarget",
     [] { Gl<VO_CMD_Map1d>()(GL_MAP2_VERTEX_3 + 0x100, 0, 1, 3, 2, kDoublePoints); },
     GL_INVALID_ENUM},
    {"BitmapNegativeWidth", [] { Gl<VO_CMD_Bitmap>()(-1, 2, 0, 0, 0, 0, nullptr); },
     GL_INVALID_VALUE},
    {"DrawArraysModeAbovePolygon", [] { Gl<VO_CMD_DrawArrays>()(GL_POLYGON + 1, 0, 3); },
     GL_INVALID_ENUM, false},
    {"DrawArraysNegativeCount", [] { Gl<VO_CMD_DrawArrays>()(GL_TRIANGLES, 0, -1); },
     GL_INVALID_VALUE, false},
    {"DrawElementsNegativeCount",
     [] { Gl<VO_CMD_DrawElements>()(GL_TRIANGLES, -3, GL_UNSIGNED_BYTE, kIndices); },
     GL_INVALID_VALUE, false},
    {"DrawElementsFloatIndices",
     [] { Gl<VO_CMD_DrawElements>()(GL_TRIANGLES, 3, GL_FLOAT, kIndices); }, GL_INVALID_ENUM,
     false},
};

class CompileErrorTest : public CapturedWorld,
                         public ::testing::WithParamInterface<CompileErrorCase> {};

TEST_P(CompileErrorTest, IsRecordedAndRaisedWhenTheListRuns) {
  Gl<VO_CMD_NewList>()(1, GL_COMPILE);
  GetParam().command();
  Gl<VO_CMD_EndList>()();
  EXPECT_EQ(Error(), GLenum{GL_NO_ERROR});
  EXPECT_EQ(Words(ListOf(1)), (std::vector<uint32_t>{VO_OP_ERROR, GetParam().error}));
  Gl<VO_CMD_CallList>()(1);
  EXPECT_EQ(Error(), GetParam().error);
}

TEST_P(CompileErrorTest, CompiledAndExecutedItIsRaisedAtOnceOnlyByWhatRunsFirst) {
  Gl<VO_CMD_NewList>()(1, GL_COMPILE_AND_EXECUTE);
  GetParam().command();
  Gl<VO_CMD_EndList>()();
  EXPECT_EQ(Error(), GetParam().runsFirst ? GetParam().error : GLenum{GL_NO_ERROR});
  EXPECT_EQ(Words(ListOf(1)), (std::vector<uint32_t>{VO_OP_ERROR, GetParam().error}));
  Gl<VO_CMD_CallList>()(1);
  EXPECT_EQ(Error(), GetParam().error);
}

INSTANTIATE_TEST_SUITE_P(Commands, CompileErrorTest, ::testing::ValuesIn(kCompileErrors),
                         [](const auto& info) { return std::string(info.param.name); });

GLint LevelWidth(GLenum target) {
  GLint width = -1;
  Gl<VO_CMD_GetTexLevelParameteriv>()(target, 0, GL_TEXTURE_WIDTH, &width);
  return width;
}

const GLubyte kTexels[4 * 4 * 4] = {0x10, 0x20, 0x30, 0x40};

TEST_F(Records, AProxyImageTakesEffectAtOnceAndIsNotRecorded) {
  Gl<VO_CMD_NewList>()(1, GL_COMPILE);
  Gl<VO_CMD_TexImage2D>()(GL_PROXY_TEXTURE_2D, 0, GL_RGBA, 64, 32, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                          nullptr);
  Gl<VO_CMD_EndList>()();
  EXPECT_EQ(Error(), GLenum{GL_NO_ERROR});
  EXPECT_EQ(LevelWidth(GL_PROXY_TEXTURE_2D), 64);
  EXPECT_TRUE(Words(ListOf(1)).empty());
}

// Null pixels, a format the command refuses and a level past the largest record nothing and
// leave the texture as it was; the refusals are reported at once.
TEST_F(Records, ImagesThatCannotBeMadeRecordNothing) {
  Gl<VO_CMD_TexImage2D>()(GL_TEXTURE_2D, 0, GL_RGBA, 4, 4, 0, GL_RGBA, GL_UNSIGNED_BYTE, kTexels);
  ASSERT_EQ(Error(), GLenum{GL_NO_ERROR});
  struct Refused {
    GLenum format;
    GLsizei width;
    const GLvoid* pixels;
    GLenum error;
  };
  const Refused cases[] = {
      {GL_RGBA, 2, nullptr, GL_NO_ERROR},
      {GL_RGBA + 0x100, 2, kTexels, GL_INVALID_ENUM},
      {GL_RGBA, 3, kTexels, GL_INVALID_VALUE},     // not a power of two
      {GL_RGBA, 2048, kTexels, GL_INVALID_VALUE},  // larger than a level may be
  };
  for (const GLenum mode : {GL_COMPILE, GL_COMPILE_AND_EXECUTE}) {
    for (const Refused& c : cases) {
      SCOPED_TRACE(testing::Message() << std::hex << mode << " " << c.format << " " << std::dec
                                      << c.width);
      Gl<VO_CMD_NewList>()(1, mode);
      Gl<VO_CMD_TexImage2D>()(GL_TEXTURE_2D, 0, GL_RGBA, c.width, 2, 0, c.format,
                              GL_UNSIGNED_BYTE, c.pixels);
      EXPECT_EQ(Error(), c.error);
      Gl<VO_CMD_EndList>()();
      EXPECT_TRUE(Words(ListOf(1)).empty());
      EXPECT_EQ(LevelWidth(GL_TEXTURE_2D), 4);
    }
  }
}

// Sizes from the caller that no record could hold are refused as out of memory before
// anything is allocated, and nothing is recorded.
TEST_F(Records, CallerSizesPastWhatMemoryHoldsAreRefusedWithNoRecord) {
  const struct {
    const char* name;
    std::function<void()> command;
  } cases[] = {
      {"bitmap", [] { Gl<VO_CMD_Bitmap>()(1 << 20, 1 << 20, 0, 0, 0, 0, kTexels); }},
      {"bitmap whose size wraps 32 bits",
       [] { Gl<VO_CMD_Bitmap>()(0x7FFFFFF8, 0x100, 0, 0, 0, 0, kTexels); }},
      {"draw arrays", [] { Gl<VO_CMD_DrawArrays>()(GL_POINTS, 0, 0x7FFFFFFF); }},
      {"draw elements",
       [] { Gl<VO_CMD_DrawElements>()(GL_POINTS, 0x40000000, GL_UNSIGNED_BYTE, kIndices); }},
      {"sub-image",
       [] {
         Gl<VO_CMD_TexSubImage2D>()(GL_TEXTURE_2D, 0, 0, 0, 0x10000, 0x10000, GL_RGBA,
                                    GL_UNSIGNED_BYTE, kTexels);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Gl<VO_CMD_NewList>()(1, GL_COMPILE);
    const uint32_t blocks = platform::heap::LiveBlocks();
    c.command();
    EXPECT_EQ(Error(), GLenum{GL_OUT_OF_MEMORY});
    EXPECT_EQ(platform::heap::LiveBlocks(), blocks);
    Gl<VO_CMD_EndList>()();
    EXPECT_TRUE(Words(ListOf(1)).empty());
  }
}

// Any allocation of a compiled glTexImage2D failing (the level, its float texels, the
// unpacked pixels, the tiles) leaves no record and no block behind.
TEST_F(Records, AnImageWhoseMemoryFailsRecordsNothing) {
  Gl<VO_CMD_NewList>()(1, GL_COMPILE);
  Gl<VO_CMD_ListBase>()(0);  // the list's run exists before the image is made
  ASSERT_EQ(Error(), GLenum{GL_NO_ERROR});
  uint32_t failures = 0;
  for (uint32_t n = 1; n < 20; ++n) {
    const size_t records = Words(context->compilingList).size();
    const uint32_t blocks = platform::heap::LiveBlocks();
    platform::heap::FailNthCall(n);
    Gl<VO_CMD_TexImage2D>()(GL_TEXTURE_2D, 0, GL_RGBA, 4, 4, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                            kTexels);
    platform::heap::ResetFailures();
    const GLenum error = Error();
    if (error == GL_NO_ERROR) break;
    ++failures;
    EXPECT_EQ(error, GLenum{GL_OUT_OF_MEMORY}) << n;
    EXPECT_EQ(Words(context->compilingList).size(), records) << n;
    EXPECT_EQ(platform::heap::LiveBlocks(), blocks) << n;
    EXPECT_EQ(context->compilingList->stored->images, nullptr) << n;
  }
  EXPECT_GE(failures, 3u);
  Gl<VO_CMD_EndList>()();
  EXPECT_EQ(Opcodes(ListOf(1)).back(), uint32_t{VO_OP_TEX_IMAGE2D});
}

// glTexSubImage2D runs at once in GL_COMPILE_AND_EXECUTE and is recorded with its texels
// packed: the call writes them again whatever the unpack state is by then.
TEST_F(Records, ASubImageRunsAtOnceAndIsRecordedPacked) {
  std::vector<GLubyte> zero(4 * 5 * 4, 0);  // room for a skipped pixel a row
  Gl<VO_CMD_TexImage2D>()(GL_TEXTURE_2D, 0, GL_RGBA, 4, 4, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                          zero.data());
  // A 2 x 2 block in rows 3 bytes apart.
  Gl<VO_CMD_PixelStorei>()(GL_UNPACK_ALIGNMENT, 1);
  Gl<VO_CMD_PixelStorei>()(GL_UNPACK_ROW_LENGTH, 3);
  const GLubyte rows[3 * 2 * 4] = {255, 0, 0, 255, 0, 255, 0, 255, 9, 9, 9, 9,
                                   0, 0, 255, 255, 255, 255, 255, 255, 9, 9, 9, 9};
  Gl<VO_CMD_NewList>()(1, GL_COMPILE_AND_EXECUTE);
  Gl<VO_CMD_TexSubImage2D>()(GL_TEXTURE_2D, 0, 1, 2, 2, 2, GL_RGBA, GL_UNSIGNED_BYTE, rows);
  Gl<VO_CMD_EndList>()();
  ASSERT_EQ(Error(), GLenum{GL_NO_ERROR});
  const std::vector<float> written = captured_test::Texels(GL_TEXTURE_2D, 16);
  EXPECT_EQ(written[(2 * 4 + 1) * 4 + 0], 1.0f);
  EXPECT_EQ(written[(2 * 4 + 2) * 4 + 1], 1.0f);
  EXPECT_EQ(written[(3 * 4 + 1) * 4 + 2], 1.0f);
  EXPECT_EQ(written[(3 * 4 + 2) * 4 + 0], 1.0f);
  EXPECT_EQ(Opcodes(ListOf(1)), std::vector<uint32_t>{VO_OP_TEX_SUB_IMAGE2D});

  Gl<VO_CMD_PixelStorei>()(GL_UNPACK_ROW_LENGTH, 0);
  Gl<VO_CMD_PixelStorei>()(GL_UNPACK_SKIP_PIXELS, 1);
  Gl<VO_CMD_TexImage2D>()(GL_TEXTURE_2D, 0, GL_RGBA, 4, 4, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                          zero.data());
  Gl<VO_CMD_CallList>()(1);
  EXPECT_EQ(Error(), GLenum{GL_NO_ERROR});
  EXPECT_EQ(captured_test::Texels(GL_TEXTURE_2D, 16), written);
  // The unpack state the application set is in force again.
  GLint skip = 0;
  Gl<VO_CMD_GetIntegerv>()(GL_UNPACK_SKIP_PIXELS, &skip);
  EXPECT_EQ(skip, 1);
}

TEST_F(Records, ASubImageWithNullPixelsRecordsNothing) {
  Gl<VO_CMD_NewList>()(1, GL_COMPILE);
  Gl<VO_CMD_TexSubImage1D>()(GL_TEXTURE_1D, 0, 0, 2, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  Gl<VO_CMD_EndList>()();
  EXPECT_TRUE(Words(ListOf(1)).empty());
}

// A sub-image the command refuses keeps no image; the call raises the command's own error.
TEST_F(Records, ARefusedSubImageRaisesItsErrorWhenTheListRuns) {
  Gl<VO_CMD_TexImage1D>()(GL_TEXTURE_1D, 0, GL_RGBA, 4, 0, GL_RGBA, GL_UNSIGNED_BYTE, kTexels);
  Gl<VO_CMD_NewList>()(1, GL_COMPILE);
  Gl<VO_CMD_TexSubImage1D>()(GL_TEXTURE_1D, 0, 0, -2, GL_RGBA, GL_UNSIGNED_BYTE, kTexels);
  Gl<VO_CMD_TexSubImage1D>()(GL_TEXTURE_1D, 0, 0, 2, GL_RGBA + 0x100, GL_UNSIGNED_BYTE, kTexels);
  Gl<VO_CMD_EndList>()();
  ASSERT_EQ(Error(), GLenum{GL_NO_ERROR});
  const std::vector<uint32_t> words = Words(ListOf(1));
  ASSERT_EQ(words.size(), 16u);
  EXPECT_EQ(words[7], 0u) << "no image bytes";
  Gl<VO_CMD_CallList>()(1);
  EXPECT_EQ(Error(), GLenum{GL_INVALID_VALUE});
}

}  // namespace
