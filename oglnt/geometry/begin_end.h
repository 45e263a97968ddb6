// glBegin and glEnd of the geometry pipeline, and the end-of-primitive handlers among which the
// validation at Begin chooses. Between glBegin and glEnd the current descriptor walks the ring
// of the begin mode; outside, it is the idle descriptor.
#pragma once

#include "gl11.h"

// glBegin after a state change (slot 0 while validation is armed): makes the bound textures
// resident, re-arms the hardware glBegin and continues as VO_Begin.
void VO_ValidatingBegin(GLenum mode);
// glBegin on the hardware path.
void VO_Begin(GLenum mode);
// The vertex-pipeline half of glBegin: hands the current attributes over to the ring of the
// mode, validating first when state changed.
void VO_BeginPrimitive(GLenum mode);
// glEnd: runs the end-of-primitive hook.
void VO_End();

// End-of-primitive handlers: each draws what closes its primitive and parks the pipeline on
// the idle descriptor.
void VO_EndPrimitive();
void VO_EndQuads();
void VO_EndLineLoopFlat();
void VO_EndLineLoopSmooth();
void VO_EndLineLoopGeneral();
void VO_EndPolygon();
void VO_EndPrimitiveSw();
