// Demo section: the miniport started on the default simulated board, as the system starts it at
// boot, and what it found and published.
#include <cstdio>
#include <string>

#include "board/miniport_board.h"
#include "demo.h"
#include "miniport/device_extension.h"
#include "registry.h"
#include "video_port.h"

namespace {

namespace vp = platform::videoport;
namespace reg = platform::registry;

std::string Narrow(const std::u16string& text) {
  std::string out;
  for (char16_t c : text) out += c < 0x80 ? static_cast<char>(c) : '?';
  return out;
}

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
  std::printf("bridge %04X:%04X revision %u, chip %04X:%04X revision %u\n",
              static_cast<unsigned>(ext.bridgeVendorId), static_cast<unsigned>(ext.bridgeDeviceId),
              static_cast<unsigned>(ext.bridgeRevision & 0xFF), static_cast<unsigned>(ext.chipVendorId),
              static_cast<unsigned>(ext.chipDeviceId), static_cast<unsigned>(ext.chipRevision & 0xFF));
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

}  // namespace

int RunMiniportDemo() {
  board::MiniportMachine machine(*board::FindMiniportBoardPreset(board::kDefaultMiniportBoard));
  vp::Reset();
  vp::InstallHardware(&machine.host());
  reg::Reload();
  std::printf("board preset %s, registry %s\n", std::string(board::kDefaultMiniportBoard).c_str(),
              reg::FilePath().c_str());

  const NTSTATUS status = vp::LoadMiniport(TARVEL_MINIPORT_PATH, "tarvel");
  std::printf("DriverEntry: status 0x%08X\n", static_cast<unsigned>(status));
  const auto adapter = vp::StartedAdapter();
  if (adapter) PrintFound(*static_cast<const DeviceExtension*>(adapter->extension), *adapter);
  for (const vp::LoggedError& e : vp::ErrorLog()) {
    std::printf("event log: 0x%08X\n", static_cast<unsigned>(e.uniqueId));
  }

  const std::string key = vp::DeviceKey("tarvel", 0);
  std::printf("registry values under %s:\n", key.c_str());
  for (const std::u16string& name : reg::ValueNames(key)) PrintValue(key, name);

  const bool ok = status == STATUS_SUCCESS && adapter && vp::Violations().empty();
  vp::UnloadMiniport();
  vp::Reset();
  vp::InstallHardware(nullptr);
  return ok ? 0 : 1;
}
