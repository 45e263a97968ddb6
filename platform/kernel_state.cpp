// The kernel stand-in's records: the state, fault rules, what tests read, and the reset.
#include "kernel_state.h"

#include <sys/mman.h>
#include <unistd.h>

#include "video_port_state.h"

namespace platform::kernel {
namespace detail {
namespace {

// Moving the state out keeps the current pointer valid, because each process is a heap object of
// its own and only its owning pointer moves.
State Fresh() {
  State s;
  s.processes.push_back(std::make_unique<KPROCESS>(KPROCESS{kSystemProcess, true}));
  s.current = s.processes.front().get();
  return s;
}

}  // namespace

State& GetState() {
  static State state = Fresh();
  return state;
}

bool ShouldFail(MemoryService service, uint32_t bytes) {
  State& s = GetState();
  // Counted before the rules are asked, so calls that an injected fault fails are in the count as
  // well.
  ++s.callCounts[static_cast<size_t>(service)];
  for (const auto& rule : s.faults) {
    // The first rule that answers true ends the search, so a rule that keeps its own count does
    // not see calls failed by an earlier one.
    if (rule(service, bytes)) return true;
  }
  return false;
}

// One record of what went wrong for the whole stand-in platform.
void RecordViolation(std::string what, uint32_t address) {
  platform::videoport::detail::RecordViolation("kernel: " + std::move(what), address);
}

}  // namespace detail

void InjectMemoryFault(std::function<bool(MemoryService, uint32_t)> rule) {
  detail::GetState().faults.push_back(std::move(rule));
}

void SetLargestContiguousBlock(uint32_t bytes) { detail::GetState().largestBlock = bytes; }

uint32_t MemoryCallCount(MemoryService service) {
  return detail::GetState().callCounts[static_cast<size_t>(service)];
}

std::vector<ContiguousBlock> ContiguousBlocks() {
  std::vector<ContiguousBlock> out;
  // The map is ordered by kernel address, and so is the result.
  for (const auto& [kernel, b] : detail::GetState().blocks) out.push_back({kernel, b.physical, b.size});
  return out;
}

std::vector<ProcessView> ProcessViews() {
  std::vector<ProcessView> out;
  for (const detail::View& v : detail::GetState().views) out.push_back(v.view);
  return out;
}

uint32_t LiveMdlCount() { return static_cast<uint32_t>(detail::GetState().mdls.size()); }

void ResetProcessesAndMemory() {
  detail::State& s = detail::GetState();
  // Views go first, while the blocks they may show are still mapped and their files open.
  for (const detail::View& v : s.views) detail::UnmapView(v);
  for (const auto& [kernel, b] : s.blocks) {
    munmap(detail::PointerTo(kernel), b.mappedSize);
    close(b.fd);
  }
  for (PMDL mdl : s.mdls) delete mdl;
  // This also drops fault rules, call counts, notify routines and the block limit. Process
  // pointers held from before dangle from here on, as the old list is freed.
  s = detail::Fresh();
}

}  // namespace platform::kernel
