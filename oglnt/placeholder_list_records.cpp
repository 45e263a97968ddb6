// Placeholder: the glDrawPixels record work replaces this file.
#include "placeholder_list_records.h"

uint32_t vo_placeholderListOpcode;
uint32_t vo_placeholderListCalls;

void VO_Placeholder_NoteListRecord(uint32_t opcode) {
  vo_placeholderListOpcode = opcode;
  ++vo_placeholderListCalls;
}
