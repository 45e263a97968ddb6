// Placeholder for what the context code uses of the software rasterizer, until the software
// rasterizer work builds it (that work replaces this header and
// placeholder_software_rasterizer.cpp): the accumulation record's initialiser with the kind,
// element size and methods the core relies on, and the rasterizer's buffer settings.
#pragma once

#include <cstdint>

struct VO_Context;
struct VO_Buffer;

// The accumulation buffer: kind 4, element size 8, scales 32767 / the front buffer's colour
// scales (0 in a colour-index context) and their inverses; its resize method grows the
// storage to the window and sets the row pitch. The accumulation operations come with glAccum.
void VO_InitAccumBuffer(VO_Context* context, VO_Buffer* buffer);

// The software fragment state at its defaults.
void VO_SwResetFragmentState();

// The rasterizer's host buffers and their geometry.
void VO_SwSetStencilBuffer(void* data);
void VO_SwSetColorBuffer(void* data);
void VO_SwSetBufferSize(int32_t width, int32_t height);
void VO_SwSetWindowOrigin(int32_t x, int32_t y);

extern void* vo_swStencilBuffer;  // null while there is no software stencil
extern void* vo_swColorBuffer;
extern int32_t vo_swWidth;        // also the row pitch in pixels
extern int32_t vo_swHeight;
extern int32_t vo_swWindowOriginX;
extern int32_t vo_swWindowOriginY;
