// Placeholder for the display-list namespace of a share group and the per-context list state,
// until the display-list work builds them (that work replaces this header and
// placeholder_list_namespace.cpp). It holds what the context code relies on: the reference
// count and whether a list was ever stored (the bucket array).
#pragma once

#include <cstdint>

struct VO_Context;

struct VO_ListNamespace {
  void** buckets;   // 1021 chain heads; null until the first list is filed
  void* nameRuns;   // the runs of used names
  int32_t refCount;  // contexts sharing the namespace
  void* residentTextures;  // resident-texture records of the share group
};

// A new namespace (zero-filled, one reference), or null with GL_OUT_OF_MEMORY recorded.
VO_ListNamespace* VO_CreateListNamespace(VO_Context* context);
// One more reference to the context's namespace, which is returned.
VO_ListNamespace* VO_ShareListNamespace(VO_Context* context);
// Above one reference: drops one and leaves the context's pointer. Otherwise frees the
// namespace and clears the pointer.
void VO_ReleaseListNamespace(VO_Context* context);

// Per-context list state of a new context: list base 0, no namespace, nothing compiled.
void VO_InitListState(VO_Context* context);
