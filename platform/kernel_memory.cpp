// Simulated physical memory: contiguous blocks with physical addresses of their own, their
// mappings into processes, and the physical view bus masters use.
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <optional>

#include "kernel_state.h"

namespace platform::kernel {
namespace detail {
namespace {

// The machine's memory that contiguous blocks come from.
constexpr uint32_t kMemoryStart = 0x00100000;
// Exclusive bound: a block may end exactly here.
constexpr uint32_t kMemoryEnd = 0x08000000;
constexpr uint32_t kPage = 4096;

uint32_t Pages(uint32_t bytes) { return (bytes + kPage - 1) & ~(kPage - 1); }

// The lowest free physical range of `bytes` (page-aligned) that ends at or below `highest`.
std::optional<uint32_t> FreePhysical(uint32_t bytes, uint64_t highest) {
  // Blocks are keyed by kernel address, so they are sorted by physical start before the gaps are
  // walked. With 0x100000-0x101FFF and 0x103000-0x103FFF in use, a request for 0x1000 bytes gets
  // 0x102000, while one for 0x2000 goes to 0x104000.
  std::vector<std::pair<uint32_t, uint32_t>> used;
  for (const auto& [kernel, b] : GetState().blocks) used.emplace_back(b.physical, b.mappedSize);
  std::sort(used.begin(), used.end());
  uint64_t candidate = kMemoryStart;
  for (const auto& [start, size] : used) {
    if (candidate + bytes <= start) break;
    candidate = std::max<uint64_t>(candidate, static_cast<uint64_t>(start) + size);
  }
  // `highest` is inclusive, hence the test of the last byte. Later gaps lie higher still, so
  // failing here is final.
  if (candidate + bytes > kMemoryEnd || candidate + bytes - 1 > highest) return std::nullopt;
  return static_cast<uint32_t>(candidate);
}

}  // namespace

// Stepping back from the first block above the address gives the only candidate that can contain
// it. The bound is the requested size, not the page-rounded one: in a 100-byte block, offset 100
// with length 1 yields null. The result points into the block map and is valid until that block is
// erased.
const std::pair<const uint32_t, Block>* BlockAt(uint32_t address, uint32_t length) {
  const auto& blocks = GetState().blocks;
  auto it = blocks.upper_bound(address);
  if (it == blocks.begin()) return nullptr;
  --it;
  if (static_cast<uint64_t>(address - it->first) + length > it->second.size) return nullptr;
  return &*it;
}

uint32_t MapBlockView(const Block& block, uint32_t offset, uint32_t length, PMDL mdl) {
  // mmap accepts only page-aligned file offsets, so the mapping starts early and the result is
  // moved forward. Offset 0x1F00 with length 0x200 maps 0x2000 bytes from 0x1000 and returns the
  // base plus 0xF00. The shared mapping of the block's file makes writes visible at the kernel
  // address too.
  const uint32_t mapOffset = offset & ~(kPage - 1);
  const uint32_t mapLength = Pages(offset - mapOffset + length);
  void* p = mmap(nullptr, mapLength, PROT_READ | PROT_WRITE, MAP_SHARED, block.fd, mapOffset);
  if (p == MAP_FAILED) return 0;
  const uint32_t address = AddressOf(p) + (offset - mapOffset);
  GetState().views.push_back(View{
      ProcessView{GetState().current->id, ViewKind::LockedPages, address, length,
                  static_cast<uint64_t>(block.physical) + offset},
      AddressOf(p), mapLength, mdl, nullptr});
  return address;
}

uint32_t MapDeviceView(uint64_t busAddress, uint32_t length, PVOID owner) {
  const uint32_t mapLength = Pages(length);
  // Only address space is reserved: with PROT_NONE any direct access faults, and the view merely
  // ties the range to its bus address.
  void* p = mmap(nullptr, mapLength, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  if (p == MAP_FAILED) return 0;
  GetState().views.push_back(View{
      ProcessView{GetState().current->id, ViewKind::DeviceMemory, AddressOf(p), length, busAddress},
      AddressOf(p), mapLength, nullptr, owner});
  return AddressOf(p);
}

// Unmapping takes the page-aligned base and length, since the address given to the process may lie
// inside the first page.
void UnmapView(const View& v) { munmap(PointerTo(v.mapBase), v.mapLength); }

bool RemoveView(uint32_t process, uint32_t address, ViewKind kind, const void* key) {
  auto& views = GetState().views;
  const auto it = std::find_if(views.begin(), views.end(), [&](const View& v) {
    // The key is the MDL for locked pages and the owner for device memory, so one owner cannot
    // remove another's view.
    return v.view.process == process && v.view.address == address && v.view.kind == kind &&
           (kind == ViewKind::LockedPages ? static_cast<const void*>(v.mdl) : v.owner) == key;
  });
  if (it == views.end()) return false;
  UnmapView(*it);
  views.erase(it);
  return true;
}

}  // namespace detail

// The range must fit within a single block; physically adjacent blocks are not joined. The result
// is the block's kernel address plus the offset, or null.
uint8_t* PhysicalMemory(uint64_t address, uint32_t length) {
  for (const auto& [kernel, b] : detail::GetState().blocks) {
    if (address >= b.physical && address + length <= static_cast<uint64_t>(b.physical) + b.size) {
      return static_cast<uint8_t*>(detail::PointerTo(kernel)) + (address - b.physical);
    }
  }
  return nullptr;
}

}  // namespace platform::kernel

namespace kd = platform::kernel::detail;

PVOID APIENTRY MmAllocateContiguousMemory(ULONG numberOfBytes,
                                          PHYSICAL_ADDRESS highestAcceptableAddress) {
  using platform::kernel::MemoryService;
  auto& s = kd::GetState();
  if (kd::ShouldFail(MemoryService::AllocateContiguous, numberOfBytes) || numberOfBytes == 0 ||
      numberOfBytes > s.largestBlock) {
    return nullptr;
  }
  const uint32_t mappedSize = kd::Pages(numberOfBytes);
  const auto physical =
      kd::FreePhysical(mappedSize, static_cast<uint64_t>(highestAcceptableAddress.QuadPart));
  if (!physical) return nullptr;
  // A memory file backs the block so that MapBlockView can map the same bytes again. It must be
  // sized before mapping, and the block then owns the descriptor until it is freed.
  const int fd = memfd_create("contiguous", MFD_CLOEXEC);
  if (fd < 0) return nullptr;
  void* p = MAP_FAILED;
  if (ftruncate(fd, mappedSize) == 0) {
    p = mmap(nullptr, mappedSize, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  }
  if (p == MAP_FAILED) {
    close(fd);
    return nullptr;
  }
  s.blocks[kd::AddressOf(p)] = kd::Block{*physical, numberOfBytes, mappedSize, fd};
  return p;
}

void APIENTRY MmFreeContiguousMemory(PVOID baseAddress) {
  auto& s = kd::GetState();
  const auto it = s.blocks.find(kd::AddressOf(baseAddress));
  if (it == s.blocks.end()) {
    kd::RecordViolation("free of memory that is not a contiguous block", kd::AddressOf(baseAddress));
    return;
  }
  const kd::Block& b = it->second;
  // Views still mapped are reported but left in place, and the free goes ahead. `b` refers into
  // the map, so the erase must come last.
  for (const kd::View& v : s.views) {
    if (v.view.kind == platform::kernel::ViewKind::LockedPages && v.view.physicalAddress >= b.physical &&
        v.view.physicalAddress < static_cast<uint64_t>(b.physical) + b.size) {
      kd::RecordViolation("contiguous memory freed while mapped into a process", v.view.address);
    }
  }
  munmap(baseAddress, b.mappedSize);
  close(b.fd);
  s.blocks.erase(it);
}

PHYSICAL_ADDRESS APIENTRY MmGetPhysicalAddress(PVOID baseAddress) {
  const uint32_t address = kd::AddressOf(baseAddress);
  if (const auto* block = kd::BlockAt(address, 1)) {
    return PHYSICAL_ADDRESS{static_cast<int64_t>(block->second.physical) + (address - block->first)};
  }
  // View addresses translate only while their own process is current. For a view of physical
  // 0x101F00, its address plus 0x10 gives 0x101F10.
  for (const kd::View& v : kd::GetState().views) {
    if (v.view.kind == platform::kernel::ViewKind::LockedPages &&
        v.view.process == kd::GetState().current->id && address >= v.view.address &&
        address - v.view.address < v.view.length) {
      return PHYSICAL_ADDRESS{static_cast<int64_t>(v.view.physicalAddress + (address - v.view.address))};
    }
  }
  kd::RecordViolation("physical address of an address that maps no memory", address);
  return PHYSICAL_ADDRESS{0};
}
