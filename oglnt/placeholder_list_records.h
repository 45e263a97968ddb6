// Placeholder executor for the pixel-image records (opcodes 172 and 210) until the glDrawPixels
// work lands with VO_ExecuteDrawPixelsPrepared; this file goes with it.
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
