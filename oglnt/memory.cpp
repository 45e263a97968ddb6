/*
 * Allocates through the Windows local heap and records GL errors in the live state block. The
 * Block routines wrap the Memory routines, which have already recorded the first error when they
 * return null, and add the per-call failure word. Blocks from here must be released here, because
 * they belong to LocalAlloc.
 */
#include "memory.h"

#include <cstring>

#include "state_block.h"
#include "kernel32.h"

namespace {

// Rounds up to whole words; 0 when the rounded size does not fit the address space.
size_t RoundToWords(size_t size) {
  if (size > SIZE_MAX - 3) {
    return 0;
  }
  // 5 becomes 8 and 8 stays 8; the test above stops sizes whose sum would wrap round.
  return (size + 3) & ~size_t{3};
}

void* OutOfMemory() {
  VO_RecordFirstError(GL_OUT_OF_MEMORY);
  return nullptr;
}

void* BlockFailure() {
  VO_RecordError(GL_OUT_OF_MEMORY);
  return nullptr;
}

}  // namespace

void VO_RecordError(GLenum code) {
  vo_liveState.callFailed = code;
  VO_RecordFirstError(code);
}

void VO_RecordFirstError(GLenum code) {
  // A pending error is kept: after an invalid enum and then an invalid value, callFailed holds the
  // second and errorCode the first.
  if (vo_liveState.errorCode == GL_NO_ERROR) {
    vo_liveState.errorCode = code;
  }
}

void* VO_AllocMemory(size_t size) {
  if (size == 0) {
    return nullptr;
  }
  const size_t rounded = RoundToWords(size);
  if (rounded == 0) {
    return OutOfMemory();
  }
  void* block = LocalAlloc(LMEM_FIXED, rounded);
  return block != nullptr ? block : OutOfMemory();
}

void* VO_AllocMemoryTagged(size_t size, const char* /*file*/, int /*line*/) {
  return VO_AllocMemory(size);
}

void* VO_AllocZeroed(size_t count, size_t size) {
  if (count == 0 || size == 0) {
    return nullptr;
  }
  // Dividing tests the product without overflowing it.
  if (count > SIZE_MAX / size) {
    return OutOfMemory();
  }
  void* block = VO_AllocMemory(count * size);
  if (block != nullptr) {
    std::memset(block, 0, count * size);
  }
  return block;
}

void VO_FreeMemory(void* block) {
  if (block != nullptr) {
    LocalFree(block);
  }
}

void* VO_ResizeMemory(void* block, uint32_t /*mode*/, size_t size) {
  if (block == nullptr) {
    return VO_AllocMemory(size);
  }
  if (size == 0) {
    LocalFree(block);
    return nullptr;
  }
  // LMEM_MOVEABLE lets the block move when it cannot grow in place, so callers must use the
  // returned pointer.
  void* resized = LocalReAlloc(block, size, LMEM_MOVEABLE);
  return resized != nullptr ? resized : OutOfMemory();
}

void* VO_ReallocMemory(void* block, uint32_t mode, size_t size) {
  return VO_ResizeMemory(block, mode, size);
}

void* VO_AllocBlock(size_t size) {
  if (size == 0) {
    return nullptr;
  }
  void* block = VO_AllocMemory(size);
  return block != nullptr ? block : BlockFailure();
}

void* VO_ReallocBlock(void* block, uint32_t mode, size_t size) {
  // Handled here so that the null result for size 0 is not taken for a failure.
  if (size == 0) {
    VO_FreeMemory(block);
    return nullptr;
  }
  void* resized = VO_ResizeMemory(block, mode, size);
  return resized != nullptr ? resized : BlockFailure();
}

void VO_FreeBlock(void* block) {
  VO_FreeMemory(block);
}
