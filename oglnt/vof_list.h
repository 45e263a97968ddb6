// The compile routines of the vertex, attribute, Begin/End and list-call commands: the compile
// table's members for these commands while a list is compiled. Each takes its command's
// arguments.
#pragma once

#include "gl11.h"

#define VO_COMPILE_DECLARE_FORMS(command, type, n)     \
  void VO_Compile##command VO_COMPILE_DECLARE_##n(type); \
  void VO_Compile##command##v(const type* v);
#define VO_COMPILE_DECLARE_1(T) (T)
#define VO_COMPILE_DECLARE_2(T) (T, T)
#define VO_COMPILE_DECLARE_3(T) (T, T, T)
#define VO_COMPILE_DECLARE_4(T) (T, T, T, T)
#define VO_COMPILE_DECLARE_FOUR(prefix, n)          \
  VO_COMPILE_DECLARE_FORMS(prefix##d, GLdouble, n)  \
  VO_COMPILE_DECLARE_FORMS(prefix##f, GLfloat, n)   \
  VO_COMPILE_DECLARE_FORMS(prefix##i, GLint, n)     \
  VO_COMPILE_DECLARE_FORMS(prefix##s, GLshort, n)
#define VO_COMPILE_DECLARE_COLOR(prefix, n)          \
  VO_COMPILE_DECLARE_FOUR(prefix, n)                 \
  VO_COMPILE_DECLARE_FORMS(prefix##b, GLbyte, n)     \
  VO_COMPILE_DECLARE_FORMS(prefix##ub, GLubyte, n)   \
  VO_COMPILE_DECLARE_FORMS(prefix##ui, GLuint, n)    \
  VO_COMPILE_DECLARE_FORMS(prefix##us, GLushort, n)

VO_COMPILE_DECLARE_COLOR(Color3, 3)
VO_COMPILE_DECLARE_COLOR(Color4, 4)
VO_COMPILE_DECLARE_FOUR(Normal3, 3)
VO_COMPILE_DECLARE_FORMS(Normal3b, GLbyte, 3)
VO_COMPILE_DECLARE_FOUR(TexCoord1, 1)
VO_COMPILE_DECLARE_FOUR(TexCoord2, 2)
VO_COMPILE_DECLARE_FOUR(TexCoord3, 3)
VO_COMPILE_DECLARE_FOUR(TexCoord4, 4)
VO_COMPILE_DECLARE_FOUR(Vertex2, 2)
VO_COMPILE_DECLARE_FOUR(Vertex3, 3)
VO_COMPILE_DECLARE_FOUR(Vertex4, 4)
VO_COMPILE_DECLARE_FOUR(RasterPos2, 2)
VO_COMPILE_DECLARE_FOUR(RasterPos3, 3)
VO_COMPILE_DECLARE_FOUR(RasterPos4, 4)
VO_COMPILE_DECLARE_FOUR(Index, 1)

#undef VO_COMPILE_DECLARE_COLOR
#undef VO_COMPILE_DECLARE_FOUR
#undef VO_COMPILE_DECLARE_FORMS
#undef VO_COMPILE_DECLARE_1
#undef VO_COMPILE_DECLARE_2
#undef VO_COMPILE_DECLARE_3
#undef VO_COMPILE_DECLARE_4

void VO_CompileRectd(GLdouble x1, GLdouble y1, GLdouble x2, GLdouble y2);
void VO_CompileRectdv(const GLdouble* v1, const GLdouble* v2);
void VO_CompileRectf(GLfloat x1, GLfloat y1, GLfloat x2, GLfloat y2);
void VO_CompileRectfv(const GLfloat* v1, const GLfloat* v2);
void VO_CompileRecti(GLint x1, GLint y1, GLint x2, GLint y2);
void VO_CompileRectiv(const GLint* v1, const GLint* v2);
void VO_CompileRects(GLshort x1, GLshort y1, GLshort x2, GLshort y2);
void VO_CompileRectsv(const GLshort* v1, const GLshort* v2);

void VO_CompileEdgeFlag(GLboolean flag);
void VO_CompileEdgeFlagv(const GLboolean* flag);

// glBegin records the texture-state pass first when none stands since the last command that may
// change texture state.
void VO_CompileBegin(GLenum mode);
void VO_CompileEnd();

// The called lists are not looked up while compiling.
void VO_CompileCallList(GLuint list);
void VO_CompileCallLists(GLsizei n, GLenum type, const GLvoid* lists);
void VO_CompileListBase(GLuint base);
