// Steps the compile routines share: the immediate command first in GL_COMPILE_AND_EXECUTE
// mode, the bound on record sizes that come from a caller's count, and the texture-state
// record that a compiled command may make necessary again.
#pragma once

#include <cstdint>

#include "context.h"
#include "dispatch_table.h"

// Records above this many bytes are refused as out of memory before anything is allocated:
// a caller's count must not size an allocation past what the process could hold.
inline constexpr int64_t VO_LIST_RECORD_CAP = int64_t{1} << 30;

// In GL_COMPILE_AND_EXECUTE mode the immediate command runs first.
template <uint32_t Command, typename... Args>
void VO_ExecuteFirst(const VO_Context* context, Args... args) {
  if (context->listMode == GL_COMPILE_AND_EXECUTE) {
    VO_SlotRoutine<vo_glCommands[Command].slot>(context->execDispatch)(args...);
  }
}

// A compiled command may change texture state: the next compiled glBegin records the
// texture-state pass first. Nothing when the compilation has ended.
void VO_ForgetTextureState(VO_Context* context);
