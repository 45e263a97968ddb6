// Placeholder executors and size routines for the records that later work executes: the image,
// map and array records (and glDrawPixels), the texture images of lists and prepared pixel
// rectangles. No compile routine writes these records yet; each entry is replaced by the real
// executor (VO_ExecuteBitmap, VO_ExecuteTexImage2D, VO_ExecuteDrawPixelsPrepared ...) when its
// work lands, and this file goes with the last of them.
#pragma once

#include <cstdint>

// The last opcode a placeholder executor was reached with, and how often.
extern uint32_t vo_placeholderListOpcode;
extern uint32_t vo_placeholderListCalls;

void VO_Placeholder_NoteListRecord(uint32_t opcode);

// Performs nothing; returns the record's argument bytes as its size routine gives them.
template <uint32_t Opcode, uint32_t (*Size)(const uint8_t*)>
uint32_t VO_Placeholder_ExecuteListRecord(const uint8_t* args) {
  VO_Placeholder_NoteListRecord(Opcode);
  return Size(args);
}

// The map records' sizes need the evaluators' component counts; 0 until they exist.
inline uint32_t VO_Placeholder_MapRecordBytes(const uint8_t* /*args*/) { return 0; }
