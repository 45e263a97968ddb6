// The eight glRect routines (dispatch slots 212-219): each draws its rectangle as a quad
// through the context's execution table, so the vertices take the path validation chose.
#pragma once

#include "gl11.h"

// The rectangle with corners (x1, y1) and (x2, y2); inside glBegin/glEnd GL_INVALID_OPERATION.
void VO_DrawRect(GLfloat x1, GLfloat y1, GLfloat x2, GLfloat y2);

void VO_Rectf(GLfloat x1, GLfloat y1, GLfloat x2, GLfloat y2);
void VO_Rectfv(const GLfloat* v1, const GLfloat* v2);
void VO_Rectd(GLdouble x1, GLdouble y1, GLdouble x2, GLdouble y2);
void VO_Rectdv(const GLdouble* v1, const GLdouble* v2);
void VO_Recti(GLint x1, GLint y1, GLint x2, GLint y2);
void VO_Rectiv(const GLint* v1, const GLint* v2);
void VO_Rects(GLshort x1, GLshort y1, GLshort x2, GLshort y2);
void VO_Rectsv(const GLshort* v1, const GLshort* v2);
