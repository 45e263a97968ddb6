// The current-matrix layer: the live modelview, projection and texture matrices of the live
// state block, the pointer to the one the matrix commands change and its dirty bit. Every
// routine but VO_LoadCurrentMatrixf refuses to work between glBegin and glEnd
// (GL_INVALID_OPERATION in callFailed and the first-error word); each change ORs the current
// matrix's dirty bit into dirtyFlags. Nothing here classifies a matrix: the validation does.
#pragma once

#include <cstdint>

#include "gl11.h"
#include "state_block.h"

// The three matrix modes: GL_MODELVIEW, GL_PROJECTION and GL_TEXTURE, in this order.
struct VO_MatrixModeInfo {
  GLenum mode;
  float (VO_StateBlock::*liveMatrix)[16];
  uint32_t dirtyBit;  // of dirtyFlags
  int32_t stackDepth;
};
inline constexpr uint32_t VO_MATRIX_MODES = 3;
extern const VO_MatrixModeInfo vo_matrixModes[VO_MATRIX_MODES];
// The entry of a mode, or null for another value.
const VO_MatrixModeInfo* VO_FindMatrixMode(GLenum mode);

// glMatrixMode on the live block: chooses the current matrix and its dirty bit (GL_INVALID_ENUM
// for another mode) and marks the matrix-mode change item.
void VO_MatrixMode(GLenum mode);

void VO_LoadCurrentIdentity();
void VO_LoadCurrentMatrixf(const GLfloat* matrix);
void VO_MultCurrentMatrixf(const GLfloat* matrix);
void VO_MultCurrentMatrixd(const GLdouble* matrix);
// Angle in degrees about the axis (x, y, z); the caller rules out the zero axis.
void VO_RotateCurrentMatrixf(GLfloat angle, GLfloat x, GLfloat y, GLfloat z);
void VO_RotateCurrentMatrixd(GLdouble angle, GLdouble x, GLdouble y, GLdouble z);
void VO_ScaleCurrentMatrixf(GLfloat x, GLfloat y, GLfloat z);
void VO_ScaleCurrentMatrixd(GLdouble x, GLdouble y, GLdouble z);
void VO_TranslateCurrentMatrixf(GLfloat x, GLfloat y, GLfloat z);
void VO_TranslateCurrentMatrixd(GLdouble x, GLdouble y, GLdouble z);
// GL_INVALID_VALUE in callFailed and the first-error word for a near or far not above 0 or a
// range that is zero as a float.
void VO_FrustumCurrentMatrix(GLdouble left, GLdouble right, GLdouble bottom, GLdouble top,
                             GLdouble zNear, GLdouble zFar);
// The caller rules out the zero ranges.
void VO_OrthoCurrentMatrix(GLdouble left, GLdouble right, GLdouble bottom, GLdouble top,
                           GLdouble zNear, GLdouble zFar);
