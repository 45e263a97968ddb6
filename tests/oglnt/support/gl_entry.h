// The proc-table entries of the GL commands, called the way an application calls them.
#pragma once

#include <cstdint>

#include "dispatch_table.h"
#include "proc_table.h"

namespace gl_entry {

template <typename Fn>
struct EntryType;
template <typename Result, typename... Args>
struct EntryType<Result(Args...)> {
  using Type = Result(APIENTRY*)(Args...);
};

// The entry of a command: Gl<VO_CMD_Color4f>()(r, g, b, a).
template <uint32_t Command>
auto Gl() {
  return reinterpret_cast<typename EntryType<VO_CommandFn<Command>>::Type>(
      reinterpret_cast<void (*)()>(vo_glProcTable.glDispatchTable[Command]));
}

}  // namespace gl_entry
