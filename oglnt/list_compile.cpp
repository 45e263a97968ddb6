// Compiling a list: glNewList and glEndList, the record blocks the compile routines append to
// (headroom kept at the cursor, a fresh block or a grown one when short, trimmed at the end),
// and the error record.
#include <cstring>

#include "context.h"
#include "current_context.h"
#include "list.h"
#include "list_compile_steps.h"
#include "list_opcodes.h"
#include "list_stored.h"
#include "memory.h"
#include "path_select.h"
#include "state_block.h"
#include "state_words.h"

namespace {

// Builds one list at a time per context. glNewList creates the list unfiled and sets the write
// cursor; compile routines then make room if a record is large, write it at the cursor and commit
// it, which tops up the headroom. The stored form keeps addresses into the blocks, so a block that
// moves when resized must have those addresses shifted. Ending files the list in place of an older
// one of that name, trims its blocks and goes back to immediate dispatch. Running out of block
// space takes the same ending, so any step that reserves space can finish the compilation.
bool InBegin() { return (vo_liveState.stateFlags & VO_SF_IN_BEGIN) != 0; }

// A block moved from `old` (its records' former address) to `block`: the link that held it
// and the stored form's run bounds follow.
void Relink(VO_List* list, VO_ListBlock** link, uintptr_t oldRecords, VO_ListBlock* block) {
  *link = block;
  // An empty block has no records that the stored form could point at.
  if (block->used > 0) {
    VO_RelocateListNodes(list, oldRecords, oldRecords + block->used, block->Records());
  }
}

uintptr_t RecordsAddress(VO_ListBlock* block) {
  // Taken as an integer before a resize, since the old pointer must not be used once the block has
  // moved.
  return reinterpret_cast<uintptr_t>(block) + sizeof(VO_ListBlock);
}

// For a list in no bucket, which VO_DeleteListByName could not find.
void FreeUnfiled(VO_Context* context, VO_List* list) { VO_FreeList(context, list); }

}  // namespace

VO_ListBlock* VO_AllocListBlock(VO_Context* /*context*/, uint32_t n) {
  const uint32_t capacity = n > VO_LIST_BLOCK_MIN ? n : VO_LIST_BLOCK_MIN;
  auto* block =
      static_cast<VO_ListBlock*>(VO_AllocMemory(size_t{sizeof(VO_ListBlock)} + capacity));
  if (block != nullptr) *block = {0, capacity, nullptr};
  return block;
}

VO_ListBlock* VO_ResizeListBlock(VO_Context* /*context*/, VO_ListBlock* block, uint32_t capacity,
                                 bool exact) {
  // The header always stays: a block trimmed to no record bytes is not freed.
  const uint64_t bytes =
      uint64_t{sizeof(VO_ListBlock)} + capacity + (exact ? 0 : sizeof(VO_ListBlock));
  // The sum is made in 64 bits so that it cannot wrap to a small size before this test.
  if (bytes > UINT32_MAX) {
    VO_RecordFirstError(GL_OUT_OF_MEMORY);
    return nullptr;
  }
  auto* resized = static_cast<VO_ListBlock*>(VO_ReallocMemory(block, 0, static_cast<size_t>(bytes)));
  // An inexact resize gains the spare 12 bytes as capacity: asking for 5096 gives 5108.
  if (resized != nullptr) resized->capacity = static_cast<uint32_t>(bytes - sizeof(VO_ListBlock));
  return resized;
}

void VO_NewList(GLuint name, GLenum mode) {
  VO_Context* context = vo_currentContext;
  if (InBegin() || context->compilingList != nullptr) {
    VO_RecordFirstError(GL_INVALID_OPERATION);
    return;
  }
  if (name == 0) {
    VO_RecordFirstError(GL_INVALID_VALUE);
    return;
  }
  if (mode != GL_COMPILE && mode != GL_COMPILE_AND_EXECUTE) {
    VO_RecordFirstError(GL_INVALID_ENUM);
    return;
  }
  auto* list = static_cast<VO_List*>(VO_AllocZeroed(1, sizeof(VO_List)));
  if (list == nullptr) return;
  list->name = name;
  list->firstBlock = list->currentBlock = VO_AllocListBlock(context, 0);
  if (list->firstBlock != nullptr) list->stored = VO_CreateStoredList(name);
  // One test covers both failures, because `stored` is still null when the block could not be had.
  if (list->stored == nullptr) {
    FreeUnfiled(context, list);
    return;
  }
  context->listMode = mode;
  context->compilingList = list;
  context->listWriteCursor = list->firstBlock->Records();
  // Comes after the compile state is set. An older list of this name stays filed until the
  // compilation ends.
  VO_SelectDispatch(context, 1);
}

void VO_ForceEndList(VO_Context* context) {
  VO_List* list = context->compilingList;
  // The old list goes first, since VO_InsertList does not check for duplicates.
  VO_DeleteListByName(context, list->name);
  if (VO_InsertList(context, list)) {
    VO_MarkListNameUsed(list->name);
    // Trimming finds the list through `compilingList`, so that pointer is cleared only afterwards.
    VO_TrimListBlocks(context);
    VO_FinishStoredList(context, list);
  } else {
    FreeUnfiled(context, list);
  }
  context->compilingList = nullptr;
  context->listWriteCursor = nullptr;
  VO_SelectDispatch(context, 1);
}

void VO_EndList() {
  VO_Context* context = vo_currentContext;
  if (InBegin() || context->compilingList == nullptr) {
    VO_RecordFirstError(GL_INVALID_OPERATION);
    return;
  }
  VO_ForceEndList(context);
}

bool VO_ReserveListSpace(VO_Context* context, uint32_t n) {
  VO_List* list = context->compilingList;
  VO_ListBlock** link = &list->firstBlock;
  while ((*link)->next != nullptr) link = &(*link)->next;
  VO_ListBlock* last = *link;
  // A short request leaves the rest of the last block unused and starts a new one; a request of
  // 4096 or more grows the last block instead.
  if (n < VO_LIST_BLOCK_MIN) {
    VO_ListBlock* fresh = VO_AllocListBlock(context, VO_LIST_BLOCK_MIN);
    if (fresh == nullptr) {
      VO_ForceEndList(context);
      return false;
    }
    last->next = fresh;
    list->currentBlock = fresh;
    context->listWriteCursor = fresh->Records();
    return true;
  }
  const uintptr_t oldRecords = RecordsAddress(last);
  VO_ListBlock* grown = VO_ResizeListBlock(context, last, last->used + n, false);
  if (grown == nullptr) {
    VO_ForceEndList(context);
    return false;
  }
  // `link` is the pointer that held the block, either the list's first or the previous block's
  // next, and must follow the move.
  if (grown != last) Relink(list, link, oldRecords, grown);
  list->currentBlock = grown;
  context->listWriteCursor = grown->UsedEnd();
  return true;
}

void VO_TrimListBlocks(VO_Context* context) {
  VO_List* list = context->compilingList;
  for (VO_ListBlock** link = &list->firstBlock; *link != nullptr; link = &(*link)->next) {
    VO_ListBlock* block = *link;
    // A block that cannot be shrunk stays as it is, still valid with its spare bytes.
    if (block->capacity == block->used) continue;
    const uintptr_t oldRecords = RecordsAddress(block);
    VO_ListBlock* trimmed = VO_ResizeListBlock(context, block, block->used, true);
    if (trimmed != nullptr && trimmed != block) Relink(list, link, oldRecords, trimmed);
  }
  // No block takes further records once trimmed.
  list->currentBlock = nullptr;
}

void VO_CommitListRecord(VO_Context* context, uint32_t bytes) {
  VO_ListBlock* block = context->compilingList->currentBlock;
  uint8_t* at = context->listWriteCursor;
  block->used += bytes;
  context->listWriteCursor = at + bytes;
  if (!VO_NoteListRecord(at, context->listWriteCursor)) return;
  // With 4020 of 4096 bytes used, 76 are free, so a new block is started. If that fails the list
  // is ended and `compilingList` is null, so callers must read it again.
  if (block->Free() < VO_LIST_RECORD_HEADROOM) {
    VO_ReserveListSpace(context, VO_LIST_RECORD_HEADROOM);
  }
}

void VO_WriteListRecord(VO_Context* context, const void* record, uint32_t bytes) {
  std::memcpy(context->listWriteCursor, record, bytes);
  VO_CommitListRecord(context, bytes);
}

bool VO_MakeRoomForRecord(VO_Context* context, uint32_t bytes) {
  const VO_ListBlock* block = context->compilingList->currentBlock;
  // A record of 100 bytes needs 184 free. Records within the headroom can skip this call, since
  // each commit restores it.
  if (uint64_t{block->Free()} >= uint64_t{bytes} + VO_LIST_RECORD_HEADROOM) return true;
  return VO_ReserveListSpace(context, bytes + VO_LIST_RECORD_HEADROOM);
}

void VO_ForgetTextureState(VO_Context* context) {
  // Does nothing when no list is being compiled; during a compilation `stored` is never null, as
  // VO_NewList does not start without it.
  if (context->compilingList != nullptr) {
    context->compilingList->stored->flags &= ~VO_STORED_TEXTURE_STATE_RECORDED;
  }
}

void VO_CompileError(GLenum code) {
  const uint32_t record[2] = {VO_OP_ERROR, code};
  // The 8 bytes fit the headroom, so no room is asked for. A list must be under compilation.
  VO_WriteListRecord(vo_currentContext, record, sizeof record);
}
