// The default state of a new context, and the context's buffer and state-change helpers.
#pragma once

#include <cstdint>

#include "gl11.h"

struct VO_Context;
struct VO_StateBlock;

// The context record's defaults (enables, hints, stencil, depth, colour buffer, stipple,
// pixel state, namespaces' per-context state, colour scales). False when a pixel map could
// not be allocated.
bool VO_InitDefaultState(VO_Context* context);
// The defaults of the context's copy of the live state block, made before the context is
// first current.
void VO_InitContextState(VO_Context* context);

// The level-of-detail factor of perspective textured polygons: "VO_KT_FACTOR" times 0.0635
// when the variable holds a number, else 0.0635.
double VO_ReadLodFactor();

// Stores VO_PickDrawSurfaces and VO_ValidateContextState in the context's hook table.
void VO_InstallBufferHooks(VO_Context* context);
// The draw and read surfaces from the draw-buffer mode and the read buffer.
void VO_PickDrawSurfaces(VO_Context* context);
// Re-derives the buffers after a state change, picks the surfaces and takes the draw
// surface's point store.
void VO_ValidateContextState(VO_Context* context);

// Rebuilds the chip copy of the polygon stipple from the GL copy.
void VO_RepackPolygonStipple(VO_Context* context);
// Frees the records of the attribute stack.
void VO_FreeAttribStack(VO_Context* context);
// Records a render-mode change in the live block, with the texturing it implies for textured
// feedback.
void VO_SetRenderModeState(GLenum mode);
