// Placeholder for texture residency in board memory, until the texture work builds it (that
// work replaces this header and placeholder_texture_residency.cpp).
#pragma once

struct VO_Context;

// Makes the textures bound for the next primitive resident in board memory.
void VO_ProcessTextureState(VO_Context* context);
