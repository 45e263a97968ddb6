// The DMA command buffer of the current context: chains of register-write packets written
// into one of the channel's two DMA buffers (the command-buffer words of the live state
// block), their submission to the display driver, and the flushes built on it.
//
// A batch starts at its buffer's base rounded down to 32, plus 60 bytes. Each packet's header
// lies in the three words after the previous packet's last data word (`pendingHeader`); the
// first header of a batch sits just before the first vertex slot, where the slot layout puts it.
#pragma once

#include <cstdint>

struct VO_StateBlock;

// Bytes by which the soft and hard limits stop short of a batch's buffer.
inline constexpr uint32_t VO_CMD_SOFT_RESERVE = 320;  // below size x 7/8
inline constexpr uint32_t VO_CMD_HARD_RESERVE = 832;  // below the size
// Counted bytes after which the submission yields the processor.
inline constexpr uint32_t VO_CMD_YIELD_BYTES = 640000;

// Starts an empty batch of `state` at the DMA buffer `base` (a client address): write pointer,
// batch start, limits and the first header for the state's slot layout.
void VO_StartBatch(VO_StateBlock* state, uint32_t base);

// Sets the slot layout of the live block (words per slot and index of the kick word) and
// places the pending header so that the next packet's header lies just before the current
// slot. Only for an empty batch.
void VO_SetSlotLayout(uint32_t stride, uint32_t kickIndex);

// Closes and sends the current batch, and starts the next one in the other buffer. An empty
// batch is sent only while a clear is pending or output is marked pending. Works on the
// process's current context and device; nothing without them.
void VO_SubmitCommandBuffer();

// For a context just made current, whose batch is empty: when another context on the same two
// DMA buffers submitted since this one did, its next batch starts in the buffer after that
// submission, never in the one the display driver may still be reading.
void VO_TakeNextBuffer(struct VO_Context* incoming);

// Submits, brings the register image up to date and sets the slot layout for the current
// texturing and fog state.
void VO_FlushHardware();

// glFlush and glFinish: submit and update the register image. glFinish does not wait for the
// chip. Inside glBegin/glEnd both only record GL_INVALID_OPERATION.
void VO_Flush();
void VO_Finish();
