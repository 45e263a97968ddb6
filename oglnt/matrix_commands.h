// The matrix commands on the context: each runs the context's per-call hook, keeps the stack
// that the context's matrix mode chooses (the changed flag of its level), changes the live
// matrix through the current-matrix layer and then tells the context's matrix hooks what was
// applied. A failed command changes no matrix and no flag and calls no matrix hook.
#pragma once

#include <cstdint>

#include "gl11.h"

struct VO_Context;
struct VO_MatrixStack;

// ---- GL commands (dispatch slots 109-126), on the current context -------------------------

void VO_LoadIdentity();
void VO_LoadMatrixf(const GLfloat* matrix);
void VO_LoadMatrixd(const GLdouble* matrix);
void VO_MultMatrixf(const GLfloat* matrix);
void VO_MultMatrixd(const GLdouble* matrix);
void VO_Rotatef(GLfloat angle, GLfloat x, GLfloat y, GLfloat z);
void VO_Rotated(GLdouble angle, GLdouble x, GLdouble y, GLdouble z);
void VO_Scalef(GLfloat x, GLfloat y, GLfloat z);
void VO_Scaled(GLdouble x, GLdouble y, GLdouble z);
void VO_Translatef(GLfloat x, GLfloat y, GLfloat z);
void VO_Translated(GLdouble x, GLdouble y, GLdouble z);
void VO_Frustum(GLdouble left, GLdouble right, GLdouble bottom, GLdouble top, GLdouble zNear,
                GLdouble zFar);
void VO_Ortho(GLdouble left, GLdouble right, GLdouble bottom, GLdouble top, GLdouble zNear,
              GLdouble zFar);
void VO_PushMatrix();
void VO_PopMatrix();

// ---- The operands of the special commands ---------------------------------------------------
// Each builds the matrix the command applied, marks the level changed and hands the matrix
// to the context's multMatrixHook.

void VO_BuildRotationMatrix(VO_Context* context, GLfloat angle, GLfloat x, GLfloat y, GLfloat z);
void VO_BuildScaleMatrix(VO_Context* context, GLfloat x, GLfloat y, GLfloat z);
void VO_BuildTranslationMatrix(VO_Context* context, GLfloat x, GLfloat y, GLfloat z);

// ---- The stacks ---------------------------------------------------------------------------

// The stack of the context's matrix mode, or null for a mode outside the three.
VO_MatrixStack* VO_SelectedMatrixStack(VO_Context* context);

// Saves the live matrix of the matrix mode on its stack (GL_STACK_OVERFLOW at the full depth;
// the top entry still receives the copy).
void VO_PushMatrixStack(VO_Context* context);
// Returns to the level below (GL_STACK_UNDERFLOW at level 0), reloading the live matrix and
// telling the loadMatrixHook only when the level's matrix was changed.
void VO_PopMatrixStack(VO_Context* context);

// A new context: matrix mode GL_MODELVIEW, every stack at level 0 with the identity, depth
// range 0..1. Called after the stacks are allocated.
void VO_InitMatrixStacks(VO_Context* context);
// The context's depth range, clamped to 0..1 (NaN counts as 1), and the window-z scale and
// offset it gives with the depth buffer's largest value.
void VO_SetContextDepthRange(VO_Context* context, double zNear, double zFar);
