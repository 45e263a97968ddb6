// Placeholder for texture residency in board memory, until the texture residency work builds
// it (that work replaces this header and placeholder_texture_residency.cpp).
#pragma once

struct VO_Context;
struct VO_TextureImage;

// Makes the textures bound for the next primitive resident in board memory.
void VO_ProcessTextureState(VO_Context* context);
// Stands for removing every use of a freed image from the resident textures and from the
// context's four bound textures; nothing is resident yet, so there is nothing to remove.
void VO_Placeholder_DetachTextureImage(VO_Context* context, VO_TextureImage* image);
