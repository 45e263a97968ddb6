// Clearing the buffers of the current context.
#include "clear.h"

#include <algorithm>

#include "command_buffer.h"
#include "context.h"
#include "current_context.h"
#include "device.h"
#include "geometry/validation.h"
#include "memory.h"
#include "state_block.h"

namespace {

// Carries out a buffer clear in two halves: the host copies are cleared by the processor at once,
// while colour, depth and stencil are passed to the device as flags. VO_Clear rejects bad calls
// first, then clears the host copies, loads the device's clear values, and last either validates
// the dirty state or submits the command buffer directly. The live state block supplies the
// scissor box and the context the stencil mask and value.
constexpr GLbitfield kClearBits =
    GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_ACCUM_BUFFER_BIT | GL_STENCIL_BUFFER_BIT;
constexpr uint32_t kStencilBits = 0xff;

struct BufferFlag {
  GLbitfield bit;
  uint32_t flag;
};
constexpr BufferFlag kChipBuffers[] = {
    {GL_COLOR_BUFFER_BIT, VO_CLEAR_COLOR},
    {GL_DEPTH_BUFFER_BIT, VO_CLEAR_DEPTH},
    {GL_STENCIL_BUFFER_BIT, VO_CLEAR_STENCIL},
};

uint32_t ChipFlags(GLbitfield mask) {
  uint32_t flags = 0;
  for (const BufferFlag& buffer : kChipBuffers) {
    if ((mask & buffer.bit) != 0) {
      flags |= buffer.flag;
    }
  }
  return flags;
}

// The host stencil copy, which stencil reads and the software path use, is cleared like the
// chip's: within the scissor box while the scissor test is on, through the stencil write mask.
// Its rows run from the top of the window down.
void ClearStencilCopy(const VO_Context* context) {
  const VO_Buffer& stencil = context->stencilBuffer;
  auto* bytes = static_cast<uint8_t*>(stencil.data);
  if (bytes == nullptr) {
    return;
  }
  const VO_StateBlock& s = vo_liveState;
  int64_t left = 0, right = stencil.width, bottom = 0, top = stencil.height;
  if ((s.stateFlags & VO_SF_SCISSOR_TEST) != 0) {
    left = std::max<int64_t>(left, s.scissor[0]);
    // The sum is taken in 64 bits because the box's origin plus its width can exceed 32. A box
    // wholly outside the window leaves right at or below left, so the loops write nothing.
    right = std::min<int64_t>(right, int64_t{s.scissor[0]} + s.scissor[2]);
    bottom = std::max<int64_t>(bottom, s.scissor[1]);
    top = std::min<int64_t>(top, int64_t{s.scissor[1]} + s.scissor[3]);
  }
  const uint8_t writeMask = static_cast<uint8_t>(context->stencilWriteMask & kStencilBits);
  // Masking the clear value here keeps protected bits out of the merge below. With write mask 0x0F
  // and clear value 0x35, value is 0x05, and a stored 0xA2 becomes 0xA5.
  const uint8_t value = static_cast<uint8_t>(context->clearStencil & writeMask);
  for (int64_t y = bottom; y < top; ++y) {
    // Window y counts up from the bottom, so in a 480-row buffer y = 0 is stored row 479.
    uint8_t* row = bytes + (stencil.height - 1 - y) * int64_t{stencil.width};
    for (int64_t x = left; x < right; ++x) {
      row[x] = static_cast<uint8_t>((row[x] & ~writeMask) | value);
    }
  }
}

}  // namespace

void VO_Clear(GLbitfield mask) {
  VO_StateBlock& s = vo_liveState;
  if ((s.stateFlags & VO_SF_IN_BEGIN) != 0) {
    VO_RecordFirstError(GL_INVALID_OPERATION);
    return;
  }
  if (s.renderMode != GL_RENDER) {
    return;
  }
  if ((mask & ~kClearBits) != 0) {
    VO_RecordFirstError(GL_INVALID_VALUE);
    return;
  }
  VO_Context* context = vo_currentContext;
  s.depthReversalCount = 0;
  const uint32_t flags = ChipFlags(mask);
  if ((mask & GL_ACCUM_BUFFER_BIT) != 0 && context->hasAccum != 0) {
    VO_Buffer& accum = context->accumBuffer;
    accum.methods.accum.clear(context, &accum);
  }
  if ((mask & GL_STENCIL_BUFFER_BIT) != 0) {
    ClearStencilCopy(context);
  }
  VO_DeviceLoadClearValues(context->device, 0, 0, flags);
  if ((mask & GL_COLOR_BUFFER_BIT) != 0) {
    s.frameFlags |= VO_FLAG_CHIP_DREW;
  }
  // Read before the pending-output bit is added; afterwards the word is nonzero in every case and
  // the direct submission could never be chosen.
  const bool validate = s.dirtyFlags != 0;
  // The mark makes the submission go out even when the batch holds no packets.
  s.dirtyFlags |= VO_DIRTY_PENDING_OUTPUT;
  if (validate) {
    VO_ValidateAtBegin(s.beginMode);
    s.dirtyFlags = 0;
  } else {
    VO_SubmitCommandBuffer();
    VO_DeviceUpdateRegisters(context->device);
  }
}
