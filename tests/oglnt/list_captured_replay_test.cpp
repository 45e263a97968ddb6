// Lists replay the client data they captured when compiled: for a table of bitmaps, stipples,
// maps, texture images and array draws, a list compiled and then called (after the client
// memory, the unpack state and the arrays changed) draws, shows and leaves what the same
// commands made at once on a fresh context do; so does a list compiled and executed at once.
// Array draws put the application's array state back.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "captured_list_fixture.h"

namespace {

using captured_test::CapturedWorld;
using captured_test::Gl;
using list_test::Error;

// Client memory the commands read and the disturbance overwrites.
std::vector<uint8_t> gBytes;
// These buffers are global because the case table's lambdas capture nothing and the array pointers
// set in prepare are still read when commands run. Every prepare refills what it uses, since an
// earlier case or disturbance has left other values there.
std::vector<float> gFloats;
std::vector<double> gDoubles;

const uint8_t kPattern[8] = {0x81, 0x42, 0x24, 0x18, 0xF0, 0x0F, 0xAA, 0x55};

void Raster(float x, float y) { Gl<VO_CMD_RasterPos2f>()(x, y); }

// Returns the bit patterns of the floats, so states compare exactly: 0.0 and -0.0 differ, and a
// NaN equals itself. n must cover every value the query writes for pname, four for the raster
// position.
std::vector<uint32_t> Floats(GLenum pname, int n) {
  std::vector<float> v(n);
  Gl<VO_CMD_GetFloatv>()(pname, v.data());
  std::vector<uint32_t> words(n);
  std::memcpy(words.data(), v.data(), 4 * n);
  return words;
}

// The mask is 32 rows of 32 bits, hence 128 bytes. Each byte is widened to a word only so that
// every case can return the same vector type. The query writes through the pack state, which no
// disturbance changes.
std::vector<uint32_t> Stipple() {
  std::vector<uint8_t> mask(128);
  Gl<VO_CMD_GetPolygonStipple>()(mask.data());
  return {mask.begin(), mask.end()};
}

// n is the number of control points times the components of the target, for example 4 x 3 = 12 for
// a cubic GL_MAP1_VERTEX_3. A smaller n would let the query write past the vector. Elements it
// doesn't write keep the recognisable -7.
std::vector<uint32_t> MapCoefficients(GLenum target, int n) {
  std::vector<float> v(n, -7.0f);
  Gl<VO_CMD_GetMapfv>()(target, GL_COEFF, v.data());
  std::vector<uint32_t> words(n);
  std::memcpy(words.data(), v.data(), 4 * n);
  return words;
}

// The stored bytes overwritten, the unpack state changed: none of it may reach a replay.
void DisturbUnpack() {
  // Filled in place: the vector keeps its size and storage, so a pointer passed while compiling
  // still points at readable memory that now holds other data.
  std::fill(gBytes.begin(), gBytes.end(), uint8_t{0xFF});
  Gl<VO_CMD_PixelStorei>()(GL_UNPACK_ALIGNMENT, 8);
  Gl<VO_CMD_PixelStorei>()(GL_UNPACK_ROW_LENGTH, 3);
  Gl<VO_CMD_PixelStorei>()(GL_UNPACK_SKIP_ROWS, 1);
  Gl<VO_CMD_PixelStorei>()(GL_UNPACK_LSB_FIRST, GL_TRUE);
}

void Quad(float x0, float y0, float x1, float y1) {
  Gl<VO_CMD_Begin>()(GL_QUADS);
  Gl<VO_CMD_TexCoord2f>()(0, 0);
  Gl<VO_CMD_Vertex2f>()(x0, y0);
  Gl<VO_CMD_TexCoord2f>()(1, 0);
  Gl<VO_CMD_Vertex2f>()(x1, y0);
  Gl<VO_CMD_TexCoord2f>()(1, 1);
  Gl<VO_CMD_Vertex2f>()(x1, y1);
  Gl<VO_CMD_TexCoord2f>()(0, 1);
  Gl<VO_CMD_Vertex2f>()(x0, y1);
  Gl<VO_CMD_End>()();
}

// Nearest filters are needed for more than sharp texels: the default minifying filter uses
// mipmaps, and a texture with level 0 alone would be incomplete and not applied. GL_REPLACE keeps
// the current colour out of the picture.
void NearestTexturing(GLenum target) {
  Gl<VO_CMD_TexParameteri>()(target, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  Gl<VO_CMD_TexParameteri>()(target, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  Gl<VO_CMD_TexEnvi>()(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
  Gl<VO_CMD_Enable>()(target);
}

// Vertex positions 0..5 of two triangles and a colour each; the disturbance moves and
// recolours them, points the arrays elsewhere and disables the colour array.
void TriangleArrays() {
  // Both vectors are filled before their addresses are taken, because an assignment may reallocate
  // the storage. Stride 0 means packed: vertex i is at gFloats[2 * i] and its colour at gBytes[4 *
  // i].
  gFloats = {20, 20, 80, 20, 50, 90, 120, 30, 200, 40, 150, 120};
  gBytes = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255,
            255, 255, 0, 255, 0, 255, 255, 255, 255, 0, 255, 255};
  Gl<VO_CMD_VertexPointer>()(2, GL_FLOAT, 0, gFloats.data());
  Gl<VO_CMD_ColorPointer>()(4, GL_UNSIGNED_BYTE, 0, gBytes.data());
  Gl<VO_CMD_EnableClientState>()(GL_VERTEX_ARRAY);
  Gl<VO_CMD_EnableClientState>()(GL_COLOR_ARRAY);
}
// Large enough for any index the cases use: vertex 5 with three components ends at float 18.
std::vector<float> gOtherFloats(64, 5.0f);
// Changes the old memory in place as well as the pointers, so a replay that kept the addresses
// fails just as one that reads the current arrays does. The first vertex moves from (20, 20) to
// (33, 33).
void DisturbArrays() {
  for (float& v : gFloats) v += 13.0f;
  std::fill(gBytes.begin(), gBytes.end(), uint8_t{7});
  Gl<VO_CMD_VertexPointer>()(3, GL_FLOAT, 0, gOtherFloats.data());
  Gl<VO_CMD_DisableClientState>()(GL_COLOR_ARRAY);
  Gl<VO_CMD_EnableClientState>()(GL_NORMAL_ARRAY);
  Gl<VO_CMD_NormalPointer>()(GL_FLOAT, 0, gOtherFloats.data());
}

// One row of the table. Against a compiled list the order is prepare, compile commands, disturb,
// call, after; for the reference it is prepare, asListKeepsIt if set, commands, after, on another
// fresh context.
struct ReplayCase {
  const char* name;
  // Runs once for each outcome, so it must set everything the commands need and rely on nothing
  // from an earlier run.
  std::function<void()> prepare;   // state and client data when compiled or made
  std::function<void()> commands;  // what the list holds
  // Must be set: the compile test calls it without checking, and an empty std::function throws.
  std::function<void()> disturb;   // after compiling, before the call
  // May be null when the commands draw by themselves and leave no state worth comparing.
  std::function<std::vector<uint32_t>()> after;  // drawing and queries after the commands
  // Read only by the test that calls the list later; the compile-and-execute test compares the
  // draw events of every case.
  bool sameRoute = true;  // false: the replay draws by another route (compare the pictures)
  // The client data of the commands made at once rewritten to what a list's image keeps of it,
  // where the list's texel conversion quantizes otherwise than the immediate one.
  std::function<void()> asListKeepsIt = nullptr;
};

// A list's image packs each 8-bit level k into the top bits of its field (an RGB565 texel
// keeps k >> 3, k >> 2, k >> 3); the immediate float route rounds v / 255 x (2^bits - 1).
// Each byte of gBytes (RGB pixels) becomes the byte whose immediate rounding gives the bits
// the list keeps.
void QuantizeRgbAsListKeepsIt() {
  // For example, a red byte of 15 keeps 15 >> 3 = 1 in a list, but 15 / 255 x 31 = 1.82 would
  // round to 2 at once. It becomes (1 x 255 + 15) / 31 = 8, and 8 / 255 x 31 = 0.97 rounds to the
  // wanted 1.
  for (size_t i = 0; i < gBytes.size(); ++i) {
    // Index modulo 3 gives the channel, green being 1, only because rows have no padding bytes:
    // five RGB pixels make 15 bytes, so each row starts again at red.
    const uint32_t bits = i % 3 == 1 ? 6 : 5;
    const uint32_t top = gBytes[i] >> (8 - bits), max = (1u << bits) - 1;
    // Adding max / 2 before dividing rounds to the nearest byte, which keeps the result within
    // half a byte of the exact level.
    gBytes[i] = uint8_t((top * 255 + max / 2) / max);
  }
}

const ReplayCase kCases[] = {
    {"BitmapByEscape",
     [] {
       gBytes.assign(kPattern, kPattern + 8);
       // A row of eight bits is one byte. Under the default alignment of 4 each row would take
       // four bytes and the bitmap would read beyond the eight given.
       Gl<VO_CMD_PixelStorei>()(GL_UNPACK_ALIGNMENT, 1);
       // The colour comes before the raster position because glRasterPos latches the current
       // colour for later bitmaps.
       Gl<VO_CMD_Color3f>()(1, 0, 0);
       Raster(20, 30);
     },
     [] {
       // The first bitmap moves the raster position by (10, 2), and the second has its origin at
       // (1, 1), so it lands nine pixels right of the first and one up. A replay that loses the
       // move or the origin shows in the picture.
       Gl<VO_CMD_Bitmap>()(8, 8, 0, 0, 10, 2, gBytes.data());
       Gl<VO_CMD_Bitmap>()(8, 8, 1, 1, 0, 0, gBytes.data());
     },
     DisturbUnpack, [] { return Floats(GL_CURRENT_RASTER_POSITION, 4); }},
    {"BitmapCompiledLsbFirst",
     [] {
       gBytes.assign(kPattern, kPattern + 8);
       Gl<VO_CMD_PixelStorei>()(GL_UNPACK_ALIGNMENT, 1);
       // Set before compiling, so the bit order in force then must be the one replayed, although
       // it is switched back before the call.
       Gl<VO_CMD_PixelStorei>()(GL_UNPACK_LSB_FIRST, GL_TRUE);
       Raster(50, 60);
     },
     [] { Gl<VO_CMD_Bitmap>()(8, 8, 0, 0, 0, 0, gBytes.data()); },
     [] {
       // With the memory zeroed, a replay that read it again would draw no pixel at all.
       std::fill(gBytes.begin(), gBytes.end(), uint8_t{0});
       Gl<VO_CMD_PixelStorei>()(GL_UNPACK_LSB_FIRST, GL_FALSE);
     },
     nullptr},
    {"BitmapCompiledMsbFirst",
     [] {
       gBytes.assign(kPattern, kPattern + 8);
       Gl<VO_CMD_PixelStorei>()(GL_UNPACK_ALIGNMENT, 1);
       Raster(50, 60);
     },
     [] { Gl<VO_CMD_Bitmap>()(8, 8, 0, 0, 0, 0, gBytes.data()); },
     [] { Gl<VO_CMD_PixelStorei>()(GL_UNPACK_LSB_FIRST, GL_TRUE); }, nullptr},
    {"BitmapAcrossTheRightEdge",
     [] {
       gBytes.assign(kPattern, kPattern + 8);
       Gl<VO_CMD_PixelStorei>()(GL_UNPACK_ALIGNMENT, 1);
       // Four pixels from the edge, half of the eight columns are clipped. The position itself is
       // inside the window and so valid; a position outside would discard the whole bitmap.
       Raster(context_test::kWindowWidth - 4, 100);
     },
     [] { Gl<VO_CMD_Bitmap>()(8, 8, 0, 0, 3, 0, gBytes.data()); }, DisturbUnpack,
     [] { return Floats(GL_CURRENT_RASTER_POSITION, 4); }},
    {"BitmapUnpackedFromRowLengthAndSkips",
     [] {
       // Rows of 32 bits take 4 bytes. Two skipped rows and nine drawn ones need 44 bytes, so
       // twelve rows are enough.
       gBytes.resize(4 * 12);
       for (size_t i = 0; i < gBytes.size(); ++i) gBytes[i] = uint8_t(i * 37 + 11);
       Gl<VO_CMD_PixelStorei>()(GL_UNPACK_ROW_LENGTH, 32);
       // The skip starts each row in the middle of a byte: the 13 pixels are bits 3 to 15, which a
       // copy of whole bytes would shift by three.
       Gl<VO_CMD_PixelStorei>()(GL_UNPACK_SKIP_PIXELS, 3);
       Gl<VO_CMD_PixelStorei>()(GL_UNPACK_SKIP_ROWS, 2);
       Raster(70, 40);
     },
     [] { Gl<VO_CMD_Bitmap>()(13, 9, 0, 0, 0, 0, gBytes.data()); }, DisturbUnpack, nullptr,
     false},
    {"StippleCompiledLsbFirst",
     [] {
       gBytes.resize(128);
       // The multiplier is odd, so the 128 bytes all differ and a swapped or repeated row can't go
       // unnoticed.
       for (size_t i = 0; i < 128; ++i) gBytes[i] = uint8_t(i * 13 + 1);
       Gl<VO_CMD_PixelStorei>()(GL_UNPACK_LSB_FIRST, GL_TRUE);
     },
     [] { Gl<VO_CMD_PolygonStipple>()(gBytes.data()); },
     [] {
       std::fill(gBytes.begin(), gBytes.end(), uint8_t{0});
       Gl<VO_CMD_PixelStorei>()(GL_UNPACK_LSB_FIRST, GL_FALSE);
     },
     Stipple},
    {"StippleCompiledMsbFirst",
     [] {
       gBytes.resize(128);
       for (size_t i = 0; i < 128; ++i) gBytes[i] = uint8_t(i * 29 + 3);
     },
     [] { Gl<VO_CMD_PolygonStipple>()(gBytes.data()); }, DisturbUnpack, Stipple},
    {"Map1fCurve",
     [] {
       // Four control points of three floats, matching stride 3 and order 4 in the command.
       gFloats = {10, 10, 0, 60, 200, 0, 200, -50, 0, 300, 150, 0};
       Gl<VO_CMD_Enable>()(GL_MAP1_VERTEX_3);
       Gl<VO_CMD_MapGrid1f>()(12, 0.0f, 1.0f);
     },
     [] { Gl<VO_CMD_Map1f>()(GL_MAP1_VERTEX_3, 0.0f, 1.0f, 3, 4, gFloats.data()); },
     [] { std::fill(gFloats.begin(), gFloats.end(), 1.0f); },
     [] {
       // The mesh is evaluated after the list and not in it, so the curve is drawn from whatever
       // map the replay left behind.
       Gl<VO_CMD_EvalMesh1>()(GL_LINE, 0, 12);
       return MapCoefficients(GL_MAP1_VERTEX_3, 12);
     }},
    {"Map1dFourComponentDoubles",
     [] {
       // Three points of four components. The middle weight of 2 makes the curve rational, so
       // dropping w would change its shape as well as the coefficients read back.
       gDoubles = {20, 20, 0, 1, 100, 400, 0, 2, 300, 10, 0, 1};
       Gl<VO_CMD_Enable>()(GL_MAP1_VERTEX_4);
       Gl<VO_CMD_MapGrid1d>()(9, -0.5, 2.5);
     },
     [] { Gl<VO_CMD_Map1d>()(GL_MAP1_VERTEX_4, -0.5, 2.5, 4, 3, gDoubles.data()); },
     [] { std::fill(gDoubles.begin(), gDoubles.end(), 3.0); },
     [] {
       Gl<VO_CMD_EvalMesh1>()(GL_LINE, 0, 9);
       return MapCoefficients(GL_MAP1_VERTEX_4, 12);
     }},
    {"Map2fWithTheUIndexFastest",
     [] {
       // Point (i, j) at (i + 3 j) x 3: ustride 3, vstride 9.
       gFloats.clear();
       // i runs innermost, so a step in u is 3 floats and a step in v is 9: point (1, 2) starts at
       // (1 + 6) x 3 = 21.
       for (int j = 0; j < 3; ++j)
         for (int i = 0; i < 3; ++i)
           gFloats.insert(gFloats.end(), {30.0f + 100 * i, 20.0f + 90 * j + 10 * i, 0.0f});
       Gl<VO_CMD_Enable>()(GL_MAP2_VERTEX_3);
       Gl<VO_CMD_MapGrid2f>()(4, 0.0f, 1.0f, 3, 0.0f, 1.0f);
     },
     [] {
       Gl<VO_CMD_Map2f>()(GL_MAP2_VERTEX_3, 0, 1, 3, 3, 0, 1, 9, 3, gFloats.data());
     },
     [] { std::fill(gFloats.begin(), gFloats.end(), 2.0f); },
     [] {
       Gl<VO_CMD_EvalMesh2>()(GL_FILL, 0, 4, 0, 3);
       // 3 x 3 points of three components.
       return MapCoefficients(GL_MAP2_VERTEX_3, 27);
     }},
    {"Map2dColourAndVertex",
     [] {
       // Here v runs fastest, the opposite of the case before: point (i, j) starts at 8 i + 4 j,
       // so (0, 1) is the green at 4 and (1, 0) the blue at 8. Exchanged strides would swap two
       // corners.
       gDoubles = {1, 0, 0, 1, 0, 1, 0, 1, 0, 0, 1, 1, 1, 1, 1, 1};
       gFloats = {40, 40, 0, 40, 200, 0, 280, 40, 0, 280, 200, 0};
       // The vertex map is made at once on each context and is not part of the list. Only the
       // colour map is captured, and this one gives it a surface to be seen on.
       Gl<VO_CMD_Map2f>()(GL_MAP2_VERTEX_3, 0, 1, 6, 2, 0, 1, 3, 2, gFloats.data());
       Gl<VO_CMD_Enable>()(GL_MAP2_VERTEX_3);
       Gl<VO_CMD_Enable>()(GL_MAP2_COLOR_4);
       Gl<VO_CMD_MapGrid2d>()(3, 0.0, 1.0, 3, 0.0, 1.0);
     },
     [] {
       Gl<VO_CMD_Map2d>()(GL_MAP2_COLOR_4, 0, 1, 8, 2, 0, 1, 4, 2, gDoubles.data());
     },
     [] { std::fill(gDoubles.begin(), gDoubles.end(), 0.25); },
     [] {
       Gl<VO_CMD_EvalMesh2>()(GL_FILL, 0, 3, 0, 3);
       return MapCoefficients(GL_MAP2_COLOR_4, 16);
     }},
    {"TexImage2DUnderRowLength",
     [] {
       // 4 x 4 RGB texels in rows of 5 pixels.
       gBytes.resize(5 * 4 * 3);
       for (size_t i = 0; i < gBytes.size(); ++i) gBytes[i] = uint8_t(i * 41 + 7);
       // A row is 15 bytes. With the default alignment of 4 it would be stepped as 16, and each
       // row after the first would start a byte late.
       Gl<VO_CMD_PixelStorei>()(GL_UNPACK_ALIGNMENT, 1);
       Gl<VO_CMD_PixelStorei>()(GL_UNPACK_ROW_LENGTH, 5);
       NearestTexturing(GL_TEXTURE_2D);
     },
     [] {
       Gl<VO_CMD_TexImage2D>()(GL_TEXTURE_2D, 0, GL_RGB, 4, 4, 0, GL_RGB, GL_UNSIGNED_BYTE,
                               gBytes.data());
     },
     DisturbUnpack,
     [] {
       // Each of the 4 x 4 texels covers 40 x 40 units, so a misplaced texel is plain in the
       // picture.
       Quad(40, 40, 200, 200);
       return captured_test::TexelLevels(GL_TEXTURE_2D, 16);
     },
     true,
     QuantizeRgbAsListKeepsIt},
    {"TexImage1DLuminance",
     [] {
       // The image is four texels wide, so only the first four bytes belong to it; the 40s lie
       // beyond its end.
       gBytes = {0, 90, 180, 255, 40, 40, 40, 40};
       NearestTexturing(GL_TEXTURE_1D);
     },
     [] {
       Gl<VO_CMD_TexImage1D>()(GL_TEXTURE_1D, 0, GL_LUMINANCE, 4, 0, GL_LUMINANCE,
                               GL_UNSIGNED_BYTE, gBytes.data());
     },
     DisturbUnpack,
     [] {
       // Nothing is drawn here: the texel levels read back are all this case compares.
       return captured_test::TexelLevels(GL_TEXTURE_1D, 4);
     }},
    {"TexSubImage2D",
     [] {
       // A local vector is enough, since this upload runs at once, outside any list, and has read
       // the data when it returns.
       const std::vector<uint8_t> base(8 * 8 * 4, 0x80);
       Gl<VO_CMD_TexImage2D>()(GL_TEXTURE_2D, 0, GL_RGBA, 8, 8, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                               base.data());
       // Two rows of three RGBA pixels. At 12 bytes a row they already fit the default alignment,
       // so no padding is needed.
       gBytes.resize(3 * 2 * 4);
       for (size_t i = 0; i < gBytes.size(); ++i) gBytes[i] = uint8_t(i * 53);
       NearestTexturing(GL_TEXTURE_2D);
     },
     [] {
       // Replaces columns 2 to 4 of rows 5 and 6. The other 58 texels must keep the base value,
       // which is why all 64 are read back.
       Gl<VO_CMD_TexSubImage2D>()(GL_TEXTURE_2D, 0, 2, 5, 3, 2, GL_RGBA, GL_UNSIGNED_BYTE,
                                  gBytes.data());
     },
     DisturbUnpack,
     [] {
       Quad(60, 30, 220, 190);
       return captured_test::TexelLevels(GL_TEXTURE_2D, 64);
     }},
    {"DrawArrays", TriangleArrays, [] { Gl<VO_CMD_DrawArrays>()(GL_TRIANGLES, 0, 6); },
     DisturbArrays, nullptr},
    {"DrawArraysFromAnOffset", TriangleArrays,
     [] { Gl<VO_CMD_DrawArrays>()(GL_TRIANGLE_STRIP, 1, 5); }, DisturbArrays, nullptr},
    {"DrawElementsBytes", TriangleArrays,
     [] {
       // The order isn't ascending and both triangles are permuted, so a replay that ignored the
       // indices would give the vertices in another order.
       static const GLubyte indices[] = {2, 0, 1, 5, 3, 4};
       Gl<VO_CMD_DrawElements>()(GL_TRIANGLES, 6, GL_UNSIGNED_BYTE, indices);
     },
     DisturbArrays, nullptr},
    {"DrawElementsShortsAsAFan", TriangleArrays,
     [] {
       static const GLushort indices[] = {5, 1, 0, 3, 2};
       Gl<VO_CMD_DrawElements>()(GL_TRIANGLE_FAN, 5, GL_UNSIGNED_SHORT, indices);
     },
     DisturbArrays, nullptr},
    {"DrawElementsInts", TriangleArrays,
     [] {
       // The first line joins vertex 4 to itself: a repeated index must be captured as two
       // vertices and not merged.
       static const GLuint indices[] = {4, 4, 1, 2, 3, 0};
       Gl<VO_CMD_DrawElements>()(GL_LINES, 6, GL_UNSIGNED_INT, indices);
     },
     DisturbArrays, nullptr},
    {"ArrayElementsInsideBeginEnd", TriangleArrays,
     [] {
       Gl<VO_CMD_Begin>()(GL_TRIANGLES);
       Gl<VO_CMD_ArrayElement>()(3);
       Gl<VO_CMD_ArrayElement>()(1);
       // The array elements leave the colour of vertex 1 current, so the third vertex needs this
       // one. It also checks that array elements and plain commands keep their order in one
       // primitive.
       Gl<VO_CMD_Color3f>()(0.5f, 0.5f, 0.5f);
       Gl<VO_CMD_Vertex2f>()(300, 200);
       Gl<VO_CMD_End>()();
     },
     DisturbArrays, nullptr},
    {"InterleavedTexturedArrays",
     [] {
       // T2F_C4F_N3F_V3F: 12 floats an element.
       gFloats.clear();
       for (int i = 0; i < 4; ++i) {
         // Bit 0 of i selects x and bit 1 selects y, which gives the zigzag order a strip needs:
         // (30, 25), (220, 25), (30, 200), (220, 200).
         const float x = (i & 1) ? 220.0f : 30.0f, y = (i & 2) ? 200.0f : 25.0f;
         gFloats.insert(gFloats.end(), {x / 220, y / 200, 1, 0.5f, 0.25f * i, 1, 0, 0, 1, x, y, 0});
       }
       // This call also enables the four arrays of the format, so prepare needs no separate
       // glEnableClientState.
       Gl<VO_CMD_InterleavedArrays>()(GL_T2F_C4F_N3F_V3F, 0, gFloats.data());
     },
     [] { Gl<VO_CMD_DrawArrays>()(GL_TRIANGLE_STRIP, 0, 4); }, DisturbArrays, nullptr},
};

class ReplayTest : public CapturedWorld, public ::testing::WithParamInterface<ReplayCase> {
 protected:
  // What a run leaves to compare: the draw events, the window's pixels and the queried state.
  struct Outcome {
    std::vector<board::DrawEvent> draws;
    std::vector<uint32_t> picture;
    std::vector<uint32_t> state;
  };
  static Outcome Run(const std::function<void()>& commands, const ReplayCase& c) {
    Outcome outcome;
    outcome.draws = DrawsOf([&] {
      // after runs inside DrawsOf too, so that the meshes and quads it draws are recorded with the
      // draws of the commands.
      commands();
      if (c.after) outcome.state = c.after();
    });
    outcome.picture = Picture();
    return outcome;
  }
  // draws is false where the replay may reach the same pixels through different draw events;
  // picture and state must match in any case.
  static void ExpectSame(const Outcome& got, const Outcome& want, bool draws) {
    if (draws) list_test::ExpectSameDraws(got.draws, want.draws);
    EXPECT_EQ(got.picture, want.picture);
    EXPECT_EQ(got.state, want.state);
    // Guards against two empty outcomes passing as equal: the reference must have drawn, painted
    // or returned something.
    EXPECT_FALSE(want.draws.empty() && Painted(want.picture) == 0 && want.state.empty())
        << "the case shows nothing";
  }
  // Starts a fresh context, so whatever is wanted from the current one must be taken before. The
  // check is an EXPECT because a gtest ASSERT can't be used in a function that returns a value.
  Outcome Immediately(const ReplayCase& c) {
    EXPECT_NE(Fresh(), nullptr);
    c.prepare();
    // Has to follow prepare, which refills the bytes, and come before the commands read them.
    if (c.asListKeepsIt) c.asListKeepsIt();
    return Run(c.commands, c);
  }
};

TEST_P(ReplayTest, ACompiledListCalledLaterDoesWhatTheCommandsDo) {
  const ReplayCase& c = GetParam();
  ASSERT_NE(Fresh(), nullptr);
  c.prepare();
  const auto compiled = DrawsOf([&] {
    Gl<VO_CMD_NewList>()(1, GL_COMPILE);
    c.commands();
    Gl<VO_CMD_EndList>()();
  });
  ASSERT_EQ(Error(), GLenum{GL_NO_ERROR});
  EXPECT_TRUE(compiled.empty());
  EXPECT_EQ(Painted(Picture()), 0u) << "compiling draws nothing";
  c.disturb();
  // Taken while the context that holds list 1 is current; the reference below replaces it with a
  // fresh one.
  const Outcome called = Run([] { Gl<VO_CMD_CallList>()(1); }, c);
  EXPECT_EQ(Error(), GLenum{GL_NO_ERROR});

  ExpectSame(called, Immediately(c), c.sameRoute);
}

TEST_P(ReplayTest, CompiledAndExecutedItDoesItAtOnceAndAgainWhenCalled) {
  const ReplayCase& c = GetParam();
  const Outcome immediate = Immediately(c);

  ASSERT_NE(Fresh(), nullptr);
  // Refills the client data, which asListKeepsIt may have rewritten for the reference.
  c.prepare();
  const Outcome executed = Run(
      [&c] {
        // The list is closed before Run calls after, so the drawing done there is not compiled
        // into it.
        Gl<VO_CMD_NewList>()(1, GL_COMPILE_AND_EXECUTE);
        c.commands();
        Gl<VO_CMD_EndList>()();
      },
      c);
  EXPECT_EQ(Error(), GLenum{GL_NO_ERROR});
  ExpectSame(executed, immediate, true);
}

// The name becomes part of the test's name, so each must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Commands, ReplayTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- The application's arrays around a replayed draw --------------------------------------------

using ArrayReplay = CapturedWorld;

// Entry i of every member belongs to the same array, in the order ReadArrayState lists them.
// Pointers are compared as addresses, not by what they point to.
struct ArrayState {
  std::array<GLboolean, 6> enabled;
  std::array<GLvoid*, 6> pointers;
  std::array<GLint, 6> strides;
  bool operator==(const ArrayState&) const = default;
};

ArrayState ReadArrayState() {
  // The three tables must stay in the same order, because one index reads the enable, pointer and
  // stride of an array.
  const GLenum arrays[6] = {GL_VERTEX_ARRAY,  GL_NORMAL_ARRAY,        GL_COLOR_ARRAY,
                            GL_INDEX_ARRAY,   GL_TEXTURE_COORD_ARRAY, GL_EDGE_FLAG_ARRAY};
  const GLenum pointers[6] = {GL_VERTEX_ARRAY_POINTER,        GL_NORMAL_ARRAY_POINTER,
                              GL_COLOR_ARRAY_POINTER,         GL_INDEX_ARRAY_POINTER,
                              GL_TEXTURE_COORD_ARRAY_POINTER, GL_EDGE_FLAG_ARRAY_POINTER};
  const GLenum strides[6] = {GL_VERTEX_ARRAY_STRIDE,        GL_NORMAL_ARRAY_STRIDE,
                             GL_COLOR_ARRAY_STRIDE,         GL_INDEX_ARRAY_STRIDE,
                             GL_TEXTURE_COORD_ARRAY_STRIDE, GL_EDGE_FLAG_ARRAY_STRIDE};
  ArrayState state{};
  for (int i = 0; i < 6; ++i) {
    state.enabled[i] = Gl<VO_CMD_IsEnabled>()(arrays[i]);
    Gl<VO_CMD_GetPointerv>()(pointers[i], &state.pointers[i]);
    Gl<VO_CMD_GetIntegerv>()(strides[i], &state.strides[i]);
  }
  return state;
}

// After each kind of array record has run, the arrays, enables and strides are the
// application's, and an immediate draw draws the application's data.
TEST_F(ArrayReplay, TheApplicationsArraysAreThereAgainAfterTheCall) {
  TriangleArrays();
  Gl<VO_CMD_NewList>()(1, GL_COMPILE);
  // One record of each kind goes into the list: a range, an indexed draw and a single element
  // between glBegin and glEnd.
  Gl<VO_CMD_DrawArrays>()(GL_TRIANGLES, 0, 3);
  static const GLubyte indices[] = {0, 2, 1};
  Gl<VO_CMD_DrawElements>()(GL_TRIANGLES, 3, GL_UNSIGNED_BYTE, indices);
  Gl<VO_CMD_Begin>()(GL_POINTS);
  Gl<VO_CMD_ArrayElement>()(4);
  Gl<VO_CMD_End>()();
  Gl<VO_CMD_EndList>()();
  ASSERT_EQ(Error(), GLenum{GL_NO_ERROR});

  // Six vertices, eight floats apart: 32 bytes, the stride given below. Only the first two floats
  // of each are read, so a stride reset to packed would draw other points.
  std::vector<float> stepped(48, 0.0f);
  for (size_t i = 0; i < 6; ++i) {
    stepped[i * 8] = 150.0f + 10.0f * i;
    stepped[i * 8 + 1] = 60.0f;
  }
  Gl<VO_CMD_VertexPointer>()(2, GL_FLOAT, 32, stepped.data());
  Gl<VO_CMD_DisableClientState>()(GL_COLOR_ARRAY);
  static const GLboolean flags[6] = {1, 0, 1, 0, 1, 0};
  Gl<VO_CMD_EdgeFlagPointer>()(0, flags);
  Gl<VO_CMD_EnableClientState>()(GL_EDGE_FLAG_ARRAY);
  // Read after the last change to the arrays and before the call, so any difference later comes
  // from the list.
  const ArrayState before = ReadArrayState();
  // The list leaves its last colour current, as the array commands do: it is set again.
  const auto draw = [] {
    Gl<VO_CMD_Color3f>()(0.25f, 0.5f, 1.0f);
    Gl<VO_CMD_DrawArrays>()(GL_POINTS, 0, 6);
  };
  const auto application = DrawsOf(draw);

  Gl<VO_CMD_CallList>()(1);
  EXPECT_EQ(Error(), GLenum{GL_NO_ERROR});
  EXPECT_EQ(ReadArrayState(), before);
  list_test::ExpectSameDraws(DrawsOf(draw), application);
}

// glDrawElements (GL_UNSIGNED_BYTE {2, 0, 1}) replays vertices 2, 0 and 1 as they were when
// compiled, after the arrays were changed and their memory reused.
TEST_F(ArrayReplay, ElementsReplayTheCapturedVerticesInIndexOrder) {
  TriangleArrays();
  // Copies, because DisturbArrays changes the globals in place and the reference below needs the
  // values as compiled.
  const std::vector<float> positions = gFloats;
  const std::vector<uint8_t> colors = gBytes;
  static const GLubyte indices[] = {2, 0, 1};
  Gl<VO_CMD_NewList>()(1, GL_COMPILE);
  Gl<VO_CMD_DrawElements>()(GL_TRIANGLES, 3, GL_UNSIGNED_BYTE, indices);
  Gl<VO_CMD_EndList>()();
  DisturbArrays();
  const auto replayed = DrawsOf([] { Gl<VO_CMD_CallList>()(1); });

  const auto wanted = DrawsOf([&] {
    Gl<VO_CMD_Begin>()(GL_TRIANGLES);
    for (int v : {2, 0, 1}) {
      // Colour first: glVertex takes the colour current at that moment.
      Gl<VO_CMD_Color4ubv>()(&colors[4 * v]);
      Gl<VO_CMD_Vertex2fv>()(&positions[2 * v]);
    }
    Gl<VO_CMD_End>()();
  });
  // Makes sure the reference did draw, so that the comparison can't pass on two empty results.
  ASSERT_EQ(wanted.size(), 1u);
  list_test::ExpectSameDraws(replayed, wanted);
}

// An array enabled only when the list runs is not drawn from.
TEST_F(ArrayReplay, AnArrayEnabledOnlyAtTheCallIsNotUsed) {
  gFloats = {20, 20, 80, 20, 50, 90};
  Gl<VO_CMD_VertexPointer>()(2, GL_FLOAT, 0, gFloats.data());
  Gl<VO_CMD_EnableClientState>()(GL_VERTEX_ARRAY);
  Gl<VO_CMD_Color3f>()(0, 1, 0);
  Gl<VO_CMD_NewList>()(1, GL_COMPILE);
  Gl<VO_CMD_DrawArrays>()(GL_TRIANGLES, 0, 3);
  Gl<VO_CMD_EndList>()();
  // The first call, with only the vertex array enabled, is the reference: a green triangle in the
  // current colour.
  const auto plain = DrawsOf([] { Gl<VO_CMD_CallList>()(1); });
  // Three RGBA colours of 200, clearly different from the green, so using them would alter the
  // draw.
  gBytes.assign(12, 200);
  Gl<VO_CMD_ColorPointer>()(4, GL_UNSIGNED_BYTE, 0, gBytes.data());
  Gl<VO_CMD_EnableClientState>()(GL_COLOR_ARRAY);
  list_test::ExpectSameDraws(DrawsOf([] { Gl<VO_CMD_CallList>()(1); }), plain);
}

}  // namespace
