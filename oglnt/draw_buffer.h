// glDrawBuffer's generic routine and the colour write mask that follows from the draw buffer.
#pragma once

#include "gl11.h"

struct VO_Context;

// Records the draw-buffer mode of the current context and re-derives its draw surface. Errors
// are recorded in the first-error word only. GL_BACK on a single-buffered context draws into
// the front buffer and still reports GL_INVALID_OPERATION. GL_NONE keeps the mode and writes
// no colour until another buffer is chosen.
void VO_DrawBuffer(GLenum mode);

// Sends the context's colour mask to its device: no channel while the requested draw buffer is
// GL_NONE. The colour-mask setter uses it too, so GL_NONE stays in force.
void VO_SendColorMask(VO_Context* context);

// False after glDrawBuffer(GL_NONE): pixel writes change no colour buffer.
bool VO_WritesColor(const VO_Context* context);
