// Compile routines and executors of the evaluator maps: the control points are copied densely
// as floats when compiled (v fastest, doubles converted), and the map is defined from them
// when the list runs.
#pragma once

#include <cstdint>

#include "gl11.h"

void VO_CompileMap1f(GLenum target, GLfloat u1, GLfloat u2, GLint stride, GLint order,
                     const GLfloat* points);
void VO_CompileMap1d(GLenum target, GLdouble u1, GLdouble u2, GLint stride, GLint order,
                     const GLdouble* points);
void VO_CompileMap2f(GLenum target, GLfloat u1, GLfloat u2, GLint ustride, GLint uorder,
                     GLfloat v1, GLfloat v2, GLint vstride, GLint vorder, const GLfloat* points);
void VO_CompileMap2d(GLenum target, GLdouble u1, GLdouble u2, GLint ustride, GLint uorder,
                     GLdouble v1, GLdouble v2, GLint vstride, GLint vorder,
                     const GLdouble* points);

uint32_t VO_ExecuteMap1f(const uint8_t* args);
uint32_t VO_ExecuteMap1d(const uint8_t* args);
uint32_t VO_ExecuteMap2f(const uint8_t* args);
uint32_t VO_ExecuteMap2d(const uint8_t* args);
