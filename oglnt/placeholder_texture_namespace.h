// Placeholder for the texture namespace of a share group and the per-context texture set-up,
// until the texture objects work builds them (that work replaces this header and
// placeholder_texture_namespace.cpp). It holds what the context code relies on: the
// reference count and whether an object was ever stored (the bucket array).
#pragma once

#include <cstdint>

struct VO_Context;

struct VO_TextureNamespace {
  void** buckets;   // 1021 chain heads; null until the first texture object is stored
  void* usedNames;  // the ranges of names in use
  int32_t refCount;  // contexts sharing the namespace
};

// A new namespace (no buckets, no names, one reference), or null when memory is short.
VO_TextureNamespace* VO_CreateTextureNamespace();
// One more reference to the context's namespace, which is returned.
VO_TextureNamespace* VO_ShareTextureNamespace(VO_Context* context);
// Drops the context's reference; the last one frees the namespace. The context's pointer is
// cleared either way.
void VO_ReleaseTextureNamespace(VO_Context* context);

// Per-context texture state of a new context: no namespace yet.
void VO_InitContextTextures(VO_Context* context);
// Context teardown of textures: releases the namespace.
void VO_DestroyContextTextures(VO_Context* context);
