// The current raster position: its record in the live state block, the 24 glRasterPos
// commands and their bodies, and the update that turns the current vertex record into the
// raster position. The position is transformed, tested and lit like a point; the bitmap and
// pixel-rectangle commands draw at it.
#pragma once

#include <cstdint>

#include "geometry/vertex.h"
#include "gl11.h"

struct VO_RasterPos {
  // The current record as transformed and lit by the last glRasterPos that gave a valid
  // position. Its clip words hold the raster position: x and y in pixels of the drawable (x
  // from its left edge, y from its bottom edge), z the window depth, and the clip w.
  VO_Vertex vertex;
  uint32_t invalid;  // 0 while valid; 1 after a glRasterPos whose point failed the limit test
  float color[4];    // R, G, B, A, scaled by 256 (RGBA mode)
  float index;       // colour index (colour-index mode)
};

// The raster position of a new context (or of a context's copy of the live block): window
// (0, 0, 0), clip w 1, valid, white, index 1.
void VO_InitRasterPos(VO_RasterPos* raster);

// From the current vertex record, whose object coordinates a body has just written: stale
// attributes latched, the limit test against the viewport (and scissor box), lighting and
// texture coordinates, then the raster position, its colour or index and a selection hit.
// A point that fails the limit test only marks the raster position invalid.
void VO_UpdateRasterPos();

// The bodies: inside glBegin/glEnd GL_INVALID_OPERATION; otherwise the pending state is
// validated and the position (z 0.0 and w 1.0 where not given) becomes the raster position.
void VO_SetRasterPos2f(GLfloat x, GLfloat y);
void VO_SetRasterPos2fv(const GLfloat* v);
void VO_SetRasterPos2d(GLdouble x, GLdouble y);
void VO_SetRasterPos2i(GLint x, GLint y);
void VO_SetRasterPos2iv(const GLint* v);
void VO_SetRasterPos2s(GLshort x, GLshort y);
void VO_SetRasterPos2sv(const GLshort* v);
void VO_SetRasterPos3f(GLfloat x, GLfloat y, GLfloat z);
void VO_SetRasterPos3fv(const GLfloat* v);
void VO_SetRasterPos3d(GLdouble x, GLdouble y, GLdouble z);
void VO_SetRasterPos3i(GLint x, GLint y, GLint z);
void VO_SetRasterPos3iv(const GLint* v);
void VO_SetRasterPos3s(GLshort x, GLshort y, GLshort z);
void VO_SetRasterPos3sv(const GLshort* v);
void VO_SetRasterPos4f(GLfloat x, GLfloat y, GLfloat z, GLfloat w);
void VO_SetRasterPos4fv(const GLfloat* v);
void VO_SetRasterPos4d(GLdouble x, GLdouble y, GLdouble z, GLdouble w);
void VO_SetRasterPos4i(GLint x, GLint y, GLint z, GLint w);
void VO_SetRasterPos4iv(const GLint* v);
void VO_SetRasterPos4s(GLshort x, GLshort y, GLshort z, GLshort w);
void VO_SetRasterPos4sv(const GLshort* v);

// The executors of the immediate table: the body, then the raster-position change item.
void VO_RasterPos2d(GLdouble x, GLdouble y);
void VO_RasterPos2dv(const GLdouble* v);
void VO_RasterPos2f(GLfloat x, GLfloat y);
void VO_RasterPos2fv(const GLfloat* v);
void VO_RasterPos2i(GLint x, GLint y);
void VO_RasterPos2iv(const GLint* v);
void VO_RasterPos2s(GLshort x, GLshort y);
void VO_RasterPos2sv(const GLshort* v);
void VO_RasterPos3d(GLdouble x, GLdouble y, GLdouble z);
void VO_RasterPos3dv(const GLdouble* v);
void VO_RasterPos3f(GLfloat x, GLfloat y, GLfloat z);
void VO_RasterPos3fv(const GLfloat* v);
void VO_RasterPos3i(GLint x, GLint y, GLint z);
void VO_RasterPos3iv(const GLint* v);
void VO_RasterPos3s(GLshort x, GLshort y, GLshort z);
void VO_RasterPos3sv(const GLshort* v);
void VO_RasterPos4d(GLdouble x, GLdouble y, GLdouble z, GLdouble w);
void VO_RasterPos4dv(const GLdouble* v);
void VO_RasterPos4f(GLfloat x, GLfloat y, GLfloat z, GLfloat w);
void VO_RasterPos4fv(const GLfloat* v);
void VO_RasterPos4i(GLint x, GLint y, GLint z, GLint w);
void VO_RasterPos4iv(const GLint* v);
void VO_RasterPos4s(GLshort x, GLshort y, GLshort z, GLshort w);
void VO_RasterPos4sv(const GLshort* v);
