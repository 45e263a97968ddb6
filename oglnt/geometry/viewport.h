// The viewport validation: turns the viewport transform, drawable, scissor box, depth range
// and the projection and modelview into the words the vertex hooks use directly: window and
// viewport bounds, clip limits, the composite matrix from object to window coordinates, the
// facing reference, the polygon-offset depth rows and the perspective kick bit.
#pragma once

#include <cstdint>

#include "escape_protocol.h"  // VO_KICK_PERSPECTIVE
#include "state_words.h"

// Re-derives what the given bits of dirtyFlags (the caller passes the whole word) invalidate.
void VO_ValidateViewport(uint32_t dirtyBits);

// Bit 0x10 of slot control words 1-7 from VO_SF_PERSPECTIVE; word 0 never changes.
void VO_UpdatePerspectiveKicks();
