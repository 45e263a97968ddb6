// The 24 glVertex routines (dispatch slots 2-25, and the entry stubs' fast path). Outside
// glBegin/glEnd a vertex is ignored. The vector forms return the byte size of their argument as
// a display list stores it, so they double as the list executors of the vertex records.
#pragma once

#include <cstdint>

#include "gl11.h"

void VO_FastVertex2f(GLfloat x, GLfloat y);
uint32_t VO_FastVertex2fv(const GLfloat* v);
void VO_FastVertex2d(GLdouble x, GLdouble y);
uint32_t VO_FastVertex2dv(const GLdouble* v);
void VO_FastVertex2i(GLint x, GLint y);
uint32_t VO_FastVertex2iv(const GLint* v);
void VO_FastVertex2s(GLshort x, GLshort y);
uint32_t VO_FastVertex2sv(const GLshort* v);

void VO_FastVertex3f(GLfloat x, GLfloat y, GLfloat z);
uint32_t VO_FastVertex3fv(const GLfloat* v);
void VO_FastVertex3d(GLdouble x, GLdouble y, GLdouble z);
uint32_t VO_FastVertex3dv(const GLdouble* v);
void VO_FastVertex3i(GLint x, GLint y, GLint z);
uint32_t VO_FastVertex3iv(const GLint* v);
void VO_FastVertex3s(GLshort x, GLshort y, GLshort z);
uint32_t VO_FastVertex3sv(const GLshort* v);

void VO_FastVertex4f(GLfloat x, GLfloat y, GLfloat z, GLfloat w);
uint32_t VO_FastVertex4fv(const GLfloat* v);
void VO_FastVertex4d(GLdouble x, GLdouble y, GLdouble z, GLdouble w);
uint32_t VO_FastVertex4dv(const GLdouble* v);
void VO_FastVertex4i(GLint x, GLint y, GLint z, GLint w);
uint32_t VO_FastVertex4iv(const GLint* v);
void VO_FastVertex4s(GLshort x, GLshort y, GLshort z, GLshort w);
uint32_t VO_FastVertex4sv(const GLshort* v);
