// Placeholders for what the validation at glBegin calls of work not built yet. Each stands in
// until its owner builds the real routine and replaces it here:
//   texture unit:         VO_ProgramTextureUnit, VO_BindLineStippleTexture,
//                         VO_RestoreTextureUnit, the bound texture's chip texel format
// The stand-ins draw nothing; they count their calls so that the choice can be seen.
#pragma once

#include <cstdint>

#include "geometry/render_hooks.h"
#include "geometry/vertex.h"

// Chip texel formats the primitive-hook choice distinguishes.
inline constexpr uint32_t VO_TEXEL_RGB565 = 0x6002000;
inline constexpr uint32_t VO_TEXEL_RGB888 = 0x9002000;

struct VO_PlaceholderValidationCalls {
  uint32_t programTextureUnit;
  uint32_t bindLineStippleTexture;
  uint32_t restoreTextureUnit;
};
extern VO_PlaceholderValidationCalls vo_placeholderValidationCalls;

void VO_Placeholder_ProgramTextureUnit();
void VO_Placeholder_BindLineStippleTexture();
void VO_Placeholder_RestoreTextureUnit();
// The chip texel format of the bound texture of the given dimension (1 or 2): the format set
// for it in vo_placeholderTexelFormats, VO_TEXEL_RGB565 until set.
uint32_t VO_Placeholder_BoundTexelFormat(uint32_t dimension);
extern uint32_t vo_placeholderTexelFormats[2];  // 1D, 2D
