// Placeholder: the texture objects work replaces this file.
#include "placeholder_texture_binding.h"

VO_PlaceholderTextureRebind vo_placeholderTextureRebinds[2];
unsigned vo_placeholderTextureRebindCount = 0;

GLuint VO_Placeholder_BoundTexture(const VO_Context* /*context*/, GLenum /*target*/) {
  return 0;
}

void VO_Placeholder_RestoreTextureBinding(GLenum target, GLuint name) {
  vo_placeholderTextureRebinds[vo_placeholderTextureRebindCount % 2] = {target, name};
  ++vo_placeholderTextureRebindCount;
}
