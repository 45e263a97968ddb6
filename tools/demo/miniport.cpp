// Demo section: the miniport started on the default simulated board, as the system starts it at
// boot, and what it found and published; then the display driver's requests: the modes listed
// and one set, the board mapped, a DMA buffer for a client process, and the DMA test.
#include <cstdio>
#include <string>
#include <vector>

#include "board/miniport_board.h"
#include "demo.h"
#include "kernel.h"
#include "miniport/device_extension.h"
#include "miniport/private_requests.h"
#include "registry.h"
#include "video_port.h"

namespace {

namespace vp = platform::videoport;
namespace reg = platform::registry;

// A code unit of 0x80 or above becomes one '?', so a character stored as a surrogate pair prints
// as two.
std::string Narrow(const std::u16string& text) {
  std::string out;
  for (char16_t c : text) out += c < 0x80 ? static_cast<char>(c) : '?';
  return out;
}

// A name without a value prints nothing. The size of the data, not a type, picks the form: four
// bytes print as an unsigned number, other lengths as text with the byte count.
void PrintValue(const std::string& key, const std::u16string& name) {
  const auto value = reg::GetValue(key, name);
  if (!value) return;
  if (value->data.size() == 4) {
    std::printf("  %-34s %u\n", Narrow(name).c_str(), static_cast<unsigned>(*reg::GetDword(key, name)));
  } else {
    std::printf("  %-34s \"%s\" (%zu bytes)\n", Narrow(name).c_str(), Narrow(reg::ValueText(*value)).c_str(),
                value->data.size());
  }
}

void PrintFound(const DeviceExtension& ext, const vp::Adapter& adapter) {
  std::printf("adapter %s on bus %u, slot 0x%02x\n", adapter.deviceName.c_str(),
              static_cast<unsigned>(ext.busNumber), static_cast<unsigned>(ext.slotNumber));
  // The revisions are masked to their low byte, so higher bits stored in those fields do not show.
  std::printf("bridge %04X:%04X revision %u, chip %04X:%04X revision %u\n",
              static_cast<unsigned>(ext.bridgeVendorId), static_cast<unsigned>(ext.bridgeDeviceId),
              static_cast<unsigned>(ext.bridgeRevision & 0xFF), static_cast<unsigned>(ext.chipVendorId),
              static_cast<unsigned>(ext.chipDeviceId), static_cast<unsigned>(ext.chipRevision & 0xFF));
  // The shift by 20 turns bytes into megabytes: 0x400000 prints as 4.
  std::printf("RAMDAC kind %u, %u 3D-RAM chips, frame buffer 0x%X bytes, texture memory %u MB\n",
              static_cast<unsigned>(ext.dacKind), static_cast<unsigned>(ext.ramChipCount),
              static_cast<unsigned>(ext.frameBufferSize), static_cast<unsigned>(ext.textureMemorySize >> 20));
  std::printf("window at bus address 0x%08X, mode flags 0x%08X\n",
              static_cast<unsigned>(ext.windowBusBase.QuadPart), static_cast<unsigned>(ext.modeFlags));
  for (const VIDEO_ACCESS_RANGE& r : adapter.claims) {
    std::printf("claimed %s 0x%08X + 0x%X\n", r.RangeInIoSpace ? "ports " : "memory",
                static_cast<unsigned>(r.RangeStart.QuadPart), static_cast<unsigned>(r.RangeLength));
  }
}

constexpr char kDisplay[] = "\\\\.\\Display1";

// Sends one request to the display device named above. Both lengths are in bytes, and a request
// without input or output passes null with length 0.
vp::RequestResult Request(ULONG code, const void* in, ULONG inLength, void* out, ULONG outLength) {
  return vp::KernelRequest(kDisplay, code, in, inLength, out, outLength);
}

// Asks twice: the first request gives the number of modes, which sizes the array that the second
// one fills. The count starts at zero, so if the first request writes nothing the list is empty
// and SetAMode has nothing to try.
std::vector<VIDEO_MODE_INFORMATION> ListModes() {
  VIDEO_NUM_MODES count{};
  Request(IOCTL_VIDEO_QUERY_NUM_AVAIL_MODES, nullptr, 0, &count, sizeof count);
  std::vector<VIDEO_MODE_INFORMATION> modes(count.NumModes);
  Request(IOCTL_VIDEO_QUERY_AVAIL_MODES, nullptr, 0, modes.data(),
          static_cast<ULONG>(modes.size() * sizeof(VIDEO_MODE_INFORMATION)));
  std::printf("%u modes offered:\n", static_cast<unsigned>(modes.size()));
  for (const VIDEO_MODE_INFORMATION& m : modes) {
    std::printf("  mode %2u: %4u x %4u, %2u bits, %2u Hz, stride %u, flags 0x%08X\n",
                static_cast<unsigned>(m.ModeIndex), static_cast<unsigned>(m.VisScreenWidth),
                static_cast<unsigned>(m.VisScreenHeight), static_cast<unsigned>(m.BitsPerPlane),
                static_cast<unsigned>(m.Frequency), static_cast<unsigned>(m.ScreenStride),
                static_cast<unsigned>(m.DriverSpecificAttributeFlags));
  }
  return modes;
}

// The display on (the chip answers while it is), then the first mode whose timing the board can
// program.
bool SetAMode(board::MiniportBoard& b, const std::vector<VIDEO_MODE_INFORMATION>& modes) {
  const ULONG on = 1;
  Request(IOCTL_TARVEL_SET_DISPLAY_ENABLE, &on, sizeof on, nullptr, 0);
  for (const VIDEO_MODE_INFORMATION& m : modes) {
    // Emptied before each attempt, so that the number of writes printed on success does not
    // include those of modes refused earlier in the loop.
    b.videoWrites().Clear();
    const VIDEO_MODE mode{m.ModeIndex};
    const auto r = Request(IOCTL_VIDEO_SET_CURRENT_MODE, &mode, sizeof mode, nullptr, 0);
    // A refusal is not a failure of the demo, since the next mode is tried. The function returns
    // false only when the list is empty or each mode in it was refused.
    if (r.status != NO_ERROR) {
      std::printf("set mode %u: refused (%d)\n", static_cast<unsigned>(m.ModeIndex), static_cast<int>(r.status));
      continue;
    }
    // The mode is read back from the driver, so the line below prints what is in force and not
    // what was asked for.
    VIDEO_MODE_INFORMATION current{};
    Request(IOCTL_VIDEO_QUERY_CURRENT_MODE, nullptr, 0, &current, sizeof current);
    std::printf("set mode %u: %u x %u at %u Hz, %zu timing and RAMDAC writes\n",
                static_cast<unsigned>(m.ModeIndex), static_cast<unsigned>(current.VisScreenWidth),
                static_cast<unsigned>(current.VisScreenHeight), static_cast<unsigned>(current.Frequency),
                b.videoWrites().Writes().size());
    return true;
  }
  return false;
}

bool MapAndAllocate() {
  const VIDEO_MEMORY in{nullptr};
  VIDEO_MEMORY_INFORMATION info{};
  // The status is checked before info is used, as a refused request may leave it zeroed.
  if (Request(IOCTL_VIDEO_MAP_VIDEO_MEMORY, &in, sizeof in, &info, sizeof info).status != NO_ERROR) return false;
  std::printf("frame buffer mapped at %p, 0x%X bytes\n", info.FrameBufferBase,
              static_cast<unsigned>(info.FrameBufferLength));

  // A client process's DMA buffer, given back when the process exits.
  const uint32_t client = platform::kernel::CreateProcess();
  DmaBufferDescriptor buffer{};
  {
    // The request is made as the client, so the buffer belongs to that process and not to the
    // demo's own. The inner block ends this scope before ExitProcess is called for the client.
    platform::kernel::ScopedProcess inClient(client);
    // 0x10000 bytes is 64 KB.
    const ULONG size = 0x10000;
    if (Request(IOCTL_TARVEL_ALLOCATE_DMA_BUFFER, &size, sizeof size, &buffer, sizeof buffer).status != NO_ERROR) {
      return false;
    }
  }
  std::printf("DMA buffer for process %u: 0x%X bytes at 0x%08X, bus address 0x%08X\n",
              static_cast<unsigned>(client), static_cast<unsigned>(buffer.size),
              static_cast<unsigned>(buffer.address), static_cast<unsigned>(buffer.busAddress));
  platform::kernel::ExitProcess(client);
  // Counted after the exit, so the client's buffer should be gone from the number and only blocks
  // that outlive the process remain.
  std::printf("process %u exited: %zu contiguous blocks left (the driver's own)\n",
              static_cast<unsigned>(client), platform::kernel::ContiguousBlocks().size());
  return true;
}

bool RunDmaTest(board::MiniportBoard& b) {
  const auto r = Request(IOCTL_TARVEL_DMA_TIMING_TEST, nullptr, 0, nullptr, 0);
  // A reference to the board's counters, read after the request has run. No earlier reading is
  // subtracted, and the error count is only printed: the request's status alone decides the
  // result.
  const board::DmaStats& s = b.dma().stats();
  std::printf("DMA test: status %d, %llu chains, %llu transfers, %u errors\n", static_cast<int>(r.status),
              static_cast<unsigned long long>(s.chains), static_cast<unsigned long long>(s.transfers),
              static_cast<unsigned>(s.errors));
  return r.status == NO_ERROR;
}

}  // namespace

// Sets up the simulated machine, loads the driver on it, runs the requests and takes all of it
// down again. Returns 0 only if the driver started, each step succeeded and the port recorded no
// violations.
int RunMiniportDemo() {
  board::MiniportMachine machine(*board::FindMiniportBoardPreset(board::kDefaultMiniportBoard));
  vp::Reset();
  // The port is handed a pointer into machine, so machine must outlive its use and the pointer is
  // withdrawn before this function returns.
  vp::InstallHardware(&machine.host());
  reg::Reload();
  std::printf("board preset %s, registry %s\n", std::string(board::kDefaultMiniportBoard).c_str(),
              reg::FilePath().c_str());

  const NTSTATUS status = vp::LoadMiniport(TARVEL_MINIPORT_PATH, "tarvel");
  std::printf("DriverEntry: status 0x%08X\n", static_cast<unsigned>(status));
  const auto adapter = vp::StartedAdapter();
  // The extension is an untyped pointer, and the cast holds because the driver loaded above keeps
  // a DeviceExtension there.
  if (adapter) PrintFound(*static_cast<const DeviceExtension*>(adapter->extension), *adapter);
  // Printed whatever the status was, so a failed start still shows the errors the driver logged.
  for (const vp::LoggedError& e : vp::ErrorLog()) {
    std::printf("event log: 0x%08X\n", static_cast<unsigned>(e.uniqueId));
  }

  const std::string key = vp::DeviceKey("tarvel", 0);
  std::printf("registry values under %s:\n", key.c_str());
  for (const std::u16string& name : reg::ValueNames(key)) PrintValue(key, name);

  bool ok = status == STATUS_SUCCESS && adapter.has_value();
  if (ok) {
    const auto modes = ListModes();
    // The chain stops at the first failure: memory is mapped only after a mode was set, and the
    // DMA test runs only after the mapping and allocation worked. The teardown below runs either
    // way.
    ok = SetAMode(*machine.board(), modes) && MapAndAllocate() && RunDmaTest(*machine.board());
  }
  // Read before the unload and Reset below, so it covers the load and the requests but not the
  // unloading.
  ok = ok && vp::Violations().empty();
  // The driver goes first, while its hardware is still installed; the hardware pointer is cleared
  // last, just before machine is destroyed.
  vp::UnloadMiniport();
  vp::Reset();
  vp::InstallHardware(nullptr);
  return ok ? 0 : 1;
}
