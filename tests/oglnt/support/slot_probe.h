// A recording routine for every family and command: the probe tables of the dispatch tests hold
// them, so a test sees which command reached which slot, and through which family.
#pragma once

#include <cstdint>
#include <vector>

#include "dispatch_table.h"

namespace dispatch_test {

struct ProbeCall {
  VO_Family family;
  uint32_t command;
};

// Every probe call since the last ResetProbeCalls, in order.
inline std::vector<ProbeCall> probeCalls;

inline void ResetProbeCalls() { probeCalls.clear(); }

template <VO_Family Family, uint32_t Command, typename Fn = VO_CommandFn<Command>>
struct ProbeRoutine;
template <VO_Family Family, uint32_t Command, typename Result, typename... Args>
struct ProbeRoutine<Family, Command, Result(Args...)> {
  static Result Call(Args...) {
    probeCalls.push_back({Family, Command});
    return Result();
  }
};

}  // namespace dispatch_test
