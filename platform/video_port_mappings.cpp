// Device bases: each mapping is an inaccessible reservation of its own, decoded by the register
// and port services. A freed mapping stays reserved for a while (a quarantine), so a stale base
// is caught rather than taken for a newer mapping at the same address.
#include <sys/mman.h>

#include "video_port_state.h"

namespace platform::videoport {
namespace detail {
namespace {

// Hands out device bases as address reservations and translates pointers into them back to bus
// addresses. VideoPortGetDeviceBase stores a record keyed by base, Decode looks it up for each
// access, and VideoPortFreeDeviceBase marks it dead and queues it. Dead records stay in the map
// until the queue holds more than this many bytes (256 MiB), when the oldest are unmapped and
// erased. ReleaseAllMappings drops live and queued ones alike.
constexpr uint64_t kQuarantineBytes = 256ull << 20;

// Returns the address range to the system, so the caller must also drop the record, or Decode
// would take a later mapping there for the old one.
void Unreserve(const MappingRecord& m) {
  munmap(reinterpret_cast<void*>(static_cast<uintptr_t>(m.view.base)), m.reserved);
}

// The base must still be in the map, since at() throws otherwise. With 200 MiB queued, freeing 100
// MiB more makes 300, so the oldest entries go until at most 256 remain. A single mapping above
// the limit is evicted at once.
void Quarantine(uint32_t base) {
  State& s = GetState();
  s.quarantine.push_back(base);
  s.quarantinedBytes += s.mappings.at(base).reserved;
  while (s.quarantinedBytes > kQuarantineBytes && !s.quarantine.empty()) {
    const auto it = s.mappings.find(s.quarantine.front());
    s.quarantine.erase(s.quarantine.begin());
    // The size is read before erase, which would invalidate the iterator.
    s.quarantinedBytes -= it->second.reserved;
    Unreserve(it->second);
    s.mappings.erase(it);
  }
}

}  // namespace

void ReleaseAllMappings() {
  for (const auto& [base, m] : GetState().mappings) Unreserve(m);
  GetState().mappings.clear();
  GetState().quarantine.clear();
  GetState().quarantinedBytes = 0;
}

std::optional<uint64_t> Decode(const void* address, uint32_t width, bool inIoSpace) {
  const auto a = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(address));
  const auto& mappings = GetState().mappings;
  // Finds the first base above the address, so the entry before it is the only one that can
  // contain it. The begin test must come first, because there is nothing before the first entry.
  auto it = mappings.upper_bound(a);
  if (it == mappings.begin() || a - std::prev(it)->first >= std::prev(it)->second.reserved) {
    RecordViolation("access outside every mapping", a);
    return std::nullopt;
  }
  const Mapping& m = std::prev(it)->second.view;
  if (!m.live) {
    RecordViolation("access through a freed mapping", a);
    return std::nullopt;
  }
  // The whole access must fit, not just its first byte: with length 0x100, four bytes at offset
  // 0xFC end at 0x100 and pass, while at 0xFE they end at 0x102 and are refused. The 64-bit sum
  // cannot wrap.
  if (static_cast<uint64_t>(a - m.base) + width > m.length) {
    RecordViolation("access past the end of a mapping", a);
    return std::nullopt;
  }
  if (m.inIoSpace != inIoSpace) {
    RecordViolation(inIoSpace ? "port access through a memory mapping"
                              : "register access through an I/O mapping",
                    a);
    return std::nullopt;
  }
  return m.busAddress + (a - m.base);
}

}  // namespace detail

// Includes freed mappings still in quarantine, told apart by their live flag.
std::vector<Mapping> Mappings() {
  std::vector<Mapping> out;
  for (const auto& [base, m] : detail::GetState().mappings) out.push_back(m.view);
  return out;
}

std::vector<Mapping> LiveMappings(PVOID extension) {
  std::vector<Mapping> out;
  for (const auto& [base, m] : detail::GetState().mappings) {
    if (m.view.live && m.view.extension == extension) out.push_back(m.view);
  }
  return out;
}

}  // namespace platform::videoport

PVOID APIENTRY VideoPortGetDeviceBase(PVOID hwDeviceExtension, PHYSICAL_ADDRESS ioAddress,
                                      ULONG numberOfUchars, UCHAR inIoSpace) {
  using namespace platform::videoport;
  if (detail::FindAdapterRecord(hwDeviceExtension, "VideoPortGetDeviceBase") == nullptr ||
      numberOfUchars == 0) {
    return nullptr;
  }
  if (detail::ShouldFail({Service::GetDeviceBase, static_cast<uint64_t>(ioAddress.QuadPart),
                          numberOfUchars, 0, 0, inIoSpace != 0, 0})) {
    return nullptr;
  }
  // PROT_NONE makes a direct dereference fault, so device access has to go through the register
  // and port services. The base is page-aligned whatever the bus address: for 0x3C0 the pointer's
  // offset 0 stands for 0x3C0.
  void* reservation = mmap(nullptr, numberOfUchars, PROT_NONE,
                           MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  if (reservation == MAP_FAILED) return nullptr;
  const auto base = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(reservation));
  detail::GetState().mappings[base] = detail::MappingRecord{
      Mapping{hwDeviceExtension, base, numberOfUchars, static_cast<uint64_t>(ioAddress.QuadPart),
              inIoSpace != 0, true},
      numberOfUchars};
  return reservation;
}

void APIENTRY VideoPortFreeDeviceBase(PVOID hwDeviceExtension, PVOID mappedAddress) {
  using namespace platform::videoport;
  const auto base = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(mappedAddress));
  auto& mappings = detail::GetState().mappings;
  const auto it = mappings.find(base);
  // Catches an unknown address, a second free of a quarantined base and a base belonging to
  // another adapter; the map is left as it was.
  if (it == mappings.end() || !it->second.view.live ||
      it->second.view.extension != hwDeviceExtension) {
    detail::RecordViolation("free of a base that is not a live mapping of this adapter", base);
    return;
  }
  it->second.view.live = false;
  // Comes last because it may erase this very record, after which the iterator is no longer valid.
  detail::Quarantine(base);
}
