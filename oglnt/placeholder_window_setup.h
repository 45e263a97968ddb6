// Placeholder for the window and viewport set-up of a context, until the rasterisation and
// buffer state work builds it (that work replaces this header and placeholder_window_setup.cpp).
#pragma once

#include <cstdint>

struct VO_Context;

// On the context's copy of the live block: the window extent of a width x height drawable.
void VO_SetWindowOrigin(VO_Context* context, int32_t width, int32_t height);
// The current context's window moved to (x, y) or changed size.
void VO_UpdateWindowOrigin(int32_t x, int32_t y, int32_t width, int32_t height);
// The viewport of a new main-plane or layer context's copy.
void VO_InitContextViewport(VO_Context* context, int32_t x, int32_t y, int32_t width,
                            int32_t height);
void VO_InitLayerViewport(VO_Context* context, int32_t x, int32_t y, int32_t width,
                          int32_t height);
