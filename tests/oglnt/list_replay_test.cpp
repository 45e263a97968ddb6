// Lists draw what their commands draw: for a table of command sequences (every Begin mode,
// every attribute form, rectangles, edge flags, nested glCallList), the board's draw events of
// GL_COMPILE then glCallList equal those of the same commands executed immediately, and
// GL_COMPILE_AND_EXECUTE draws them once while recording, and again when called.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <ostream>
#include <vector>

#include "list_fixture.h"

namespace {

using list_test::Error;
using list_test::ExpectSameDraws;
using list_test::Gl;
using list_test::ListWorld;

// One row of the table. The tests run commands twice, once immediately and once while a list
// records, so it must be repeatable: it sets the colour before its first vertex and closes any
// Begin it opens.
struct Sequence {
  const char* name;
  std::function<void()> commands;
};

// Found by gtest through argument-dependent lookup, so a failing case prints its name rather than
// the raw bytes of the struct.
void PrintTo(const Sequence& c, std::ostream* os) { *os << c.name; }

// A primitive of the mode with n vertices around (cx, cy).
void Primitive(GLenum mode, int n, float cx, float cy) {
  // The steps 37 and 23 wrap at 50 and 40, which scatters the vertices within a 50 by 40 box: the
  // offsets run (0,0), (37,23), (24,6), (11,29). The first three are not on one line, so a
  // triangle has area. For separate lines, triangles and quads n must be a multiple of 2, 3 or 4,
  // since GL drops an incomplete primitive.
  Gl<VO_CMD_Begin>()(mode);
  for (int i = 0; i < n; ++i) {
    const float x = cx + static_cast<float>((i * 37) % 50);
    const float y = cy + static_cast<float>((i * 23) % 40);
    Gl<VO_CMD_Vertex2f>()(x, y);
  }
  Gl<VO_CMD_End>()();
}

// The scalar and the vector form of an attribute command, each followed by a point.
#define REPLAY_ATTRIBUTE(command, type, ...)         \
  do {                                               \
    Gl<VO_CMD_##command>()(__VA_ARGS__);             \
    Gl<VO_CMD_Vertex2f>()(X(), 20.0f);               \
    const type v[] = {__VA_ARGS__};                  \
    Gl<VO_CMD_##command##v>()(v);                    \
    Gl<VO_CMD_Vertex2f>()(X(), 20.0f);               \
  } while (false)

// The scalar and the vector form of a vertex command at the next x.
#define REPLAY_VERTEX(command, type, ...)                                     \
  do {                                                                        \
    const type x = static_cast<type>(X());                                    \
    Gl<VO_CMD_##command>()(x, __VA_ARGS__);                                   \
    const type v[] = {static_cast<type>(X()), __VA_ARGS__};                   \
    Gl<VO_CMD_##command##v>()(v);                                             \
  } while (false)

// The next x of a row of points: 2 pixels apart, from 5 on, restarting with each sequence.
int vo_column = 0;
// Each call moves the counter on, so points drawn with different attributes don't share a pixel.
// The values run 5.5, 7.5 and so on up to 303.5, then wrap to 5.5. The tests must zero the counter
// before each run, or the two runs would place their points differently.
float X() { return 5.5f + 2.0f * static_cast<float>(vo_column++ % 150); }

// The current colour outlives a sequence, so without this the second run would start in whatever
// colour the first one left.
void White() { Gl<VO_CMD_Color4f>()(1.0f, 1.0f, 1.0f, 1.0f); }

// List 50, made by the fixture before each case, draws a yellow triangle.
constexpr GLuint kNested = 50;

const Sequence kSequences[] = {
    {"Points", [] { White(); Primitive(GL_POINTS, 5, 10.5f, 10.5f); }},
    {"Lines", [] { White(); Primitive(GL_LINES, 6, 20.0f, 20.0f); }},
    {"LineStrip", [] { White(); Primitive(GL_LINE_STRIP, 5, 20.0f, 20.0f); }},
    {"LineLoop", [] { White(); Primitive(GL_LINE_LOOP, 5, 20.0f, 20.0f); }},
    {"Triangles", [] { White(); Primitive(GL_TRIANGLES, 9, 30.0f, 40.0f); }},
    {"TriangleStrip", [] { White(); Primitive(GL_TRIANGLE_STRIP, 7, 30.0f, 40.0f); }},
    {"TriangleFan", [] { White(); Primitive(GL_TRIANGLE_FAN, 6, 30.0f, 40.0f); }},
    {"Quads", [] { White(); Primitive(GL_QUADS, 8, 30.0f, 40.0f); }},
    {"QuadStrip", [] { White(); Primitive(GL_QUAD_STRIP, 8, 30.0f, 40.0f); }},
    {"Polygon", [] { White(); Primitive(GL_POLYGON, 6, 30.0f, 40.0f); }},
    {"ColourForms",
     [] {
       // Six vertices make two triangles, each vertex with a colour given in another type, so a
       // record that lost its place among the vertices would show as a wrong corner colour.
       Gl<VO_CMD_Begin>()(GL_TRIANGLES);
       Gl<VO_CMD_Color3ub>()(255, 0, 128);
       Gl<VO_CMD_Vertex2f>()(10.0f, 10.0f);
       // A local array, like the others below: it is gone by the time the list is called, so the
       // list has to hold the values and not the pointer. Signed bytes scale to -1 to 1, with -128
       // at one end and 127 at the other.
       const GLbyte b[] = {-128, 127, 5};
       Gl<VO_CMD_Color3bv>()(b);
       Gl<VO_CMD_Vertex2i>()(60, 10);
       Gl<VO_CMD_Color4us>()(65535, 1000, 0, 30000);
       Gl<VO_CMD_Vertex2d>()(30.0, 50.0);
       // A three-component colour sets alpha back to 1, replacing the 30000 of the unsigned short
       // colour before it.
       Gl<VO_CMD_Color3d>()(0.25, 0.5, 0.75);
       Gl<VO_CMD_Vertex3f>()(100.0f, 10.0f, 0.5f);
       const GLuint ui[] = {0xFFFFFFFFu, 0x80000000u, 7u, 0x40000000u};
       Gl<VO_CMD_Color4uiv>()(ui);
       const GLshort sv[] = {150, 10};
       Gl<VO_CMD_Vertex2sv>()(sv);
       Gl<VO_CMD_Color4i>()(0x7FFFFFFF, -5, 12345678, 0);
       const GLdouble dv[] = {120.0, 60.0, -0.25, 1.0};
       Gl<VO_CMD_Vertex4dv>()(dv);
       Gl<VO_CMD_End>()();
     }},
    {"EveryColourForm",
     [] {
       // Sixteen forms with two points each give 32 points, at x 5.5 to 67.5. The scalar and
       // vector points of a form should have the same colour.
       Gl<VO_CMD_Begin>()(GL_POINTS);
       REPLAY_ATTRIBUTE(Color3b, GLbyte, -100, 50, 127);
       REPLAY_ATTRIBUTE(Color3d, GLdouble, 0.25, 0.5, 0.75);
       REPLAY_ATTRIBUTE(Color3f, GLfloat, 0.3f, 0.6f, 0.9f);
       // Integer colours scale by the range of their type: these are about 0.5, -0.25 and 1.
       REPLAY_ATTRIBUTE(Color3i, GLint, 0x40000000, -0x20000000, 0x7FFFFFFF);
       REPLAY_ATTRIBUTE(Color3s, GLshort, -20000, 30000, 100);
       REPLAY_ATTRIBUTE(Color3ub, GLubyte, 10, 200, 255);
       REPLAY_ATTRIBUTE(Color3ui, GLuint, 0x80000000u, 0xFFFFFFFFu, 0x10000000u);
       REPLAY_ATTRIBUTE(Color3us, GLushort, 1000, 65535, 30000);
       REPLAY_ATTRIBUTE(Color4b, GLbyte, -100, 50, 127, -3);
       REPLAY_ATTRIBUTE(Color4d, GLdouble, 0.25, 0.5, 0.75, 0.125);
       REPLAY_ATTRIBUTE(Color4f, GLfloat, 0.3f, 0.6f, 0.9f, 0.2f);
       REPLAY_ATTRIBUTE(Color4i, GLint, 0x40000000, -0x20000000, 0x7FFFFFFF, 5);
       REPLAY_ATTRIBUTE(Color4s, GLshort, -20000, 30000, 100, -1);
       REPLAY_ATTRIBUTE(Color4ub, GLubyte, 10, 200, 255, 77);
       REPLAY_ATTRIBUTE(Color4ui, GLuint, 0x80000000u, 0xFFFFFFFFu, 0x10000000u, 3u);
       REPLAY_ATTRIBUTE(Color4us, GLushort, 1000, 65535, 30000, 5);
       Gl<VO_CMD_End>()();
     }},
    {"EveryNormalAndTexCoordForm",
     [] {
       White();
       Gl<VO_CMD_Begin>()(GL_POINTS);
       REPLAY_ATTRIBUTE(Normal3b, GLbyte, -100, 50, 127);
       REPLAY_ATTRIBUTE(Normal3d, GLdouble, 0.25, 0.5, 0.75);
       REPLAY_ATTRIBUTE(Normal3f, GLfloat, 0.3f, 0.6f, 0.9f);
       REPLAY_ATTRIBUTE(Normal3i, GLint, 0x40000000, -0x20000000, 0x7FFFFFFF);
       REPLAY_ATTRIBUTE(Normal3s, GLshort, -20000, 30000, 100);
       // Unlike the integer normals above, integer texture coordinates are not scaled: -7 stays
       // -7. The shorter forms fill in t and r with 0 and q with 1.
       REPLAY_ATTRIBUTE(TexCoord1d, GLdouble, 0.25);
       REPLAY_ATTRIBUTE(TexCoord1f, GLfloat, 0.3f);
       REPLAY_ATTRIBUTE(TexCoord1i, GLint, -7);
       REPLAY_ATTRIBUTE(TexCoord1s, GLshort, 300);
       REPLAY_ATTRIBUTE(TexCoord2d, GLdouble, 0.25, 0.5);
       REPLAY_ATTRIBUTE(TexCoord2f, GLfloat, 0.3f, 0.6f);
       REPLAY_ATTRIBUTE(TexCoord2i, GLint, -7, 9);
       REPLAY_ATTRIBUTE(TexCoord2s, GLshort, 300, -2);
       REPLAY_ATTRIBUTE(TexCoord3d, GLdouble, 0.25, 0.5, 0.75);
       REPLAY_ATTRIBUTE(TexCoord3f, GLfloat, 0.3f, 0.6f, 0.9f);
       REPLAY_ATTRIBUTE(TexCoord3i, GLint, -7, 9, 11);
       REPLAY_ATTRIBUTE(TexCoord3s, GLshort, 300, -2, 4);
       REPLAY_ATTRIBUTE(TexCoord4d, GLdouble, 0.25, 0.5, 0.75, 2.0);
       REPLAY_ATTRIBUTE(TexCoord4f, GLfloat, 0.3f, 0.6f, 0.9f, 0.5f);
       REPLAY_ATTRIBUTE(TexCoord4i, GLint, -7, 9, 11, 1);
       REPLAY_ATTRIBUTE(TexCoord4s, GLshort, 300, -2, 4, 2);
       Gl<VO_CMD_End>()();
     }},
    {"EveryVertexForm",
     [] {
       White();
       Gl<VO_CMD_Begin>()(GL_POINTS);
       REPLAY_VERTEX(Vertex2d, GLdouble, 30.0);
       REPLAY_VERTEX(Vertex2f, GLfloat, 30.0f);
       // The integer forms cut off the half: 13.5 and 15.5 become 13 and 15.
       REPLAY_VERTEX(Vertex2i, GLint, 30);
       REPLAY_VERTEX(Vertex2s, GLshort, 30);
       REPLAY_VERTEX(Vertex3d, GLdouble, 30.0, 0.5);
       REPLAY_VERTEX(Vertex3f, GLfloat, 30.0f, -0.5f);
       REPLAY_VERTEX(Vertex3i, GLint, 30, 0);
       REPLAY_VERTEX(Vertex3s, GLshort, 30, 0);
       REPLAY_VERTEX(Vertex4d, GLdouble, 30.0, 0.5, 1.0);
       // With w = 2 the position is halved: y 60 lands on 30, the row of the other points, and x
       // 41.5 lands on 20.75.
       REPLAY_VERTEX(Vertex4f, GLfloat, 60.0f, 0.0f, 2.0f);
       REPLAY_VERTEX(Vertex4i, GLint, 30, 0, 1);
       REPLAY_VERTEX(Vertex4s, GLshort, 60, 0, 2);
       Gl<VO_CMD_End>()();
     }},
    {"NormalsTexCoordsAndEdgeFlags",
     [] {
       White();
       Gl<VO_CMD_Begin>()(GL_POLYGON);
       Gl<VO_CMD_Normal3b>()(0, 127, -128);
       Gl<VO_CMD_TexCoord2s>()(3, -4);
       // Marks the edge from the first vertex to the second as not a boundary; the flag is turned
       // on again before the second vertex.
       Gl<VO_CMD_EdgeFlag>()(GL_FALSE);
       Gl<VO_CMD_Vertex3i>()(10, 10, 0);
       Gl<VO_CMD_Normal3d>()(0.0, 0.0, 1.0);
       Gl<VO_CMD_TexCoord4f>()(0.5f, 0.25f, 0.0f, 1.0f);
       const GLboolean on = GL_TRUE;
       Gl<VO_CMD_EdgeFlagv>()(&on);
       Gl<VO_CMD_Vertex4f>()(80.0f, 10.0f, 0.0f, 1.0f);
       // Replaces all four coordinates, giving (2, 0, 0, 1); nothing of the previous
       // four-component call remains.
       Gl<VO_CMD_TexCoord1d>()(2.0);
       Gl<VO_CMD_Vertex2f>()(80.0f, 70.0f);
       Gl<VO_CMD_TexCoord3i>()(1, 2, 3);
       Gl<VO_CMD_Vertex3s>()(10, 70, 0);
       Gl<VO_CMD_End>()();
     }},
    {"Rectangles",
     [] {
       // glRect draws a whole polygon by itself, so these stand outside Begin and End.
       Gl<VO_CMD_Color3f>()(0.0f, 1.0f, 0.0f);
       Gl<VO_CMD_Rectf>()(10.0f, 10.0f, 40.0f, 30.0f);
       const GLshort a[] = {50, 50};
       const GLshort b[] = {90, 80};
       Gl<VO_CMD_Rectsv>()(a, b);
       Gl<VO_CMD_Rectd>()(100.0, 10.0, 120.0, 20.0);
     }},
    {"NestedCallList",
     [] {
       Gl<VO_CMD_Color3f>()(1.0f, 0.0f, 0.0f);
       Primitive(GL_TRIANGLES, 3, 10.0f, 10.0f);
       Gl<VO_CMD_CallList>()(kNested);
       Primitive(GL_TRIANGLES, 3, 100.0f, 100.0f);  // in the colour the nested list left
       // List 999 is not defined. GL skips such a name without an error, so this call draws the
       // yellow triangle twice.
       const GLuint names[] = {kNested, 999, kNested};
       Gl<VO_CMD_CallLists>()(3, GL_UNSIGNED_INT, names);
     }},
    {"CallListInsideBeginEnd",
     [] {
       White();
       Gl<VO_CMD_Begin>()(GL_TRIANGLES);
       Gl<VO_CMD_Vertex2f>()(10.0f, 10.0f);
       // glCallList is allowed between Begin and End; the list's (60,10) and (30,50) complete the
       // triangle begun at (10,10).
       Gl<VO_CMD_CallList>()(kNested + 1);  // two vertices
       Gl<VO_CMD_End>()();
     }},
};

// Runs each test once per table row, with fresh helper lists. Their numbers stay clear of 1 and 2,
// which the tests record themselves.
class ListReplayTest : public ListWorld, public ::testing::WithParamInterface<Sequence> {
 protected:
  void SetUp() override {
    ListWorld::SetUp();
    // A fatal failure in the base only leaves the base's own SetUp, so it has to be checked here
    // before any GL call.
    if (HasFatalFailure()) return;
    Gl<VO_CMD_NewList>()(kNested, GL_COMPILE);
    Gl<VO_CMD_Color3f>()(1.0f, 1.0f, 0.0f);
    Primitive(GL_TRIANGLES, 3, 150.0f, 20.0f);
    Gl<VO_CMD_EndList>()();
    // Holds vertices without a Begin, which is legal to record; they need the caller's open
    // primitive when run.
    Gl<VO_CMD_NewList>()(kNested + 1, GL_COMPILE);
    Gl<VO_CMD_Vertex2f>()(60.0f, 10.0f);
    Gl<VO_CMD_Vertex2f>()(30.0f, 50.0f);
    Gl<VO_CMD_EndList>()();
    ASSERT_EQ(Error(), GLenum{GL_NO_ERROR});
  }
};

TEST_P(ListReplayTest, ACompiledListDrawsWhatTheCommandsDrawImmediately) {
  vo_column = 0;
  const auto immediate = DrawsOf(GetParam().commands);
  // Coordinates are fixed while recording, not when the list is called. Without this reset
  // EveryColourForm would record its first point at 69.5 instead of 5.5.
  vo_column = 0;
  // Two empty results would compare equal and prove nothing.
  ASSERT_FALSE(immediate.empty());
  const auto compiling = DrawsOf([] {
    Gl<VO_CMD_NewList>()(1, GL_COMPILE);
    GetParam().commands();
    Gl<VO_CMD_EndList>()();
  });
  // GL_COMPILE only records, nested calls included, so nothing may reach the board yet.
  EXPECT_TRUE(compiling.empty());
  ExpectSameDraws(DrawsOf([] { Gl<VO_CMD_CallList>()(1); }), immediate);
  EXPECT_EQ(Error(), GLenum{GL_NO_ERROR});
}

TEST_P(ListReplayTest, CompileAndExecuteDrawsOnceWhileRecording) {
  vo_column = 0;
  const auto immediate = DrawsOf(GetParam().commands);
  vo_column = 0;
  // Commands execute as they are recorded here, so this run must match the immediate one; a
  // command both executed and replayed at once would show up as extra draws.
  const auto recording = DrawsOf([] {
    Gl<VO_CMD_NewList>()(2, GL_COMPILE_AND_EXECUTE);
    GetParam().commands();
    Gl<VO_CMD_EndList>()();
  });
  ExpectSameDraws(recording, immediate);
  ExpectSameDraws(DrawsOf([] { Gl<VO_CMD_CallList>()(2); }), immediate);
  EXPECT_EQ(Error(), GLenum{GL_NO_ERROR});
}

// The row's name becomes the test's suffix, so names must be unique and use only characters gtest
// accepts, such as letters and digits.
INSTANTIATE_TEST_SUITE_P(Sequences, ListReplayTest, ::testing::ValuesIn(kSequences),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
