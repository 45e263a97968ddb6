// The OpenGL 1.1 commands, one entry each, in the order of the client proc table (glNewList
// first, glPushClientAttrib last). The proc table, the entry stubs, the plain gl* exports and
// the dispatch slot enumeration are all generated from this one list, so a command's
// signature, stub kind and slot are written once.
#pragma once

#include <cstdint>

#include "gl11.h"

// How a command's entry stub reaches its implementation.
enum class VO_StubKind : uint8_t {
  // Every entry of this kind in the list has a real slot number, and a new one needs one too,
  // because the stub has nothing to index the table with otherwise. glBegin, for example, is TABLE
  // with slot 0, so 0 is a valid slot and must not be read as "none". The table is the one
  // belonging to the current context, so the same command can reach different code from one call
  // to the next when the context or its table changes. The list writes this word bare, so renaming
  // the enumerator means renaming it in the entries as well.
  TABLE,   // through the current context's dispatch table
  // The list gives this kind to the glVertex, glNormal, glColor3, glColor4 and glTexCoord
  // families, which hold slots 2 to 67 and 69 to 100; slot 68 between them is glClear, a TABLE
  // command, so a range test on the slot cannot stand in for a test of the kind. Other per-vertex
  // commands, such as glEdgeFlag, glIndexf and glMaterialf, are TABLE. Each FAST entry still
  // carries a slot, since the stub falls back to the dispatch table when the fast path is off.
  FAST,    // a vertex attribute: its fast routine while the fast vertex path is on, else TABLE
  // Every command in the list that returns a value is of this kind, glGenLists, glGetError and
  // glIsEnabled among them, so the other three kinds only have to deal with void commands. The
  // kind does not say whether there is a slot: glNewList is DIRECT with slot 123, while glFinish
  // is DIRECT with VO_NO_SLOT. Many of these commands, such as the glGet queries and glGenLists,
  // are ones that OpenGL executes at once even while a display list is being compiled, which fits
  // an implementation that does not vary with the table.
  DIRECT,  // one implementation, whatever table is in force
  // Five commands have this kind: glHint, glIndexub, glIndexubv, glPushClientAttrib and
  // glPopClientAttrib. All of them return void, so ignoring the call leaves no result to make up;
  // a command with a return value would need a different kind. As with DIRECT, a slot may or may
  // not be present: glHint keeps slot 301 although its stub ignores the call, and the other four
  // have VO_NO_SLOT. Code that skips the commands without a slot therefore still meets glHint.
  NOOP,    // accepted and ignored
};

// Slot of a command that no dispatch table carries.
inline constexpr uint32_t VO_NO_SLOT = 0xFFFFFFFFu;

// Entries of the proc table.
inline constexpr uint32_t VO_GL_COMMAND_COUNT = 336;

// X(name, result, parameters, arguments, kind, slot)
//   name        the command without its gl prefix
//   result      its return type
//   parameters  the parenthesised parameter list, types and names
//   arguments   the parenthesised parameter names, for forwarding
//   kind        TABLE, FAST, DIRECT or NOOP (a VO_StubKind)
//   slot        its VO_DispatchTable slot, or VO_NO_SLOT
// glAreTexturesResident is a direct stub: the texture code fills in the residences and gives
// the answer.
#define VO_GL_COMMANDS(X)                                                                          \
  X(NewList, void, (GLuint list, GLenum mode), (list, mode), DIRECT, 123)                          \
  X(EndList, void, (void), (), DIRECT, 124)                                                        \
  X(CallList, void, (GLuint list), (list), TABLE, 105)                                             \
  X(CallLists, void, (GLsizei n, GLenum type, const GLvoid* lists), (n, type, lists), TABLE, 106)  \
  X(DeleteLists, void, (GLuint list, GLsizei range), (list, range), DIRECT, 267)                   \
  X(GenLists, GLuint, (GLsizei range), (range), DIRECT, 265)                                       \
  X(ListBase, void, (GLuint base), (base), TABLE, 268)                                             \
  X(Begin, void, (GLenum mode), (mode), TABLE, 0)                                                  \
  X(Bitmap, void,                                                                                  \
    (GLsizei width, GLsizei height, GLfloat xorig, GLfloat yorig, GLfloat xmove, GLfloat ymove,    \
      const GLubyte* bitmap),                                                                      \
    (width, height, xorig, yorig, xmove, ymove, bitmap), TABLE, 199)                               \
  X(Color3b, void, (GLbyte red, GLbyte green, GLbyte blue), (red, green, blue), FAST, 44)          \
  X(Color3bv, void, (const GLbyte* v), (v), FAST, 45)                                              \
  X(Color3d, void, (GLdouble red, GLdouble green, GLdouble blue), (red, green, blue), FAST, 38)    \
  X(Color3dv, void, (const GLdouble* v), (v), FAST, 39)                                            \
  X(Color3f, void, (GLfloat red, GLfloat green, GLfloat blue), (red, green, blue), FAST, 36)       \
  X(Color3fv, void, (const GLfloat* v), (v), FAST, 37)                                             \
  X(Color3i, void, (GLint red, GLint green, GLint blue), (red, green, blue), FAST, 40)             \
  X(Color3iv, void, (const GLint* v), (v), FAST, 41)                                               \
  X(Color3s, void, (GLshort red, GLshort green, GLshort blue), (red, green, blue), FAST, 42)       \
  X(Color3sv, void, (const GLshort* v), (v), FAST, 43)                                             \
  X(Color3ub, void, (GLubyte red, GLubyte green, GLubyte blue), (red, green, blue), FAST, 46)      \
  X(Color3ubv, void, (const GLubyte* v), (v), FAST, 47)                                            \
  X(Color3ui, void, (GLuint red, GLuint green, GLuint blue), (red, green, blue), FAST, 48)         \
  X(Color3uiv, void, (const GLuint* v), (v), FAST, 49)                                             \
  X(Color3us, void, (GLushort red, GLushort green, GLushort blue), (red, green, blue), FAST, 50)   \
  X(Color3usv, void, (const GLushort* v), (v), FAST, 51)                                           \
  X(Color4b, void,                                                                                 \
    (GLbyte red, GLbyte green, GLbyte blue, GLbyte alpha),                                         \
    (red, green, blue, alpha), FAST, 56)                                                           \
  X(Color4bv, void, (const GLbyte* v), (v), FAST, 57)                                              \
  X(Color4d, void,                                                                                 \
    (GLdouble red, GLdouble green, GLdouble blue, GLdouble alpha),                                 \
    (red, green, blue, alpha), FAST, 52)                                                           \
  X(Color4dv, void, (const GLdouble* v), (v), FAST, 53)                                            \
  X(Color4f, void,                                                                                 \
    (GLfloat red, GLfloat green, GLfloat blue, GLfloat alpha),                                     \
    (red, green, blue, alpha), FAST, 54)                                                           \
  X(Color4fv, void, (const GLfloat* v), (v), FAST, 55)                                             \
  X(Color4i, void,                                                                                 \
    (GLint red, GLint green, GLint blue, GLint alpha),                                             \
    (red, green, blue, alpha), FAST, 58)                                                           \
  X(Color4iv, void, (const GLint* v), (v), FAST, 59)                                               \
  X(Color4s, void,                                                                                 \
    (GLshort red, GLshort green, GLshort blue, GLshort alpha),                                     \
    (red, green, blue, alpha), FAST, 60)                                                           \
  X(Color4sv, void, (const GLshort* v), (v), FAST, 61)                                             \
  X(Color4ub, void,                                                                                \
    (GLubyte red, GLubyte green, GLubyte blue, GLubyte alpha),                                     \
    (red, green, blue, alpha), FAST, 62)                                                           \
  X(Color4ubv, void, (const GLubyte* v), (v), FAST, 63)                                            \
  X(Color4ui, void,                                                                                \
    (GLuint red, GLuint green, GLuint blue, GLuint alpha),                                         \
    (red, green, blue, alpha), FAST, 64)                                                           \
  X(Color4uiv, void, (const GLuint* v), (v), FAST, 65)                                             \
  X(Color4us, void,                                                                                \
    (GLushort red, GLushort green, GLushort blue, GLushort alpha),                                 \
    (red, green, blue, alpha), FAST, 66)                                                           \
  X(Color4usv, void, (const GLushort* v), (v), FAST, 67)                                           \
  X(EdgeFlag, void, (GLboolean flag), (flag), TABLE, 150)                                          \
  X(EdgeFlagv, void, (const GLboolean* flag), (flag), TABLE, 151)                                  \
  X(End, void, (void), (), TABLE, 1)                                                               \
  X(Indexd, void, (GLdouble c), (c), TABLE, 143)                                                   \
  X(Indexdv, void, (const GLdouble* c), (c), TABLE, 144)                                           \
  X(Indexf, void, (GLfloat c), (c), TABLE, 141)                                                    \
  X(Indexfv, void, (const GLfloat* c), (c), TABLE, 142)                                            \
  X(Indexi, void, (GLint c), (c), TABLE, 145)                                                      \
  X(Indexiv, void, (const GLint* c), (c), TABLE, 146)                                              \
  X(Indexs, void, (GLshort c), (c), TABLE, 147)                                                    \
  X(Indexsv, void, (const GLshort* c), (c), TABLE, 148)                                            \
  X(Normal3b, void, (GLbyte nx, GLbyte ny, GLbyte nz), (nx, ny, nz), FAST, 34)                     \
  X(Normal3bv, void, (const GLbyte* v), (v), FAST, 35)                                             \
  X(Normal3d, void, (GLdouble nx, GLdouble ny, GLdouble nz), (nx, ny, nz), FAST, 28)               \
  X(Normal3dv, void, (const GLdouble* v), (v), FAST, 29)                                           \
  X(Normal3f, void, (GLfloat nx, GLfloat ny, GLfloat nz), (nx, ny, nz), FAST, 26)                  \
  X(Normal3fv, void, (const GLfloat* v), (v), FAST, 27)                                            \
  X(Normal3i, void, (GLint nx, GLint ny, GLint nz), (nx, ny, nz), FAST, 30)                        \
  X(Normal3iv, void, (const GLint* v), (v), FAST, 31)                                              \
  X(Normal3s, void, (GLshort nx, GLshort ny, GLshort nz), (nx, ny, nz), FAST, 32)                  \
  X(Normal3sv, void, (const GLshort* v), (v), FAST, 33)                                            \
  X(RasterPos2d, void, (GLdouble x, GLdouble y), (x, y), TABLE, 222)                               \
  X(RasterPos2dv, void, (const GLdouble* v), (v), TABLE, 223)                                      \
  X(RasterPos2f, void, (GLfloat x, GLfloat y), (x, y), TABLE, 220)                                 \
  X(RasterPos2fv, void, (const GLfloat* v), (v), TABLE, 221)                                       \
  X(RasterPos2i, void, (GLint x, GLint y), (x, y), TABLE, 224)                                     \
  X(RasterPos2iv, void, (const GLint* v), (v), TABLE, 225)                                         \
  X(RasterPos2s, void, (GLshort x, GLshort y), (x, y), TABLE, 226)                                 \
  X(RasterPos2sv, void, (const GLshort* v), (v), TABLE, 227)                                       \
  X(RasterPos3d, void, (GLdouble x, GLdouble y, GLdouble z), (x, y, z), TABLE, 230)                \
  X(RasterPos3dv, void, (const GLdouble* v), (v), TABLE, 231)                                      \
  X(RasterPos3f, void, (GLfloat x, GLfloat y, GLfloat z), (x, y, z), TABLE, 228)                   \
  X(RasterPos3fv, void, (const GLfloat* v), (v), TABLE, 229)                                       \
  X(RasterPos3i, void, (GLint x, GLint y, GLint z), (x, y, z), TABLE, 236)                         \
  X(RasterPos3iv, void, (const GLint* v), (v), TABLE, 237)                                         \
  X(RasterPos3s, void, (GLshort x, GLshort y, GLshort z), (x, y, z), TABLE, 238)                   \
  X(RasterPos3sv, void, (const GLshort* v), (v), TABLE, 239)                                       \
  X(RasterPos4d, void, (GLdouble x, GLdouble y, GLdouble z, GLdouble w), (x, y, z, w), TABLE, 234) \
  X(RasterPos4dv, void, (const GLdouble* v), (v), TABLE, 235)                                      \
  X(RasterPos4f, void, (GLfloat x, GLfloat y, GLfloat z, GLfloat w), (x, y, z, w), TABLE, 232)     \
  X(RasterPos4fv, void, (const GLfloat* v), (v), TABLE, 233)                                       \
  X(RasterPos4i, void, (GLint x, GLint y, GLint z, GLint w), (x, y, z, w), TABLE, 240)             \
  X(RasterPos4iv, void, (const GLint* v), (v), TABLE, 241)                                         \
  X(RasterPos4s, void, (GLshort x, GLshort y, GLshort z, GLshort w), (x, y, z, w), TABLE, 242)     \
  X(RasterPos4sv, void, (const GLshort* v), (v), TABLE, 243)                                       \
  X(Rectd, void,                                                                                   \
    (GLdouble x1, GLdouble y1, GLdouble x2, GLdouble y2),                                          \
    (x1, y1, x2, y2), TABLE, 214)                                                                  \
  X(Rectdv, void, (const GLdouble* v1, const GLdouble* v2), (v1, v2), TABLE, 215)                  \
  X(Rectf, void, (GLfloat x1, GLfloat y1, GLfloat x2, GLfloat y2), (x1, y1, x2, y2), TABLE, 212)   \
  X(Rectfv, void, (const GLfloat* v1, const GLfloat* v2), (v1, v2), TABLE, 213)                    \
  X(Recti, void, (GLint x1, GLint y1, GLint x2, GLint y2), (x1, y1, x2, y2), TABLE, 216)           \
  X(Rectiv, void, (const GLint* v1, const GLint* v2), (v1, v2), TABLE, 217)                        \
  X(Rects, void, (GLshort x1, GLshort y1, GLshort x2, GLshort y2), (x1, y1, x2, y2), TABLE, 218)   \
  X(Rectsv, void, (const GLshort* v1, const GLshort* v2), (v1, v2), TABLE, 219)                    \
  X(TexCoord1d, void, (GLdouble s), (s), FAST, 71)                                                 \
  X(TexCoord1dv, void, (const GLdouble* v), (v), FAST, 72)                                         \
  X(TexCoord1f, void, (GLfloat s), (s), FAST, 69)                                                  \
  X(TexCoord1fv, void, (const GLfloat* v), (v), FAST, 70)                                          \
  X(TexCoord1i, void, (GLint s), (s), FAST, 75)                                                    \
  X(TexCoord1iv, void, (const GLint* v), (v), FAST, 76)                                            \
  X(TexCoord1s, void, (GLshort s), (s), FAST, 73)                                                  \
  X(TexCoord1sv, void, (const GLshort* v), (v), FAST, 74)                                          \
  X(TexCoord2d, void, (GLdouble s, GLdouble t), (s, t), FAST, 83)                                  \
  X(TexCoord2dv, void, (const GLdouble* v), (v), FAST, 84)                                         \
  X(TexCoord2f, void, (GLfloat s, GLfloat t), (s, t), FAST, 81)                                    \
  X(TexCoord2fv, void, (const GLfloat* v), (v), FAST, 82)                                          \
  X(TexCoord2i, void, (GLint s, GLint t), (s, t), FAST, 79)                                        \
  X(TexCoord2iv, void, (const GLint* v), (v), FAST, 80)                                            \
  X(TexCoord2s, void, (GLshort s, GLshort t), (s, t), FAST, 77)                                    \
  X(TexCoord2sv, void, (const GLshort* v), (v), FAST, 78)                                          \
  X(TexCoord3d, void, (GLdouble s, GLdouble t, GLdouble r), (s, t, r), FAST, 87)                   \
  X(TexCoord3dv, void, (const GLdouble* v), (v), FAST, 88)                                         \
  X(TexCoord3f, void, (GLfloat s, GLfloat t, GLfloat r), (s, t, r), FAST, 85)                      \
  X(TexCoord3fv, void, (const GLfloat* v), (v), FAST, 86)                                          \
  X(TexCoord3i, void, (GLint s, GLint t, GLint r), (s, t, r), FAST, 91)                            \
  X(TexCoord3iv, void, (const GLint* v), (v), FAST, 92)                                            \
  X(TexCoord3s, void, (GLshort s, GLshort t, GLshort r), (s, t, r), FAST, 89)                      \
  X(TexCoord3sv, void, (const GLshort* v), (v), FAST, 90)                                          \
  X(TexCoord4d, void, (GLdouble s, GLdouble t, GLdouble r, GLdouble q), (s, t, r, q), FAST, 95)    \
  X(TexCoord4dv, void, (const GLdouble* v), (v), FAST, 96)                                         \
  X(TexCoord4f, void, (GLfloat s, GLfloat t, GLfloat r, GLfloat q), (s, t, r, q), FAST, 93)        \
  X(TexCoord4fv, void, (const GLfloat* v), (v), FAST, 94)                                          \
  X(TexCoord4i, void, (GLint s, GLint t, GLint r, GLint q), (s, t, r, q), FAST, 97)                \
  X(TexCoord4iv, void, (const GLint* v), (v), FAST, 99)                                            \
  X(TexCoord4s, void, (GLshort s, GLshort t, GLshort r, GLshort q), (s, t, r, q), FAST, 98)        \
  X(TexCoord4sv, void, (const GLshort* v), (v), FAST, 100)                                         \
  X(Vertex2d, void, (GLdouble x, GLdouble y), (x, y), FAST, 4)                                     \
  X(Vertex2dv, void, (const GLdouble* v), (v), FAST, 5)                                            \
  X(Vertex2f, void, (GLfloat x, GLfloat y), (x, y), FAST, 2)                                       \
  X(Vertex2fv, void, (const GLfloat* v), (v), FAST, 3)                                             \
  X(Vertex2i, void, (GLint x, GLint y), (x, y), FAST, 6)                                           \
  X(Vertex2iv, void, (const GLint* v), (v), FAST, 7)                                               \
  X(Vertex2s, void, (GLshort x, GLshort y), (x, y), FAST, 8)                                       \
  X(Vertex2sv, void, (const GLshort* v), (v), FAST, 9)                                             \
  X(Vertex3d, void, (GLdouble x, GLdouble y, GLdouble z), (x, y, z), FAST, 12)                     \
  X(Vertex3dv, void, (const GLdouble* v), (v), FAST, 13)                                           \
  X(Vertex3f, void, (GLfloat x, GLfloat y, GLfloat z), (x, y, z), FAST, 10)                        \
  X(Vertex3fv, void, (const GLfloat* v), (v), FAST, 11)                                            \
  X(Vertex3i, void, (GLint x, GLint y, GLint z), (x, y, z), FAST, 14)                              \
  X(Vertex3iv, void, (const GLint* v), (v), FAST, 15)                                              \
  X(Vertex3s, void, (GLshort x, GLshort y, GLshort z), (x, y, z), FAST, 16)                        \
  X(Vertex3sv, void, (const GLshort* v), (v), FAST, 17)                                            \
  X(Vertex4d, void, (GLdouble x, GLdouble y, GLdouble z, GLdouble w), (x, y, z, w), FAST, 20)      \
  X(Vertex4dv, void, (const GLdouble* v), (v), FAST, 21)                                           \
  X(Vertex4f, void, (GLfloat x, GLfloat y, GLfloat z, GLfloat w), (x, y, z, w), FAST, 18)          \
  X(Vertex4fv, void, (const GLfloat* v), (v), FAST, 19)                                            \
  X(Vertex4i, void, (GLint x, GLint y, GLint z, GLint w), (x, y, z, w), FAST, 22)                  \
  X(Vertex4iv, void, (const GLint* v), (v), FAST, 23)                                              \
  X(Vertex4s, void, (GLshort x, GLshort y, GLshort z, GLshort w), (x, y, z, w), FAST, 24)          \
  X(Vertex4sv, void, (const GLshort* v), (v), FAST, 25)                                            \
  X(ClipPlane, void, (GLenum plane, const GLdouble* equation), (plane, equation), TABLE, 128)      \
  X(ColorMaterial, void, (GLenum face, GLenum mode), (face, mode), TABLE, 138)                     \
  X(CullFace, void, (GLenum mode), (mode), TABLE, 182)                                             \
  X(Fogf, void, (GLenum pname, GLfloat param), (pname, param), TABLE, 302)                         \
  X(Fogfv, void, (GLenum pname, const GLfloat* params), (pname, params), TABLE, 303)               \
  X(Fogi, void, (GLenum pname, GLint param), (pname, param), TABLE, 304)                           \
  X(Fogiv, void, (GLenum pname, const GLint* params), (pname, params), TABLE, 305)                 \
  X(FrontFace, void, (GLenum mode), (mode), TABLE, 140)                                            \
  X(Hint, void, (GLenum target, GLenum mode), (target, mode), NOOP, 301)                           \
  X(Lightf, void, (GLenum light, GLenum pname, GLfloat param), (light, pname, param), TABLE, 130)  \
  X(Lightfv, void,                                                                                 \
    (GLenum light, GLenum pname, const GLfloat* params),                                           \
    (light, pname, params), TABLE, 132)                                                            \
  X(Lighti, void, (GLenum light, GLenum pname, GLint param), (light, pname, param), TABLE, 131)    \
  X(Lightiv, void,                                                                                 \
    (GLenum light, GLenum pname, const GLint* params),                                             \
    (light, pname, params), TABLE, 133)                                                            \
  X(LightModelf, void, (GLenum pname, GLfloat param), (pname, param), TABLE, 134)                  \
  X(LightModelfv, void, (GLenum pname, const GLfloat* params), (pname, params), TABLE, 136)        \
  X(LightModeli, void, (GLenum pname, GLint param), (pname, param), TABLE, 135)                    \
  X(LightModeliv, void, (GLenum pname, const GLint* params), (pname, params), TABLE, 137)          \
  X(LineStipple, void, (GLint factor, GLushort pattern), (factor, pattern), TABLE, 178)            \
  X(LineWidth, void, (GLfloat width), (width), TABLE, 179)                                         \
  X(Materialf, void, (GLenum face, GLenum pname, GLfloat param), (face, pname, param), TABLE, 101) \
  X(Materialfv, void,                                                                              \
    (GLenum face, GLenum pname, const GLfloat* params),                                            \
    (face, pname, params), TABLE, 103)                                                             \
  X(Materiali, void, (GLenum face, GLenum pname, GLint param), (face, pname, param), TABLE, 102)   \
  X(Materialiv, void,                                                                              \
    (GLenum face, GLenum pname, const GLint* params),                                              \
    (face, pname, params), TABLE, 104)                                                             \
  X(PointSize, void, (GLfloat size), (size), TABLE, 177)                                           \
  X(PolygonMode, void, (GLenum face, GLenum mode), (face, mode), TABLE, 183)                       \
  X(PolygonStipple, void, (const GLubyte* mask), (mask), TABLE, 180)                               \
  X(Scissor, void,                                                                                 \
    (GLint x, GLint y, GLsizei width, GLsizei height),                                             \
    (x, y, width, height), TABLE, 184)                                                             \
  X(ShadeModel, void, (GLenum mode), (mode), TABLE, 139)                                           \
  X(TexParameterf, void,                                                                           \
    (GLenum target, GLenum pname, GLfloat param),                                                  \
    (target, pname, param), TABLE, 204)                                                            \
  X(TexParameterfv, void,                                                                          \
    (GLenum target, GLenum pname, const GLfloat* params),                                          \
    (target, pname, params), TABLE, 206)                                                           \
  X(TexParameteri, void,                                                                           \
    (GLenum target, GLenum pname, GLint param),                                                    \
    (target, pname, param), TABLE, 205)                                                            \
  X(TexParameteriv, void,                                                                          \
    (GLenum target, GLenum pname, const GLint* params),                                            \
    (target, pname, params), TABLE, 207)                                                           \
  X(TexImage1D, void,                                                                              \
    (GLenum target, GLint level, GLint internalformat, GLsizei width, GLint border, GLenum format, \
      GLenum type, const GLvoid* pixels),                                                          \
    (target, level, internalformat, width, border, format, type, pixels), TABLE, 202)              \
  X(TexImage2D, void,                                                                              \
    (GLenum target, GLint level, GLint internalformat, GLsizei width, GLsizei height,              \
      GLint border, GLenum format, GLenum type, const GLvoid* pixels),                             \
    (target, level, internalformat, width, height, border, format, type, pixels), TABLE, 203)      \
  X(TexEnvf, void,                                                                                 \
    (GLenum target, GLenum pname, GLfloat param),                                                  \
    (target, pname, param), TABLE, 209)                                                            \
  X(TexEnvfv, void,                                                                                \
    (GLenum target, GLenum pname, const GLfloat* params),                                          \
    (target, pname, params), TABLE, 211)                                                           \
  X(TexEnvi, void, (GLenum target, GLenum pname, GLint param), (target, pname, param), TABLE, 208) \
  X(TexEnviv, void,                                                                                \
    (GLenum target, GLenum pname, const GLint* params),                                            \
    (target, pname, params), TABLE, 210)                                                           \
  X(TexGend, void,                                                                                 \
    (GLenum coord, GLenum pname, GLdouble param),                                                  \
    (coord, pname, param), TABLE, 152)                                                             \
  X(TexGendv, void,                                                                                \
    (GLenum coord, GLenum pname, const GLdouble* params),                                          \
    (coord, pname, params), TABLE, 155)                                                            \
  X(TexGenf, void, (GLenum coord, GLenum pname, GLfloat param), (coord, pname, param), TABLE, 153) \
  X(TexGenfv, void,                                                                                \
    (GLenum coord, GLenum pname, const GLfloat* params),                                           \
    (coord, pname, params), TABLE, 156)                                                            \
  X(TexGeni, void, (GLenum coord, GLenum pname, GLint param), (coord, pname, param), TABLE, 154)   \
  X(TexGeniv, void,                                                                                \
    (GLenum coord, GLenum pname, const GLint* params),                                             \
    (coord, pname, params), TABLE, 157)                                                            \
  X(FeedbackBuffer, void,                                                                          \
    (GLsizei size, GLenum type, GLfloat* buffer),                                                  \
    (size, type, buffer), DIRECT, 259)                                                             \
  X(SelectBuffer, void, (GLsizei size, GLuint* buffer), (size, buffer), DIRECT, 264)               \
  X(RenderMode, GLint, (GLenum mode), (mode), DIRECT, 271)                                         \
  X(InitNames, void, (void), (), TABLE, 260)                                                       \
  X(LoadName, void, (GLuint name), (name), TABLE, 263)                                             \
  X(PassThrough, void, (GLfloat token), (token), TABLE, 258)                                       \
  X(PopName, void, (void), (), TABLE, 261)                                                         \
  X(PushName, void, (GLuint name), (name), TABLE, 262)                                             \
  X(DrawBuffer, void, (GLenum mode), (mode), TABLE, 171)                                           \
  X(Clear, void, (GLbitfield mask), (mask), TABLE, 68)                                             \
  X(ClearAccum, void,                                                                              \
    (GLfloat red, GLfloat green, GLfloat blue, GLfloat alpha),                                     \
    (red, green, blue, alpha), TABLE, 170)                                                         \
  X(ClearIndex, void, (GLfloat c), (c), TABLE, 168)                                                \
  X(ClearColor, void,                                                                              \
    (GLclampf red, GLclampf green, GLclampf blue, GLclampf alpha),                                 \
    (red, green, blue, alpha), TABLE, 167)                                                         \
  X(ClearStencil, void, (GLint s), (s), TABLE, 169)                                                \
  X(ClearDepth, void, (GLclampd depth), (depth), TABLE, 166)                                       \
  X(StencilMask, void, (GLuint mask), (mask), TABLE, 176)                                          \
  X(ColorMask, void,                                                                               \
    (GLboolean red, GLboolean green, GLboolean blue, GLboolean alpha),                             \
    (red, green, blue, alpha), TABLE, 173)                                                         \
  X(DepthMask, void, (GLboolean flag), (flag), TABLE, 175)                                         \
  X(IndexMask, void, (GLuint mask), (mask), TABLE, 174)                                            \
  X(Accum, void, (GLenum op, GLfloat value), (op, value), TABLE, 201)                              \
  X(Disable, void, (GLenum cap), (cap), TABLE, 108)                                                \
  X(Enable, void, (GLenum cap), (cap), TABLE, 107)                                                 \
  X(Finish, void, (void), (), DIRECT, VO_NO_SLOT)                                                  \
  X(Flush, void, (void), (), DIRECT, VO_NO_SLOT)                                                   \
  X(PopAttrib, void, (void), (), TABLE, 257)                                                       \
  X(PushAttrib, void, (GLbitfield mask), (mask), TABLE, 256)                                       \
  X(Map1d, void,                                                                                   \
    (GLenum target, GLdouble u1, GLdouble u2, GLint stride, GLint order, const GLdouble* points),  \
    (target, u1, u2, stride, order, points), TABLE, 159)                                           \
  X(Map1f, void,                                                                                   \
    (GLenum target, GLfloat u1, GLfloat u2, GLint stride, GLint order, const GLfloat* points),     \
    (target, u1, u2, stride, order, points), TABLE, 158)                                           \
  X(Map2d, void,                                                                                   \
    (GLenum target, GLdouble u1, GLdouble u2, GLint ustride, GLint uorder, GLdouble v1,            \
      GLdouble v2, GLint vstride, GLint vorder, const GLdouble* points),                           \
    (target, u1, u2, ustride, uorder, v1, v2, vstride, vorder, points), TABLE, 161)                \
  X(Map2f, void,                                                                                   \
    (GLenum target, GLfloat u1, GLfloat u2, GLint ustride, GLint uorder, GLfloat v1, GLfloat v2,   \
      GLint vstride, GLint vorder, const GLfloat* points),                                         \
    (target, u1, u2, ustride, uorder, v1, v2, vstride, vorder, points), TABLE, 160)                \
  X(MapGrid1d, void, (GLint un, GLdouble u1, GLdouble u2), (un, u1, u2), TABLE, 163)               \
  X(MapGrid1f, void, (GLint un, GLfloat u1, GLfloat u2), (un, u1, u2), TABLE, 162)                 \
  X(MapGrid2d, void,                                                                               \
    (GLint un, GLdouble u1, GLdouble u2, GLint vn, GLdouble v1, GLdouble v2),                      \
    (un, u1, u2, vn, v1, v2), TABLE, 165)                                                          \
  X(MapGrid2f, void,                                                                               \
    (GLint un, GLfloat u1, GLfloat u2, GLint vn, GLfloat v1, GLfloat v2),                          \
    (un, u1, u2, vn, v1, v2), TABLE, 164)                                                          \
  X(EvalCoord1d, void, (GLdouble u), (u), TABLE, 249)                                              \
  X(EvalCoord1dv, void, (const GLdouble* u), (u), TABLE, 251)                                      \
  X(EvalCoord1f, void, (GLfloat u), (u), TABLE, 248)                                               \
  X(EvalCoord1fv, void, (const GLfloat* u), (u), TABLE, 250)                                       \
  X(EvalCoord2d, void, (GLdouble u, GLdouble v), (u, v), TABLE, 245)                               \
  X(EvalCoord2dv, void, (const GLdouble* u), (u), TABLE, 247)                                      \
  X(EvalCoord2f, void, (GLfloat u, GLfloat v), (u, v), TABLE, 244)                                 \
  X(EvalCoord2fv, void, (const GLfloat* u), (u), TABLE, 246)                                       \
  X(EvalMesh1, void, (GLenum mode, GLint i1, GLint i2), (mode, i1, i2), TABLE, 254)                \
  X(EvalPoint1, void, (GLint i), (i), TABLE, 252)                                                  \
  X(EvalMesh2, void,                                                                               \
    (GLenum mode, GLint i1, GLint i2, GLint j1, GLint j2),                                         \
    (mode, i1, i2, j1, j2), TABLE, 255)                                                            \
  X(EvalPoint2, void, (GLint i, GLint j), (i, j), TABLE, 253)                                      \
  X(AlphaFunc, void, (GLenum func, GLclampf ref), (func, ref), TABLE, 185)                         \
  X(BlendFunc, void, (GLenum sfactor, GLenum dfactor), (sfactor, dfactor), TABLE, 186)             \
  X(LogicOp, void, (GLenum opcode), (opcode), TABLE, 189)                                          \
  X(StencilFunc, void, (GLenum func, GLint ref, GLuint mask), (func, ref, mask), TABLE, 187)       \
  X(StencilOp, void, (GLenum fail, GLenum zfail, GLenum zpass), (fail, zfail, zpass), TABLE, 188)  \
  X(DepthFunc, void, (GLenum func), (func), TABLE, 181)                                            \
  X(PixelZoom, void, (GLfloat xfactor, GLfloat yfactor), (xfactor, yfactor), TABLE, 197)           \
  X(PixelTransferf, void, (GLenum pname, GLfloat param), (pname, param), TABLE, 193)               \
  X(PixelTransferi, void, (GLenum pname, GLint param), (pname, param), TABLE, 192)                 \
  X(PixelStoref, void, (GLenum pname, GLfloat param), (pname, param), DIRECT, 191)                 \
  X(PixelStorei, void, (GLenum pname, GLint param), (pname, param), DIRECT, 190)                   \
  X(PixelMapfv, void,                                                                              \
    (GLenum map, GLsizei mapsize, const GLfloat* values),                                          \
    (map, mapsize, values), TABLE, 196)                                                            \
  X(PixelMapuiv, void,                                                                             \
    (GLenum map, GLsizei mapsize, const GLuint* values),                                           \
    (map, mapsize, values), TABLE, 194)                                                            \
  X(PixelMapusv, void,                                                                             \
    (GLenum map, GLsizei mapsize, const GLushort* values),                                         \
    (map, mapsize, values), TABLE, 195)                                                            \
  X(ReadBuffer, void, (GLenum mode), (mode), TABLE, 172)                                           \
  X(CopyPixels, void,                                                                              \
    (GLint x, GLint y, GLsizei width, GLsizei height, GLenum type),                                \
    (x, y, width, height, type), TABLE, 198)                                                       \
  X(ReadPixels, void,                                                                              \
    (GLint x, GLint y, GLsizei width, GLsizei height, GLenum format, GLenum type, GLvoid* pixels), \
    (x, y, width, height, format, type, pixels), DIRECT, 200)                                      \
  X(DrawPixels, void,                                                                              \
    (GLsizei width, GLsizei height, GLenum format, GLenum type, const GLvoid* pixels),             \
    (width, height, format, type, pixels), TABLE, 306)                                             \
  X(GetBooleanv, void, (GLenum pname, GLboolean* params), (pname, params), DIRECT, 273)            \
  X(GetClipPlane, void, (GLenum plane, GLdouble* equation), (plane, equation), DIRECT, 277)        \
  X(GetDoublev, void, (GLenum pname, GLdouble* params), (pname, params), DIRECT, 276)              \
  X(GetError, GLenum, (void), (), DIRECT, 300)                                                     \
  X(GetFloatv, void, (GLenum pname, GLfloat* params), (pname, params), DIRECT, 275)                \
  X(GetIntegerv, void, (GLenum pname, GLint* params), (pname, params), DIRECT, 274)                \
  X(GetLightfv, void,                                                                              \
    (GLenum light, GLenum pname, GLfloat* params),                                                 \
    (light, pname, params), DIRECT, 279)                                                           \
  X(GetLightiv, void,                                                                              \
    (GLenum light, GLenum pname, GLint* params),                                                   \
    (light, pname, params), DIRECT, 278)                                                           \
  X(GetMapdv, void, (GLenum target, GLenum query, GLdouble* v), (target, query, v), DIRECT, 296)   \
  X(GetMapfv, void, (GLenum target, GLenum query, GLfloat* v), (target, query, v), DIRECT, 295)    \
  X(GetMapiv, void, (GLenum target, GLenum query, GLint* v), (target, query, v), DIRECT, 294)      \
  X(GetMaterialfv, void,                                                                           \
    (GLenum face, GLenum pname, GLfloat* params),                                                  \
    (face, pname, params), DIRECT, 281)                                                            \
  X(GetMaterialiv, void,                                                                           \
    (GLenum face, GLenum pname, GLint* params),                                                    \
    (face, pname, params), DIRECT, 280)                                                            \
  X(GetPixelMapfv, void, (GLenum map, GLfloat* values), (map, values), DIRECT, 293)                \
  X(GetPixelMapuiv, void, (GLenum map, GLuint* values), (map, values), DIRECT, 291)                \
  X(GetPixelMapusv, void, (GLenum map, GLushort* values), (map, values), DIRECT, 292)              \
  X(GetPolygonStipple, void, (GLubyte* mask), (mask), DIRECT, 298)                                 \
  X(GetString, const GLubyte*, (GLenum name), (name), DIRECT, 299)                                 \
  X(GetTexEnvfv, void,                                                                             \
    (GLenum target, GLenum pname, GLfloat* params),                                                \
    (target, pname, params), DIRECT, 283)                                                          \
  X(GetTexEnviv, void,                                                                             \
    (GLenum target, GLenum pname, GLint* params),                                                  \
    (target, pname, params), DIRECT, 282)                                                          \
  X(GetTexGendv, void,                                                                             \
    (GLenum coord, GLenum pname, GLdouble* params),                                                \
    (coord, pname, params), DIRECT, 286)                                                           \
  X(GetTexGenfv, void,                                                                             \
    (GLenum coord, GLenum pname, GLfloat* params),                                                 \
    (coord, pname, params), DIRECT, 285)                                                           \
  X(GetTexGeniv, void,                                                                             \
    (GLenum coord, GLenum pname, GLint* params),                                                   \
    (coord, pname, params), DIRECT, 284)                                                           \
  X(GetTexImage, void,                                                                             \
    (GLenum target, GLint level, GLenum format, GLenum type, GLvoid* pixels),                      \
    (target, level, format, type, pixels), DIRECT, 297)                                            \
  X(GetTexParameterfv, void,                                                                       \
    (GLenum target, GLenum pname, GLfloat* params),                                                \
    (target, pname, params), DIRECT, 288)                                                          \
  X(GetTexParameteriv, void,                                                                       \
    (GLenum target, GLenum pname, GLint* params),                                                  \
    (target, pname, params), DIRECT, 287)                                                          \
  X(GetTexLevelParameterfv, void,                                                                  \
    (GLenum target, GLint level, GLenum pname, GLfloat* params),                                   \
    (target, level, pname, params), DIRECT, 290)                                                   \
  X(GetTexLevelParameteriv, void,                                                                  \
    (GLenum target, GLint level, GLenum pname, GLint* params),                                     \
    (target, level, pname, params), DIRECT, 289)                                                   \
  X(IsEnabled, GLboolean, (GLenum cap), (cap), DIRECT, 272)                                        \
  X(IsList, GLboolean, (GLuint list), (list), DIRECT, 266)                                         \
  X(DepthRange, void, (GLclampd zNear, GLclampd zFar), (zNear, zFar), TABLE, 127)                  \
  X(Frustum, void,                                                                                 \
    (GLdouble left, GLdouble right, GLdouble bottom, GLdouble top, GLdouble zNear, GLdouble zFar), \
    (left, right, bottom, top, zNear, zFar), TABLE, 125)                                           \
  X(LoadIdentity, void, (void), (), TABLE, 121)                                                    \
  X(LoadMatrixf, void, (const GLfloat* m), (m), TABLE, 119)                                        \
  X(LoadMatrixd, void, (const GLdouble* m), (m), TABLE, 120)                                       \
  X(MatrixMode, void, (GLenum mode), (mode), TABLE, 122)                                           \
  X(MultMatrixf, void, (const GLfloat* m), (m), TABLE, 109)                                        \
  X(MultMatrixd, void, (const GLdouble* m), (m), TABLE, 110)                                       \
  X(Ortho, void,                                                                                   \
    (GLdouble left, GLdouble right, GLdouble bottom, GLdouble top, GLdouble zNear, GLdouble zFar), \
    (left, right, bottom, top, zNear, zFar), TABLE, 126)                                           \
  X(PopMatrix, void, (void), (), TABLE, 117)                                                       \
  X(PushMatrix, void, (void), (), TABLE, 118)                                                      \
  X(Rotated, void,                                                                                 \
    (GLdouble angle, GLdouble x, GLdouble y, GLdouble z),                                          \
    (angle, x, y, z), TABLE, 113)                                                                  \
  X(Rotatef, void, (GLfloat angle, GLfloat x, GLfloat y, GLfloat z), (angle, x, y, z), TABLE, 114) \
  X(Scaled, void, (GLdouble x, GLdouble y, GLdouble z), (x, y, z), TABLE, 111)                     \
  X(Scalef, void, (GLfloat x, GLfloat y, GLfloat z), (x, y, z), TABLE, 112)                        \
  X(Translated, void, (GLdouble x, GLdouble y, GLdouble z), (x, y, z), TABLE, 115)                 \
  X(Translatef, void, (GLfloat x, GLfloat y, GLfloat z), (x, y, z), TABLE, 116)                    \
  X(Viewport, void,                                                                                \
    (GLint x, GLint y, GLsizei width, GLsizei height),                                             \
    (x, y, width, height), TABLE, 129)                                                             \
  X(ArrayElement, void, (GLint i), (i), TABLE, 318)                                                \
  X(BindTexture, void, (GLenum target, GLuint texture), (target, texture), TABLE, 327)             \
  X(ColorPointer, void,                                                                            \
    (GLint size, GLenum type, GLsizei stride, const GLvoid* pointer),                              \
    (size, type, stride, pointer), DIRECT, VO_NO_SLOT)                                             \
  X(DisableClientState, void, (GLenum array), (array), DIRECT, VO_NO_SLOT)                         \
  X(DrawArrays, void, (GLenum mode, GLint first, GLsizei count), (mode, first, count), TABLE, 319) \
  X(DrawElements, void,                                                                            \
    (GLenum mode, GLsizei count, GLenum type, const GLvoid* indices),                              \
    (mode, count, type, indices), TABLE, 320)                                                      \
  X(EdgeFlagPointer, void,                                                                         \
    (GLsizei stride, const GLvoid* pointer),                                                       \
    (stride, pointer), DIRECT, VO_NO_SLOT)                                                         \
  X(EnableClientState, void, (GLenum array), (array), DIRECT, VO_NO_SLOT)                          \
  X(IndexPointer, void,                                                                            \
    (GLenum type, GLsizei stride, const GLvoid* pointer),                                          \
    (type, stride, pointer), DIRECT, VO_NO_SLOT)                                                   \
  X(Indexub, void, (GLubyte c), (c), NOOP, VO_NO_SLOT)                                             \
  X(Indexubv, void, (const GLubyte* c), (c), NOOP, VO_NO_SLOT)                                     \
  X(InterleavedArrays, void,                                                                       \
    (GLenum format, GLsizei stride, const GLvoid* pointer),                                        \
    (format, stride, pointer), DIRECT, VO_NO_SLOT)                                                 \
  X(NormalPointer, void,                                                                           \
    (GLenum type, GLsizei stride, const GLvoid* pointer),                                          \
    (type, stride, pointer), DIRECT, VO_NO_SLOT)                                                   \
  X(PolygonOffset, void, (GLfloat factor, GLfloat units), (factor, units), TABLE, 317)             \
  X(TexCoordPointer, void,                                                                         \
    (GLint size, GLenum type, GLsizei stride, const GLvoid* pointer),                              \
    (size, type, stride, pointer), DIRECT, VO_NO_SLOT)                                             \
  X(VertexPointer, void,                                                                           \
    (GLint size, GLenum type, GLsizei stride, const GLvoid* pointer),                              \
    (size, type, stride, pointer), DIRECT, VO_NO_SLOT)                                             \
  X(AreTexturesResident, GLboolean,                                                                \
    (GLsizei n, const GLuint* textures, GLboolean* residences),                                    \
    (n, textures, residences), DIRECT, VO_NO_SLOT)                                                 \
  X(CopyTexImage1D, void,                                                                          \
    (GLenum target, GLint level, GLenum internalformat, GLint x, GLint y, GLsizei width,           \
      GLint border),                                                                               \
    (target, level, internalformat, x, y, width, border), TABLE, 323)                              \
  X(CopyTexImage2D, void,                                                                          \
    (GLenum target, GLint level, GLenum internalformat, GLint x, GLint y, GLsizei width,           \
      GLsizei height, GLint border),                                                               \
    (target, level, internalformat, x, y, width, height, border), TABLE, 324)                      \
  X(CopyTexSubImage1D, void,                                                                       \
    (GLenum target, GLint level, GLint xoffset, GLint x, GLint y, GLsizei width),                  \
    (target, level, xoffset, x, y, width), TABLE, 325)                                             \
  X(CopyTexSubImage2D, void,                                                                       \
    (GLenum target, GLint level, GLint xoffset, GLint yoffset, GLint x, GLint y, GLsizei width,    \
      GLsizei height),                                                                             \
    (target, level, xoffset, yoffset, x, y, width, height), TABLE, 326)                            \
  X(DeleteTextures, void, (GLsizei n, const GLuint* textures), (n, textures), DIRECT, VO_NO_SLOT)  \
  X(GenTextures, void, (GLsizei n, GLuint* textures), (n, textures), DIRECT, VO_NO_SLOT)           \
  X(GetPointerv, void, (GLenum pname, GLvoid** params), (pname, params), DIRECT, VO_NO_SLOT)       \
  X(IsTexture, GLboolean, (GLuint texture), (texture), DIRECT, VO_NO_SLOT)                         \
  X(PrioritizeTextures, void,                                                                      \
    (GLsizei n, const GLuint* textures, const GLclampf* priorities),                               \
    (n, textures, priorities), TABLE, 328)                                                         \
  X(TexSubImage1D, void,                                                                           \
    (GLenum target, GLint level, GLint xoffset, GLsizei width, GLenum format, GLenum type,         \
      const GLvoid* pixels),                                                                       \
    (target, level, xoffset, width, format, type, pixels), TABLE, 321)                             \
  X(TexSubImage2D, void,                                                                           \
    (GLenum target, GLint level, GLint xoffset, GLint yoffset, GLsizei width, GLsizei height,      \
      GLenum format, GLenum type, const GLvoid* pixels),                                           \
    (target, level, xoffset, yoffset, width, height, format, type, pixels), TABLE, 322)            \
  X(PopClientAttrib, void, (void), (), NOOP, VO_NO_SLOT)                                           \
  X(PushClientAttrib, void, (GLbitfield mask), (mask), NOOP, VO_NO_SLOT)

// VO_IF_SLOTTED(slot, tokens...) expands to the tokens when `slot` is a slot number and to
// nothing when it is VO_NO_SLOT, so generators can skip the commands without a slot.
#define VO_IF_SLOTTED(slot, ...) \
  VO_SLOTTED_SECOND(VO_SLOTTED_PROBE_##slot, VO_SLOTTED_KEEP, ~)(__VA_ARGS__)
// The only probe name that is defined as a macro. VO_IF_SLOTTED pastes its slot argument onto the
// prefix, so VO_NO_SLOT forms this name and turns into two arguments, while 123 forms
// VO_SLOTTED_PROBE_123, which stays a single plain token. The comma is the whole trick: it pushes
// VO_SLOTTED_DROP into second place, ahead of VO_SLOTTED_KEEP. The match is on spelling, not
// value, so VO_NO_SLOT has to remain a C++ constant. As a #define it would become 0xFFFFFFFFu when
// a generator forwards its slot parameter, and the command would be kept.
#define VO_SLOTTED_PROBE_VO_NO_SLOT ~, VO_SLOTTED_DROP
// The extra step lets the probe expand before the arguments are counted. The preprocessor splits a
// call's arguments before it expands them, so passing the probe straight to VO_SLOTTED_SECOND_I
// would leave "~, VO_SLOTTED_DROP" as one argument, and second would still be VO_SLOTTED_KEEP.
// Here __VA_ARGS__ is expanded first and then rescanned as a new call, in which the comma from the
// probe does separate arguments. Merging the two macros would make VO_IF_SLOTTED keep its tokens
// for VO_NO_SLOT too.
#define VO_SLOTTED_SECOND(...) VO_SLOTTED_SECOND_I(__VA_ARGS__)
// Picks the macro that VO_IF_SLOTTED then applies to its tokens. For slot 123 the arguments are
// VO_SLOTTED_PROBE_123, VO_SLOTTED_KEEP, ~ and the result is VO_SLOTTED_KEEP. For VO_NO_SLOT they
// are ~, VO_SLOTTED_DROP, VO_SLOTTED_KEEP, ~ and the result is VO_SLOTTED_DROP. The trailing ~
// that VO_IF_SLOTTED passes is there so that the variadic part has an argument even in the first
// case, as the standards before C++20 require. Neither ~ reaches the generated code.
#define VO_SLOTTED_SECOND_I(first, second, ...) second
// Being variadic, it hands back tokens that contain commas unchanged, so VO_IF_SLOTTED(0, a, b)
// gives "a, b" and an enumerator can be emitted together with its trailing comma.
// VO_SLOTTED_SECOND yields only this name; the parenthesised token list that follows it in
// VO_IF_SLOTTED turns the name into a call when the result is rescanned.
#define VO_SLOTTED_KEEP(...) __VA_ARGS__
// Takes the same argument list as VO_SLOTTED_KEEP, so VO_IF_SLOTTED can apply either one without
// knowing which was picked. Everything in the list disappears, commas included, so any separator
// that belongs to a skipped command must be passed inside the VO_IF_SLOTTED call. A separator
// written after the call would stay behind with nothing in front of it.
#define VO_SLOTTED_DROP(...)

// Each command's name, stub kind and slot as data, for the build-time checks and for code
// that walks the commands at run time.
struct VO_GlCommand {
  // Points to a string literal in each record of vo_glCommands, so it is never null there, lasts
  // for the whole program and must not be freed. The list stores names without the prefix and the
  // record macro adds it: the entry NewList becomes "glNewList". The spelling, case included, is
  // that of the list entry, so a lookup by exported name can compare the strings directly.
  const char* name;  // with its gl prefix
  // Decide from this field, not from slot, how a command is carried out: having a slot does not
  // imply dispatch through the table, as glNewList (DIRECT, 123) and glHint (NOOP, 301) show. The
  // implication holds only the other way round, since each TABLE and FAST record in the list does
  // have a slot number.
  VO_StubKind kind;
  // Compare with VO_NO_SLOT before using this as an index, since that value is 0xFFFFFFFF and lies
  // far beyond any table. Twenty of the 336 commands hold it, glFinish and glGenTextures among
  // them. The remaining 316 hold distinct numbers from 0 to 328 with gaps at 149, 269, 270 and 307
  // to 316, so a table indexed by slot needs 329 places, not 316 and not 336. The slot is also
  // unrelated to a record's position in vo_glCommands.
  uint32_t slot;
};

// Turns one list entry into one brace initialiser, so X(Finish, void, (void), (), DIRECT,
// VO_NO_SLOT) becomes {"glFinish", VO_StubKind::DIRECT, VO_NO_SLOT}, with the closing comma that
// separates it from the next record. The values are matched to the fields of VO_GlCommand by
// position, so the order here must follow the order of its members. The result, parameters and
// arguments columns are accepted but not used; their inner commas do no harm because each list
// sits in its own parentheses. The # operator takes the name as written, without expanding it
// first.
#define VO_GL_COMMAND_RECORD(name, result, parameters, arguments, kind, slot) \
  {"gl" #name, VO_StubKind::kind, slot},
// Records stand in list order, so an index here is a position in the client proc table and not a
// dispatch slot: vo_glCommands[0] is glNewList with slot 123, and glBegin, whose slot is 0, is at
// index 7. Finding a command by slot or by name means searching, as the array is sorted by
// neither. The array has no written bound, so its length is whatever the list produces. Being
// inline constexpr, it is a single object shared by all the sources that include the header, and
// compile-time checks can read it.
inline constexpr VO_GlCommand vo_glCommands[] = {VO_GL_COMMANDS(VO_GL_COMMAND_RECORD)};
#undef VO_GL_COMMAND_RECORD

// Because the array takes its length from the list, this compares the real number of entries with
// the constant written by hand. Adding one command without touching VO_GL_COMMAND_COUNT gives 337
// against 336 and stops the build, and so does losing one. The check covers the count alone: two
// entries swapped, a slot used twice or a wrong kind would still compile, and a swap would move
// commands to other positions in everything generated from the list order. A new or moved entry
// therefore needs its position and slot compared by hand with its neighbours.
static_assert(sizeof(vo_glCommands) / sizeof(vo_glCommands[0]) == VO_GL_COMMAND_COUNT);
