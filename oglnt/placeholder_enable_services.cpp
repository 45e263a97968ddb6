// Placeholder: the lighting-state work replaces this file.
#include "placeholder_enable_services.h"

uint32_t vo_placeholderColorMaterialUpdates = 0;

void VO_Placeholder_UpdateColorMaterial() { ++vo_placeholderColorMaterialUpdates; }
