// Vertex arrays through plain GL calls: the same geometry drawn in immediate mode, by
// glDrawArrays (the specialised float loops and the general loop), glDrawElements with each
// index type and glArrayElement inside glBegin/glEnd reaches the board as the same draw events;
// every component type and size converts as the immediate command of that type; interleaved
// formats, colour-index arrays, and the errors, which leave the arrays as they were.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "gl_draw_fixture.h"
#include "kept_values.h"

namespace {

using gl_test::Drawn;

// Six vertices in a GL_TRIANGLE_STRIP make 6 - 2 = 4 triangles, the count the tests assert. The
// index arrays below list 0 to 5 by hand, so raising this number without extending them would make
// glDrawElements read past their ends.
constexpr int kVertices = 6;
// A strip of six vertices with a colour each.
struct StripVertex {
  // UseStripArrays depends on this field order: four colour floats at byte 0, then the position at
  // byte 16, with the next vertex at byte 28.
  GLfloat r, g, b, a;
  GLfloat x, y, z;
};
// Consecutive vertices differ in colour, position and depth, so an element fetched with a wrong
// index or stride shows up as a different draw.
const StripVertex kStrip[kVertices] = {
    {1.0f, 0.0f, 0.0f, 1.0f, -0.5f, -0.5f, 0.0f}, {0.0f, 1.0f, 0.0f, 0.5f, -0.5f, 0.5f, 0.1f},
    {0.0f, 0.0f, 1.0f, 0.25f, 0.0f, -0.5f, 0.2f}, {1.0f, 1.0f, 0.0f, 1.0f, 0.0f, 0.5f, 0.3f},
    {0.5f, 0.5f, 0.5f, 0.75f, 0.5f, -0.5f, 0.4f}, {0.2f, 0.4f, 0.6f, 0.8f, 0.5f, 0.5f, 0.5f},
};

// The tests here first draw with immediate commands, collect the result with TakeDraws, then draw
// the same data from arrays and compare. That works only if each TakeDraws returns just what was
// drawn since the previous one, so a test must take the reference before it starts the array draw.
class VertexArraysTest : public gl_test::GlDrawWorld {
 protected:
  // Gives the colour before the vertex because glVertex takes the colour current at that moment.
  // The last colour of the strip stays current afterwards.
  std::vector<Drawn> Immediate(GLenum mode) {
    glBegin(mode);
    for (const StripVertex& v : kStrip) {
      glColor4f(v.r, v.g, v.b, v.a);
      glVertex3f(v.x, v.y, v.z);
    }
    glEnd();
    return TakeDraws();
  }
  // The strip as one interleaved float array.
  static void UseStripArrays(GLsizei stride = sizeof(StripVertex), const void* base = kStrip) {
    // Strides and offsets count in bytes, so the base is stepped as bytes: the position starts 4 *
    // 4 = 16 bytes in, whatever the stride. GL keeps the address and not a copy, so the memory
    // behind base must last until the final draw from it.
    const auto* bytes = static_cast<const GLubyte*>(base);
    glColorPointer(4, GL_FLOAT, stride, bytes);
    glVertexPointer(3, GL_FLOAT, stride, bytes + 4 * sizeof(GLfloat));
    glEnableClientState(GL_COLOR_ARRAY);
    glEnableClientState(GL_VERTEX_ARRAY);
  }
};

// One way of sending the strip. The function runs after UseStripArrays and may run twice in a
// test, so it must leave the arrays usable for a second call.
struct ArrayPathCase {
  const char* name;
  std::function<void()> draw;
};

// googletest finds this by argument lookup and prints the name in failure messages in place of the
// raw bytes of the case.
void PrintTo(const ArrayPathCase& c, std::ostream* os) { *os << c.name; }

// The index arrays hold the same numbers in three widths, so an index type read at the wrong width
// picks other vertices and changes the draw.
const GLubyte kIndexUb[] = {0, 1, 2, 3, 4, 5};
const GLushort kIndexUs[] = {0, 1, 2, 3, 4, 5};
const GLuint kIndexUi[] = {0, 1, 2, 3, 4, 5};
// Has an entry for each vertex, so a loop that does fetch the ignored indexes stays within the
// array.
const GLfloat kIgnoredIndexes[kVertices] = {};

const ArrayPathCase kPaths[] = {
    {"DrawArraysFloatLoop", [] { glDrawArrays(GL_TRIANGLE_STRIP, 0, kVertices); }},
    // An index array is ignored in RGBA mode but sends the draw to the general loop.
    {"DrawArraysGeneralLoop",
     [] {
       glIndexPointer(GL_FLOAT, 0, kIgnoredIndexes);
       glEnableClientState(GL_INDEX_ARRAY);
       glDrawArrays(GL_TRIANGLE_STRIP, 0, kVertices);
     }},
    {"DrawElementsUbyte",
     [] { glDrawElements(GL_TRIANGLE_STRIP, kVertices, GL_UNSIGNED_BYTE, kIndexUb); }},
    {"DrawElementsUshort",
     [] { glDrawElements(GL_TRIANGLE_STRIP, kVertices, GL_UNSIGNED_SHORT, kIndexUs); }},
    {"DrawElementsUint",
     [] { glDrawElements(GL_TRIANGLE_STRIP, kVertices, GL_UNSIGNED_INT, kIndexUi); }},
    {"ArrayElement",
     [] {
       glBegin(GL_TRIANGLE_STRIP);
       // With the vertex array enabled, glArrayElement sends the element's colour and then its
       // vertex, so six calls between glBegin and glEnd complete the strip.
       for (int i = 0; i < kVertices; ++i) glArrayElement(i);
       glEnd();
     }},
};

class ArrayPathTest : public VertexArraysTest,
                      public ::testing::WithParamInterface<ArrayPathCase> {};

TEST_P(ArrayPathTest, TheStripDrawsAsInImmediateMode) {
  const std::vector<Drawn> immediate = Immediate(GL_TRIANGLE_STRIP);
  // Stops the test if the reference is incomplete. Without this, two empty lists would compare
  // equal and the test would pass with nothing drawn.
  ASSERT_EQ(immediate.size(), 4u);
  UseStripArrays();
  GetParam().draw();
  EXPECT_EQ(TakeDraws(), immediate);
  // And again after the immediate strip, whose colour cache the array draw shares.
  EXPECT_EQ(Immediate(GL_TRIANGLE_STRIP), immediate);
  GetParam().draw();
  EXPECT_EQ(TakeDraws(), immediate);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// The generated names become part of the test names, so each must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Paths, ArrayPathTest, ::testing::ValuesIn(kPaths),
                         [](const auto& info) { return std::string(info.param.name); });

// A float array whose stride is not a multiple of 4 is read at its byte stride.
TEST_F(VertexArraysTest, AFloatArrayWithAnOddByteStrideIsReadAtThatStride) {
  const std::vector<Drawn> immediate = Immediate(GL_TRIANGLE_STRIP);
  // 28 + 2 = 30 bytes: vertex 1 starts at byte 30 and its position at byte 46, neither a multiple
  // of 4. A loop that stepped in whole floats could not land there.
  constexpr GLsizei kStride = sizeof(StripVertex) + 2;
  std::vector<GLubyte> bytes(kStride * kVertices);
  // Copied with memcpy because a StripVertex cannot be written through a misaligned pointer. The
  // two bytes after each vertex stay zero.
  for (int i = 0; i < kVertices; ++i) std::memcpy(&bytes[i * kStride], &kStrip[i], sizeof kStrip[i]);
  UseStripArrays(kStride, bytes.data());
  glDrawArrays(GL_TRIANGLE_STRIP, 0, kVertices);
  EXPECT_EQ(TakeDraws(), immediate);
}

TEST_F(VertexArraysTest, DrawsWithNothingToDrawIssueNoVertex) {
  UseStripArrays();
  // Covers two separate reasons to draw nothing: a count of zero with the arrays enabled, then a
  // count of three with no vertex array. Neither is an error in GL, which the last check confirms.
  glDrawArrays(GL_TRIANGLES, 0, 0);
  glDisableClientState(GL_VERTEX_ARRAY);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glDrawElements(GL_TRIANGLES, 3, GL_UNSIGNED_BYTE, kIndexUb);
  EXPECT_TRUE(TakeDraws().empty());
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// Outside glBegin/glEnd an element sets the current attributes only.
TEST_F(VertexArraysTest, AnElementOutsideBeginSetsTheCurrentColour) {
  UseStripArrays();
  // Element 2 is blue with alpha 0.25. Its vertex array entry is enabled as well, but outside
  // glBegin it must not produce a draw.
  glArrayElement(2);
  EXPECT_TRUE(TakeDraws().empty());
  // With both arrays off, the first point can get its colour only from what glArrayElement left
  // current.
  glDisableClientState(GL_COLOR_ARRAY);
  glDisableClientState(GL_VERTEX_ARRAY);
  glBegin(GL_POINTS);
  glVertex3f(0.0f, 0.0f, 0.0f);
  glEnd();
  // The second point has the same colour set by an explicit command. Equal draws therefore prove
  // that the element set the current colour, alpha included.
  glColor4f(kStrip[2].r, kStrip[2].g, kStrip[2].b, kStrip[2].a);
  glBegin(GL_POINTS);
  glVertex3f(0.0f, 0.0f, 0.0f);
  glEnd();
  const std::vector<Drawn> drawn = TakeDraws();
  ASSERT_EQ(drawn.size(), 2u);
  EXPECT_EQ(drawn[0], drawn[1]);
}

// Every element's edge flag reaches its vertex, also where it equals the previous vertex's
// flag but not the one set for the vertex before it.
TEST_F(VertexArraysTest, EachElementsEdgeFlagReachesItsVertex) {
  // Edge flags show only when polygons are drawn as lines or points. In line mode an edge is drawn
  // if the vertex it starts from has its flag set.
  glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
  // By triangle the flags are 0 1 1, 1 0 1 and 0 0 1, which gives 2 + 2 + 1 = 5 edges, the count
  // asserted below. Repeats occur within and across triangles, as at vertices 2 and 3.
  const GLboolean flags[9] = {0, 1, 1, 1, 0, 1, 0, 0, 1};
  const GLfloat points[9][2] = {{-0.8f, -0.8f}, {-0.4f, -0.8f}, {-0.8f, -0.4f},
                                {0.0f, 0.0f},   {0.4f, 0.0f},   {0.0f, 0.4f},
                                {0.4f, -0.8f},  {0.8f, -0.8f},  {0.4f, -0.4f}};
  glBegin(GL_TRIANGLES);
  for (int i = 0; i < 9; ++i) {
    glEdgeFlag(flags[i]);
    glVertex2fv(points[i]);
  }
  glEnd();
  const std::vector<Drawn> immediate = TakeDraws();
  ASSERT_EQ(immediate.size(), 5u);
  glEdgeFlag(GL_TRUE);
  // Stride 0 means tightly packed, so the points are 8 bytes apart and the flags below 1 byte
  // apart.
  glVertexPointer(2, GL_FLOAT, 0, points);
  glEdgeFlagPointer(0, flags);
  glEnableClientState(GL_VERTEX_ARRAY);
  glEnableClientState(GL_EDGE_FLAG_ARRAY);
  glDrawArrays(GL_TRIANGLES, 0, 9);
  EXPECT_EQ(TakeDraws(), immediate);
  // An element's flag replaces one given for the same vertex before it.
  glBegin(GL_TRIANGLES);
  for (int i = 0; i < 9; ++i) {
    // Each flag is the opposite of the array's. If these flags won over the array, 9 - 5 = 4 edges
    // would be drawn and the comparison would fail.
    glEdgeFlag(flags[i] ? GL_FALSE : GL_TRUE);
    glArrayElement(i);
  }
  glEnd();
  EXPECT_EQ(TakeDraws(), immediate);
}

// ---- Component types and sizes --------------------------------------------------------------

// One point drawn from an array of the type and by the immediate command of the same type.
struct TypeCase {
  const char* name;
  // GL stores the address here and reads the values only when an element is sent, after this
  // function has returned. The data therefore cannot be a local of the lambda, and the cases
  // obtain their pointers from Keep.
  std::function<void()> pointer;    // sets the array under test from its own data
  std::function<void()> immediate;  // the attribute command with the same values
};

void PrintTo(const TypeCase& c, std::ostream* os) { *os << c.name; }

using test_support::Keep;

// The integer types are scaled, so 255 as an unsigned byte means 1.0, and the extremes of several
// types are included to catch a wrong divisor or sign. The three-component cases also check that
// alpha becomes 1, as the glColor3 commands make it. Both sides of a case must list the same
// values.
const TypeCase kColorTypes[] = {
    {"Byte3", [] { glColorPointer(3, GL_BYTE, 0, Keep<GLbyte>({127, -128, 40})); },
     [] { glColor3b(127, -128, 40); }},
    {"Byte4", [] { glColorPointer(4, GL_BYTE, 0, Keep<GLbyte>({10, 20, -30, 127})); },
     [] { glColor4b(10, 20, -30, 127); }},
    {"Ubyte3", [] { glColorPointer(3, GL_UNSIGNED_BYTE, 0, Keep<GLubyte>({255, 0, 128})); },
     [] { glColor3ub(255, 0, 128); }},
    {"Ubyte4", [] { glColorPointer(4, GL_UNSIGNED_BYTE, 0, Keep<GLubyte>({1, 2, 3, 255})); },
     [] { glColor4ub(1, 2, 3, 255); }},
    {"Short3", [] { glColorPointer(3, GL_SHORT, 0, Keep<GLshort>({32767, -5, 1000})); },
     [] { glColor3s(32767, -5, 1000); }},
    {"Short4", [] { glColorPointer(4, GL_SHORT, 0, Keep<GLshort>({1, 2, 3, 32767})); },
     [] { glColor4s(1, 2, 3, 32767); }},
    {"Ushort3", [] { glColorPointer(3, GL_UNSIGNED_SHORT, 0, Keep<GLushort>({65535, 7, 0})); },
     [] { glColor3us(65535, 7, 0); }},
    {"Ushort4",
     [] { glColorPointer(4, GL_UNSIGNED_SHORT, 0, Keep<GLushort>({1, 65535, 3, 40000})); },
     [] { glColor4us(1, 65535, 3, 40000); }},
    {"Int3", [] { glColorPointer(3, GL_INT, 0, Keep<GLint>({2147483647, -7, 1 << 30})); },
     [] { glColor3i(2147483647, -7, 1 << 30); }},
    {"Int4", [] { glColorPointer(4, GL_INT, 0, Keep<GLint>({1, 2, 3, 2147483647})); },
     [] { glColor4i(1, 2, 3, 2147483647); }},
    {"Uint3", [] { glColorPointer(3, GL_UNSIGNED_INT, 0, Keep<GLuint>({4294967295u, 5, 0})); },
     [] { glColor3ui(4294967295u, 5, 0); }},
    {"Uint4",
     [] { glColorPointer(4, GL_UNSIGNED_INT, 0, Keep<GLuint>({1, 2, 3, 4294967295u})); },
     [] { glColor4ui(1, 2, 3, 4294967295u); }},
    {"Float3", [] { glColorPointer(3, GL_FLOAT, 0, Keep<GLfloat>({0.25f, 0.5f, 2.0f})); },
     [] { glColor3f(0.25f, 0.5f, 2.0f); }},
    {"Float4",
     [] { glColorPointer(4, GL_FLOAT, 0, Keep<GLfloat>({0.25f, 0.5f, 0.75f, 0.125f})); },
     [] { glColor4f(0.25f, 0.5f, 0.75f, 0.125f); }},
    {"Double3", [] { glColorPointer(3, GL_DOUBLE, 0, Keep<GLdouble>({0.1, 0.2, 0.3})); },
     [] { glColor3d(0.1, 0.2, 0.3); }},
    {"Double4", [] { glColorPointer(4, GL_DOUBLE, 0, Keep<GLdouble>({0.1, 0.2, 0.3, 0.4})); },
     [] { glColor4d(0.1, 0.2, 0.3, 0.4); }},
};

// Integer positions are not scaled as colours are, so these cases stay at small values that keep
// the point in view. The four-component cases check that w is read: Int4 gives x = 1 / 2 = 0.5 and
// Double4 gives x = 0.3 / 1.5 = 0.2. The two-component cases need z = 0 and w = 1 filled in.
const TypeCase kVertexTypes[] = {
    {"Short2", [] { glVertexPointer(2, GL_SHORT, 0, Keep<GLshort>({0, 0})); },
     [] { glVertex2s(0, 0); }},
    {"Short3", [] { glVertexPointer(3, GL_SHORT, 0, Keep<GLshort>({0, 0, 0})); },
     [] { glVertex3s(0, 0, 0); }},
    {"Short4", [] { glVertexPointer(4, GL_SHORT, 0, Keep<GLshort>({0, 0, 0, 1})); },
     [] { glVertex4s(0, 0, 0, 1); }},
    {"Int2", [] { glVertexPointer(2, GL_INT, 0, Keep<GLint>({0, 0})); },
     [] { glVertex2i(0, 0); }},
    {"Int3", [] { glVertexPointer(3, GL_INT, 0, Keep<GLint>({0, 0, 0})); },
     [] { glVertex3i(0, 0, 0); }},
    {"Int4", [] { glVertexPointer(4, GL_INT, 0, Keep<GLint>({1, 0, 0, 2})); },
     [] { glVertex4i(1, 0, 0, 2); }},
    {"Float2", [] { glVertexPointer(2, GL_FLOAT, 0, Keep<GLfloat>({0.25f, -0.5f})); },
     [] { glVertex2f(0.25f, -0.5f); }},
    {"Float3", [] { glVertexPointer(3, GL_FLOAT, 0, Keep<GLfloat>({0.25f, -0.5f, 0.5f})); },
     [] { glVertex3f(0.25f, -0.5f, 0.5f); }},
    {"Float4",
     [] { glVertexPointer(4, GL_FLOAT, 0, Keep<GLfloat>({0.25f, -0.5f, 0.5f, 2.0f})); },
     [] { glVertex4f(0.25f, -0.5f, 0.5f, 2.0f); }},
    {"Double2", [] { glVertexPointer(2, GL_DOUBLE, 0, Keep<GLdouble>({0.3, -0.7})); },
     [] { glVertex2d(0.3, -0.7); }},
    {"Double3", [] { glVertexPointer(3, GL_DOUBLE, 0, Keep<GLdouble>({0.3, -0.7, 0.1})); },
     [] { glVertex3d(0.3, -0.7, 0.1); }},
    {"Double4", [] { glVertexPointer(4, GL_DOUBLE, 0, Keep<GLdouble>({0.3, -0.7, 0.1, 1.5})); },
     [] { glVertex4d(0.3, -0.7, 0.1, 1.5); }},
};

// Normals reach the board through lighting.
const TypeCase kNormalTypes[] = {
    {"Byte", [] { glNormalPointer(GL_BYTE, 0, Keep<GLbyte>({40, -90, 100})); },
     [] { glNormal3b(40, -90, 100); }},
    {"Short", [] { glNormalPointer(GL_SHORT, 0, Keep<GLshort>({4000, -9000, 30000})); },
     [] { glNormal3s(4000, -9000, 30000); }},
    {"Int", [] { glNormalPointer(GL_INT, 0, Keep<GLint>({1 << 29, -(1 << 30), 1 << 28})); },
     [] { glNormal3i(1 << 29, -(1 << 30), 1 << 28); }},
    {"Float", [] { glNormalPointer(GL_FLOAT, 0, Keep<GLfloat>({0.3f, -0.2f, 0.9f})); },
     [] { glNormal3f(0.3f, -0.2f, 0.9f); }},
    {"Double", [] { glNormalPointer(GL_DOUBLE, 0, Keep<GLdouble>({0.3, -0.2, 0.9})); },
     [] { glNormal3d(0.3, -0.2, 0.9); }},
};

// Decides which client array a case enables and whether the element itself sends the vertex or
// only sets an attribute for a vertex given by command.
enum class Attribute { Color, Vertex, Normal };

struct TypeTable {
  Attribute attribute;
  const TypeCase* cases;
  size_t count;
};

class ArrayTypeTest : public VertexArraysTest,
                      public ::testing::WithParamInterface<std::pair<Attribute, TypeCase>> {};

TEST_P(ArrayTypeTest, AnElementConvertsAsTheCommandOfItsType) {
  const Attribute attribute = GetParam().first;
  const TypeCase& c = GetParam().second;
  if (attribute == Attribute::Normal) {
    // Without lighting a normal does not affect the drawn colour and a wrong conversion would go
    // unseen. It is left off for the colour cases because lighting would hide the glColor value.
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
  }
  // Draws one point with the attribute from either source. For colours and normals the vertex
  // array is off, so glArrayElement only sets the attribute and glVertex2f sends the point. For
  // positions the element or command is itself the vertex, and a further glVertex would draw a
  // second point.
  auto point = [&](bool fromArray) {
    glBegin(GL_POINTS);
    if (attribute != Attribute::Vertex) {
      if (!fromArray) c.immediate();
      if (fromArray) glArrayElement(0);
      glVertex2f(0.1f, 0.2f);
    } else if (fromArray) {
      glArrayElement(0);
    } else {
      c.immediate();
    }
    glEnd();
  };
  point(false);
  const std::vector<Drawn> immediate = TakeDraws();
  // A point that was clipped away would leave the reference empty, and the comparison with the
  // array draw would then prove nothing.
  ASSERT_EQ(immediate.size(), 1u);
  // The immediate draw left its own colour or normal current. Without a reset, an element that set
  // nothing at all would still give a matching point.
  if (attribute != Attribute::Vertex) {
    // Values the element must replace.
    glColor3f(0.9f, 0.9f, 0.9f);
    glNormal3f(0.0f, 0.0f, 1.0f);
  }
  c.pointer();
  glEnableClientState(attribute == Attribute::Color    ? GL_COLOR_ARRAY
                      : attribute == Attribute::Normal ? GL_NORMAL_ARRAY
                                                       : GL_VERTEX_ARRAY);
  point(true);
  EXPECT_EQ(TakeDraws(), immediate);
  // Only the position cases can be repeated with glDrawArrays: the others have no vertex array
  // enabled, so it would draw nothing.
  if (attribute == Attribute::Vertex) {
    glDrawArrays(GL_POINTS, 0, 1);
    EXPECT_EQ(TakeDraws(), immediate) << "glDrawArrays";
  }
}

std::vector<std::pair<Attribute, TypeCase>> TypeCases() {
  std::vector<std::pair<Attribute, TypeCase>> cases;
  for (const TypeCase& c : kColorTypes) cases.emplace_back(Attribute::Color, c);
  for (const TypeCase& c : kVertexTypes) cases.emplace_back(Attribute::Vertex, c);
  for (const TypeCase& c : kNormalTypes) cases.emplace_back(Attribute::Normal, c);
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Types, ArrayTypeTest, ::testing::ValuesIn(TypeCases()),
                         [](const auto& info) {
                           // The tables share case names such as Short3, so the attribute goes in
                           // front to keep them apart: ColorShort3 and VertexShort3.
                           const char* kind = info.param.first == Attribute::Color ? "Color"
                                              : info.param.first == Attribute::Vertex
                                                  ? "Vertex"
                                                  : "Normal";
                           return std::string(kind) + info.param.second.name;
                         });

// ---- Interleaved formats ------------------------------------------------------------------

struct InterleavedCase {
  const char* name;
  GLenum format;
  int tex, color;  // component counts; colour 4 with `ubyte` means GL_UNSIGNED_BYTE
  bool ubyte, normal;
  int vertex;
  // Must equal the sum of the parts, since it sets the distance between elements in the test's
  // buffer. T2F_C4UB_V3F is 2 + 1 + 3 = 6, and T4F_C4F_N3F_V4F is 4 + 4 + 3 + 4 = 15.
  int floats;  // floats per element (a ubyte colour counts as one)
};

void PrintTo(const InterleavedCase& c, std::ostream* os) { *os << c.name; }

const InterleavedCase kInterleaved[] = {
    {"V2F", GL_V2F, 0, 0, false, false, 2, 2},
    {"V3F", GL_V3F, 0, 0, false, false, 3, 3},
    {"C4UB_V2F", GL_C4UB_V2F, 0, 4, true, false, 2, 3},
    {"C4UB_V3F", GL_C4UB_V3F, 0, 4, true, false, 3, 4},
    {"C3F_V3F", GL_C3F_V3F, 0, 3, false, false, 3, 6},
    {"N3F_V3F", GL_N3F_V3F, 0, 0, false, true, 3, 6},
    {"C4F_N3F_V3F", GL_C4F_N3F_V3F, 0, 4, false, true, 3, 10},
    {"T2F_V3F", GL_T2F_V3F, 2, 0, false, false, 3, 5},
    {"T4F_V4F", GL_T4F_V4F, 4, 0, false, false, 4, 8},
    {"T2F_C4UB_V3F", GL_T2F_C4UB_V3F, 2, 4, true, false, 3, 6},
    {"T2F_C3F_V3F", GL_T2F_C3F_V3F, 2, 3, false, false, 3, 8},
    {"T2F_N3F_V3F", GL_T2F_N3F_V3F, 2, 0, false, true, 3, 8},
    {"T2F_C4F_N3F_V3F", GL_T2F_C4F_N3F_V3F, 2, 4, false, true, 3, 12},
    {"T4F_C4F_N3F_V4F", GL_T4F_C4F_N3F_V4F, 4, 4, false, true, 4, 15},
};

class InterleavedTest : public VertexArraysTest,
                        public ::testing::WithParamInterface<InterleavedCase> {};

// Three elements, laid out by the format (with two spare floats per element for the explicit
// stride), against the same values given by immediate commands.
TEST_P(InterleavedTest, TheFormatsElementsDrawAsTheirImmediateValues) {
  const InterleavedCase& c = GetParam();
  glEnable(GL_LIGHTING);
  glEnable(GL_LIGHT0);
  glEnable(GL_COLOR_MATERIAL);  // the colour shows under lighting
  // Each format uses as many leading components as it has. Only the four-component formats see w,
  // where vertex 1 with w = 2 lands at (0.25, -0.25, 0.1), so a reader that drops w moves that
  // corner.
  const float positions[3][4] = {{-0.5f, -0.5f, 0.0f, 1.0f}, {0.5f, -0.5f, 0.2f, 2.0f},
                                 {0.0f, 0.5f, 0.4f, 1.0f}};
  // Kept as bytes for the ubyte formats; the float formats use the same values divided by 255,
  // here and in the array data, so both sides round alike. Three-component formats leave out the
  // fourth value and get alpha 1.
  const GLubyte colors[3][4] = {{255, 0, 0, 255}, {0, 128, 0, 64}, {10, 20, 200, 0}};
  const float normals[3][3] = {{0.0f, 0.0f, 1.0f}, {0.6f, 0.0f, 0.8f}, {0.0f, -0.6f, 0.8f}};
  glBegin(GL_TRIANGLES);
  for (int i = 0; i < 3; ++i) {
    if (c.color == 4 && c.ubyte) glColor4ubv(colors[i]);
    if (c.color == 4 && !c.ubyte) glColor4f(colors[i][0] / 255.0f, colors[i][1] / 255.0f,
                                            colors[i][2] / 255.0f, colors[i][3] / 255.0f);
    if (c.color == 3) glColor3f(colors[i][0] / 255.0f, colors[i][1] / 255.0f, colors[i][2] / 255.0f);
    if (c.normal) glNormal3fv(normals[i]);
    if (c.vertex == 2) glVertex2fv(positions[i]);
    if (c.vertex == 3) glVertex3fv(positions[i]);
    if (c.vertex == 4) glVertex4fv(positions[i]);
  }
  glEnd();
  const std::vector<Drawn> immediate = TakeDraws();
  ASSERT_FALSE(immediate.empty());

  // The first pass gives stride 0 and relies on the format's own element size. The second adds two
  // unused floats and an explicit stride: C4UB_V2F then has 3 + 2 = 5 words, or 20 bytes.
  for (int spare : {0, 2}) {
    SCOPED_TRACE(spare);
    const int words = c.floats + spare;
    std::vector<float> data(3 * words, 0.0f);
    for (int i = 0; i < 3; ++i) {
      float* w = &data[i * words];
      // The texture coordinates stay zero, and the immediate draw gives none either. What is
      // checked of them is that the later parts are found behind them and that their array is
      // enabled.
      w += c.tex;
      // The four bytes share one float's space, so they are copied as bytes, not converted, and
      // the pointer advances by a single float.
      if (c.color == 4 && c.ubyte) std::memcpy(w++, colors[i], 4);
      if (c.color != 0 && !c.ubyte) {
        for (int k = 0; k < c.color; ++k) *w++ = colors[i][k] / 255.0f;
      }
      if (c.normal) {
        for (int k = 0; k < 3; ++k) *w++ = normals[i][k];
      }
      for (int k = 0; k < c.vertex; ++k) *w++ = positions[i][k];
    }
    // Arrays the format lacks are disabled by it.
    glEnableClientState(GL_EDGE_FLAG_ARRAY);
    glEnableClientState(GL_INDEX_ARRAY);
    glEnableClientState(GL_NORMAL_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    glColor4f(0.5f, 0.5f, 0.5f, 0.5f);
    // Formats without normals are lit with the current normal, which must be the one the immediate
    // triangle used. It is set again in each pass because the edits of an earlier draw or pass may
    // have left another.
    glNormal3f(0.0f, 0.0f, 1.0f);
    // The call sets the enables, sizes, types and pointers of the arrays together, so it must come
    // after the enables above, which it is expected to undo where the format has no such part.
    glInterleavedArrays(c.format, spare == 0 ? 0 : words * 4, data.data());
    if (c.color == 0) {
      // The current colour of the immediate draw is the last one it was given.
      glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    }
    glDrawArrays(GL_TRIANGLES, 0, 3);
    EXPECT_EQ(TakeDraws(), immediate);
    // The arrays were enabled again at the start of this pass, so these results come from this
    // call and not from the previous pass.
    EXPECT_EQ(glIsEnabled(GL_EDGE_FLAG_ARRAY), GL_FALSE);
    EXPECT_EQ(glIsEnabled(GL_INDEX_ARRAY), GL_FALSE);
    EXPECT_EQ(glIsEnabled(GL_NORMAL_ARRAY), c.normal ? GL_TRUE : GL_FALSE);
    EXPECT_EQ(glIsEnabled(GL_COLOR_ARRAY), c.color != 0 ? GL_TRUE : GL_FALSE);
    EXPECT_EQ(glIsEnabled(GL_TEXTURE_COORD_ARRAY), c.tex != 0 ? GL_TRUE : GL_FALSE);
    EXPECT_EQ(glIsEnabled(GL_VERTEX_ARRAY), GL_TRUE);
  }
}

INSTANTIATE_TEST_SUITE_P(Formats, InterleavedTest, ::testing::ValuesIn(kInterleaved),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Errors -------------------------------------------------------------------------------

struct ErrorCase {
  const char* name;
  std::function<void()> call;
  GLenum error;
};

void PrintTo(const ErrorCase& c, std::ostream* os) { *os << c.name; }

// Zeros at a different address from the strip. If a refused pointer call stored this address after
// all, the strip would read other values and its next draw would no longer match.
const GLfloat kOther[16] = {};

// Several cases carry more than one bad argument to pin down which check comes first.
// VertexSizeBeforeType has size 5 and type GL_BYTE, and the size decides: GL_INVALID_VALUE, not
// GL_INVALID_ENUM. Reordering the checks in the implementation fails these cases even though each
// check still exists.
const ErrorCase kErrors[] = {
    {"VertexStride", [] { glVertexPointer(3, GL_FLOAT, -4, kOther); }, GL_INVALID_VALUE},
    {"VertexSize", [] { glVertexPointer(1, GL_FLOAT, 0, kOther); }, GL_INVALID_VALUE},
    {"VertexSizeBeforeType", [] { glVertexPointer(5, GL_BYTE, 0, kOther); }, GL_INVALID_VALUE},
    {"VertexType", [] { glVertexPointer(3, GL_BYTE, 0, kOther); }, GL_INVALID_ENUM},
    {"ColorSize", [] { glColorPointer(2, GL_FLOAT, 0, kOther); }, GL_INVALID_VALUE},
    {"ColorType", [] { glColorPointer(4, GL_BITMAP, 0, kOther); }, GL_INVALID_ENUM},
    {"NormalStride", [] { glNormalPointer(GL_FLOAT, -1, kOther); }, GL_INVALID_VALUE},
    {"NormalType", [] { glNormalPointer(GL_UNSIGNED_BYTE, 0, kOther); }, GL_INVALID_ENUM},
    {"IndexType", [] { glIndexPointer(GL_BYTE, 0, kOther); }, GL_INVALID_ENUM},
    {"TexCoordSize", [] { glTexCoordPointer(5, GL_FLOAT, 0, kOther); }, GL_INVALID_VALUE},
    {"TexCoordType", [] { glTexCoordPointer(2, GL_UNSIGNED_SHORT, 0, kOther); },
     GL_INVALID_ENUM},
    {"EdgeFlagStride", [] { glEdgeFlagPointer(-1, kOther); }, GL_INVALID_VALUE},
    {"EnableClientState", [] { glEnableClientState(GL_TEXTURE_2D); }, GL_INVALID_ENUM},
    {"DisableClientState", [] { glDisableClientState(GL_VERTEX_ARRAY - 1); }, GL_INVALID_ENUM},
    {"InterleavedInBegin",
     [] {
       // The stride is bad too, yet the call inside glBegin must win with GL_INVALID_OPERATION.
       // The primitive is closed before the test asks for the error, because glGetError is itself
       // not allowed between glBegin and glEnd.
       glBegin(GL_POINTS);
       glInterleavedArrays(GL_V2F, -1, kOther);
       glEnd();
     },
     GL_INVALID_OPERATION},
    {"InterleavedStride", [] { glInterleavedArrays(GL_V2F - 1, -1, kOther); }, GL_INVALID_VALUE},
    {"InterleavedFormat", [] { glInterleavedArrays(GL_T4F_C4F_N3F_V4F + 1, 0, kOther); },
     GL_INVALID_ENUM},
    {"DrawArraysInBegin",
     [] {
       glBegin(GL_POINTS);
       // Mode 10 is one past GL_POLYGON, which is 9, and the count is negative. Neither may be
       // reported here, since being inside glBegin comes first.
       glDrawArrays(10, 0, -1);
       glEnd();
     },
     GL_INVALID_OPERATION},
    {"DrawArraysCountBeforeMode", [] { glDrawArrays(10, 0, -1); }, GL_INVALID_VALUE},
    {"DrawArraysMode", [] { glDrawArrays(10, 0, 3); }, GL_INVALID_ENUM},
    {"DrawElementsCountBeforeModeAndType", [] { glDrawElements(10, -1, GL_SHORT, kOther); },
     GL_INVALID_VALUE},
    {"DrawElementsMode", [] { glDrawElements(10, 3, GL_SHORT, kOther); }, GL_INVALID_ENUM},
    {"DrawElementsType", [] { glDrawElements(GL_TRIANGLES, 3, GL_SHORT, kOther); },
     GL_INVALID_ENUM},
};

class ArrayErrorTest : public VertexArraysTest, public ::testing::WithParamInterface<ErrorCase> {};

// The error is reported once, nothing is drawn, and the arrays draw afterwards as before.
TEST_P(ArrayErrorTest, ARefusedCallReportsItsErrorAndChangesNothing) {
  UseStripArrays();
  glDrawArrays(GL_TRIANGLE_STRIP, 0, kVertices);
  const std::vector<Drawn> before = TakeDraws();
  ASSERT_EQ(before.size(), 4u);
  GetParam().call();
  // glGetError clears what it returns, so the first call must yield the expected code and the
  // second must find no further error recorded.
  EXPECT_EQ(glGetError(), GetParam().error);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  EXPECT_TRUE(TakeDraws().empty());
  // Draws again without setting the arrays up a second time, so a pointer, size, type, stride or
  // enable altered by the refused call shows as a difference.
  glDrawArrays(GL_TRIANGLE_STRIP, 0, kVertices);
  EXPECT_EQ(TakeDraws(), before);
  EXPECT_EQ(glIsEnabled(GL_VERTEX_ARRAY), GL_TRUE);
  EXPECT_EQ(glIsEnabled(GL_COLOR_ARRAY), GL_TRUE);
}

INSTANTIATE_TEST_SUITE_P(Calls, ArrayErrorTest, ::testing::ValuesIn(kErrors),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Colour index ---------------------------------------------------------------------------

class ColorIndexArraysTest : public VertexArraysTest {
 protected:
  // Runs the fixture in another pixel format. The test below needs one where the colour index, not
  // the RGBA colour, decides what is drawn.
  int PixelFormat() const override { return 3; }
};

TEST_F(ColorIndexArraysTest, AnIndexArrayIsReadAndAColourArrayIgnored) {
  // The values are used again as unsigned bytes further down, so they must stay within 0 to 255.
  // Colour indexes are taken as they are, without the scaling that integer colours get.
  const GLshort indexes[3] = {3, 17, 250};
  glBegin(GL_TRIANGLES);
  for (int i = 0; i < 3; ++i) {
    glIndexs(indexes[i]);
    glVertex3f(kStrip[i].x, kStrip[i].y, kStrip[i].z);
  }
  glEnd();
  const std::vector<Drawn> immediate = TakeDraws();
  ASSERT_EQ(immediate.size(), 1u);
  // The strip's first three positions match those sent by command above. Its colour array is left
  // enabled on purpose and must have no effect on the draw.
  UseStripArrays();  // colours and vertices
  glIndexPointer(GL_SHORT, 0, indexes);
  glEnableClientState(GL_INDEX_ARRAY);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  EXPECT_EQ(TakeDraws(), immediate);
  const GLubyte ubyteIndexes[3] = {3, 17, 250};
  glIndexPointer(GL_UNSIGNED_BYTE, 0, ubyteIndexes);
  // The index list picks elements 0 to 2, while the colour indexes come from ubyteIndexes. This
  // pass covers the byte type and the indexed path together.
  glDrawElements(GL_TRIANGLES, 3, GL_UNSIGNED_BYTE, kIndexUb);
  EXPECT_EQ(TakeDraws(), immediate);
}

}  // namespace
