// The texture namespace of a share group: the hash of named objects and the ranges of names
// glGenTextures handed out.
#include <cstdint>

#include "context.h"
#include "current_context.h"
#include "memory.h"
#include "texture_objects.h"

namespace {

// Returns the head by reference so that callers can relink the chain in place. The bucket array
// must already exist.
VO_TextureNameEntry*& Bucket(VO_TextureNamespace* space, GLuint name) {
  return space->buckets[name % VO_TEXTURE_BUCKETS];
}

// Frees every object the hash still holds, with its entry.
void FreeObjects(VO_Context* context, VO_TextureNamespace* space) {
  // The bucket array is made by the first insert, so a namespace that never held an object has
  // none.
  if (space->buckets == nullptr) {
    return;
  }
  for (uint32_t i = 0; i < VO_TEXTURE_BUCKETS; ++i) {
    VO_TextureNameEntry* entry = space->buckets[i];
    while (entry != nullptr) {
      VO_TextureNameEntry* next = entry->next;
      // The levels hang off the texture inside the object, so they go before it. The reference
      // count is not consulted: bindings must have been dropped before this runs.
      VO_FreeTextureLevels(context, &entry->object->texture);
      VO_FreeMemory(entry->object);
      VO_FreeMemory(entry);
      entry = next;
    }
  }
  VO_FreeMemory(space->buckets);
}

void FreeRanges(VO_TextureNamespace* space) {
  VO_TextureNameRange* range = space->usedNames;
  while (range != nullptr) {
    VO_TextureNameRange* next = range->next;
    VO_FreeMemory(range);
    range = next;
  }
}

// One past the last name, in 64 bits so that the sum cannot wrap: first 5 and count 3 give 8.
uint64_t End(const VO_TextureNameRange* range) {
  return uint64_t{range->first} + static_cast<uint32_t>(range->count);
}

// Names are positive signed 32-bit values.
constexpr uint64_t kNameLimit = uint64_t{INT32_MAX} + 1;

VO_TextureNameRange* NewRange(GLuint first, int32_t count, VO_TextureNameRange* next) {
  auto* range = static_cast<VO_TextureNameRange*>(VO_AllocMemory(sizeof(VO_TextureNameRange)));
  if (range != nullptr) {
    *range = {next, first, count};
  }
  return range;
}

}  // namespace

VO_TextureNamespace* VO_CreateTextureNamespace(VO_Context* /*context*/) {
  auto* space = static_cast<VO_TextureNamespace*>(VO_AllocZeroed(1, sizeof(VO_TextureNamespace)));
  if (space != nullptr) {
    space->refCount = 1;
  }
  return space;
}

// Needs a context that already has a namespace. Each call adds a reference that one
// VO_ReleaseTextureNamespace must give back.
VO_TextureNamespace* VO_ShareTextureNamespace(VO_Context* context) {
  ++context->textureNamespace->refCount;
  return context->textureNamespace;
}

// The context loses its pointer in any case; objects, ranges and the record go only with the last
// reference.
void VO_ReleaseTextureNamespace(VO_Context* context) {
  VO_TextureNamespace* space = context->textureNamespace;
  context->textureNamespace = nullptr;
  if (space == nullptr || --space->refCount > 0) {
    return;
  }
  FreeObjects(context, space);
  FreeRanges(space);
  VO_FreeMemory(space);
}

// A hit moves to the front of its bucket, so the result is the address of the bucket's head slot.
// Callers can unlink the entry through it, but another lookup or insert in that bucket may put a
// different entry there.
VO_TextureNameEntry** VO_FindTextureObject(VO_Context* context, GLuint name) {
  VO_TextureNamespace* space = context->textureNamespace;
  if (space == nullptr || space->buckets == nullptr) {
    return nullptr;
  }
  VO_TextureNameEntry*& head = Bucket(space, name);
  for (VO_TextureNameEntry** link = &head; *link != nullptr; link = &(*link)->next) {
    VO_TextureNameEntry* entry = *link;
    if (entry->name != name) {
      continue;
    }
    if (link != &head) {
      *link = entry->next;
      entry->next = head;
      head = entry;
    }
    return &head;
  }
  return nullptr;
}

// Does not look for a duplicate, so a lookup of the name must have missed first. The reference
// held by the hash entry is left for the caller to count.
bool VO_InsertTextureObject(GLuint name, VO_TextureObject* object) {
  VO_TextureNamespace* space = vo_currentContext->textureNamespace;
  if (space->buckets == nullptr) {
    space->buckets = static_cast<VO_TextureNameEntry**>(
        VO_AllocZeroed(VO_TEXTURE_BUCKETS, sizeof(VO_TextureNameEntry*)));
    if (space->buckets == nullptr) {
      return false;
    }
  }
  auto* entry = static_cast<VO_TextureNameEntry*>(VO_AllocMemory(sizeof(VO_TextureNameEntry)));
  if (entry == nullptr) {
    return false;
  }
  VO_TextureNameEntry*& head = Bucket(space, name);
  *entry = {name, head, object};
  head = entry;
  return true;
}

VO_TextureObject* VO_ReferenceTextureObject(VO_Context* context, GLuint name) {
  VO_TextureNameEntry** link = VO_FindTextureObject(context, name);
  if (link == nullptr) {
    return nullptr;
  }
  VO_TextureObject* object = (*link)->object;
  ++object->refCount;
  return object;
}

// The count covers the hash entry and each binding. No entry may still point to the object when it
// reaches zero, since the hash is not touched here.
void VO_ReleaseTextureObject(VO_Context* context, VO_TextureObject* object) {
  if (--object->refCount > 0) {
    return;
  }
  VO_FreeTextureLevels(context, &object->texture);
  VO_FreeMemory(object);
}

// Afterwards the name finds nothing, even while a binding keeps the object alive.
bool VO_DeleteTextureObject(VO_Context* context, GLuint name) {
  VO_TextureNameEntry** link = VO_FindTextureObject(context, name);
  if (link == nullptr) {
    return false;
  }
  VO_TextureNameEntry* entry = *link;
  *link = entry->next;
  // A binding in another context of the share group keeps the object until it lets go.
  VO_ReleaseTextureObject(context, entry->object);
  VO_FreeMemory(entry);
  return true;
}

// The ranges stay sorted with gaps between them, and the first gap after a range that holds n
// consecutive names is used. With ranges 1..3 and 6..10, n = 2 fills 4..5 and merges all into
// 1..10, while n = 3 does not fit and starts at 11.
bool VO_AllocTextureNames(VO_TextureNamespace* space, int32_t n, GLuint* names) {
  uint64_t start = 1;
  VO_TextureNameRange* range = space->usedNames;
  if (range == nullptr) {
    space->usedNames = NewRange(1, n, nullptr);
    if (space->usedNames == nullptr) {
      return false;
    }
  } else {
    bool placed = false;
    start = End(range);
    while (start + static_cast<uint32_t>(n) <= kNameLimit && range->next != nullptr &&
           start + static_cast<uint32_t>(n) >= range->next->first) {
      VO_TextureNameRange* next = range->next;
      if (start + static_cast<uint32_t>(n) == next->first) {
        range->count += n + next->count;
        range->next = next->next;
        VO_FreeMemory(next);
        placed = true;
        break;
      }
      range = next;
      start = End(range);
    }
    // The end is exclusive, so name 2147483647 is still allowed. Past it the array is zeroed and
    // no range has changed.
    if (start + static_cast<uint32_t>(n) > kNameLimit) {
      for (int32_t i = 0; i < n; ++i) {
        names[i] = 0;
      }
      VO_RecordFirstError(GL_OUT_OF_MEMORY);
      return false;
    }
    if (!placed) {
      range->count += n;
    }
  }
  for (int32_t i = 0; i < n; ++i) {
    names[i] = static_cast<GLuint>(start + static_cast<uint32_t>(i));
  }
  return true;
}

void VO_ReleaseTextureNames(VO_Context* context, GLuint first, uint32_t count) {
  VO_TextureNamespace* space = context->textureNamespace;
  if (count == 0) {
    return;
  }
  const uint64_t end = uint64_t{first} + count;
  // Every name of the run that has an object loses it, whether or not it was generated.
  for (uint64_t name = first; name < end; ++name) {
    VO_DeleteTextureObject(context, static_cast<GLuint>(name));
  }
  VO_TextureNameRange** link = &space->usedNames;
  // Because the ranges are sorted, the walk can stop at the first one that starts at or past the
  // end of the run.
  while (*link != nullptr && (*link)->first < end) {
    VO_TextureNameRange* range = *link;
    const uint64_t rangeEnd = End(range);
    if (rangeEnd <= first) {
      link = &range->next;
      continue;
    }
    // A range wholly inside the run is dropped; 5..10 with 3..6 released keeps 7..10.
    if (range->first >= first) {
      if (rangeEnd <= end) {
        *link = range->next;
        VO_FreeMemory(range);
        continue;
      }
      range->count = static_cast<int32_t>(rangeEnd - end);
      range->first = static_cast<GLuint>(end);
      return;
    }
    // The run lies inside the range: releasing 4..6 from 1..10 leaves 1..3 and a new tail 7..10.
    if (rangeEnd > end) {
      // Without room for the tail the range stays whole: its released names are not reused.
      VO_TextureNameRange* tail =
          NewRange(static_cast<GLuint>(end), static_cast<int32_t>(rangeEnd - end), range->next);
      if (tail != nullptr) {
        range->count = static_cast<int32_t>(first - range->first);
        range->next = tail;
      }
      return;
    }
    // Only the upper part overlaps: 1..5 with 4..8 released keeps 1..3, and the next range may be
    // hit too.
    range->count = static_cast<int32_t>(first - range->first);
    link = &range->next;
  }
}
