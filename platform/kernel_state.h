// State of the kernel stand-in's processes and simulated memory, shared by its service files and
// the video port's memory mapping (private to the stand-in).
#pragma once

#include <array>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "kernel.h"

struct KPROCESS {
  uint32_t id;
  bool alive;
};

namespace platform::kernel::detail {

// A contiguous block: host pages in a memory file of their own, so that a process mapping can
// show them at a second address.
struct Block {
  uint32_t physical;
  uint32_t size;        // as asked for
  uint32_t mappedSize;  // whole pages
  int fd;
};

// A mapping in a process's address space.
struct View {
  ProcessView view;
  uint32_t mapBase;    // the host mapping behind it (page-aligned)
  uint32_t mapLength;
  PMDL mdl;            // locked pages
  PVOID owner;         // device memory: the video port adapter that mapped it
};

struct State {
  std::vector<std::unique_ptr<KPROCESS>> processes;  // kept until reset, so stale pointers are caught
  KPROCESS* current = nullptr;
  KPROCESS* attachedFrom = nullptr;  // the thread's own process while attached to another
  std::vector<PCREATE_PROCESS_NOTIFY_ROUTINE> notifyRoutines;

  std::map<uint32_t, Block> blocks;  // by kernel address
  std::set<PMDL> mdls;
  std::vector<View> views;
  uint32_t largestBlock = 4u << 20;
  std::vector<std::function<bool(MemoryService, uint32_t)>> faults;
  std::array<uint32_t, 3> callCounts{};
};

inline uint32_t AddressOf(const void* p) { return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(p)); }
inline void* PointerTo(uint32_t address) { return reinterpret_cast<void*>(static_cast<uintptr_t>(address)); }

State& GetState();
KPROCESS* FindProcess(uint32_t id);  // live or not; null when never created
// Counts the call and answers whether an injected fault makes it fail.
bool ShouldFail(MemoryService service, uint32_t bytes);
void RecordViolation(std::string what, uint32_t address);
// The block whose kernel pages hold [address, address + length), or null.
const std::pair<const uint32_t, Block>* BlockAt(uint32_t address, uint32_t length);

// Maps `length` bytes of the block from `offset` into the current process; 0 when no room.
uint32_t MapBlockView(const Block& block, uint32_t offset, uint32_t length, PMDL mdl);
// A reservation in the current process standing for bus memory mapped by a video port.
uint32_t MapDeviceView(uint64_t busAddress, uint32_t length, PVOID owner);
// Removes the view (unmapping it); false when `process` has no view at that address.
bool RemoveView(uint32_t process, uint32_t address, ViewKind kind, const void* key);
void UnmapView(const View& v);

}  // namespace platform::kernel::detail
