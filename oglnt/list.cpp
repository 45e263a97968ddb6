// The list namespace of a share group: its life cycle, the hash of filed lists, and the runs of
// used names behind glGenLists, glDeleteLists and glIsList. Run ends are computed in 64 bits:
// names are unsigned and a run may end at 0xFFFFFFFF.
#include "list.h"

#include "context.h"
#include "current_context.h"
#include "list_execute.h"
#include "list_stored.h"
#include "memory.h"
#include "texture_residency.h"
#include "state_block.h"
#include "state_words.h"

namespace {

// Keeps two records in the namespace shared by a group of contexts: hash chains that hold the
// lists, and a sorted chain of runs that says which names are taken. They change separately:
// glGenLists touches only the runs, so a used name may have no list behind it, while ending a
// compilation files the list and then marks its name. Deletion walks the runs and frees whatever
// lists the names in them have. Between glBegin and glEnd the GL entry points here record an error
// and change nothing.
bool InBegin() { return (vo_liveState.stateFlags & VO_SF_IN_BEGIN) != 0; }

VO_ListNamespace* Space() { return vo_currentContext->listNamespace; }

uint64_t EndOf(const VO_ListNameRun* run) { return uint64_t{run->first} + run->count; }

// The new run already points at `next`, but the caller links it in only on success, so a failed
// allocation leaves the chain's links as they were.
VO_ListNameRun* NewRun(VO_ListNameRun* next, uint32_t first, uint32_t count) {
  auto* run = static_cast<VO_ListNameRun*>(VO_AllocMemory(sizeof(VO_ListNameRun)));
  if (run != nullptr) *run = {next, first, count};
  return run;
}

// Folds the run after `run` into it when they touch.
void MergeNext(VO_ListNameRun* run) {
  VO_ListNameRun* next = run->next;
  // Example: {first 1, count 4} ends at 5, so a following {5, 2} is folded in and {1, 6} remains.
  if (next != nullptr && uint64_t{next->first} == EndOf(run)) {
    run->count += next->count;
    run->next = next->next;
    VO_FreeMemory(next);
  }
}

void FreeRuns(VO_ListNameRun* run) {
  while (run != nullptr) {
    VO_ListNameRun* next = run->next;
    VO_FreeMemory(run);
    run = next;
  }
}

}  // namespace

// ---- Namespace life cycle ----------------------------------------------------------------

void VO_InitListState(VO_Context* context) {
  VO_InstallCallListExecutors();
  context->listBase = 0;
  // Until a namespace is attached, VO_LookupList and VO_ReleaseListNamespace accept the null
  // pointer; VO_InsertList and the name routines dereference it.
  context->listNamespace = nullptr;
  context->compilingList = nullptr;
  context->listWriteCursor = nullptr;
}

VO_ListNamespace* VO_CreateListNamespace(VO_Context* /*context*/) {
  auto* space = static_cast<VO_ListNamespace*>(VO_AllocZeroed(1, sizeof(VO_ListNamespace)));
  if (space != nullptr) space->refCount = 1;
  return space;
}

VO_ListNamespace* VO_ShareListNamespace(VO_Context* context) {
  // The context must already have a namespace. The count rises here, so whoever stores the
  // returned pointer owes one release for it.
  ++context->listNamespace->refCount;
  return context->listNamespace;
}

void VO_ReleaseListNamespace(VO_Context* context) {
  VO_ListNamespace* space = context->listNamespace;
  if (space == nullptr) return;
  // Only the last reference frees: another context of the group still uses the lists.
  if (space->refCount > 1) {
    --space->refCount;
    return;
  }
  if (space->buckets != nullptr) {
    for (uint32_t i = 0; i < VO_LIST_HASH_BUCKETS; ++i) {
      VO_List* list = space->buckets[i];
      while (list != nullptr) {
        // Read before the list is freed, because the link lives inside it.
        VO_List* next = list->next;
        VO_FreeList(context, list);
        list = next;
      }
    }
    VO_FreeMemory(space->buckets);
  }
  FreeRuns(space->nameRuns);
  VO_ReleaseResidentTextures(context, space);
  VO_FreeMemory(space);
  context->listNamespace = nullptr;
}

// ---- Lists ---------------------------------------------------------------------------------

VO_List** VO_LookupList(VO_Context* context, uint32_t name) {
  VO_ListNamespace* space = context->listNamespace;
  if (space == nullptr || space->buckets == nullptr) return nullptr;
  VO_List** head = &space->buckets[name % VO_LIST_HASH_BUCKETS];
  VO_List** link = head;
  while (*link != nullptr && (*link)->name != name) link = &(*link)->next;
  VO_List* list = *link;
  if (list == nullptr) return nullptr;
  // Moving a hit to the front lets every hit return the bucket head, through which the caller can
  // unlink the list. The link names this list only until the chain changes again.
  if (link != head) {
    *link = list->next;
    list->next = *head;
    *head = list;
  }
  return head;
}

bool VO_InsertList(VO_Context* context, VO_List* list) {
  VO_ListNamespace* space = context->listNamespace;
  if (space->buckets == nullptr) {
    space->buckets = static_cast<VO_List**>(VO_AllocZeroed(VO_LIST_HASH_BUCKETS, sizeof(VO_List*)));
    // On failure the list is untouched and still belongs to the caller.
    if (space->buckets == nullptr) return false;
  }
  // Duplicates are not looked for: a list of the same name must be deleted first, as
  // VO_ForceEndList does, or the older one stays hidden behind the new one.
  VO_List** head = &space->buckets[list->name % VO_LIST_HASH_BUCKETS];
  list->next = *head;
  *head = list;
  return true;
}

bool VO_DeleteListByName(VO_Context* context, uint32_t name) {
  VO_List** link = VO_LookupList(context, name);
  if (link == nullptr) return false;
  VO_List* list = *link;
  *link = list->next;
  VO_FreeList(context, list);
  return true;
}

// Does not unlink, so a filed list must leave its bucket first. A null block chain or stored form
// is accepted, which lets VO_NewList drop a half-built list.
void VO_FreeList(VO_Context* context, VO_List* list) {
  VO_ListBlock* block = list->firstBlock;
  while (block != nullptr) {
    VO_ListBlock* next = block->next;
    VO_FreeMemory(block);
    block = next;
  }
  if (list->stored != nullptr) VO_FreeStoredList(context, list);
  VO_FreeMemory(list);
}

// ---- Names ---------------------------------------------------------------------------------

void VO_MarkListNameUsed(uint32_t name) {
  VO_ListNamespace* space = Space();
  const uint64_t n = name;
  VO_ListNameRun* run = space->nameRuns;
  // At least one free name lies between this name and the first run, so it gets a run of its own
  // in front. In 64 bits, n + 1 does not wrap for 0xFFFFFFFF.
  if (run == nullptr || n + 1 < run->first) {
    VO_ListNameRun* made = NewRun(run, name, 1);
    if (made != nullptr) space->nameRuns = made;
    return;
  }
  // The last run whose first - 1 is not above the name, stopping early where the name lies in
  // or right after the run.
  while (run->next != nullptr && n > EndOf(run) && n + 1 >= run->next->first) run = run->next;
  const uint64_t end = EndOf(run);
  if (n >= run->first && n < end) return;
  // No merge with the run before is needed: had the name been that run's end, the walk would have
  // stopped there and grown it from the back instead.
  if (n + 1 == run->first) {
    --run->first;
    ++run->count;
  } else if (n == end) {
    ++run->count;
    MergeNext(run);
  } else {
    // Free names lie on both sides, or this is past the last run, so a separate run keeps the
    // chain sorted and its runs apart.
    VO_ListNameRun* made = NewRun(run->next, name, 1);
    if (made != nullptr) run->next = made;
  }
}

GLuint VO_GenLists(GLsizei n) {
  if (InBegin()) {
    VO_RecordFirstError(GL_INVALID_OPERATION);
    return 0;
  }
  if (n < 0) {
    VO_RecordFirstError(GL_INVALID_VALUE);
    return 0;
  }
  if (n == 0) return 0;
  VO_ListNamespace* space = Space();
  const uint64_t count = static_cast<uint64_t>(n);
  if (space->nameRuns == nullptr) {
    // Names start at 1 because 0 is the failure result.
    space->nameRuns = NewRun(nullptr, 1, static_cast<uint32_t>(n));
    return space->nameRuns != nullptr ? 1 : 0;
  }
  // First fit, looking only behind each run; free names before the first run are not handed out.
  // With runs {1, 3} and {6, 2}, n = 2 fills 4 and 5 exactly, returns 4 and merges all into {1,
  // 7}; n = 3 does not fit there and returns 8.
  for (VO_ListNameRun* run = space->nameRuns; run != nullptr; run = run->next) {
    const uint64_t end = EndOf(run);
    // Names are handed out below 2^31 only.
    if (end + count - 1 > 0x7FFFFFFFu) return 0;
    VO_ListNameRun* next = run->next;
    if (next == nullptr || next->first > end + count) {
      run->count += static_cast<uint32_t>(n);
      return static_cast<GLuint>(end);
    }
    if (next->first == end + count) {
      run->count += static_cast<uint32_t>(n);
      MergeNext(run);
      return static_cast<GLuint>(end);
    }
  }
  return 0;
}

void VO_DeleteLists(GLuint first, GLsizei range) {
  if (InBegin()) {
    VO_RecordFirstError(GL_INVALID_OPERATION);
    return;
  }
  if (range < 0) {
    VO_RecordFirstError(GL_INVALID_VALUE);
    return;
  }
  VO_Context* context = vo_currentContext;
  VO_ListNamespace* space = context->listNamespace;
  const uint64_t last = uint64_t{first} + static_cast<uint64_t>(range);
  VO_ListNameRun** link = &space->nameRuns;
  // `link` is the pointer that holds the current run, so a run can be removed without knowing its
  // predecessor.
  while (*link != nullptr && (*link)->first < last) {
    VO_ListNameRun* run = *link;
    const uint64_t end = EndOf(run);
    if (end <= first) {
      link = &run->next;
      continue;
    }
    // The part of the run to delete is [lo, hi). Deleting 4 to 6 from {1, 10} gives lo = 4 and hi
    // = 7, leaving {1, 3} and a new tail {7, 4}.
    const uint64_t lo = first > run->first ? uint64_t{first} : uint64_t{run->first};
    const uint64_t hi = last < end ? last : end;
    // Only used names are looked up, so a huge range costs no more than the names taken within it.
    // A name without a list is simply not found.
    for (uint64_t name = lo; name < hi; ++name) {
      VO_DeleteListByName(context, static_cast<uint32_t>(name));
    }
    if (run->first < lo) {
      run->count = static_cast<uint32_t>(lo - run->first);
      if (end > hi) {
        VO_ListNameRun* tail =
            NewRun(run->next, static_cast<uint32_t>(hi), static_cast<uint32_t>(end - hi));
        if (tail != nullptr) run->next = tail;
      }
      link = &run->next;
    } else if (end > hi) {
      run->first = static_cast<uint32_t>(hi);
      run->count = static_cast<uint32_t>(end - hi);
      link = &run->next;
    } else {
      *link = run->next;
      // `link` stays put, as it now holds the run that followed.
      VO_FreeMemory(run);
    }
  }
}

GLboolean VO_IsList(GLuint name) {
  if (InBegin()) {
    VO_RecordFirstError(GL_INVALID_OPERATION);
    return GL_FALSE;
  }
  for (const VO_ListNameRun* run = Space()->nameRuns; run != nullptr; run = run->next) {
    // The runs are sorted, so no later one can hold the name. A name from glGenLists counts as a
    // list even before anything is compiled under it.
    if (run->first > name) return GL_FALSE;
    if (name < EndOf(run)) return GL_TRUE;
  }
  return GL_FALSE;
}

void VO_ListBase(GLuint base) {
  if (InBegin()) {
    VO_RecordFirstError(GL_INVALID_OPERATION);
    return;
  }
  vo_currentContext->listBase = base;
}
