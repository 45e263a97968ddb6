// Pixel conversion: whole images under the pack and unpack state against a layout computed
// here, round trips, and the per-pixel fetch, transfer, store and chip-texel conversions
// against values worked out by hand.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "gl_fixture.h"
#include "pixel_convert.h"

namespace {

using gl_test::Gl;

// One setting of the six store parameters, fed to SetStore for both the pack and the unpack side.
// A rowLength of 0 means the rows are as long as the image is wide.
struct StoreState {
  const char* title;
  bool swap;
  int32_t alignment, rowLength, skipRows, skipPixels;
  bool lsbFirst;
};

// Wherever skips are set, a row still has to fit: with the 3-wide images below, 3 skipped + 3 fit
// in a row length of 7 and 2 + 3 fill one of 5 exactly. A longer skip would run into the next row
// and break the layout the tests compute.
const StoreState kStates[] = {
    {"default", false, 4, 0, 0, 0, false},
    {"packed rows", false, 1, 0, 0, 0, false},
    {"swapped, aligned to 8", true, 8, 0, 0, 0, true},
    {"row length and skips", false, 2, 7, 2, 3, false},
    {"everything", true, 8, 5, 1, 2, true},
};

struct TypeInfo {
  GLenum type;
  uint32_t size;
};
// The size column drives the expected layout, so it must be the byte size of one element of that
// type.
const TypeInfo kTypes[] = {{GL_BYTE, 1},  {GL_UNSIGNED_BYTE, 1}, {GL_SHORT, 2}, {GL_UNSIGNED_SHORT, 2},
                           {GL_INT, 4},   {GL_UNSIGNED_INT, 4},  {GL_FLOAT, 4}};
// One format for each component count from 1 to 4, so row sizes hit different remainders under the
// alignments.
const GLenum kFormats[] = {GL_RED, GL_LUMINANCE_ALPHA, GL_RGB, GL_BGRA_EXT};

class PixelConvertTest : public gl_test::CurrentContextTest {
 protected:
  // Relies on the six names of a group being consecutive in the order swap, lsb first, row length,
  // skip rows, skip pixels, alignment. The ASSERT returns from this helper only; the calling test
  // carries on after a failure.
  void SetStore(bool pack, const StoreState& state) {
    const GLenum base = pack ? GL_PACK_SWAP_BYTES : GL_UNPACK_SWAP_BYTES;
    Gl<VO_CMD_PixelStorei>()(base + 0, state.swap);
    Gl<VO_CMD_PixelStorei>()(base + 1, state.lsbFirst);
    Gl<VO_CMD_PixelStorei>()(base + 2, state.rowLength);
    Gl<VO_CMD_PixelStorei>()(base + 3, state.skipRows);
    Gl<VO_CMD_PixelStorei>()(base + 4, state.skipPixels);
    Gl<VO_CMD_PixelStorei>()(base + 5, state.alignment);
    ASSERT_EQ(TakeError(), GLenum{GL_NO_ERROR});
  }
  // Reads the pixel at position 0 into a zeroed value, so fields the fetch leaves alone read as 0.
  VO_PixelValue Fetch(GLenum type, GLenum format, const void* data) {
    VO_PixelValue value{};
    VO_UnpackPixel(&value, 0, type, format, data);
    return value;
  }
};

// Rounds up by integer division, for any alignment but 0: 9 bytes under 4 become (9 + 3) / 4 * 4 =
// 12.
uint64_t AlignUp(uint64_t bytes, uint64_t alignment) { return (bytes + alignment - 1) / alignment * alignment; }

// A client image of every element distinct, with the packed image it stands for.
TEST_F(PixelConvertTest, ImagesFollowTheStoreStateForEveryFormatAndType) {
  // Three pixels make odd row sizes: RGB bytes take 9 a row, so alignments 2, 4 and 8 all leave
  // padding to step over.
  constexpr int32_t kWidth = 3, kHeight = 4;
  for (const StoreState& state : kStates) {
    SetStore(false, state);
    SetStore(true, state);
    for (GLenum format : kFormats) {
      for (const TypeInfo& info : kTypes) {
        SCOPED_TRACE(std::string(state.title) + " format " + std::to_string(format) + " type " +
                     std::to_string(info.type));
        const uint32_t n = static_cast<uint32_t>(VO_GetFormatComponents(format));
        const uint32_t rowPixels = state.rowLength > 0 ? state.rowLength : kWidth;
        // The stride comes from the row length, not from the image width or the skip. RGB shorts
        // with row length 5 and alignment 8 give 3 * 2 * 5 = 30 bytes, rounded up to 32.
        const uint64_t stride = AlignUp(uint64_t{n} * info.size * rowPixels, state.alignment);
        // The skipped rows come first, and 16 spare bytes follow the last row so that a write past
        // the end shows up in the comparison.
        const size_t clientBytes = stride * (state.skipRows + kHeight) + 16;
        std::vector<uint8_t> client(clientBytes, 0xEE), packed(n * info.size * kWidth * kHeight);
        std::vector<size_t> placed;  // client offsets of the image's bytes
        for (int32_t r = 0; r < kHeight; ++r) {
          for (uint32_t e = 0; e < n * kWidth; ++e) {
            // A skipped pixel is n elements wide, while a skipped row is a whole stride, padding
            // included.
            const size_t at = (state.skipRows + r) * stride + (state.skipPixels * n + e) * info.size;
            const size_t to = (r * n * kWidth + e) * info.size;
            for (uint32_t b = 0; b < info.size; ++b) {
              // 17 is odd, so the values repeat only after 256 bytes. The largest image here, BGRA
              // with 4-byte elements, has 192, so no two of its bytes match and a misplaced one is
              // noticed.
              const uint8_t byte = static_cast<uint8_t>(17 * (to + b) + 3);
              packed[to + b] = byte;
              // Swapping reverses the bytes within one element, not within a pixel: byte 0 of a
              // 4-byte element lands at byte 3. One-byte types come out the same either way.
              const uint32_t clientByte = state.swap ? info.size - 1 - b : b;
              client[at + clientByte] = byte;
              placed.push_back(at + clientByte);
            }
          }
        }
        std::vector<uint8_t> unpacked(packed.size(), 0);
        VO_UnpackImage(context, kWidth, kHeight, format, info.type, client.data(), unpacked.data());
        // The comparison is by bytes, so float elements holding arbitrary bit patterns must come
        // through unaltered.
        EXPECT_EQ(unpacked, packed);
        // Packing writes the same bytes back and leaves every other byte alone.
        std::vector<uint8_t> out(clientBytes, 0xEE);
        // The target starts with the same 0xEE filler as the client image, so a single comparison
        // covers the pixels, the skipped areas, the padding and the spare end bytes.
        VO_PackImage(context, kWidth, kHeight, format, info.type, packed.data(), out.data());
        EXPECT_EQ(out, client);
      }
    }
  }
}

// The expected layout never looks at the swap flag: bitmaps depend on bit order, row length, skips
// and alignment alone.
TEST_F(PixelConvertTest, BitmapsFollowTheStoreStateAndKeepOtherBits) {
  // Ten bits need two bytes a row, which leaves a partly used second byte to check.
  constexpr int32_t kWidth = 10, kHeight = 3;
  for (const StoreState& state : kStates) {
    SCOPED_TRACE(state.title);
    SetStore(false, state);
    SetStore(true, state);
    const uint32_t rowPixels = state.rowLength > 0 ? state.rowLength : kWidth;
    // Rows are rounded up to whole bytes before the alignment. Row length 7 gives 1 byte, then 2
    // under alignment 2; those 16 bits still hold the 3 skipped and 10 image bits.
    const uint64_t stride = AlignUp((rowPixels + 7) / 8, state.alignment);
    std::vector<uint8_t> client(stride * (state.skipRows + kHeight) + 4, 0);
    std::vector<uint8_t> packed(2 * kHeight, 0);
    for (int32_t r = 0; r < kHeight; ++r) {
      for (int32_t c = 0; c < kWidth; ++c) {
        // Picks an uneven pattern that differs between rows: row 0 sets columns 0, 2, 5 and 7
        // (packed 0xA5 0x00), row 1 sets 1, 3, 6 and 8 (0x52 0x80).
        if ((r * 7 + c * 3) % 5 >= 2) continue;
        // The packed form has the leftmost pixel in the highest bit, whatever the client's bit
        // order is.
        packed[r * 2 + c / 8] |= static_cast<uint8_t>(0x80 >> (c % 8));
        // Skipped pixels count single bits here. With 2 skipped rows of 2 bytes and 3 skipped
        // pixels, the first pixel is bit 2 * 2 * 8 + 3 = 35, which is bit 3 of byte 4.
        const uint64_t bit = (state.skipRows + r) * stride * 8 + state.skipPixels + c;
        client[bit / 8] |= static_cast<uint8_t>(state.lsbFirst ? 1 << (bit % 8) : 0x80 >> (bit % 8));
      }
    }
    // Starting from 0xFF proves that the unused bits of each row are written as 0 and not merely
    // left.
    std::vector<uint8_t> unpacked(packed.size(), 0xFF);
    VO_UnpackImage(context, kWidth, kHeight, GL_COLOR_INDEX, GL_BITMAP, client.data(),
                   unpacked.data());
    EXPECT_EQ(unpacked, packed);  // the 6 bits after each row's 10 are 0
    std::vector<uint8_t> out(client.size(), 0);
    VO_PackImage(context, kWidth, kHeight, GL_COLOR_INDEX, GL_BITMAP, packed.data(), out.data());
    EXPECT_EQ(out, client);
    // Bits outside the image keep their values.
    std::vector<uint8_t> ones(client.size(), 0xFF);
    VO_PackImage(context, kWidth, kHeight, GL_COLOR_INDEX, GL_BITMAP, packed.data(), ones.data());
    for (size_t i = 0; i < ones.size(); ++i) {
      EXPECT_EQ(ones[i] & client[i], client[i]) << i;
    }
    // The last of the 4 bytes beyond the final row must not be touched.
    EXPECT_EQ(ones.back(), 0xFF);
  }
}

TEST_F(PixelConvertTest, SizesAndOffsets) {
  EXPECT_EQ(VO_GetImageSize(3, 2, GL_RGB, GL_UNSIGNED_BYTE), 18u);
  EXPECT_EQ(VO_GetImageSize(10, 3, GL_COLOR_INDEX, GL_BITMAP), 6u);
  // This product does not fit in 32 bits, so the size has to be computed and returned in 64.
  EXPECT_EQ(VO_GetImageSize(65537, 65536, GL_RGBA, GL_FLOAT), 65537ull * 65536 * 16);
  // A negative dimension yields an empty image, not a huge unsigned size.
  EXPECT_EQ(VO_GetImageSize(-1, 5, GL_RGBA, GL_FLOAT), 0u);
  EXPECT_EQ(VO_GetFormatComponents(GL_BGRA_EXT), 4);
  // Sized internal formats are accepted as well as the plain client formats.
  EXPECT_EQ(VO_GetFormatComponents(GL_LUMINANCE8_ALPHA8), 2);
  EXPECT_EQ(VO_GetFormatComponents(GL_R3_G3_B2), 3);
  EXPECT_EQ(VO_GetFormatComponents(GL_INTENSITY8), 1);
  // The offset counts elements, not bytes: row 1 of 5 RGB pixels is 15, plus 2 pixels of 3 makes
  // 21.
  EXPECT_EQ(VO_PixelOffset(2, 1, GL_FLOAT, GL_RGB, 5), 21u);
  // For bitmaps it counts bits, with each row filled up to whole bytes: 10 pixels take 16 bits, so
  // 2 * 16 + 3 = 35.
  EXPECT_EQ(VO_PixelOffset(3, 2, GL_BITMAP, GL_COLOR_INDEX, 10), 35u);
  // A 3-wide RGB image under alignment 4 reads 12-byte rows into 9-byte packed rows.
  const uint8_t client[24] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 0, 0, 11, 12, 13, 14, 15, 16, 17, 18, 19};
  uint8_t packed[18] = {};
  VO_UnpackImage(context, 3, 2, GL_RGB, GL_UNSIGNED_BYTE, client, packed);
  // The second client row starts at byte 12, after three padding bytes, and lands at packed byte
  // 9.
  EXPECT_EQ(packed[9], 11);
  EXPECT_EQ(packed[17], 19);
}

TEST_F(PixelConvertTest, FetchesByType) {
  const int8_t bytes[] = {-128, 127};
  // Signed colours map as (2c + 1) / 255, so -128 gives -255 / 255 = -1 and 127 gives 255 / 255 =
  // 1. Zero therefore has no exact counterpart.
  EXPECT_FLOAT_EQ(Fetch(GL_BYTE, GL_RED, &bytes[0]).red, -1.0f);
  EXPECT_FLOAT_EQ(Fetch(GL_BYTE, GL_RED, &bytes[1]).red, 1.0f);
  const uint16_t ushort = 65535;
  EXPECT_EQ(Fetch(GL_UNSIGNED_SHORT, GL_GREEN, &ushort).green, 1.0f);
  const uint8_t ubyte = 51;
  EXPECT_EQ(Fetch(GL_UNSIGNED_BYTE, GL_ALPHA, &ubyte).alpha, 51.0f / 255.0f);
  const uint32_t uint = 0x80000000u;
  EXPECT_EQ(Fetch(GL_UNSIGNED_INT, GL_BLUE, &uint).blue, 0.5f);
  const int32_t sint = -1;
  // By the same rule 2c + 1 is -1 here, and a float cannot tell a division by 2^32 - 1 from one by
  // 2^32.
  EXPECT_EQ(Fetch(GL_INT, GL_RED, &sint).red, static_cast<float>(-1.0 / 4294967296.0));
  const float index = -1.25f;
  const VO_PixelValue fetched = Fetch(GL_FLOAT, GL_COLOR_INDEX, &index);
  // An index is split into its floor and a fraction in 65536ths: -1.25 = -2 + 0.75, and 0.75 *
  // 65536 = 49152.
  EXPECT_EQ(fetched.index, -2);
  EXPECT_EQ(fetched.fraction, 49152);
  const float huge = 1e20f;
  // Floats beyond the integer range saturate, and a NaN gets a fixed result, since a plain cast of
  // either would be undefined.
  EXPECT_EQ(Fetch(GL_FLOAT, GL_STENCIL_INDEX, &huge).index, INT32_MAX);
  const float nan = std::nanf("");
  EXPECT_EQ(Fetch(GL_FLOAT, GL_COLOR_INDEX, &nan).index, INT32_MIN);
  const int16_t negative = -5;
  EXPECT_EQ(Fetch(GL_SHORT, GL_COLOR_INDEX, &negative).index, -5);
  const uint8_t bits = 0x40;
  VO_PixelValue bit{};
  // The second argument picks the bit, counted from the highest: position 1 of 0x40 is the one
  // that is set.
  VO_UnpackPixel(&bit, 1, GL_BITMAP, GL_COLOR_INDEX, &bits);
  EXPECT_EQ(bit.index, 1);
  // The colour formats place their elements.
  const uint8_t bgra[] = {10, 20, 30, 40};
  const VO_PixelValue value = Fetch(GL_UNSIGNED_BYTE, GL_BGRA_EXT, bgra);
  // The fetched value is labelled RGBA although the source was BGRA, so later steps need not know
  // the element order.
  EXPECT_EQ(value.format, GLenum{GL_RGBA});
  EXPECT_EQ(value.red, 30.0f / 255.0f);
  EXPECT_EQ(value.blue, 10.0f / 255.0f);
  EXPECT_EQ(value.alpha, 40.0f / 255.0f);
  const VO_PixelValue luminance = Fetch(GL_UNSIGNED_BYTE, GL_LUMINANCE, bgra);
  // Luminance is copied into the colour channels and alpha defaults to 1, whereas an alpha-only
  // source leaves red at 0.
  EXPECT_EQ(luminance.green, 10.0f / 255.0f);
  EXPECT_EQ(luminance.alpha, 1.0f);
  EXPECT_EQ(Fetch(GL_UNSIGNED_BYTE, GL_ALPHA, bgra).red, 0.0f);
}

TEST_F(PixelConvertTest, StoresByType) {
  // The expected value is a double because it holds every 32-bit integer exactly; a float would
  // round 4294967295.
  struct Row {
    GLenum type;
    float x;
    double expected;
  };
  // Signed types invert the fetch rule: (255 * x - 1) / 2 gives 127 for 1 and -128 for -1.
  // Unsigned ones round, 0.5 * 255 = 127.5 to 128, after clamping, and NaN stores as 0.
  const Row rows[] = {
      {GL_BYTE, 1.0f, 127},           {GL_BYTE, -1.0f, -128},
      {GL_SHORT, 1.0f, 32767},        {GL_INT, 1.0f, 2147483647},
      {GL_UNSIGNED_INT, 1.0f, 4294967295.0},
      {GL_UNSIGNED_BYTE, 0.5f, 128},  {GL_UNSIGNED_BYTE, 2.0f, 255},
      {GL_UNSIGNED_BYTE, -1.0f, 0},   {GL_UNSIGNED_SHORT, 1.0f, 65535},
      {GL_FLOAT, 0.3f, 0.3f},         {GL_UNSIGNED_BYTE, std::nanf(""), 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::to_string(row.type) + " " + std::to_string(row.x));
    VO_PixelValue value{};
    value.green = row.x;
    uint8_t buffer[8] = {};
    // Writes to element 1, not 0, so the result sits at byte 1, 2 or 4 by element size, which is
    // where the switch below reads it.
    VO_StoreComponentByType(context, &value, row.type, GL_RGB, 1, VO_COMPONENT_GREEN, buffer);
    VO_PixelValue back{};
    double stored = 0;
    switch (row.type) {
      case GL_BYTE: stored = static_cast<int8_t>(buffer[1]); break;
      case GL_UNSIGNED_BYTE: stored = buffer[1]; break;
      case GL_SHORT: { int16_t v; std::memcpy(&v, buffer + 2, 2); stored = v; break; }
      case GL_UNSIGNED_SHORT: { uint16_t v; std::memcpy(&v, buffer + 2, 2); stored = v; break; }
      case GL_INT: { int32_t v; std::memcpy(&v, buffer + 4, 4); stored = v; break; }
      case GL_UNSIGNED_INT: { uint32_t v; std::memcpy(&v, buffer + 4, 4); stored = v; break; }
      default: { float v; std::memcpy(&v, buffer + 4, 4); stored = v; break; }
    }
    (void)back;
    EXPECT_EQ(stored, row.expected);
  }
  // Index formats keep the low bits; the float form adds the fraction.
  VO_PixelValue index{};
  index.format = GL_COLOR_INDEX;
  index.index = 0x1234;
  index.fraction = 0x8000;
  uint8_t b = 0;
  VO_StoreComponentByType(context, &index, GL_UNSIGNED_BYTE, GL_COLOR_INDEX, 0, 0, &b);
  EXPECT_EQ(b, 0x34);
  float f = 0;
  VO_StoreComponentByType(context, &index, GL_FLOAT, GL_COLOR_INDEX, 0, 0, &f);
  // 0x1234 is 4660, and 0x8000 / 65536 adds 0.5.
  EXPECT_EQ(f, 4660.5f);
  // Luminance is the clamped sum, then alpha.
  VO_PixelValue gray{GL_RGBA, 0.5f, 0.5f, 0.5f, 0.25f, 0, 0, 0};
  float la[2] = {};
  VO_PackPixelComponents(context, &gray, 0, 0, GL_FLOAT, GL_LUMINANCE_ALPHA, 1, 1, la,
                         VO_StoreComponentByType);
  // The sum 0.5 + 0.5 + 0.5 = 1.5 is clamped to 1.
  EXPECT_EQ(la[0], 1.0f);
  EXPECT_EQ(la[1], 0.25f);
  VO_PixelValue rgb{GL_RGBA, 0.0f, 0.5f, 1.0f, 1.0f, 0, 0, 0};
  uint8_t bgr[3] = {};
  VO_PackPixelComponents(context, &rgb, 0, 0, GL_UNSIGNED_BYTE, GL_BGR_EXT, 1, 1, bgr,
                         VO_StoreComponentByType);
  EXPECT_EQ(bgr[0], 255);
  EXPECT_EQ(bgr[1], 128);
  EXPECT_EQ(bgr[2], 0);
}

TEST_F(PixelConvertTest, IndexShiftOffsetAndMaps) {
  VO_PixelValue value{GL_COLOR_INDEX, 0, 0, 0, 0, 0, 1, 32768};
  Gl<VO_CMD_PixelTransferi>()(GL_INDEX_SHIFT, 1);
  VO_ShiftIndex(context, &value);
  // Index and fraction shift as one number: 1 + 32768 / 65536 = 1.5 doubles to exactly 3, and the
  // shift by -1 below brings 1.5 back.
  EXPECT_EQ(value.index, 3);
  EXPECT_EQ(value.fraction, 0);
  Gl<VO_CMD_PixelTransferi>()(GL_INDEX_SHIFT, -1);
  VO_ShiftIndex(context, &value);
  EXPECT_EQ(value.index, 1);
  EXPECT_EQ(value.fraction, 32768);
  // Shifts far beyond the number's width move every bit out; no undefined shift.
  Gl<VO_CMD_PixelTransferi>()(GL_INDEX_SHIFT, 1000);
  value = {GL_COLOR_INDEX, 0, 0, 0, 0, 0, 7, 0};
  VO_ShiftIndex(context, &value);
  EXPECT_EQ(value.index, 0);
  Gl<VO_CMD_PixelTransferi>()(GL_INDEX_SHIFT, -1000);
  Gl<VO_CMD_PixelTransferi>()(GL_INDEX_OFFSET, 5);
  value = {GL_COLOR_INDEX, 0, 0, 0, 0, 0, -7, 0};
  VO_ShiftIndex(context, &value);
  // A right shift keeps the sign, so -7 ends as -1, and the offset is added after the shift.
  EXPECT_EQ(value.index, 4);  // -1 + 5
  // Shift and offset must be back at 0, or they would alter the indices passed to the transfers
  // below.
  Gl<VO_CMD_PixelTransferi>()(GL_INDEX_SHIFT, 0);
  Gl<VO_CMD_PixelTransferi>()(GL_INDEX_OFFSET, 0);

  // RGBA context: a colour index turns into the I_TO_x colours at (index AND size - 1).
  const GLfloat reds[] = {0.0f, 0.25f, 0.5f, 0.75f};
  Gl<VO_CMD_PixelMapfv>()(GL_PIXEL_MAP_I_TO_R, 4, reds);
  value = {GL_COLOR_INDEX, 0, 0, 0, 0, 0, 6, 0};
  VO_TransferPixel(context, &value);
  EXPECT_EQ(value.format, GLenum{GL_RGBA});
  // 6 AND 3 selects entry 2. Green comes from a map still at its default single entry of 0. Colour
  // mapping has not been switched on yet, so this conversion does not depend on it.
  EXPECT_EQ(value.red, 0.5f);
  EXPECT_EQ(value.green, 0.0f);
  // Colour maps are read at trunc(size x c), clamped.
  const GLfloat ramp[] = {0.1f, 0.2f, 0.3f, 0.4f};
  Gl<VO_CMD_PixelMapfv>()(GL_PIXEL_MAP_G_TO_G, 4, ramp);
  EXPECT_EQ(VO_LookupColorMap(context, GL_PIXEL_MAP_G_TO_G, 1.0f), 0.4f);
  // 4 * 0.3 = 1.2 is cut to entry 1, while 1.0 would give entry 4 and is held at 3. NaN reads
  // entry 0.
  EXPECT_EQ(VO_LookupColorMap(context, GL_PIXEL_MAP_G_TO_G, 0.3f), 0.2f);
  EXPECT_EQ(VO_LookupColorMap(context, GL_PIXEL_MAP_G_TO_G, -5.0f), 0.1f);
  EXPECT_EQ(VO_LookupColorMap(context, GL_PIXEL_MAP_G_TO_G, std::nanf("")), 0.1f);
  EXPECT_EQ(VO_LookupColorMap(context, GL_PIXEL_MAP_G_TO_G, 1e30f), 0.4f);
  // Scale, bias, the maps, then the clamp.
  Gl<VO_CMD_PixelTransferf>()(GL_GREEN_SCALE, 0.5f);
  Gl<VO_CMD_PixelTransferf>()(GL_RED_BIAS, 2.0f);
  Gl<VO_CMD_PixelTransferi>()(GL_MAP_COLOR, 1);
  VO_PixelValue color{GL_RGBA, 0.1f, 0.6f, 0.0f, 1.0f, 0, 0, 0};
  VO_TransferPixel(context, &color);
  EXPECT_EQ(color.green, 0.2f);  // 0.3 reads entry 1 of G_TO_G
  // Red is 0.1 + 2 = 2.1 before the lookup, yet a one-entry map can only return its entry 0.
  EXPECT_EQ(color.red, 0.0f);    // R_TO_R is the default one-entry map
  // Depth: scale and bias, clamped; stencil through S_TO_S.
  Gl<VO_CMD_PixelTransferf>()(GL_DEPTH_SCALE, 4.0f);
  Gl<VO_CMD_PixelTransferf>()(GL_DEPTH_BIAS, -0.5f);
  VO_PixelValue depth{GL_DEPTH_COMPONENT, 0, 0, 0, 0, 0.25f, 0, 0};
  VO_TransferPixel(context, &depth);
  // 0.25 * 4 - 0.5 = 0.5; the next case reaches 3.5 and is clamped to 1.
  EXPECT_EQ(depth.depth, 0.5f);
  depth.depth = 1.0f;
  VO_TransferDepth(context, &depth);
  EXPECT_EQ(depth.depth, 1.0f);
  const GLuint stencils[] = {9, 8};
  Gl<VO_CMD_PixelMapuiv>()(GL_PIXEL_MAP_S_TO_S, 2, stencils);
  Gl<VO_CMD_PixelTransferi>()(GL_MAP_STENCIL, 1);
  VO_PixelValue stencil{GL_STENCIL_INDEX, 0, 0, 0, 0, 0, 3, 0};
  VO_TransferPixel(context, &stencil);
  // 3 AND 1 selects entry 1, so stencil maps wrap by size just as index maps do.
  EXPECT_EQ(stencil.index, 8);
  EXPECT_EQ(stencil.format, GLenum{GL_STENCIL_INDEX});
}

TEST_F(PixelConvertTest, ChipTexels) {
  VO_PixelValue value{GL_RGBA, 1.0f, 0.5f, 0.0f, 1.0f, 0, 0, 0};
  // The arguments are the component count and the texel's bits. 5-6-5 gives red 31 << 11 = 0xF800
  // plus green 32 << 5 = 0x0400.
  EXPECT_EQ(VO_PixelToChipTexel(context, 3, 16, &value), 0xFC00u);
  EXPECT_EQ(VO_PixelToChipTexel(context, 3, 32, &value), 0xFFFF8000u);
  // Four bits each in the order alpha, red, green, blue: F, F, 8, 0.
  EXPECT_EQ(VO_PixelToChipTexel(context, 4, 16, &value), 0xFF80u);
  EXPECT_EQ(VO_PixelToChipTexel(context, 1, 8, &value), 0xFFu);
  value.alpha = 0.2f;
  // Alpha 0.2 * 255 = 51 = 0x33 goes in the high byte and the intensity, taken from red, in the
  // low one. The one-component 32-bit texel below ignores this alpha and stays opaque.
  EXPECT_EQ(VO_PixelToChipTexel(context, 2, 16, &value), 0x33FFu);
  EXPECT_EQ(VO_PixelToChipTexel(context, 1, 32, &value), 0xFFFFFFFFu);
  // A float source outside 0..1 is clamped first.
  vo_texelFloatSource = true;
  VO_PixelValue bright{GL_RGBA, 3.0f, -1.0f, 0.5f, 1.0f, 0, 0, 0};
  EXPECT_EQ(VO_PixelToChipTexel(context, 4, 32, &bright), 0xFFFF0080u);
  // The flag is global and outlives the test, so it has to be cleared for the tests that follow.
  vo_texelFloatSource = false;
}

}  // namespace
