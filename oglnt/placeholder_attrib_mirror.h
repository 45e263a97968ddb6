// Placeholder for the attribute stack's mirror of the current state in a new context, until
// the attribute stack is built (that work replaces this header and
// placeholder_attrib_mirror.cpp with its own mirror record).
#pragma once

struct VO_Context;

// Stands in for setting the mirrored current normal's z to 1.0 and the mirrored GL_NORMALIZE
// enable to 0: counts the calls.
void VO_Placeholder_ResetNormalMirror(VO_Context* context);
extern unsigned vo_placeholderNormalMirrorResets;
