// Placeholder for what the context code uses of the accumulation buffer, until the accumulation
// buffer work builds it (that work replaces this header and placeholder_software_rasterizer.cpp):
// the accumulation record's initialiser with the kind, element size and methods the core
// relies on.
#pragma once

struct VO_Context;
struct VO_Buffer;

// The accumulation buffer: kind 4, element size 8, scales 32767 / the front buffer's colour
// scales (0 in a colour-index context) and their inverses; its resize method grows the
// storage to the window and sets the row pitch. The accumulation operations come with glAccum.
void VO_InitAccumBuffer(VO_Context* context, VO_Buffer* buffer);
