// Placeholder: the texture residency work replaces this file.
#include "placeholder_resident_textures.h"

void VO_Placeholder_ReleaseResidentTextures(VO_Context* /*context*/, VO_ListNamespace* /*space*/) {}
