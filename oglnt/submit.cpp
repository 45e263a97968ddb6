#include <cassert>
#include <cstring>

#include "command_buffer.h"
#include "context.h"
#include "current_context.h"
#include "device.h"
#include "escape_send.h"
#include "geometry/viewport.h"
#include "kernel32.h"
#include "state_block.h"
#include "thread_info.h"
#include "window_rect.h"
#include "window_state.h"

namespace {

uint32_t* ClientWords(uint32_t address) {
  return reinterpret_cast<uint32_t*>(static_cast<uintptr_t>(address));
}

uint32_t Bytes(const uint32_t* from, const uint32_t* to) {
  return static_cast<uint32_t>(to - from) * 4;
}

// The first header of a batch starting at `write` lies just before its first vertex slot.
uint32_t* FirstPendingHeader(uint32_t* write, const VO_StateBlock& state) {
  return write + state.vertexKickIndex - state.vertexStride;
}

// A batch starts 60 bytes into the buffer's first 32-byte block.
uint32_t* BatchStartIn(uint32_t base) {
  return ClientWords((base & ~31u) + 60);
}

// An empty batch at the write pointer, with its limits and its first header.
void ResetBatch(VO_StateBlock& state) {
  uint32_t* write = state.cmdWrite;
  const uint64_t size = state.cmdBufferSize;
  state.cmdBatchStart = write;
  state.cmdSoftLimit = write + (size * 7 / 8 - VO_CMD_SOFT_RESERVE) / 4;
  state.cmdHardLimit = write + (size - VO_CMD_HARD_RESERVE) / 4;
  state.pendingHeader = FirstPendingHeader(write, state);
  state.cmdFirstHeader = state.pendingHeader + 1;
}

// The display driver reports a moved window in the shared block; it is applied once, here.
void ApplyWindowMove(VO_Device* device, uint32_t sharedInfo) {
  uint32_t* shared = ClientWords(sharedInfo);
  uint32_t& status = shared[VO_SI_STATUS / 4];
  if ((status & VO_SI_STATUS_WINDOW_MOVED) == 0) {
    return;
  }
  status &= ~VO_SI_STATUS_WINDOW_MOVED;
  VO_ScreenRect rect;
  std::memcpy(&rect, &shared[VO_SI_WINDOW_LEFT / 4], sizeof rect);
  if (!VO_WindowRectIsPossible(rect)) {
    return;  // an impossible move is not applied: the window stays where it was
  }
  const int32_t width = rect.right - rect.left;
  const int32_t height = rect.bottom - rect.top;
  VO_DeviceSetWindowRect(device, rect);
  VO_UpdateWindowOrigin(rect.left, rect.top, width, height);
  VO_ValidateViewport(vo_liveState.dirtyFlags);
  VO_ResizeSoftwareBuffers(width, height);
  VO_ResizeAccumBuffer(width, height);
}

// Submissions sent by the process, counted so that contexts sharing a thread's buffers know
// which of them sent last.
uint32_t submitSerial = 0;

}  // namespace

void VO_StartBatch(VO_StateBlock* state, uint32_t base) {
  state->cmdWrite = BatchStartIn(base);
  ResetBatch(*state);
}

void VO_SetSlotLayout(uint32_t stride, uint32_t kickIndex) {
  VO_StateBlock& s = vo_liveState;
  s.vertexStride = stride;
  s.vertexKickIndex = kickIndex;
  s.pendingHeader = FirstPendingHeader(s.cmdWrite, s);
  s.cmdFirstHeader = s.pendingHeader + 1;
}

void VO_SubmitCommandBuffer() {
  // The batch belongs to the process's current context, whichever thread record names it.
  VO_Device* device = vo_currentDevice;
  if (vo_currentContext == nullptr || device == nullptr) {
    return;  // no drawable to send to
  }
  VO_StateBlock& s = vo_liveState;

  // Close the batch: the last header's type ends the chain; an empty batch is a lone
  // closing header, worth sending only for a pending clear or pending output.
  uint32_t* chainStart;
  uint32_t length;
  bool send = true;
  if (s.cmdWrite == s.cmdBatchStart) {
    s.cmdWrite[1 + VO_DMA_HDR_CONTROL] = VO_DMA_LAST;
    chainStart = s.cmdWrite + 1;
    length = 0;
    send = VO_DeviceReadStatus(device) != 0 || (s.dirtyFlags & VO_DIRTY_PENDING_OUTPUT) != 0;
  } else {
    uint32_t& control = s.lastHeader[1 + VO_DMA_HDR_CONTROL];
    control = VO_DMA_LAST | (control & VO_DMA_COUNT_MASK);
    chainStart = s.cmdFirstHeader;
    // The layout changes only between batches: the header kept at placement is the formula's.
    assert(chainStart == FirstPendingHeader(s.cmdBatchStart, s) + 1);
    length = Bytes(chainStart, s.cmdWrite);
  }

  s.cmdBytesSinceYield += s.cmdBufferSize / 4 + Bytes(s.cmdBatchStart, s.cmdWrite);
  if (s.cmdBytesSinceYield > VO_CMD_YIELD_BYTES) {
    Sleep(0);
    s.cmdBytesSinceYield = 0;
  }

  if (send) {
    if ((s.rasterFlags & VO_RF_HOLD_DEVICE) != 0) {
      VO_DeviceHoldRegisters(device, 1);
    }
    const uint32_t finishedWord = s.cmdBufferWords[s.cmdToggle];
    s.cmdSubmitSerial = ++submitSerial;
    s.cmdToggle ^= 1;
    const uint32_t next = s.cmdToggle == 0 ? s.cmdBufferA : s.cmdBufferB;
    s.cmdWrite = BatchStartIn(next);
    s.busBias = s.cmdBufferWords[s.cmdToggle];

    const uint32_t command =
        (s.frameFlags & VO_FF_MARKED_SUBMIT) != 0 ? VO_ESC_SUBMIT_MARKED : VO_ESC_SUBMIT;
    auto packet = VO_NewPacket<VO_SubmitPacket>(command, VO_ESC_MODE_DRAWABLE);
    packet.chainStart = VO_ClientAddress(chainStart);
    packet.chainSecond = packet.chainStart + 4 * finishedWord + 4;
    packet.length = length;
    packet.sharedInfo = s.sharedInfo;
    // A refused batch is lost; the next one starts in the other buffer all the same.
    VO_SendEscape(VO_DcRoute::Current, nullptr, packet);

    ApplyWindowMove(device, s.sharedInfo);
    VO_DeviceHoldRegisters(device, 0);
    ResetBatch(s);
  }

  const bool marked = (s.frameFlags & VO_FF_STIPPLE_TEXTURE) != 0 &&
                      (s.stateFlags & VO_SF_PERSPECTIVE) != 0;
  s.frameFlags = marked ? s.frameFlags | VO_FF_MARKED_SUBMIT : s.frameFlags & ~VO_FF_MARKED_SUBMIT;
}

void VO_TakeNextBuffer(VO_Context* incoming) {
  VO_StateBlock& s = vo_liveState;
  const VO_StateBlock* latest = &s;
  for (const VO_Context* other = vo_contextListHead; other != nullptr; other = other->next) {
    const VO_StateBlock& o = other->saved;
    if (other != incoming && o.cmdBufferA == s.cmdBufferA &&
        o.cmdSubmitSerial > latest->cmdSubmitSerial) {
      latest = &o;
    }
  }
  if (latest == &s || s.cmdBufferSize == 0) return;
  // The buffer after the pair's last submission; the one submitted may still be read.
  s.cmdToggle = latest->cmdToggle;
  s.cmdSubmitSerial = latest->cmdSubmitSerial;
  s.busBias = s.cmdBufferWords[s.cmdToggle];
  VO_StartBatch(&s, s.cmdToggle == 0 ? s.cmdBufferA : s.cmdBufferB);
}
