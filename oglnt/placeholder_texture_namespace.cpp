// Placeholder: the texture objects work replaces this file.
#include "placeholder_texture_namespace.h"

#include "context.h"
#include "memory.h"

// Keeps one texture namespace alive for the contexts that share it: creation gives the first
// reference, sharing adds one, and teardown goes through the release.
VO_TextureNamespace* VO_CreateTextureNamespace() {
  auto* space = static_cast<VO_TextureNamespace*>(VO_AllocZeroed(1, sizeof(VO_TextureNamespace)));
  if (space != nullptr) {
    space->refCount = 1;
  }
  return space;
}

VO_TextureNamespace* VO_ShareTextureNamespace(VO_Context* context) {
  ++context->textureNamespace->refCount;
  return context->textureNamespace;
}

void VO_ReleaseTextureNamespace(VO_Context* context) {
  VO_TextureNamespace* space = context->textureNamespace;
  // Cleared before the count is tested, so a second release finds null and drops nothing more.
  context->textureNamespace = nullptr;
  if (space == nullptr) {
    return;
  }
  if (space->refCount > 1) {
    --space->refCount;
    return;
  }
  VO_FreeMemory(space->buckets);
  VO_FreeMemory(space);
}

void VO_InitContextTextures(VO_Context* context) {
  // Overwrites the pointer without a release, so this must run before a namespace is attached.
  context->textureNamespace = nullptr;
}

void VO_DestroyContextTextures(VO_Context* context) {
  VO_ReleaseTextureNamespace(context);
}
