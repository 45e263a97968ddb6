// Placeholder: the log of reached placeholder routines; it goes with the last placeholder.
#include "placeholder_slot_recorder.h"

VO_PlaceholderCall vo_placeholderCalls[VO_PLACEHOLDER_LOG];
uint32_t vo_placeholderCallCount = 0;

void VO_Placeholder_RecordCall(VO_Family family, uint32_t command) {
  if (vo_placeholderCallCount < VO_PLACEHOLDER_LOG) {
    vo_placeholderCalls[vo_placeholderCallCount] = {family, command};
  }
  ++vo_placeholderCallCount;
}

void VO_Placeholder_ResetCalls() { vo_placeholderCallCount = 0; }
