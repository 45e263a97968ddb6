// Placeholder: the texture work replaces this file.
#include "geometry/placeholder_validation_services.h"

#include "state_block.h"

VO_PlaceholderValidationCalls vo_placeholderValidationCalls = {};
uint32_t vo_placeholderTexelFormats[2] = {VO_TEXEL_RGB565, VO_TEXEL_RGB565};

void VO_Placeholder_ProgramTextureUnit() { ++vo_placeholderValidationCalls.programTextureUnit; }
void VO_Placeholder_BindLineStippleTexture() {
  ++vo_placeholderValidationCalls.bindLineStippleTexture;
}
void VO_Placeholder_RestoreTextureUnit() { ++vo_placeholderValidationCalls.restoreTextureUnit; }
uint32_t VO_Placeholder_BoundTexelFormat(uint32_t dimension) {
  return vo_placeholderTexelFormats[dimension == 2 ? 1 : 0];
}
