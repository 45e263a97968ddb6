// The board's texture memory: a configurable number of bytes handed out in blocks at offsets
// aligned to 512 bytes (first fit), filled by texture uploads that must stay inside one block.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace board {

struct BoardBlock {
  uint32_t handle;
  uint32_t offset;
  uint32_t size;  // bytes asked for
};

class TextureMemory {
 public:
  explicit TextureMemory(uint32_t capacity = 0) { Reset(capacity); }

  // Empties the memory and gives it `capacity` bytes (rounded down to the alignment).
  void Reset(uint32_t capacity);
  void SetFull(bool full) { full_ = full; }

  // A block of `size` bytes, or nothing when the memory is full or has no room.
  std::optional<BoardBlock> Allocate(uint32_t size);
  // Frees the block with this handle at this offset; false when there is none.
  bool Free(uint32_t handle, uint32_t offset);

  // Copies `bytes` bytes from `source` to `offset`; the range must lie inside one live block.
  // Returns the reason when it does not.
  std::optional<std::string> Upload(uint32_t offset, const void* source, uint64_t bytes);

  uint32_t capacity() const { return capacity_; }
  uint32_t bytesInUse() const;
  size_t liveBlocks() const { return blocks_.size(); }
  const uint8_t* data() const { return memory_.data(); }
  const std::map<uint32_t, BoardBlock>& blocks() const { return blocks_; }  // by offset

 private:
  static uint64_t Footprint(uint32_t size);

  uint32_t capacity_ = 0;
  bool full_ = false;
  uint32_t nextHandle_ = 1;
  std::map<uint32_t, BoardBlock> blocks_;
  std::vector<uint8_t> memory_;
};

}  // namespace board
