/*
 * Brings the started adapter up through a series of device requests, keeps what they reported, and
 * undoes it when the object dies. Start runs its steps in order, gathers the answers in one
 * DisplayStart and hands that to the object, so Config can later be filled without asking the
 * miniport again. Allocate and Free share the list of held buffers, which the destructor empties
 * before it unmaps the board and switches the display off.
 */
#include "board/miniport_display.h"

#include <algorithm>
#include <cstring>

#include "kernel.h"

namespace board {
namespace {

namespace vp = platform::videoport;

constexpr uint32_t kPaletteEntries = 256;

vp::RequestResult Send(const std::string& device, ULONG code, const void* in, ULONG inLength, void* out,
                       ULONG outLength) {
  return vp::KernelRequest(device, code, in, inLength, out, outLength);
}

// The request carries no input and the output length is the size of T, so T must be the type the
// code answers with. The value counts only when this returns true.
template <typename T>
bool Query(const std::string& device, ULONG code, T* value) {
  return Send(device, code, nullptr, 0, value, sizeof(T)).status == NO_ERROR;
}

// The first answer sizes the array that the second request fills. A failure of either gives an
// empty list, the same as no modes, so SetMode simply finds nothing to try.
std::vector<VIDEO_MODE_INFORMATION> OfferedModes(const std::string& device) {
  VIDEO_NUM_MODES count{};
  if (!Query(device, IOCTL_VIDEO_QUERY_NUM_AVAIL_MODES, &count)) return {};
  std::vector<VIDEO_MODE_INFORMATION> modes(count.NumModes);
  const auto bytes = static_cast<ULONG>(modes.size() * sizeof(VIDEO_MODE_INFORMATION));
  if (Send(device, IOCTL_VIDEO_QUERY_AVAIL_MODES, nullptr, 0, modes.data(), bytes).status != NO_ERROR) return {};
  return modes;
}

// Tries the modes in the order offered, and a refused one only moves the search on. Once a mode is
// accepted the search is over: if reading it back fails, the result is false and no further mode
// is tried.
bool SetMode(const std::string& device, VIDEO_MODE_INFORMATION* current) {
  for (const VIDEO_MODE_INFORMATION& m : OfferedModes(device)) {
    if (m.BitsPerPlane != kDisplayBitsPerPixel) continue;
    const VIDEO_MODE mode{m.ModeIndex};
    if (Send(device, IOCTL_VIDEO_SET_CURRENT_MODE, &mode, sizeof mode, nullptr, 0).status == NO_ERROR) {
      return Query(device, IOCTL_VIDEO_QUERY_CURRENT_MODE, current);
    }
  }
  return false;
}

// A grey ramp: entry n is (n, n, n).
bool LoadColorRegisters(const std::string& device) {
  // The table starts at its own offset inside VIDEO_CLUT, so the size is that offset plus 256
  // entries. The buffer is plain bytes, which is why the header and entries are copied in.
  std::vector<uint8_t> clut(offsetof(VIDEO_CLUT, LookupTable) + kPaletteEntries * sizeof(VIDEO_CLUTDATA));
  // The entry count, then the index of the first entry to load.
  const USHORT header[2] = {kPaletteEntries, 0};
  std::memcpy(clut.data(), header, sizeof header);
  for (uint32_t n = 0; n < kPaletteEntries; ++n) {
    const VIDEO_CLUTDATA entry{static_cast<UCHAR>(n), static_cast<UCHAR>(n), static_cast<UCHAR>(n), 0};
    std::memcpy(clut.data() + offsetof(VIDEO_CLUT, LookupTable) + n * sizeof entry, &entry, sizeof entry);
  }
  return Send(device, IOCTL_VIDEO_SET_COLOR_REGISTERS, clut.data(), static_cast<ULONG>(clut.size()), nullptr, 0)
             .status == NO_ERROR;
}

bool SetDisplay(const std::string& device, ULONG on) {
  return Send(device, IOCTL_TARVEL_SET_DISPLAY_ENABLE, &on, sizeof on, nullptr, 0).status == NO_ERROR;
}

// Returns false so that it can close a `step || Fail(...)` term and stop the chain in Start.
bool Fail(std::string* error, const char* step) {
  if (error != nullptr) *error = step;
  return false;
}

}  // namespace

// The chip answers only while the display is on, so the display goes on before the mode's
// timing is programmed.
std::unique_ptr<MiniportDisplay> MiniportDisplay::Start(std::string* error) {
  const auto adapter = vp::StartedAdapter();
  // The comma discards Fail's false, so the function returns null.
  if (!adapter) return Fail(error, "no adapter started"), nullptr;
  DisplayStart s{};
  s.device = adapter->deviceName;
  s.process = platform::kernel::CurrentProcess();
  const VIDEO_MEMORY map{nullptr};
  // Each step runs only if all before it succeeded, so `error` names the first one that failed.
  // When the mapping is not reached, `s.memory` keeps its zeroes, which the cleanup below tests.
  const bool up =
      (SetDisplay(s.device, 1) || Fail(error, "display enable")) &&
      (SetMode(s.device, &s.mode) || Fail(error, "no mode could be set")) &&
      (Send(s.device, IOCTL_VIDEO_MAP_VIDEO_MEMORY, &map, sizeof map, &s.memory, sizeof s.memory).status == NO_ERROR ||
       Fail(error, "map video memory")) &&
      (LoadColorRegisters(s.device) || Fail(error, "colour registers")) &&
      (Query(s.device, IOCTL_TARVEL_QUERY_DRIVER_DMA_BUFFER, &s.driverBuffer) || Fail(error, "driver DMA buffer")) &&
      (Query(s.device, IOCTL_TARVEL_QUERY_CHIP_SUMMARY, &s.chip) || Fail(error, "chip summary")) &&
      (Query(s.device, IOCTL_TARVEL_QUERY_BOARD_BASE, &s.boardBase) || Fail(error, "board base")) &&
      (Query(s.device, IOCTL_TARVEL_QUERY_TEXTURE_MEMORY, &s.textureBytes) || Fail(error, "texture memory"));
  if (!up) {
    // A null base means there is no mapping to give back. The display is switched off after any
    // failed step, even when enabling it was the one that failed.
    if (s.memory.FrameBufferBase != nullptr) {
      const VIDEO_MEMORY unmap{s.memory.FrameBufferBase};
      Send(s.device, IOCTL_VIDEO_UNMAP_VIDEO_MEMORY, &unmap, sizeof unmap, nullptr, 0);
    }
    SetDisplay(s.device, 0);
    return nullptr;
  }
  // The constructor is private, so std::make_unique could not call it.
  return std::unique_ptr<MiniportDisplay>(new MiniportDisplay(std::move(s)));
}

// Free erases the matching entry whatever the request answers, so the loop ends even if the
// miniport refuses. Only the address is used to find the entry, hence the 0 in the last field.
MiniportDisplay::~MiniportDisplay() {
  while (!held_.empty()) Free({held_.back().address, held_.back().size, 0});
  // The frame buffer was mapped in the process that ran Start, and the destructor may run in
  // another.
  platform::kernel::ScopedProcess in(start_.process);
  const VIDEO_MEMORY unmap{start_.memory.FrameBufferBase};
  Request(IOCTL_VIDEO_UNMAP_VIDEO_MEMORY, &unmap, sizeof unmap, nullptr, 0);
  SetDisplay(start_.device, 0);
}

vp::RequestResult MiniportDisplay::Request(ULONG code, const void* in, ULONG inLength, void* out,
                                           ULONG outLength) const {
  return Send(start_.device, code, in, inLength, out, outLength);
}

// Fields not set here keep their defaults. The aperture is a bus address, while the frame buffer
// pointer is valid in the process that ran Start.
BoardConfig MiniportDisplay::Config() const {
  BoardConfig config = DefaultBoardConfig();
  config.aperture = start_.boardBase;
  config.textureMemoryBytes = start_.textureBytes;
  config.screenWidth = start_.mode.VisScreenWidth;
  config.screenHeight = start_.mode.VisScreenHeight;
  config.frameBuffer = static_cast<uint8_t*>(start_.memory.FrameBufferBase);
  config.frameBufferBytes = start_.memory.FrameBufferLength;
  config.screenStride = start_.mode.ScreenStride;
  return config;
}

std::optional<ChannelBuffer> MiniportDisplay::Allocate(uint32_t bytes) {
  DmaBufferDescriptor d{};
  const ULONG size = bytes;
  if (Request(IOCTL_TARVEL_ALLOCATE_DMA_BUFFER, &size, sizeof size, &d, sizeof d).status != NO_ERROR) {
    return std::nullopt;
  }
  // The whole descriptor is kept, because Free passes it back to the miniport.
  held_.push_back(d);
  // The last field is the distance from process address to bus address: a buffer at 0x10000 with
  // bus address 0x50000 gives 0x40000.
  return ChannelBuffer{d.address, d.size, d.busAddress - d.address};
}

// A buffer the miniport already took back (its process ended) is refused; it is forgotten all
// the same.
void MiniportDisplay::Free(const ChannelBuffer& buffer) {
  const auto it = std::find_if(held_.begin(), held_.end(),
                               [&](const DmaBufferDescriptor& d) { return d.address == buffer.address; });
  // An address that is not held is ignored without a request.
  if (it == held_.end()) return;
  Request(IOCTL_TARVEL_FREE_DMA_BUFFER, &*it, sizeof *it, nullptr, 0);
  held_.erase(it);
}

}  // namespace board
