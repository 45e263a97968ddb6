// The queries with a target besides the parameter: lights, materials, texture generation, clip
// planes and pointers. Checks run in the order glBegin/glEnd, target, parameter; an error is
// recorded in the first-error word only and nothing is written to the caller's array.
#pragma once

#include "gl11.h"

void VO_GetLightfv(GLenum light, GLenum pname, GLfloat* params);
void VO_GetLightiv(GLenum light, GLenum pname, GLint* params);
void VO_GetMaterialfv(GLenum face, GLenum pname, GLfloat* params);
void VO_GetMaterialiv(GLenum face, GLenum pname, GLint* params);
void VO_GetTexGenfv(GLenum coord, GLenum pname, GLfloat* params);
void VO_GetTexGendv(GLenum coord, GLenum pname, GLdouble* params);
void VO_GetTexGeniv(GLenum coord, GLenum pname, GLint* params);
void VO_GetClipPlane(GLenum plane, GLdouble* equation);
void VO_GetPointerv(GLenum pname, GLvoid** params);
