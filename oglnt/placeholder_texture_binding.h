// Placeholder for the texture bindings the attribute stack saves and restores with
// GL_TEXTURE_BIT, until the texture objects work builds glBindTexture (that work replaces this
// header and placeholder_texture_binding.cpp with the real bound names and the rebinding).
#pragma once

#include "gl11.h"

struct VO_Context;

// The name bound to GL_TEXTURE_1D or GL_TEXTURE_2D: 0, the default texture, while nothing
// binds.
GLuint VO_Placeholder_BoundTexture(const VO_Context* context, GLenum target);
// Stands in for binding `name` again at glPopAttrib: records the call.
void VO_Placeholder_RestoreTextureBinding(GLenum target, GLuint name);

struct VO_PlaceholderTextureRebind {
  GLenum target;
  GLuint name;
};
extern VO_PlaceholderTextureRebind vo_placeholderTextureRebinds[2];
extern unsigned vo_placeholderTextureRebindCount;
