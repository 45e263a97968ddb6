// Placeholder until texture residency is built; that work replaces this file.
#include "placeholder_texture_residency.h"

void VO_ProcessTextureState(VO_Context* /*context*/) {}

void VO_Placeholder_DetachTextureImage(VO_Context* /*context*/, VO_TextureImage* /*image*/) {}
