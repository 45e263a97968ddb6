// Runs a generic routine under a wrapper that does more work only when it succeeded.
#pragma once

#include "gl11.h"
#include "state_block.h"

// False, with the per-call error word cleared, when the routine failed. The word is cleared
// first so that a failure left by an earlier call does not count.
template <typename Generic, typename... Arguments>
bool VO_RunGeneric(Generic generic, Arguments... arguments) {
  vo_liveState.callFailed = GL_NO_ERROR;
  generic(arguments...);
  if (vo_liveState.callFailed != GL_NO_ERROR) {
    vo_liveState.callFailed = GL_NO_ERROR;
    return false;
  }
  return true;
}
