// Placeholder: the display-list work replaces this file.
#include "placeholder_list_namespace.h"

#include "context.h"
#include "memory.h"

// Contexts of a share group hold one counted namespace record, which is created with one
// reference, gains one for each sharer and is freed by the release that finds no other.
VO_ListNamespace* VO_CreateListNamespace(VO_Context* /*context*/) {
  auto* space = static_cast<VO_ListNamespace*>(VO_AllocZeroed(1, sizeof(VO_ListNamespace)));
  if (space != nullptr) {
    space->refCount = 1;
  }
  return space;
}

VO_ListNamespace* VO_ShareListNamespace(VO_Context* context) {
  // The context must already have a namespace; null isn't checked.
  ++context->listNamespace->refCount;
  return context->listNamespace;
}

void VO_ReleaseListNamespace(VO_Context* context) {
  VO_ListNamespace* space = context->listNamespace;
  if (space == nullptr) {
    return;
  }
  if (space->refCount > 1) {
    --space->refCount;
    return;
  }
  VO_FreeMemory(space->buckets);
  VO_FreeMemory(space);
  context->listNamespace = nullptr;
}

void VO_InitListState(VO_Context* context) {
  context->listBase = 0;
  // The pointer is cleared without a release, so this has to run before a namespace is attached.
  context->listNamespace = nullptr;
  context->compilingList = nullptr;
  context->listWriteCursor = nullptr;
}
