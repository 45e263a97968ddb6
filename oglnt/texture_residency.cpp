/*
 * Brings the texture about to be drawn into board memory and tells the device where its levels
 * lie. VO_ProcessTextureState finds a matching record in the share group's list or makes one,
 * evicting old records if needed, and otherwise sets a fallback reason. The list is kept in order
 * of use: a lookup hit or a new record goes to the front, and eviction frees from the tail. The
 * list namespace also holds a generation, raised when a record is freed so that other contexts
 * reload their offsets, and the size of the last refused request.
 */
#include "texture_residency.h"

#include "command_buffer.h"
#include "context.h"
#include "current_context.h"
#include "device.h"
#include "enable.h"
#include "escape_senders.h"
#include "fallback.h"
#include "list.h"
#include "memory.h"
#include "soft/texturing.h"
#include "state_block.h"
#include "state_words.h"
#include "texture_images.h"
#include "texture_objects.h"

namespace {

// Gives the address of the head field, so that callers can push and unlink through the same kind
// of link as a record's next.
VO_ResidentTexture** HeadOf(VO_ListNamespace* space) {
  return reinterpret_cast<VO_ResidentTexture**>(&space->residentTextures);
}

// The levels that must lie in board memory for the minification filter.
int32_t LevelCount(const VO_Texture& texture, GLenum minFilter) {
  // Without mipmapping only level 0 is needed. Otherwise the chain goes down to one texel: a
  // larger side of 256 has log2Largest 8 and needs 9 levels.
  return minFilter == GL_NEAREST || minFilter == GL_LINEAR ? 1 : texture.log2Largest + 1;
}

// The texture stays out of board memory: the primitives go the way of a texture that cannot be
// made resident, and the next glBegin looks again.
void LeaveNotResident(VO_Context* context) {
  VO_SetFallbackReason(context, VO_REASON_TEXTURE_NOT_RESIDENT, VO_CLASSES_ALL);
  // Sets again the bit VO_ProcessTextureState has just cleared; otherwise its early return would
  // skip the next attempt.
  context->pathBits |= VO_PATH_BITS_TEXTURES_CHANGED;
  VO_MarkStateChanged(context);
}

// Gives the record's board block back.
void ReturnBlock(VO_Context* context, VO_ResidentTexture* record) {
  if ((record->ownsMemory & 1) != 0) {
    VO_BoardMemoryRequest request{record->boardHandle, record->baseOffset, record->totalSize};
    context->hooks.allocTextureMemory(context, VO_BOARD_RELEASE, &request);
    // Clearing the bit keeps a second call from releasing the same block twice.
    record->ownsMemory &= ~1;
  }
}

void LoadLevels(VO_Context* context, const VO_ResidentTexture& record, int32_t count) {
  VO_ResidentLevelOffsets& levels = vo_liveState.residentLevels;
  levels.count = static_cast<uint32_t>(count);
  // Entries past count keep older offsets, so count must always be stored with them.
  for (int32_t i = 0; i < count; ++i) {
    levels.offsets[i] = static_cast<uint32_t>(record.levels[i].boardOffset);
  }
  VO_DeviceSetTextureLevels(context->device, levels.offsets, levels.count);
  vo_liveState.dirtyFlags |= VO_DIRTY_TEXTURE_STATE;
}

// Board memory for the request's size, evicting old records in growing fractions from
// `firstShift` on (below 0: no eviction); false when none.
bool Allocate(VO_Context* context, VO_BoardMemoryRequest* request, int32_t firstShift) {
  // Each round tries to allocate before it evicts. From shift 4 that makes up to six attempts with
  // evictions at 4, 3, 2, 1 and 0 between them; from -1 it is a single attempt.
  for (int32_t shift = firstShift;; --shift) {
    // Success is recognised by the hook replacing this value, so it must be set again before each
    // attempt.
    request->offset = VO_NO_BOARD_OFFSET;
    // A nonzero result ends the search at once, without evicting anything more.
    if (context->hooks.allocTextureMemory(context, VO_BOARD_ALLOCATE, request) != 0) {
      return false;
    }
    if (request->offset != VO_NO_BOARD_OFFSET) {
      return true;
    }
    if (shift < 0) {
      return false;
    }
    VO_EvictResidentTextures(context, shift);
  }
}

// Makes the texture resident with `count` levels; null when it cannot be.
VO_ResidentTexture* MakeResident(VO_Context* context, VO_ListNamespace* space,
                                 const VO_Texture& texture, int32_t count) {
  // Queued commands may still draw from textures whose blocks are evicted or overwritten below, so
  // they are submitted first.
  VO_SubmitCommandBuffer();
  VO_DeviceUpdateRegisters(context->device);
  int32_t total = 0;
  for (int32_t i = 0; i < count; ++i) {
    // Levels 0 to count - 1 must all have images; the caller has checked completeness.
    total += texture.levels[i].image->tiledSize;
  }
  // After a refusal, as large a block is only asked for again, without evicting, until
  // something is freed.
  const bool refusedBefore =
      space->residentFailedSize != 0 && total >= space->residentFailedSize;
  VO_BoardMemoryRequest request{0, VO_NO_BOARD_OFFSET, total};
  if (!Allocate(context, &request, refusedBefore ? -1 : VO_EVICTION_FIRST_SHIFT)) {
    // The stored size stays the smallest one refused. After a refusal at 1000, a request for 1200
    // leaves it alone, while one for 800 may evict and, if refused, lowers it to 800.
    if (!refusedBefore) {
      space->residentFailedSize = total;
    }
    return nullptr;
  }
  space->residentFailedSize = 0;
  auto* record =
      static_cast<VO_ResidentTexture*>(VO_AllocZeroed(1, sizeof(VO_ResidentTexture)));
  if (record == nullptr) {
    request.size = total;
    // No record will own the block, so it has to go back here.
    context->hooks.allocTextureMemory(context, VO_BOARD_RELEASE, &request);
    return nullptr;
  }
  record->owner = context;
  record->dimension = texture.dimension;
  record->log2Largest = texture.log2Largest;
  record->boardHandle = request.handle;
  record->baseOffset = request.offset;
  record->totalSize = total;
  record->ownsMemory = 1;
  // Level 0 at the top of the block, the smallest level at its base.
  int32_t position = request.offset + total;
  for (int32_t i = 0; i < count; ++i) {
    VO_TextureImage* image = texture.levels[i].image;
    // With base 100 and sizes 64, 16 and 4 the top is 184, and the levels land at 120, 104 and
    // 100.
    position -= image->tiledSize;
    record->levels[i] = {image, 1, position, texture.levels[i].imageId};
    VO_UploadImage(&record->levels[i]);
  }
  record->next = *HeadOf(space);
  *HeadOf(space) = record;
  return record;
}

}  // namespace

VO_ResidentTexture* VO_ResidentTextures(const VO_Context* context) {
  return context->listNamespace != nullptr
             ? static_cast<VO_ResidentTexture*>(context->listNamespace->residentTextures)
             : nullptr;
}

void VO_ProcessTextureState(VO_Context* context) {
  VO_StateBlock& s = vo_liveState;
  const bool texturing = (s.stateFlags & VO_SF_TEXTURING) != 0;
  const bool active1D = texturing && (s.textureEnables & VO_TEXTURE_ENABLE_1D) != 0;
  const bool active2D = texturing && (s.textureEnables & VO_TEXTURE_ENABLE_2D) != 0;
  s.textureActive1D = active1D;
  s.textureActive2D = active2D;
  if (!active1D && !active2D) {
    return;
  }
  VO_ListNamespace* space = context->listNamespace;
  // Records freed by another context of the share group may hold the offsets loaded here.
  const bool stale = space != nullptr && s.residentGeneration != space->residentGeneration;
  if ((context->pathBits & VO_PATH_BITS_TEXTURES_CHANGED) == 0 && !stale) {
    return;
  }
  // Cleared before the work starts, so that LeaveNotResident can set it again on failure.
  context->pathBits &= ~VO_PATH_BITS_TEXTURES_CHANGED;
  // When both targets are enabled, the 2D texture wins.
  const int32_t target = active2D ? VO_TARGET_2D : VO_TARGET_1D;
  VO_Texture* texture = context->boundTextures[target];
  VO_TexParams* live = active2D ? &s.texParams2D : &s.texParams1D;
  VO_SwSetTexture(texture, live);
  context->texParamCopies[target].minFilter = live->minFilter;
  if (!VO_IsTextureComplete(context, texture)) {
    // Drawn untextured; glIsEnabled still answers what the application set.
    s.textureActive1D = s.textureActive2D = 0;
    // An incomplete texture needs no board memory, so a reason left by an earlier texture must not
    // linger.
    VO_ClearFallbackReason(context, VO_REASON_TEXTURE_NOT_RESIDENT, VO_CLASSES_ALL);
    return;
  }
  const int32_t count = LevelCount(*texture, live->minFilter);
  VO_ResidentTexture* record = VO_FindResidentTexture(context, texture, count);
  // Without a list namespace there is nowhere to keep a record, and the texture counts as not
  // resident.
  if (record == nullptr && space != nullptr) {
    record = MakeResident(context, space, *texture, count);
  }
  if (record == nullptr) {
    LeaveNotResident(context);
    return;
  }
  if (space != nullptr) {
    // Read only now because evictions inside MakeResident raise the generation. An earlier value
    // would look stale on the next call.
    s.residentGeneration = space->residentGeneration;
  }
  VO_ClearFallbackReason(context, VO_REASON_TEXTURE_NOT_RESIDENT, VO_CLASSES_ALL);
  LoadLevels(context, *record, count);
}

VO_ResidentTexture* VO_FindResidentTexture(VO_Context* context, const VO_Texture* texture,
                                           int32_t levelCount) {
  if (context->listNamespace == nullptr) {
    return nullptr;
  }
  VO_ResidentTexture** head = HeadOf(context->listNamespace);
  for (VO_ResidentTexture** link = head; *link != nullptr; link = &(*link)->next) {
    VO_ResidentTexture* record = *link;
    // Cheap test first; only records of the same shape have their levels compared.
    if (record->dimension != texture->dimension ||
        record->log2Largest != texture->log2Largest) {
      continue;
    }
    bool same = true;
    for (int32_t i = 0; i < levelCount && same; ++i) {
      // The id is compared too, since a later image could be allocated at an old address. A record
      // holding only level 0 has null images after it and fails a full-chain request, while a
      // full-chain record also serves a request for one level.
      same = record->levels[i].image == texture->levels[i].image &&
             record->levels[i].imageId == texture->levels[i].imageId;
    }
    if (same) {
      *link = record->next;
      // Also correct when the record is already first: the head then briefly holds its successor,
      // which is linked back behind it.
      record->next = *head;
      *head = record;
      return record;
    }
  }
  return nullptr;
}

void VO_FreeResidentTexture(VO_Context* context, VO_ResidentTexture* record) {
  ReturnBlock(context, record);
  if (VO_ListNamespace* space = context->listNamespace) {
    for (VO_ResidentTexture** link = HeadOf(space); *link != nullptr; link = &(*link)->next) {
      if (*link == record) {
        *link = record->next;
        break;
      }
    }
    // Contexts that loaded this record's offsets see the change and look their texture up again.
    ++space->residentGeneration;
    // Freed memory may make room for a size refused before, so eviction is allowed again.
    space->residentFailedSize = 0;
  }
  VO_FreeMemory(record);
}

int32_t VO_EvictResidentTextures(VO_Context* context, int32_t shift) {
  VO_ResidentTexture* record = VO_ResidentTextures(context);
  int32_t count = 0;
  for (VO_ResidentTexture* r = record; r != nullptr; r = r->next) {
    ++count;
  }
  // The shift rounds down: 40 records at shift 4 give 2, but 5 records give 0 until shift 2 frees
  // one. Shift 0 frees them all.
  const int32_t evicted = count >> shift;
  if (evicted == 0) {
    return 0;
  }
  // The oldest `evicted` records are the list's tail.
  for (int32_t i = 0; i < count - evicted; ++i) {
    record = record->next;
  }
  while (record != nullptr) {
    // Must be read before the record is freed.
    VO_ResidentTexture* next = record->next;
    VO_FreeResidentTexture(context, record);
    record = next;
  }
  return evicted;
}

void VO_DetachTextureImage(VO_Context* context, VO_TextureImage* image) {
  for (VO_ResidentTexture* record = VO_ResidentTextures(context); record != nullptr;) {
    bool holds = false;
    // Levels that are not resident hold null here and cannot match an image.
    for (int32_t i = 0; i <= record->log2Largest && i < int32_t{VO_TEXTURE_LEVELS} && !holds; ++i) {
      holds = record->levels[i].image == image;
    }
    if (holds) {
      VO_FreeResidentTexture(context, record);
      // The freed record can no longer be followed, so the search starts again at the head.
      record = VO_ResidentTextures(context);
    } else {
      record = record->next;
    }
  }
  for (VO_Texture* texture : context->boundTextures) {
    if (texture == nullptr) {
      continue;
    }
    for (VO_TextureLevel& level : texture->levels) {
      if (level.image == image) {
        // Clears the id along with the pointer, so no trace of the image is left for a later
        // lookup to compare.
        level = VO_TextureLevel{};
      }
    }
  }
}

// Works on the namespace passed in, not on the context's own, and needs the context for its
// release hook. Generation and refused size are left alone because the namespace itself is going
// away.
void VO_ReleaseResidentTextures(VO_Context* context, VO_ListNamespace* space) {
  VO_ResidentTexture** head = HeadOf(space);
  while (VO_ResidentTexture* record = *head) {
    *head = record->next;
    ReturnBlock(context, record);
    VO_FreeMemory(record);
  }
}
