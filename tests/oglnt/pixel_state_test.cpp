// Pixel-mode state through the proc table: glPixelStore with the bitmap path's copy,
// glPixelTransfer, glPixelZoom, glPixelMap and the pixel-map queries.
#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <string>
#include <vector>

#include "gl_fixture.h"
#include "kernel32.h"

namespace {

using gl_test::Gl;

// Typed as GLenum so that it compares with TakeError() without a sign mismatch.
constexpr GLenum kNoError = GL_NO_ERROR;

// One glPixelStore call: the name, the value in the integer or float form, and the field it
// must reach (or the error, the field left at its default).
struct StoreCase {
  const char* title;
  GLenum pname;
  bool floatForm;
  double value;
  GLenum error;
  // Ignored for names that belong to neither the pack nor the unpack group, as no field exists to
  // compare.
  int32_t stored;
};

// Alignment defaults to 4 and the other fields to 0, which is what refused rows expect. Numbers
// are rounded before they are checked: -0.4 becomes 0 and passes, 1.6 becomes the legal alignment
// 2. Booleans are tested against zero without rounding, so 0.25 is true.
const StoreCase kStoreCases[] = {
    {"row length 2.5 rounds up", GL_UNPACK_ROW_LENGTH, true, 2.5, kNoError, 3},
    {"row length -2.5 is refused", GL_UNPACK_ROW_LENGTH, true, -2.5, GL_INVALID_VALUE, 0},
    {"row length -0.4 rounds to 0", GL_UNPACK_ROW_LENGTH, true, -0.4, kNoError, 0},
    {"skip rows 7", GL_UNPACK_SKIP_ROWS, false, 7, kNoError, 7},
    {"skip pixels -1", GL_UNPACK_SKIP_PIXELS, false, -1, GL_INVALID_VALUE, 0},
    {"skip pixels 1.49", GL_UNPACK_SKIP_PIXELS, true, 1.49, kNoError, 1},
    {"alignment 8", GL_UNPACK_ALIGNMENT, false, 8, kNoError, 8},
    {"alignment 3", GL_UNPACK_ALIGNMENT, false, 3, GL_INVALID_VALUE, 4},
    {"alignment 1.6 rounds to 2", GL_UNPACK_ALIGNMENT, true, 1.6, kNoError, 2},
    {"lsb first -0.0 is false", GL_UNPACK_LSB_FIRST, true, -0.0, kNoError, 0},
    {"lsb first 0.25 is true", GL_UNPACK_LSB_FIRST, true, 0.25, kNoError, 1},
    {"lsb first 5 is true", GL_UNPACK_LSB_FIRST, false, 5, kNoError, 1},
    {"swap bytes", GL_UNPACK_SWAP_BYTES, false, 1, kNoError, 1},
    {"pack alignment 3", GL_PACK_ALIGNMENT, false, 3, GL_INVALID_VALUE, 4},
    {"pack alignment 1", GL_PACK_ALIGNMENT, false, 1, kNoError, 1},
    {"pack row length", GL_PACK_ROW_LENGTH, true, 9.5, kNoError, 10},
    {"pack skip rows", GL_PACK_SKIP_ROWS, false, 2, kNoError, 2},
    {"pack skip pixels", GL_PACK_SKIP_PIXELS, false, 3, kNoError, 3},
    {"pack lsb first", GL_PACK_LSB_FIRST, false, 1, kNoError, 1},
    {"pack swap bytes", GL_PACK_SWAP_BYTES, true, 1.0, kNoError, 1},
    {"between the groups", GL_UNPACK_ALIGNMENT + 1, false, 1, GL_INVALID_ENUM, 0},
    {"zoom is no store name", GL_ZOOM_X, false, 1, GL_INVALID_ENUM, 0},
};

// Serves both groups because the pack names lie 16 above the unpack names: GL_PACK_ROW_LENGTH is
// 18 above the base, and 18 % 16 = 2. The caller passes only names inside a group, so the default
// case means alignment.
int32_t Field(const VO_PixelStore& store, GLenum pname) {
  switch ((pname - GL_UNPACK_SWAP_BYTES) % 16) {
    case 0: return store.swapBytes;
    case 1: return store.lsbFirst;
    case 2: return store.rowLength;
    case 3: return store.skipRows;
    case 4: return store.skipPixels;
    default: return store.alignment;
  }
}

// gtest accepts only letters, digits and underscores in parameter names, so "row length 2.5 rounds
// up" becomes row_length_2_5_rounds_up. Titles must still differ after this, since duplicate names
// are rejected. The cast is needed because isalnum is undefined for negative char values.
std::string Title(const char* text) {
  std::string name;
  for (const char* c = text; *c != 0; ++c) name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
  return name;
}

class PixelStoreTest : public gl_test::CurrentContextTest,
                       public ::testing::WithParamInterface<StoreCase> {};

TEST_P(PixelStoreTest, StoresTheConvertedValueOrRefuses) {
  const StoreCase& row = GetParam();
  // Both snapshots are copies taken before the call, as the live records may change under it.
  const VO_PixelState before = context->pixel;
  const VO_BitmapUnpack bitmapBefore = vo_liveState.bitmapUnpack;
  if (row.floatForm) {
    Gl<VO_CMD_PixelStoref>()(row.pname, static_cast<GLfloat>(row.value));
  } else {
    Gl<VO_CMD_PixelStorei>()(row.pname, static_cast<GLint>(row.value));
  }
  EXPECT_EQ(TakeError(), row.error);
  const bool unpack = row.pname >= GL_UNPACK_SWAP_BYTES && row.pname <= GL_UNPACK_ALIGNMENT;
  const bool pack = row.pname >= GL_PACK_SWAP_BYTES && row.pname <= GL_PACK_ALIGNMENT;
  if (unpack || pack) {
    // Runs for refused values too, and then shows that the field kept its default.
    EXPECT_EQ(Field(unpack ? context->pixel.unpack : context->pixel.pack, row.pname), row.stored);
  }
  // The other record is untouched, and the bitmap copy follows the unpack record.
  EXPECT_EQ(std::memcmp(unpack ? &context->pixel.pack : &context->pixel.unpack,
                        unpack ? &before.pack : &before.unpack, sizeof(VO_PixelStore)),
            0);
  // Drawing a bitmap has its own copy of the unpack settings, which must agree after each call,
  // refused ones included. The swap flag is not among the fields compared.
  const VO_BitmapUnpack& bitmap = vo_liveState.bitmapUnpack;
  const VO_PixelStore& store = context->pixel.unpack;
  EXPECT_EQ(bitmap.lsbFirst, store.lsbFirst);
  EXPECT_EQ(bitmap.rowLength, store.rowLength);
  EXPECT_EQ(bitmap.skipRows, store.skipRows);
  EXPECT_EQ(bitmap.skipPixels, store.skipPixels);
  EXPECT_EQ(bitmap.alignment, store.alignment);
  if (!unpack) {
    // A call that is not for unpacking may not touch the copy at all, so it is compared byte for
    // byte.
    EXPECT_EQ(std::memcmp(&bitmap, &bitmapBefore, sizeof bitmap), 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Table, PixelStoreTest, ::testing::ValuesIn(kStoreCases),
                         [](const auto& info) { return Title(info.param.title); });

class PixelStateTest : public gl_test::CurrentContextTest {
 protected:
  // Indexes the map array by the distance from GL_PIXEL_MAP_I_TO_I, which works because the map
  // names are consecutive.
  const VO_PixelMap& Map(GLenum map) { return context->pixel.maps[map - GL_PIXEL_MAP_I_TO_I]; }
  // Tables are untyped: I_TO_I and S_TO_S hold 32-bit integers and the other maps floats. The
  // wrong accessor would reinterpret the bits without any error, so choose it by the map.
  int32_t IntEntry(GLenum map, int i) { return static_cast<const int32_t*>(Map(map).values)[i]; }
  float FloatEntry(GLenum map, int i) { return static_cast<const float*>(Map(map).values)[i]; }
};

// Tries one entry point of each kind between begin and end, where pixel state may not change.
TEST_F(PixelStateTest, CallsInsideBeginChangeNothing) {
  const VO_PixelState before = context->pixel;
  const VO_BitmapUnpack bitmap = vo_liveState.bitmapUnpack;
  EnterBegin();
  Gl<VO_CMD_PixelStorei>()(GL_UNPACK_ALIGNMENT, 1);
  Gl<VO_CMD_PixelStoref>()(GL_PACK_ROW_LENGTH, 5.0f);
  Gl<VO_CMD_PixelTransferf>()(GL_RED_SCALE, 2.0f);
  Gl<VO_CMD_PixelZoom>()(2.0f, 2.0f);
  const GLfloat values[] = {0.5f};
  Gl<VO_CMD_PixelMapfv>()(GL_PIXEL_MAP_R_TO_R, 1, values);
  LeaveBegin();
  // Five refused calls leave a single error code, so it is the byte comparisons below that show
  // none of them had an effect.
  EXPECT_EQ(vo_liveState.errorCode, GLenum{GL_INVALID_OPERATION});
  EXPECT_EQ(std::memcmp(&context->pixel, &before, sizeof before), 0);
  EXPECT_EQ(std::memcmp(&vo_liveState.bitmapUnpack, &bitmap, sizeof bitmap), 0);
}

TEST_F(PixelStateTest, TransferNamesAndForms) {
  // Exactly one of the two member pointers is set in a row, and it tells whether the field is a
  // float or an integer.
  struct Row {
    GLenum pname;
    bool floatForm;
    float value;
    float VO_PixelState::*real;
    int32_t VO_PixelState::*integer;
    float expected;
  };
  // Scales and biases are stored as given, with no clamping, and integer arguments become plain
  // floats: 2 is stored as 2.0. Integer fields round halves away from zero, so -2.5 gives -3 and
  // 1.5 gives 2.
  const Row rows[] = {
      {GL_RED_SCALE, true, -3.5f, &VO_PixelState::redScale, nullptr, -3.5f},
      {GL_GREEN_BIAS, false, 2, &VO_PixelState::greenBias, nullptr, 2.0f},
      {GL_BLUE_SCALE, true, 0.25f, &VO_PixelState::blueScale, nullptr, 0.25f},
      {GL_ALPHA_BIAS, true, 9.0f, &VO_PixelState::alphaBias, nullptr, 9.0f},
      {GL_DEPTH_SCALE, false, 3, &VO_PixelState::depthScale, nullptr, 3.0f},
      {GL_DEPTH_BIAS, true, -0.5f, &VO_PixelState::depthBias, nullptr, -0.5f},
      {GL_INDEX_SHIFT, true, -2.5f, nullptr, &VO_PixelState::indexShift, -3.0f},
      {GL_INDEX_SHIFT, true, 1.5f, nullptr, &VO_PixelState::indexShift, 2.0f},
      {GL_INDEX_OFFSET, false, -7, nullptr, &VO_PixelState::indexOffset, -7.0f},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.pname);
    if (row.floatForm) Gl<VO_CMD_PixelTransferf>()(row.pname, row.value);
    else Gl<VO_CMD_PixelTransferi>()(row.pname, static_cast<GLint>(row.value));
    EXPECT_EQ(TakeError(), kNoError);
    if (row.real != nullptr) EXPECT_EQ(context->pixel.*row.real, row.expected);
    else EXPECT_EQ(context->pixel.*row.integer, static_cast<int32_t>(row.expected));
  }
  Gl<VO_CMD_PixelTransferf>()(GL_MAP_COLOR, -0.0f);
  // Negative zero counts as false, and any other value is stored as 1, as the 4 below shows.
  EXPECT_EQ(context->pixel.mapColor, 0);
  Gl<VO_CMD_PixelTransferi>()(GL_MAP_STENCIL, 4);
  EXPECT_EQ(context->pixel.mapStencil, 1);
  // Taken after the valid calls, so the comparison covers only the two refused names.
  const VO_PixelState before = context->pixel;
  Gl<VO_CMD_PixelTransferi>()(GL_ZOOM_X, 2);
  EXPECT_EQ(TakeError(), GLenum{GL_INVALID_ENUM});
  Gl<VO_CMD_PixelTransferf>()(0x0D20, 2.0f);
  EXPECT_EQ(TakeError(), GLenum{GL_INVALID_ENUM});
  EXPECT_EQ(std::memcmp(&context->pixel, &before, sizeof before), 0);
  Gl<VO_CMD_PixelZoom>()(-2.0f, 0.5f);
  // Zoom factors are kept unclamped, negative ones included.
  EXPECT_EQ(context->pixel.zoomX, -2.0f);
  EXPECT_EQ(context->pixel.zoomY, 0.5f);
}

TEST_F(PixelStateTest, MapSizesAndConversions) {
  const GLfloat three[] = {0.1f, 0.2f, 0.3f};
  Gl<VO_CMD_PixelMapfv>()(GL_PIXEL_MAP_R_TO_R, 3, three);
  EXPECT_EQ(TakeError(), kNoError);
  EXPECT_EQ(Map(GL_PIXEL_MAP_R_TO_R).size, 3);
  EXPECT_EQ(FloatEntry(GL_PIXEL_MAP_R_TO_R, 2), 0.3f);
  Gl<VO_CMD_PixelMapfv>()(GL_PIXEL_MAP_I_TO_R, 3, three);
  // Maps looked up by an index need a power-of-two size because the lookup masks with size - 1.
  // R_TO_R is looked up by a colour and takes 3 entries, while I_TO_R refuses them and keeps its
  // single default entry.
  EXPECT_EQ(TakeError(), GLenum{GL_INVALID_VALUE});
  EXPECT_EQ(Map(GL_PIXEL_MAP_I_TO_R).size, 1);

  const GLfloat indices[] = {1.5f, -1.7f};
  Gl<VO_CMD_PixelMapfv>()(GL_PIXEL_MAP_I_TO_I, 2, indices);
  EXPECT_EQ(IntEntry(GL_PIXEL_MAP_I_TO_I, 0), 2);
  // -1.7 becomes -1, which fits adding 0.5 and cutting off the fraction: -1.2 to -1. Do not reuse
  // the rounding of the store and transfer calls here, as it would give -2.
  EXPECT_EQ(IntEntry(GL_PIXEL_MAP_I_TO_I, 1), -1);

  const GLuint largest[] = {0xFFFFFFFFu, 0x80000000u};
  Gl<VO_CMD_PixelMapuiv>()(GL_PIXEL_MAP_G_TO_G, 2, largest);
  // Unsigned integers loaded into a colour map are scaled so that the largest becomes 1.
  EXPECT_EQ(FloatEntry(GL_PIXEL_MAP_G_TO_G, 0), 1.0f);
  EXPECT_EQ(FloatEntry(GL_PIXEL_MAP_G_TO_G, 1), 0.5f);
  Gl<VO_CMD_PixelMapuiv>()(GL_PIXEL_MAP_S_TO_S, 2, largest);
  // Stencil entries keep their raw 32 bits in a signed slot, so the cast back restores the value.
  EXPECT_EQ(static_cast<uint32_t>(IntEntry(GL_PIXEL_MAP_S_TO_S, 0)), 0xFFFFFFFFu);

  // One entry more than the largest accepted size of 65536, so that even the refused call is given
  // enough data.
  std::vector<GLushort> big(65537, 65535);
  Gl<VO_CMD_PixelMapusv>()(GL_PIXEL_MAP_A_TO_A, 65537, big.data());
  EXPECT_EQ(TakeError(), GLenum{GL_INVALID_VALUE});
  Gl<VO_CMD_PixelMapusv>()(GL_PIXEL_MAP_A_TO_A, 65536, big.data());
  EXPECT_EQ(TakeError(), kNoError);
  EXPECT_EQ(Map(GL_PIXEL_MAP_A_TO_A).size, 65536);
  // The expectation multiplies by the reciprocal instead of using 1.0, because the rounded product
  // need not be exactly 1 and the comparison is exact.
  EXPECT_EQ(FloatEntry(GL_PIXEL_MAP_A_TO_A, 65535), 65535.0f * (1.0f / 65535.0f));
  Gl<VO_CMD_PixelMapusv>()(GL_PIXEL_MAP_I_TO_I, 1, big.data());
  // In an index map the same 65535 is kept as a number, neither scaled nor read as -1.
  EXPECT_EQ(IntEntry(GL_PIXEL_MAP_I_TO_I, 0), 65535);

  // Size 0 puts back the one-entry map of 0, and the null pointer is not read.
  Gl<VO_CMD_PixelMapfv>()(GL_PIXEL_MAP_R_TO_R, 0, nullptr);
  EXPECT_EQ(Map(GL_PIXEL_MAP_R_TO_R).size, 1);
  EXPECT_EQ(FloatEntry(GL_PIXEL_MAP_R_TO_R, 0), 0.0f);
  Gl<VO_CMD_PixelMapfv>()(GL_PIXEL_MAP_I_TO_I - 1, 1, three);
  EXPECT_EQ(TakeError(), GLenum{GL_INVALID_ENUM});
  Gl<VO_CMD_PixelMapfv>()(GL_PIXEL_MAP_B_TO_B, -1, three);
  EXPECT_EQ(TakeError(), GLenum{GL_INVALID_VALUE});
}

// A table that cannot be had leaves the map with its old one, still usable.
TEST_F(PixelStateTest, AFailedMapAllocationKeepsTheOldTable) {
  const GLfloat values[] = {0.25f, 0.75f};
  Gl<VO_CMD_PixelMapfv>()(GL_PIXEL_MAP_B_TO_B, 2, values);
  // The address is kept to prove later that the very same table is in use, not a copy with equal
  // contents.
  const void* table = Map(GL_PIXEL_MAP_B_TO_B).values;
  const uint32_t blocks = platform::heap::LiveBlocks();
  // Makes the next heap call fail, which is the one for the larger table. The failure is lifted
  // before any check runs, so nothing else is hit by it.
  platform::heap::FailNthCall(1);
  const GLfloat more[] = {1.0f, 1.0f, 1.0f, 1.0f};
  Gl<VO_CMD_PixelMapfv>()(GL_PIXEL_MAP_B_TO_B, 4, more);
  platform::heap::ResetFailures();
  EXPECT_EQ(TakeError(), GLenum{GL_OUT_OF_MEMORY});
  EXPECT_EQ(Map(GL_PIXEL_MAP_B_TO_B).values, table);
  EXPECT_EQ(Map(GL_PIXEL_MAP_B_TO_B).size, 2);
  EXPECT_EQ(FloatEntry(GL_PIXEL_MAP_B_TO_B, 1), 0.75f);
  // An equal block count means that nothing leaked and the old table was not freed. A new table
  // therefore has to be obtained before the old one is released.
  EXPECT_EQ(platform::heap::LiveBlocks(), blocks);
}

TEST_F(PixelStateTest, MapQueriesConvertEachForm) {
  // Starts at a value other than the expected 0, so a query that writes nothing is caught.
  GLuint one = 7;
  Gl<VO_CMD_GetPixelMapuiv>()(GL_PIXEL_MAP_I_TO_R, &one);
  EXPECT_EQ(one, 0u);  // the default map
  const GLfloat colors[] = {1.0f, 0.5f, -0.25f, 2.0f};
  Gl<VO_CMD_PixelMapfv>()(GL_PIXEL_MAP_R_TO_R, 4, colors);
  // A query writes as many entries as the map holds and is not told the size of the buffer, so
  // these must have room for all 4.
  GLfloat f[4];
  GLuint ui[4];
  GLushort us[4];
  Gl<VO_CMD_GetPixelMapfv>()(GL_PIXEL_MAP_R_TO_R, f);
  Gl<VO_CMD_GetPixelMapuiv>()(GL_PIXEL_MAP_R_TO_R, ui);
  Gl<VO_CMD_GetPixelMapusv>()(GL_PIXEL_MAP_R_TO_R, us);
  // The float form returns the stored colours unclamped, even -0.25 and 2.
  EXPECT_EQ(std::vector<GLfloat>(f, f + 4), std::vector<GLfloat>(colors, colors + 4));
  // Colours map linearly onto the whole integer range, clamped.
  EXPECT_EQ(std::vector<GLuint>(ui, ui + 4),
            (std::vector<GLuint>{0xFFFFFFFFu, 0x80000000u, 0, 0xFFFFFFFFu}));
  // 0.5 * 65535 = 32767.5 rounds up to 32768.
  EXPECT_EQ(std::vector<GLushort>(us, us + 4), (std::vector<GLushort>{65535, 32768, 0, 65535}));
  const GLuint indices[] = {0x12345, 0xFFFFFFFEu};
  Gl<VO_CMD_PixelMapuiv>()(GL_PIXEL_MAP_I_TO_I, 2, indices);
  Gl<VO_CMD_GetPixelMapfv>()(GL_PIXEL_MAP_I_TO_I, f);
  Gl<VO_CMD_GetPixelMapuiv>()(GL_PIXEL_MAP_I_TO_I, ui);
  Gl<VO_CMD_GetPixelMapusv>()(GL_PIXEL_MAP_I_TO_I, us);
  EXPECT_EQ(f[0], 74565.0f);
  // Index entries are read as signed for the float form, so 0xFFFFFFFE gives -2, while the
  // unsigned form returns the same bits.
  EXPECT_EQ(f[1], -2.0f);
  EXPECT_EQ(ui[1], 0xFFFFFFFEu);
  // The short form keeps the low 16 bits and does not saturate: 0x12345 becomes 0x2345.
  EXPECT_EQ(us[0], 0x2345);
  EXPECT_EQ(TakeError(), kNoError);
  Gl<VO_CMD_GetPixelMapfv>()(GL_PIXEL_MAP_A_TO_A + 1, f);
  EXPECT_EQ(TakeError(), GLenum{GL_INVALID_ENUM});
}

}  // namespace

namespace {

// The tables of every map go with the context.
TEST_F(PixelStateTest, MapTablesAreFreedWithTheirContext) {
  // 256 is a power of two, so the index maps accept it as well and each map really gets a table of
  // its own.
  std::vector<GLfloat> values(256, 0.5f);
  for (GLenum map = GL_PIXEL_MAP_I_TO_I; map <= GL_PIXEL_MAP_A_TO_A; ++map) {
    Gl<VO_CMD_PixelMapfv>()(map, 256, values.data());
  }
  // Without this check a refused map would own no table and the count at the end would prove less.
  ASSERT_EQ(TakeError(), kNoError);
  ASSERT_TRUE(Delete(context));
  // The pointer is dangling once the context is deleted, so it is cleared before the fixture's
  // teardown can see it.
  context = nullptr;
  // Counted from attach, so a block left over from any of the maps would show here.
  EXPECT_EQ(BlocksSinceAttach(), 0u);
}

}  // namespace
