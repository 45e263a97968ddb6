// Placeholder for what glEnable and glDisable call of the lighting and material state, until
// that work builds it (the lighting-state work replaces VO_Placeholder_UpdateColorMaterial with
// VO_UpdateColorMaterial and deletes this header and placeholder_enable_services.cpp).
#pragma once

#include <cstdint>

// Re-selects the colour-material hooks after GL_COLOR_MATERIAL changed: counts its calls.
void VO_Placeholder_UpdateColorMaterial();
extern uint32_t vo_placeholderColorMaterialUpdates;
