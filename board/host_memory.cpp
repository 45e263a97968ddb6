/*
 * Backs the board's memory with a shared mapping of a memory file whose descriptor stays open for
 * further mappings.
 */
#include "board/host_memory.h"

#include <sys/mman.h>
#include <unistd.h>

#include <new>

namespace board {

HostMemory::HostMemory(uint32_t bytes)
    : bytes_(bytes), fd_(memfd_create("board memory", MFD_CLOEXEC)) {
  void* p = MAP_FAILED;
  if (fd_ >= 0 && ftruncate(fd_, bytes) == 0) {
    p = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd_, 0);
  }
  if (p == MAP_FAILED) {
    // A throwing constructor never reaches the destructor, so the descriptor is closed here.
    if (fd_ >= 0) close(fd_);
    throw std::bad_alloc();
  }
  words_ = static_cast<uint32_t*>(p);
}

HostMemory::~HostMemory() {
  munmap(words_, bytes_);
  close(fd_);
}

}  // namespace board
