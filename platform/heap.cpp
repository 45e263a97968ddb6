// The local heap: fixed blocks over malloc, with the accounting and failure injection that
// leak and out-of-memory tests read. Every live block is in the table, so a stray or
// doubly freed pointer is refused instead of being handed to free().
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <unordered_map>

#include "kernel32.h"

namespace {

struct Heap {
  std::mutex lock;
  std::unordered_map<void*, uint32_t> blocks;  // address -> size asked for
  uint32_t liveBytes = 0;
  uint32_t failCountdown = 0;  // 0: off
  uint32_t failAbove = UINT32_MAX;

  // Called under the lock by every allocating call; true when this one must fail.
  bool InjectFailure(uint32_t bytes) {
    if (failCountdown != 0 && --failCountdown == 0) return true;
    return bytes > failAbove;
  }
};

// Never destroyed: blocks may be freed by static destructors and detach code at exit.
Heap& TheHeap() {
  static Heap* heap = new Heap;
  return *heap;
}

HLOCAL Refuse(DWORD error) {
  SetLastError(error);
  return nullptr;
}

}  // namespace

PLATFORM_API HLOCAL WINAPI LocalAlloc(UINT flags, UINT bytes) {
  if ((flags & ~UINT(LMEM_ZEROINIT)) != 0) return Refuse(ERROR_INVALID_PARAMETER);
  Heap& heap = TheHeap();
  std::lock_guard guard(heap.lock);
  if (heap.InjectFailure(bytes)) return Refuse(ERROR_NOT_ENOUGH_MEMORY);
  void* block = (flags & LMEM_ZEROINIT) ? std::calloc(1, bytes ? bytes : 1)
                                        : std::malloc(bytes ? bytes : 1);
  if (block == nullptr) return Refuse(ERROR_NOT_ENOUGH_MEMORY);
  heap.blocks.emplace(block, bytes);
  heap.liveBytes += bytes;
  return block;
}

PLATFORM_API HLOCAL WINAPI LocalReAlloc(HLOCAL block, UINT bytes, UINT flags) {
  if ((flags & ~UINT(LMEM_MOVEABLE | LMEM_ZEROINIT)) != 0) return Refuse(ERROR_INVALID_PARAMETER);
  Heap& heap = TheHeap();
  std::lock_guard guard(heap.lock);
  auto it = heap.blocks.find(block);
  if (it == heap.blocks.end()) return Refuse(ERROR_INVALID_HANDLE);
  if (heap.InjectFailure(bytes)) return Refuse(ERROR_NOT_ENOUGH_MEMORY);
  const uint32_t old = it->second;
  if ((flags & LMEM_MOVEABLE) == 0) {  // a fixed block can only shrink where it is
    if (bytes > old) return Refuse(ERROR_NOT_ENOUGH_MEMORY);
    it->second = bytes;
    heap.liveBytes -= old - bytes;
    return block;
  }
  // A moveable block always moves to a block of exactly the new size, so that a caller
  // keeping the old address, or running past the new end, shows up under the sanitizers.
  void* moved = std::malloc(bytes ? bytes : 1);
  if (moved == nullptr) return Refuse(ERROR_NOT_ENOUGH_MEMORY);
  const uint32_t kept = bytes < old ? bytes : old;
  std::memcpy(moved, block, kept);
  if (flags & LMEM_ZEROINIT) std::memset(static_cast<char*>(moved) + kept, 0, bytes - kept);
  std::free(block);
  heap.blocks.erase(it);
  heap.blocks.emplace(moved, bytes);
  heap.liveBytes = heap.liveBytes - old + bytes;
  return moved;
}

PLATFORM_API HLOCAL WINAPI LocalFree(HLOCAL block) {
  Heap& heap = TheHeap();
  std::lock_guard guard(heap.lock);
  auto it = heap.blocks.find(block);
  if (it == heap.blocks.end()) {
    SetLastError(ERROR_INVALID_HANDLE);
    return block;
  }
  heap.liveBytes -= it->second;
  heap.blocks.erase(it);
  std::free(block);
  return nullptr;
}

namespace platform::heap {

uint32_t LiveBlocks() {
  Heap& heap = TheHeap();
  std::lock_guard guard(heap.lock);
  return static_cast<uint32_t>(heap.blocks.size());
}

uint32_t LiveBytes() {
  Heap& heap = TheHeap();
  std::lock_guard guard(heap.lock);
  return heap.liveBytes;
}

void FailNthCall(uint32_t n) {
  Heap& heap = TheHeap();
  std::lock_guard guard(heap.lock);
  heap.failCountdown = n;
}

void FailAbove(uint32_t bytes) {
  Heap& heap = TheHeap();
  std::lock_guard guard(heap.lock);
  heap.failAbove = bytes;
}

void ResetFailures() {
  Heap& heap = TheHeap();
  std::lock_guard guard(heap.lock);
  heap.failCountdown = 0;
  heap.failAbove = UINT32_MAX;
}

}  // namespace platform::heap
