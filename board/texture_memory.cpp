/*
 * Hands out board memory first fit from a map of live blocks keyed by offset; there is no free
 * list, so gaps are worked out from the blocks on each allocation. Upload finds its block through
 * the same map. Reset drops the blocks and restarts handles at 1, so a handle kept across it can
 * match a new block.
 */
#include "board/texture_memory.h"

#include <cstring>

#include "board/reason_text.h"
#include "oglnt/escape_protocol.h"

namespace board {

// Rounds up in 64 bits so that a size near 4 GB cannot wrap; 513 bytes take 1024.
uint64_t TextureMemory::Footprint(uint32_t size) {
  return (uint64_t{size} + VO_BOARD_MEMORY_ALIGN - 1) / VO_BOARD_MEMORY_ALIGN *
         VO_BOARD_MEMORY_ALIGN;
}

void TextureMemory::Reset(uint32_t capacity) {
  capacity_ = capacity / VO_BOARD_MEMORY_ALIGN * VO_BOARD_MEMORY_ALIGN;
  full_ = false;
  nextHandle_ = 1;
  blocks_.clear();
  memory_.assign(capacity_, 0);
}

std::optional<BoardBlock> TextureMemory::Allocate(uint32_t size) {
  if (full_ || size == 0) return std::nullopt;
  const uint64_t need = Footprint(size);
  uint64_t candidate = 0;
  // The map runs in offset order, so `candidate` is the end of the previous block and the
  // difference is the gap before this one. With blocks at 0 (600 bytes, footprint 1024) and 2048,
  // a request for 1000 bytes lands at 1024.
  for (const auto& [offset, block] : blocks_) {
    if (offset - candidate >= need) break;
    candidate = offset + Footprint(block.size);
  }
  if (candidate + need > capacity_) return std::nullopt;
  const BoardBlock block{nextHandle_++, static_cast<uint32_t>(candidate), size};
  blocks_.emplace(block.offset, block);
  return block;
}

bool TextureMemory::Free(uint32_t handle, uint32_t offset) {
  auto it = blocks_.find(offset);
  if (it == blocks_.end() || it->second.handle != handle) return false;
  blocks_.erase(it);
  return true;
}

std::optional<std::string> TextureMemory::Upload(uint32_t offset, const void* source,
                                                 uint64_t bytes) {
  // The last block starting at or before the offset is the only one that can hold it.
  auto it = blocks_.upper_bound(offset);
  if (it == blocks_.begin()) return ReasonText("no board memory block holds offset 0x%x", offset);
  const BoardBlock& block = (--it)->second;
  // The limit is the size asked for, so the padding up to the next aligned offset is refused.
  const uint64_t blockEnd = uint64_t{block.offset} + block.size;
  if (offset >= blockEnd) return ReasonText("no board memory block holds offset 0x%x", offset);
  if (offset + bytes > blockEnd)
    return ReasonText("upload of %llu bytes at 0x%x leaves block %u [0x%x, 0x%llx)",
                      static_cast<unsigned long long>(bytes), offset, block.handle, block.offset,
                      static_cast<unsigned long long>(blockEnd));
  std::memcpy(memory_.data() + offset, source, static_cast<size_t>(bytes));
  return std::nullopt;
}

// Counts padding too: a 1-byte block adds 512.
uint32_t TextureMemory::bytesInUse() const {
  uint64_t total = 0;
  for (const auto& [offset, block] : blocks_) total += Footprint(block.size);
  return static_cast<uint32_t>(total);
}

}  // namespace board
