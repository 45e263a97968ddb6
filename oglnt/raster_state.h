// The generic routines of the rasterisation state: point size, line width and stipple, polygon
// modes, cull and front face, polygon offset and shade model. They store into the live state
// block and mark dirty bits; the validation at the next glBegin turns the values into chip
// state. Each refuses to run between glBegin and glEnd, and an error (VO_RecordError) leaves
// everything as it was.
#pragma once

#include "gl11.h"

// The check every generic state routine starts with: false, with GL_INVALID_OPERATION
// recorded, between glBegin and glEnd.
bool VO_OutsideBegin();

// Keeps the size and two integer copies, truncated and rounded, both within 1..11.
void VO_PointSize(GLfloat size);
// Keeps the width and its integer copy, truncated, within 1..11.
void VO_LineWidth(GLfloat width);
// The factor is clamped to 1..255; the pattern keeps its low 16 bits; the stipple restarts.
void VO_LineStipple(GLint factor, GLushort pattern);
void VO_PolygonMode(GLenum face, GLenum mode);
void VO_CullFace(GLenum mode);
void VO_FrontFace(GLenum mode);
void VO_PolygonOffset(GLfloat factor, GLfloat units);
void VO_ShadeModel(GLenum mode);
