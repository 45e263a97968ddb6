// Buffer descriptors: the storage of the software copies and the colour-buffer set-up.
#include "buffers.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "context.h"
#include "memory.h"
#include "read_pixels.h"
#include "accum_buffer.h"

namespace {

// Where the first storage of a buffer is tagged as made.
constexpr const char* kSourceFile = "buffers";
constexpr int kSourceLine = 57;

// The largest block the memory routines can be asked for.
constexpr uint64_t kMaxStorageBytes = UINT32_MAX;

constexpr int32_t kChannelMaximum = 255;
constexpr float kChannelScale = 255.0f;

// Rounds up to a multiple of the element size, which must not be 0 because it divides. With size
// 4, address 10 moves on by 2 to 12; the outer remainder keeps an address already at 12 from
// moving on by 4.
void* AlignUp(void* block, int32_t elementSize) {
  const uintptr_t address = reinterpret_cast<uintptr_t>(block);
  const uintptr_t size = static_cast<uintptr_t>(elementSize);
  return reinterpret_cast<void*>(address + (size - address % size) % size);
}

}  // namespace

// The spare elementSize - 1 bytes absorb the rounding of the data pointer: 10 x 10 elements of 4
// bytes need 101 * 4 - 1 = 403, that is 400 plus 3. The product is taken in 64 bits, so 65536 x
// 65536 does not wrap to 0.
uint64_t VO_BufferBytesNeeded(int32_t elementSize, int32_t width, int32_t height) {
  const uint64_t pixels = uint64_t(std::max(width, 0)) * uint64_t(std::max(height, 0));
  return (pixels + 1) * uint64_t(std::max(elementSize, 1)) - 1;
}

bool VO_ResizeAncillaryBuffer(VO_Buffer* buffer, int32_t width, int32_t height) {
  buffer->width = std::max(width, 0);
  buffer->height = std::max(height, 0);
  const uint64_t needed = VO_BufferBytesNeeded(buffer->elementSize, width, height);
  if (needed <= buffer->allocationSize) {
    // Without a block the recorded size is 0, so null gets here only when nothing is needed, as
    // for an empty buffer of 1-byte elements.
    return buffer->allocation != nullptr || needed == 0;
  }
  // Must precede the narrowing to 32 bits, which would turn an oversized request into a small
  // block.
  if (needed > kMaxStorageBytes) {
    VO_FreeBufferStorage(buffer);
    VO_RecordFirstError(GL_OUT_OF_MEMORY);
    return false;
  }
  const uint32_t bytes = static_cast<uint32_t>(needed);
  void* block = buffer->allocation == nullptr
                    ? VO_AllocMemoryTagged(bytes, kSourceFile, kSourceLine)
                    : VO_ReallocMemory(buffer->allocation, 0, bytes);
  if (block == nullptr) {
    // A failed reallocation leaves the old block, now too small: let it go with the rest.
    VO_FreeBufferStorage(buffer);
    return false;
  }
  // Read before the fields below change. Growing from 403 to 803 bytes clears the 400 from offset
  // 403 on.
  const uint32_t kept = buffer->allocation == nullptr ? 0 : buffer->allocationSize;
  std::memset(static_cast<uint8_t*>(block) + kept, 0, bytes - kept);
  buffer->allocation = block;
  buffer->allocationSize = bytes;
  // Derived anew because a reallocation may move the block.
  buffer->data = AlignUp(block, std::max(buffer->elementSize, 1));
  return true;
}

void VO_FreeBufferStorage(VO_Buffer* buffer) {
  VO_FreeMemory(buffer->allocation);
  buffer->allocation = nullptr;
  buffer->data = nullptr;
  // The zero size makes the next non-empty resize allocate again.
  buffer->allocationSize = 0;
}

void VO_SetBufferResizeMethod(VO_Buffer* buffer, VO_Context* owner) {
  buffer->context = owner;
  buffer->methods.color.readRow = VO_HwReadColorRectFloat;
}

uint32_t VO_ColorIndexMask(int32_t colorBits) {
  // Shifting a 32-bit one by 32 places is undefined, hence the separate case; 8 bits give 255.
  if (colorBits >= 32) {
    return 0xffffffff;
  }
  return colorBits <= 0 ? 0 : (1u << colorBits) - 1;
}

void VO_InitIndexBuffer(VO_Context* context, VO_Buffer* buffer) {
  VO_SetBufferResizeMethod(buffer, context);
  buffer->kind = VO_BUFFER_INDEX;
  buffer->elementSize = 1;
  buffer->mask = VO_ColorIndexMask(context->colorBits);
  buffer->maximum[0] = static_cast<int32_t>(buffer->mask);
  buffer->scale[0] = kChannelScale;
  std::fill(buffer->scale + 1, buffer->scale + 4, 1.0f);
  VO_InitColorBufferMethods(buffer);
}

void VO_InitRgbaBuffer(VO_Context* context, VO_Buffer* buffer) {
  VO_SetBufferResizeMethod(buffer, context);
  buffer->kind = VO_BUFFER_RGBA;
  buffer->elementSize = 4;
  std::fill(std::begin(buffer->maximum), std::end(buffer->maximum), kChannelMaximum);
  std::fill(std::begin(buffer->scale), std::end(buffer->scale), kChannelScale);
  // The maximum of one component, not a mask over the 4-byte pixel.
  buffer->mask = kChannelMaximum;
  // Leaves pointStore unset; the validate method fills it in from the context's mode.
  VO_InitColorBufferMethods(buffer);
}
