// Compile routines and executors of the commands that hand a list an image: bitmaps, the
// polygon stipple, texture images and texture sub-images. The client data is read once, when
// compiled, under the unpack state in force then; replay reads it packed.
#pragma once

#include <cstdint>

#include "gl11.h"

void VO_CompileBitmap(GLsizei width, GLsizei height, GLfloat xorig, GLfloat yorig, GLfloat xmove,
                      GLfloat ymove, const GLubyte* bitmap);
void VO_CompilePolygonStipple(const GLubyte* mask);
// A proxy target runs at once and records nothing; null pixels do nothing at all.
void VO_CompileTexImage1D(GLenum target, GLint level, GLint internalFormat, GLsizei width,
                          GLint border, GLenum format, GLenum type, const GLvoid* pixels);
void VO_CompileTexImage2D(GLenum target, GLint level, GLint internalFormat, GLsizei width,
                          GLsizei height, GLint border, GLenum format, GLenum type,
                          const GLvoid* pixels);
// Run at once in GL_COMPILE_AND_EXECUTE; recorded with the packed image unless pixels are null.
void VO_CompileTexSubImage1D(GLenum target, GLint level, GLint xoffset, GLsizei width,
                             GLenum format, GLenum type, const GLvoid* pixels);
void VO_CompileTexSubImage2D(GLenum target, GLint level, GLint xoffset, GLint yoffset,
                             GLsizei width, GLsizei height, GLenum format, GLenum type,
                             const GLvoid* pixels);

uint32_t VO_ExecuteBitmap(const uint8_t* args);
uint32_t VO_ExecutePolygonStipple(const uint8_t* args);
uint32_t VO_ExecuteTexSubImage1D(const uint8_t* args);
uint32_t VO_ExecuteTexSubImage2D(const uint8_t* args);
