// The generic routines of glLight, glLightModel and glMaterial: they check their arguments and
// store the values into the light records, the light model and the material blocks of the
// current vertex, and mark what the validation at the next glBegin must rebuild. Errors are
// recorded the generic way (VO_RecordError); a refused call stores nothing.
#pragma once

#include "gl11.h"

// Positions and spot directions are carried into eye space by the modelview of the moment.
// Re-sending a value equal to the stored one marks nothing. Refused between glBegin and
// glEnd.
void VO_Lightfv(GLenum light, GLenum pname, const GLfloat* params);
void VO_Lightiv(GLenum light, GLenum pname, const GLint* params);
// One of the single-valued parameters, stored without range checks: it re-applies a value
// that was accepted before.
void VO_Lightf(GLenum light, GLenum pname, GLfloat value);

// Always marks the lighting for rebuild, also when the name is refused. Refused between
// glBegin and glEnd.
void VO_LightModelfv(GLenum pname, const GLfloat* params);
// The local viewer or two-sided lighting.
void VO_LightModelf(GLenum pname, GLfloat value);

// Allowed between glBegin and glEnd: the values go into the record that receives the next
// vertex. A component that colour material tracks is left to it without an error.
void VO_Materialfv(GLenum face, GLenum pname, const GLfloat* params);
void VO_Materialiv(GLenum face, GLenum pname, const GLint* params);
