// The pixel-mode commands: glPixelStore, glPixelTransfer, glPixelMap, glPixelZoom and the
// pixel-map queries; the one-entry default of a map.
#pragma once

#include "gl11.h"

struct VO_Context;

// The generic glPixelStore cores (also the slots of the dispatch tables).
void VO_PixelStorei(GLenum pname, GLint param);
void VO_PixelStoref(GLenum pname, GLfloat param);
// The bodies of the glPixelStore entry points: the core, then the bitmap path's copy of the
// unpack parameters.
void VO_HwPixelStorei(GLenum pname, GLint param);
void VO_HwPixelStoref(GLenum pname, GLfloat param);
void VO_MirrorUnpackStorei(GLenum pname, GLint param);
void VO_MirrorUnpackStoref(GLenum pname, GLfloat param);

void VO_PixelTransferi(GLenum pname, GLint param);
void VO_PixelTransferf(GLenum pname, GLfloat param);
void VO_PixelZoom(GLfloat xfactor, GLfloat yfactor);

void VO_PixelMapfv(GLenum map, GLsizei size, const GLfloat* values);
void VO_PixelMapuiv(GLenum map, GLsizei size, const GLuint* values);
void VO_PixelMapusv(GLenum map, GLsizei size, const GLushort* values);
// Gives one map (GL_PIXEL_MAP_I_TO_I .. GL_PIXEL_MAP_A_TO_A) its one-entry table holding 0;
// any other enum records GL_INVALID_ENUM. An existing table is not freed. When the table
// cannot be allocated (GL_OUT_OF_MEMORY recorded) the map is left with none.
void VO_InitPixelMap(VO_Context* context, GLenum map);

void VO_GetPixelMapfv(GLenum map, GLfloat* values);
void VO_GetPixelMapuiv(GLenum map, GLuint* values);
void VO_GetPixelMapusv(GLenum map, GLushort* values);

// The pixel-mode defaults of a new context: scales and zoom 1, biases 0, alignment 4, every
// map its one-entry table, the read buffer GL_BACK when double-buffered, else GL_FRONT. False
// when a map's table could not be allocated.
bool VO_InitPixelDefaults(VO_Context* context);

// An integer parameter from a float: rounded half away from zero.
GLint VO_RoundParameter(GLfloat value);
