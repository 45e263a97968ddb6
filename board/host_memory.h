// Board memory kept in host memory: a zero-filled memory file of its own, mapped for the board,
// so that a process mapping of the board's window can show the same bytes the board reads and
// writes (the bytes a real board's memory aperture shows).
#pragma once

#include <cstdint>

namespace board {

class HostMemory {
 public:
  // Throws std::bad_alloc when the host has no room for it.
  explicit HostMemory(uint32_t bytes);
  ~HostMemory();
  HostMemory(const HostMemory&) = delete;
  HostMemory& operator=(const HostMemory&) = delete;

  uint32_t bytes() const { return bytes_; }
  int fd() const { return fd_; }
  // The word at a byte offset below bytes() (the low two bits are ignored).
  uint32_t& Word(uint32_t offset) { return words_[offset / 4]; }
  uint32_t Word(uint32_t offset) const { return words_[offset / 4]; }

 private:
  uint32_t bytes_;
  int fd_;
  uint32_t* words_;
};

}  // namespace board
