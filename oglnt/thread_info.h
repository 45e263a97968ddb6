// The per-thread record: every thread of the process that uses the driver has one, kept in
// the thread's OpenGL client slot. It holds the thread's current context and DC, its private
// "display" DC for window-less escapes, and its channel to the display driver.
#pragma once

#include <cstdint>

#include "escape_protocol.h"
#include "win32.h"

struct VO_Context;

struct VO_ThreadInfo {
  VO_Context* currentContext;  // made current by the last DrvSetContext; null when none
  HDC currentDc;               // DC of the last DrvSetContext: drawable escapes go here
  HDC privateDc;               // "display" DC: window-less escapes go here
  VO_ChannelInfo* channel;     // the open-channel reply, kept for the thread's life
};
static_assert(sizeof(VO_ThreadInfo) == 16);

// Smallest DMA buffer the batch limits fit in: a batch's hard limit (size - 832 bytes past its
// start) must not fall below its soft limit (size x 7/8 - 320), which holds from 4096 bytes on.
inline constexpr uint32_t VO_MIN_DMA_BUFFER_BYTES = 4096;
// Limits are computed as signed 32-bit offsets from a buffer's base.
inline constexpr uint32_t VO_MAX_DMA_BUFFER_BYTES = 0x7FFFFFFFu;

// The calling thread's record, or null.
VO_ThreadInfo* VO_GetThreadInfo();

// Creates the calling thread's record, private DC and channel. On any failure the thread is
// left with no record, and nothing that the attach obtained is kept.
BOOL VO_ThreadAttach();

// Closes the channel (unless the current context's state says to keep it), deletes the
// private DC and frees the channel block and the record. Nothing for a thread without one.
void VO_ThreadDetach();

// TRUE when the calling thread has a record, attaching it first if needed: threads that
// existed before the library was loaded get no thread-attach call.
BOOL VO_EnsureThreadInfo();
