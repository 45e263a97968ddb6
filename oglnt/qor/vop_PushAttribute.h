// glPushAttrib and glPopAttrib on the hardware path: the attribute stack of the current context.
#pragma once

#include "attrib_state.h"
#include "gl11.h"

// Slot 256. Saves the groups of `mask` into the next level: GL_INVALID_OPERATION between
// glBegin and glEnd, GL_INVALID_VALUE for bits above GL_ALL_ATTRIB_BITS, GL_STACK_OVERFLOW at
// the 17th level, GL_OUT_OF_MEMORY when the level or a pixel-map copy cannot be had; in every
// such case nothing changes.
void VO_PushAttrib(GLbitfield mask);
// Slot 257. Re-applies the top level: GL_INVALID_OPERATION between glBegin and glEnd,
// GL_STACK_UNDERFLOW with nothing pushed.
void VO_PopAttrib();
// The group restore of the popped record, gated by the change words `snapshot` at level bit
// `levelBit`.
void VO_RestoreAttribGroups(GLbitfield mask, VO_AttribStackRecord* record,
                            const uint32_t* snapshot, uint32_t levelBit);
