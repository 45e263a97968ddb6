// Booting the miniport on a simulated board: the board's machine behind the video port stand-in,
// a registry file of the test's own, and tarvel.so loaded and started as the system does.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "board/miniport_board.h"
#include "miniport/device_extension.h"
#include "registry.h"
#include "video_port.h"

namespace miniport_test {

// The registry file TARVEL_REGISTRY names while this lives: a fresh one, removed afterwards, or
// a given one, kept. The file named before is named again afterwards.
class RegistryFile {
 public:
  RegistryFile();
  explicit RegistryFile(std::string path);
  ~RegistryFile();
  RegistryFile(const RegistryFile&) = delete;
  RegistryFile& operator=(const RegistryFile&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
  bool owned_;
  std::optional<std::string> previous_;
};

// "System\CurrentControlSet\Services\tarvel\Device0".
std::string DeviceKey();

// Stores a value under the device key (creating the key), as the settings page would.
void SeedValue(std::string_view name, DWORD type, const std::vector<uint8_t>& data);
void SeedDword(std::string_view name, DWORD value);

class Boot {
 public:
  explicit Boot(const board::MiniportBoardVariant& variant);
  explicit Boot(std::string_view preset = board::kDefaultMiniportBoard);
  ~Boot();
  Boot(const Boot&) = delete;
  Boot& operator=(const Boot&) = delete;

  // Loads tarvel.so and calls its DriverEntry.
  NTSTATUS Start();

  board::MiniportMachine& machine() { return machine_; }
  board::MiniportBoard& board() { return *machine_.board(); }
  // The extension of the adapter FindAdapter accepted, or null.
  const DeviceExtension* extension() const;

 private:
  board::MiniportMachine machine_;
};

// A value under the device key.
std::optional<platform::registry::Value> DeviceValue(std::u16string_view name);
std::optional<DWORD> DeviceDword(std::u16string_view name);
std::u16string DeviceText(std::u16string_view name);

}  // namespace miniport_test
