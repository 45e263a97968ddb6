// The current vertex attributes: glNormal, glColor, glTexCoord, glIndex and glEdgeFlag. Each
// writes its value straight into the record that receives the next vertex and marks it in the
// attribute set mask; the next vertex routine and its hook deal with the other records. No
// routine validates or raises an error, inside glBegin/glEnd or outside.
//
// The normal, colour and texture-coordinate vector forms (dispatch slots 26-100, and the fast
// path of the entry stubs) return the byte size of their argument as a display list stores it.
#pragma once

#include <cstdint>

#include "geometry/current_color.h"
#include "gl11.h"

// ---- Normal: x, y, z into the record; integer forms map onto -1..1 -----------------------

void VO_FastNormal3f(GLfloat x, GLfloat y, GLfloat z);
uint32_t VO_FastNormal3fv(const GLfloat* v);
void VO_FastNormal3d(GLdouble x, GLdouble y, GLdouble z);
uint32_t VO_FastNormal3dv(const GLdouble* v);
void VO_FastNormal3i(GLint x, GLint y, GLint z);
uint32_t VO_FastNormal3iv(const GLint* v);
void VO_FastNormal3s(GLshort x, GLshort y, GLshort z);
uint32_t VO_FastNormal3sv(const GLshort* v);
void VO_FastNormal3b(GLbyte x, GLbyte y, GLbyte z);
uint32_t VO_FastNormal3bv(const GLbyte* v);

// ---- Colour: geometry/current_color.h (inline: the entry stubs take it in) ---------------

// ---- Texture coordinates: s, t, r, q; the missing ones t = 0, r = 0, q = 1 -------------------

void VO_FastTexCoord1f(GLfloat s);
uint32_t VO_FastTexCoord1fv(const GLfloat* v);
void VO_FastTexCoord1d(GLdouble s);
uint32_t VO_FastTexCoord1dv(const GLdouble* v);
void VO_FastTexCoord1i(GLint s);
uint32_t VO_FastTexCoord1iv(const GLint* v);
void VO_FastTexCoord1s(GLshort s);
uint32_t VO_FastTexCoord1sv(const GLshort* v);

void VO_FastTexCoord2f(GLfloat s, GLfloat t);
uint32_t VO_FastTexCoord2fv(const GLfloat* v);
void VO_FastTexCoord2d(GLdouble s, GLdouble t);
uint32_t VO_FastTexCoord2dv(const GLdouble* v);
void VO_FastTexCoord2i(GLint s, GLint t);
uint32_t VO_FastTexCoord2iv(const GLint* v);
void VO_FastTexCoord2s(GLshort s, GLshort t);
uint32_t VO_FastTexCoord2sv(const GLshort* v);

void VO_FastTexCoord3f(GLfloat s, GLfloat t, GLfloat r);
uint32_t VO_FastTexCoord3fv(const GLfloat* v);
void VO_FastTexCoord3d(GLdouble s, GLdouble t, GLdouble r);
uint32_t VO_FastTexCoord3dv(const GLdouble* v);
void VO_FastTexCoord3i(GLint s, GLint t, GLint r);
uint32_t VO_FastTexCoord3iv(const GLint* v);
void VO_FastTexCoord3s(GLshort s, GLshort t, GLshort r);
uint32_t VO_FastTexCoord3sv(const GLshort* v);

void VO_FastTexCoord4f(GLfloat s, GLfloat t, GLfloat r, GLfloat q);
uint32_t VO_FastTexCoord4fv(const GLfloat* v);
void VO_FastTexCoord4d(GLdouble s, GLdouble t, GLdouble r, GLdouble q);
uint32_t VO_FastTexCoord4dv(const GLdouble* v);
void VO_FastTexCoord4i(GLint s, GLint t, GLint r, GLint q);
uint32_t VO_FastTexCoord4iv(const GLint* v);
void VO_FastTexCoord4s(GLshort s, GLshort t, GLshort r, GLshort q);
uint32_t VO_FastTexCoord4sv(const GLshort* v);

// ---- Colour index: the generic cores under the hardware-path wrappers ----------------------
// Only in colour-index mode: the index goes into the R word of the record's colour (G = B = 0,
// A = 1.0), and the lighting constants are marked stale. In RGBA mode nothing changes.

void VO_Indexf(GLfloat c);
void VO_Indexfv(const GLfloat* c);
void VO_Indexd(GLdouble c);
void VO_Indexdv(const GLdouble* c);
void VO_Indexi(GLint c);
void VO_Indexiv(const GLint* c);
void VO_Indexs(GLshort c);
void VO_Indexsv(const GLshort* c);
// The float form the attribute stack and colour material call.
inline void VO_IndexfArg(GLfloat c) { VO_Indexf(c); }

// ---- Edge flag --------------------------------------------------------------------------
// Always stored into the record (as 1 or 0) and marked, and the edge-flag change item of the
// attribute stack marked.

void VO_EdgeFlag(GLboolean flag);
void VO_EdgeFlagv(const GLboolean* flag);
