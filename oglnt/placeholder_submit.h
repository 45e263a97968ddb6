// Placeholder until command-buffer submission lands (that work replaces this header and
// placeholder_submit.cpp, and callers switch to VO_SubmitCommandBuffer).
#pragma once

#include <cstdint>

// Stands in for VO_SubmitCommandBuffer: sends nothing, only records the call.
void VO_Placeholder_SubmitCommandBuffer();

// Calls recorded so far, and an optional observer run at each call (tests use it to see
// what the submission would find).
extern uint32_t vo_placeholderSubmitCalls;
extern void (*vo_placeholderSubmitObserver)();
