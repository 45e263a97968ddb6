// The stored form of a list: its record run, made at the first record and moved with the
// blocks, and what the list owns.
#include "list_stored.h"

#include "context.h"
#include "geometry/client_arrays.h"
#include "current_context.h"
#include "list.h"
#include "memory.h"
#include "list_packer.h"
#include "texture_image.h"
#include "texture_images.h"
#include "qor/vop_pixel.h"

VO_StoredList* VO_CreateStoredList(uint32_t name) {
  VO_Context* context = vo_currentContext;
  auto* stored = static_cast<VO_StoredList*>(VO_AllocZeroed(1, sizeof(VO_StoredList)));
  if (stored == nullptr) return nullptr;
  stored->name = name;
  context->hooks.listCreateHook(context, stored);
  context->hooks.perCallHook(context);
  return stored;
}

bool VO_NoteListRecord(uint8_t* record, uint8_t* cursor) {
  VO_Context* context = vo_currentContext;
  VO_StoredList* stored = context->compilingList->stored;
  VO_ListNode* run = stored->firstRun;
  if (run == nullptr) {
    // A run made for a later record would not start in the first block: without its run the
    // list is ended here and runs nothing.
    run = static_cast<VO_ListNode*>(VO_AllocZeroed(1, sizeof(VO_ListNode)));
    if (run == nullptr) {
      VO_ForceEndList(context);
      return false;
    }
    stored->firstRun = stored->lastRun = run;
  }
  if (run->first == nullptr) run->first = record;
  run->end = cursor;
  return true;
}

void VO_FinishStoredList(VO_Context* context, VO_List* list) {
  VO_StoredList* stored = list->stored;
  if (stored->lastRun != nullptr) context->hooks.listNodeCloseHook(context, stored->lastRun);
  VO_PackVertexRuns(list);
  context->hooks.listFinishHook(context, stored);
}

void VO_RelocateListNodes(VO_List* list, uintptr_t oldStart, uintptr_t oldEnd, uint8_t* newStart) {
  // Addresses of a block that may already be freed are compared as integers only.
  auto move = [&](uint8_t*& p) {
    const uintptr_t at = reinterpret_cast<uintptr_t>(p);
    if (p != nullptr && at >= oldStart && at <= oldEnd) p = newStart + (at - oldStart);
  };
  for (VO_ListNode* run = list->stored->firstRun; run != nullptr; run = run->next) {
    move(run->first);
    move(run->end);
  }
}

void VO_ChainArraySnapshot(VO_Context* context, VO_ArraySnapshot* snapshot) {
  VO_StoredList* stored = context->compilingList->stored;
  if (stored->arraysLast != nullptr) {
    stored->arraysLast->link = snapshot;
  } else {
    stored->arraysFirst = snapshot;
  }
  stored->arraysLast = snapshot;
}

void VO_FreeStoredList(VO_Context* context, VO_List* list) {
  VO_StoredList* stored = list->stored;
  context->hooks.listFreeHook(context, stored);
  for (VO_TextureImage* image = stored->images; image != nullptr;) {
    VO_TextureImage* next = image->nextInList;
    VO_ReleaseListTextureImage(context, image);
    image = next;
  }
  for (VO_ArraySnapshot* snapshot = stored->arraysFirst; snapshot != nullptr;) {
    VO_ArraySnapshot* next = snapshot->link;
    VO_FreeArraySnapshot(snapshot);
    snapshot = next;
  }
  VO_FreeDrawPixelsRecords(stored->pixelRecords);
  VO_ListNode* run = stored->firstRun;
  while (run != nullptr) {
    VO_ListNode* next = run->next;
    context->hooks.listNodeFreeHooks[0](context, run);
    VO_FreeMemory(run);
    run = next;
  }
  VO_FreeMemory(stored);
  list->stored = nullptr;
}
