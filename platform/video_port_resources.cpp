// Access ranges, claims and bus data: what the system's PCI configuration shows the miniport.
#include <algorithm>

#include "video_port_state.h"

namespace platform::videoport {
namespace {

using detail::GetState;

// Finds a miniport's PCI function, works out its memory range, and keeps track of which ranges
// each adapter has claimed. VideoPortGetAccessRanges searches the adapter's bus, sizes BAR0 and,
// if it has no address yet, places it clear of known claims. It claims nothing itself:
// VideoPortVerifyAccessRanges does, testing against other adapters and foreign claims. Raw
// configuration reads and writes share one bounded helper, and all hardware access goes through
// the installed Hardware object.
constexpr uint32_t kBar0 = 0x10;
constexpr uint32_t kHeaderType = 0x0E;

// Sets ok only when all four bytes were read; callers must check it before relying on the value.
uint32_t ReadDword(Hardware& hw, uint32_t bus, uint32_t slot, uint32_t offset, bool& ok) {
  uint32_t value = 0;
  ok = hw.SystemConfigRead(bus, slot, offset, &value, 4) == 4;
  return value;
}

// The slot of the first function from the hint's device on whose identifiers match; functions
// above 0 are searched only on devices that declare several.
std::optional<uint32_t> FindFunction(Hardware& hw, uint32_t bus, uint32_t hint, uint32_t ids) {
  // The low five bits of the hint are the device number; its function bits are ignored. The search
  // does not wrap: a hint of 5 covers devices 5 to 31 and never 0 to 4.
  for (uint32_t device = hint & 0x1F; device < 32; ++device) {
    bool ok = false;
    // Reads are whole aligned dwords, so offset 0x0E becomes 0x0C and the header type sits in bits
    // 16 to 23. Its top bit, 0x80, marks a multifunction device.
    const uint32_t header = ReadDword(hw, bus, PciSlot(device, 0), kHeaderType & ~3u, ok);
    if (!ok) continue;
    const bool multifunction = (header >> 16 & 0x80) != 0;
    for (uint32_t function = 0; function < (multifunction ? 8u : 1u); ++function) {
      const uint32_t id = ReadDword(hw, bus, PciSlot(device, function), 0, ok);
      if (ok && id == ids) return PciSlot(device, function);
    }
  }
  return std::nullopt;
}

// Ranges are half-open, so neighbours do not overlap: 0x1000 with length 0x100 ends at 0x1100,
// where the next may start. Memory and I/O ranges never collide, nor do empty ones. The 64-bit
// sums keep a range ending at 4 GB from wrapping.
bool Overlaps(const VIDEO_ACCESS_RANGE& a, const VIDEO_ACCESS_RANGE& b) {
  if ((a.RangeInIoSpace != 0) != (b.RangeInIoSpace != 0)) return false;
  if (a.RangeLength == 0 || b.RangeLength == 0) return false;
  const int64_t aStart = a.RangeStart.QuadPart, bStart = b.RangeStart.QuadPart;
  return aStart < bStart + b.RangeLength && bStart < aStart + a.RangeLength;
}

// Two overlapping ranges are tolerated only if both are shareable. The claimant's own claims are
// skipped, so an adapter never conflicts with itself.
bool Conflicts(const VIDEO_ACCESS_RANGE& range, const void* claimant) {
  auto clash = [&](const VIDEO_ACCESS_RANGE& other) {
    return Overlaps(range, other) && !(range.RangeShareable && other.RangeShareable);
  };
  for (const auto& foreign : GetState().foreignClaims) {
    if (clash(foreign)) return true;
  }
  for (const auto& a : GetState().adapters) {
    if (a->view.extension == claimant) continue;
    for (const auto& claim : a->view.claims) {
      if (clash(claim)) return true;
    }
  }
  return false;
}

// A base for a BAR of `size` bytes inside the requested memory window, clear of every claim.
std::optional<uint32_t> AssignBase(const IO_RESOURCE_DESCRIPTOR& request, uint32_t size,
                                   const void* claimant) {
  if (request.Type != CmResourceTypeMemory) return std::nullopt;
  // A BAR must be aligned to its own size, so the larger of size and requested alignment wins. The
  // 1 keeps the division below from dividing by zero.
  const uint64_t align = std::max<uint64_t>({request.Alignment, size, 1});
  const uint64_t max = static_cast<uint64_t>(request.MaximumAddress.QuadPart);
  // Rounds the minimum up to the alignment: 0xA0001000 with a 0x1000000 alignment gives
  // 0xA1000000.
  uint64_t base = (static_cast<uint64_t>(request.MinimumAddress.QuadPart) + align - 1) / align * align;
  // The last byte must lie within the window and the whole block below 4 GB, since the base is
  // returned in 32 bits. Continuing the example, a maximum of 0xA1FFFFFF just fits one 16 MB
  // block.
  for (; base + size - 1 <= max && base + size <= 0x100000000ull; base += align) {
    // Built as not shareable, so an overlap with even a shareable claim rules the base out.
    const VIDEO_ACCESS_RANGE candidate{{static_cast<int64_t>(base)}, size, 0, 1, 0};
    if (!Conflicts(candidate, claimant)) return static_cast<uint32_t>(base);
  }
  return std::nullopt;
}

}  // namespace
}  // namespace platform::videoport

VP_STATUS APIENTRY VideoPortGetAccessRanges(PVOID hwDeviceExtension, ULONG numRequestedResources,
                                            IO_RESOURCE_DESCRIPTOR* requestedResources,
                                            ULONG numAccessRanges, VIDEO_ACCESS_RANGE* accessRanges,
                                            PVOID vendorId, PVOID deviceId, PULONG slot) {
  using namespace platform::videoport;
  auto* adapter = detail::FindAdapterRecord(hwDeviceExtension, "VideoPortGetAccessRanges");
  Hardware* hw = detail::GetState().hardware;
  if (adapter == nullptr || hw == nullptr || numAccessRanges < 1 || accessRanges == nullptr ||
      vendorId == nullptr || deviceId == nullptr || slot == nullptr ||
      (numRequestedResources != 0 && requestedResources == nullptr)) {
    return ERROR_INVALID_PARAMETER;
  }
  const uint32_t vendor = *static_cast<USHORT*>(vendorId);
  const uint32_t device = *static_cast<USHORT*>(deviceId);
  if (detail::ShouldFail({Service::GetAccessRanges, 0, numAccessRanges, device, 0, false,
                          numRequestedResources})) {
    return ERROR_DEV_NOT_EXIST;
  }
  const uint32_t bus = adapter->view.bus;
  // The caller's slot is the search hint here and receives the result at the end; on failure it
  // keeps its old value.
  const auto found = FindFunction(*hw, bus, *slot, device << 16 | vendor);
  if (!found) return ERROR_DEV_NOT_EXIST;

  // BAR0 and its size, sized the usual way: write all ones, read the mask back, restore.
  bool ok = false;
  const uint32_t bar = ReadDword(*hw, bus, *found, kBar0, ok);
  const uint32_t ones = 0xFFFFFFFF;
  hw->SystemConfigWrite(bus, *found, kBar0, &ones, 4);
  const uint32_t mask = ReadDword(*hw, bus, *found, kBar0, ok);
  // The original value goes back before any check can return, so a refused call does not leave the
  // BAR holding all ones.
  hw->SystemConfigWrite(bus, *found, kBar0, &bar, 4);
  // Bit 0 marks an I/O BAR, and a mask without address bits means there is no BAR to size.
  if ((bar & 1) != 0 || (mask & ~0xFu) == 0) return ERROR_INVALID_PARAMETER;  // no memory BAR
  // The low four bits are flags, the rest is the size mask: 0xFF000008 gives 0xFF000000, inverted
  // 0x00FFFFFF, plus one 0x01000000, or 16 MB.
  const uint32_t size = ~(mask & ~0xFu) + 1;

  uint32_t base = bar & ~0xFu;
  if (base == 0) {
    // Unassigned: only a resource request lets the system place it.
    if (numRequestedResources == 0) return ERROR_INVALID_PARAMETER;
    // Only the first descriptor is consulted; further ones have no effect on the placement.
    const auto assigned = AssignBase(requestedResources[0], size, hwDeviceExtension);
    if (!assigned) return ERROR_INVALID_PARAMETER;
    base = *assigned;
    // Keeps the BAR's flag bits beside the new address: 0xA1000000 with flags 8 is written as
    // 0xA1000008.
    const uint32_t value = base | (bar & 0xF);
    hw->SystemConfigWrite(bus, *found, kBar0, &value, 4);
  }
  // The device's memory belongs to one driver.
  accessRanges[0] = VIDEO_ACCESS_RANGE{{static_cast<int64_t>(base)}, size, 0, 1, 0};
  *slot = *found;
  return NO_ERROR;
}

VP_STATUS APIENTRY VideoPortVerifyAccessRanges(PVOID hwDeviceExtension, ULONG numAccessRanges,
                                               VIDEO_ACCESS_RANGE* accessRanges) {
  using namespace platform::videoport;
  auto* adapter = detail::FindAdapterRecord(hwDeviceExtension, "VideoPortVerifyAccessRanges");
  if (adapter == nullptr || (numAccessRanges != 0 && accessRanges == nullptr)) {
    return ERROR_INVALID_PARAMETER;
  }
  // Each call replaces the adapter's claimed set; a refused call leaves it with none.
  adapter->view.claims.clear();
  uint32_t total = 0;
  for (ULONG i = 0; i < numAccessRanges; ++i) total += accessRanges[i].RangeLength;
  const uint64_t first = numAccessRanges == 0 ? 0 : accessRanges[0].RangeStart.QuadPart;
  // Comes after the clear, so an injected failure also leaves the adapter without claims.
  if (detail::ShouldFail({Service::VerifyAccessRanges, first, total, 0, 0, false, numAccessRanges})) {
    return ERROR_INVALID_PARAMETER;
  }
  // All ranges are tested before any is stored, so the claims are taken together or not at all.
  // Ranges within one call are not compared with each other. With no ranges the call succeeds and
  // simply releases the earlier claims.
  for (ULONG i = 0; i < numAccessRanges; ++i) {
    if (Conflicts(accessRanges[i], hwDeviceExtension)) return ERROR_INVALID_PARAMETER;
  }
  adapter->view.claims.assign(accessRanges, accessRanges + numAccessRanges);
  return NO_ERROR;
}

namespace {

// Serves both directions so that they share the same limits. The result is the byte count reported
// by the hardware, and 0 stands for every refusal.
ULONG BusData(bool write, PVOID hwDeviceExtension, BUS_DATA_TYPE busDataType, ULONG slotNumber,
              PVOID buffer, ULONG offset, ULONG length) {
  using namespace platform::videoport;
  auto* adapter = detail::FindAdapterRecord(hwDeviceExtension, write ? "VideoPortSetBusData"
                                                                     : "VideoPortGetBusData");
  Hardware* hw = detail::GetState().hardware;
  if (adapter == nullptr || hw == nullptr || busDataType != PCIConfiguration || buffer == nullptr ||
      offset >= 256 || length == 0) {
    return 0;
  }
  if (detail::ShouldFail({write ? Service::SetBusData : Service::GetBusData, 0, length, slotNumber,
                          offset, false, 0})) {
    return 0;
  }
  // Clips the transfer to the 256-byte configuration space: offset 0xF0 with length 32 moves 16
  // bytes. The offset check above keeps the subtraction from going below zero.
  length = std::min<ULONG>(length, 256 - offset);
  return write ? hw->SystemConfigWrite(adapter->view.bus, slotNumber, offset, buffer, length)
               : hw->SystemConfigRead(adapter->view.bus, slotNumber, offset, buffer, length);
}

}  // namespace

ULONG APIENTRY VideoPortGetBusData(PVOID hwDeviceExtension, BUS_DATA_TYPE busDataType,
                                   ULONG slotNumber, PVOID buffer, ULONG offset, ULONG length) {
  return BusData(false, hwDeviceExtension, busDataType, slotNumber, buffer, offset, length);
}

ULONG APIENTRY VideoPortSetBusData(PVOID hwDeviceExtension, BUS_DATA_TYPE busDataType,
                                   ULONG slotNumber, PVOID buffer, ULONG offset, ULONG length) {
  return BusData(true, hwDeviceExtension, busDataType, slotNumber, buffer, offset, length);
}
