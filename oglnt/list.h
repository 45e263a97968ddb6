// Display lists of a share group: the namespace that maps names to lists, the runs of used
// names that glGenLists hands out from, and the chain of record blocks the compile routines
// append to while a list is compiled (glNewList .. glEndList).
#pragma once

#include <cstdint>

#include "gl11.h"

struct VO_Context;
struct VO_StoredList;

inline constexpr uint32_t VO_LIST_HASH_BUCKETS = 1021;
inline constexpr uint32_t VO_LIST_BLOCK_MIN = 4096;  // record bytes of a new block
// Free bytes kept at the write cursor between compile calls: a record of at most this many
// bytes, opcode word included, is written without asking for space.
inline constexpr uint32_t VO_LIST_RECORD_HEADROOM = 84;

// One run of consecutive used names; the chain is sorted, runs never overlap nor touch.
struct VO_ListNameRun {
  VO_ListNameRun* next;
  uint32_t first;
  uint32_t count;
};

// A block of records: the header, then `capacity` record bytes of which `used` are written.
struct VO_ListBlock {
  uint32_t used;
  uint32_t capacity;
  VO_ListBlock* next;

  uint8_t* Records() { return reinterpret_cast<uint8_t*>(this + 1); }
  uint8_t* UsedEnd() { return Records() + used; }
  uint32_t Free() const { return capacity - used; }
};
static_assert(sizeof(VO_ListBlock) == 12);

// One list, also the one being compiled.
struct VO_List {
  uint32_t name;  // never 0
  VO_List* next;  // in the same hash bucket
  VO_ListBlock* firstBlock;
  VO_ListBlock* currentBlock;  // receives the next record while compiled
  VO_StoredList* stored;
};

// The lists of a share group.
struct VO_ListNamespace {
  VO_List** buckets;  // VO_LIST_HASH_BUCKETS chain heads; null until the first list is filed
  VO_ListNameRun* nameRuns;
  int32_t refCount;        // contexts using the namespace
  void* residentTextures;  // resident-texture records of the share group (texture residency's)
  uint32_t residentGeneration;  // counts frees of resident records
  int32_t residentFailedSize;   // an allocation refused since the last free; 0 none
};

// ---- Namespace life cycle (context code) -----------------------------------------------------

// At every context initialisation: the nesting-aware executors into the executor table; list
// base 0, no namespace, nothing compiled.
void VO_InitListState(VO_Context* context);
// A new namespace with one reference, or null with GL_OUT_OF_MEMORY recorded.
VO_ListNamespace* VO_CreateListNamespace(VO_Context* context);
// One more reference to the context's namespace, which is returned.
VO_ListNamespace* VO_ShareListNamespace(VO_Context* context);
// Drops the context's reference; the last one frees every list, the runs and the namespace and
// clears the context's pointer (an earlier one leaves the pointer as it is).
void VO_ReleaseListNamespace(VO_Context* context);

// ---- Lists -------------------------------------------------------------------------------------

// The link holding the list of that name (a bucket head: a hit moves to the front of its
// chain), or null.
VO_List** VO_LookupList(VO_Context* context, uint32_t name);
// Files a list at the head of its bucket; false when the bucket array cannot be had.
bool VO_InsertList(VO_Context* context, VO_List* list);
// Unlinks and frees the list of that name; true when there was one.
bool VO_DeleteListByName(VO_Context* context, uint32_t name);
// Frees a list's blocks, its stored form and the record.
void VO_FreeList(VO_Context* context, VO_List* list);

// ---- Names ---------------------------------------------------------------------------------

void VO_MarkListNameUsed(uint32_t name);
GLuint VO_GenLists(GLsizei n);
void VO_DeleteLists(GLuint first, GLsizei range);
GLboolean VO_IsList(GLuint name);
void VO_ListBase(GLuint base);

// ---- Compilation -----------------------------------------------------------------------------

void VO_NewList(GLuint name, GLenum mode);
void VO_EndList();
// A new empty block of capacity max(n, VO_LIST_BLOCK_MIN), or null.
VO_ListBlock* VO_AllocListBlock(VO_Context* context, uint32_t n);
// The block reallocated to `capacity` record bytes (exact), or that plus a header's worth; its
// possibly new address, or null with the old block unchanged.
VO_ListBlock* VO_ResizeListBlock(VO_Context* context, VO_ListBlock* block, uint32_t capacity,
                                 bool exact);
// At least n free bytes at the write cursor; false when memory ran out and the list was ended.
bool VO_ReserveListSpace(VO_Context* context, uint32_t n);
// Shrinks the blocks of the list being compiled to their used size.
void VO_TrimListBlocks(VO_Context* context);
// Appends {VO_OP_ERROR, code}: raised when the list runs.
void VO_CompileError(GLenum code);
// Ends the compilation whatever the Begin/End state (memory ran out while compiling): the list
// is filed with what it holds and the immediate table is back.
void VO_ForceEndList(VO_Context* context);

// Steps shared by every compile routine once its record is built: writes `bytes` (a multiple
// of 4, opcode word included) at the cursor, extends the stored form over it and keeps the
// headroom free. The caller made sure the bytes fit.
void VO_WriteListRecord(VO_Context* context, const void* record, uint32_t bytes);
// The same for a record the caller wrote at the cursor itself.
void VO_CommitListRecord(VO_Context* context, uint32_t bytes);
// Room for a record of `bytes` and the headroom after it; false when memory ran out and the
// list was ended.
bool VO_MakeRoomForRecord(VO_Context* context, uint32_t bytes);
