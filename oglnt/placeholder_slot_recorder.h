// Placeholders for the routines that later work writes (the display-list, texture, pixel,
// query, state-setter and geometry routines): each slot, stub or vertex-operations entry whose
// routine does not exist yet holds VO_Placeholder_Routine<family, command>, which records
// that it was reached and returns the zero of its result, raising no error. Each is replaced
// by one line in dispatch_routines.h when its routine lands; this file goes when the last one
// has.
#pragma once

#include <cstdint>

#include "dispatch_table.h"

// One reached placeholder: the family and the proc-table index of its command.
struct VO_PlaceholderCall {
  VO_Family family;
  uint32_t command;
};

// The first VO_PLACEHOLDER_LOG calls since the last reset are kept; the count goes on.
inline constexpr uint32_t VO_PLACEHOLDER_LOG = 64;
extern VO_PlaceholderCall vo_placeholderCalls[VO_PLACEHOLDER_LOG];
extern uint32_t vo_placeholderCallCount;

void VO_Placeholder_RecordCall(VO_Family family, uint32_t command);
void VO_Placeholder_ResetCalls();

template <VO_Family Family, uint32_t Command, typename Fn = VO_CommandFn<Command>>
struct VO_Placeholder_Routine;
template <VO_Family Family, uint32_t Command, typename Result, typename... Args>
struct VO_Placeholder_Routine<Family, Command, Result(Args...)> {
  static Result Call(Args...) {
    VO_Placeholder_RecordCall(Family, Command);
    return Result();
  }
};
