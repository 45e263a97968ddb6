// The stored form of a display list: the run of records the list executes, and what the list
// owns outside its blocks. Created at glNewList, extended by every record, finished at
// glEndList and freed with the list.
#pragma once

#include <cstdint>

struct VO_ArraySnapshot;
struct VO_Context;
struct VO_DrawPixelsRecord;
struct VO_List;
struct VO_TextureImage;

// A run of records: from the first record's opcode word to just past the last one noted. The
// records start in the list's first block and may go on through the following blocks.
struct VO_ListNode {
  VO_ListNode* next;
  uint8_t* first;
  uint8_t* end;
};

// Bit of VO_StoredList::flags: a texture-state record was written and nothing that may change
// texture state was compiled since.
inline constexpr uint32_t VO_STORED_TEXTURE_STATE_RECORDED = 0x1;

struct VO_StoredList {
  uint32_t name;
  uint32_t flags;
  VO_ListNode* firstRun;  // a list has at most one run; none before its first record
  VO_ListNode* lastRun;
  VO_TextureImage* images;            // made while the list was compiled (the list owns them)
  VO_ArraySnapshot* arraysFirst;      // captured by the list's array records (the list owns them)
  VO_ArraySnapshot* arraysLast;
  VO_DrawPixelsRecord* pixelRecords;  // its prepared glDrawPixels records (the list owns them)
};

// At glNewList: a zero-filled stored form, or null when memory runs out.
VO_StoredList* VO_CreateStoredList(uint32_t name);
// After each record of the list being compiled: the run covers it. False when the run could
// not be made for the list's first record: the compilation was then ended.
bool VO_NoteListRecord(uint8_t* record, uint8_t* cursor);
// At glEndList, after the blocks were trimmed.
void VO_FinishStoredList(VO_Context* context, VO_List* list);
// A block holding records moved from [oldStart, oldEnd] to newStart: run bounds inside it
// (both ends included) move with it.
void VO_RelocateListNodes(VO_List* list, uintptr_t oldStart, uintptr_t oldEnd, uint8_t* newStart);
// Appends a snapshot captured for the list being compiled to its chain: the list owns it.
void VO_ChainArraySnapshot(VO_Context* context, VO_ArraySnapshot* snapshot);
// With the list: its texture images, its snapshots, its pixel records and its run.
void VO_FreeStoredList(VO_Context* context, VO_List* list);
