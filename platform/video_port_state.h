// State of the video port stand-in, shared by its service files (private to the stand-in).
#pragma once

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "registry.h"
#include "video_port.h"

namespace platform::videoport::detail {

struct AdapterRecord {
  Adapter view;
  std::unique_ptr<uint64_t[]> storage;  // the device extension, 8-byte aligned
  VIDEO_HW_INITIALIZATION_DATA init;
  std::u16string registryKey;  // the device's key below HKEY_LOCAL_MACHINE
  DEVICE_OBJECT device;     // valid when started
  bool started;
};

struct MappingRecord {
  Mapping view;
  uint32_t reserved;  // bytes reserved at view.base (the reservation outlives a free for a while)
};

struct State {
  Hardware* hardware = nullptr;

  ULONG configInfoLength = sizeof(VIDEO_PORT_CONFIG_INFO);
  bool interfaceOverridden = false;
  INTERFACE_TYPE interfaceType = PCIBus;
  int displayNumber = 1;
  DWORD fourByteValueType = REG_BINARY;

  std::vector<std::unique_ptr<AdapterRecord>> adapters;
  std::vector<LoggedError> errors;
  std::vector<Violation> violations;
  std::vector<std::function<bool(const ServiceCall&)>> faults;
  std::vector<VIDEO_ACCESS_RANGE> foreignClaims;
  std::array<uint32_t, 7> callCounts{};

  std::map<uint32_t, MappingRecord> mappings;  // by base
  std::vector<uint32_t> quarantine;            // bases of freed mappings, oldest first
  uint64_t quarantinedBytes = 0;

  std::map<uint32_t, std::string> handles;  // open user handles: device name
  uint32_t nextHandle = 1;
};

State& GetState();

// The adapter whose device extension this is, or null (recorded as a violation).
AdapterRecord* FindAdapterRecord(PVOID extension, const char* service);
// Counts the call and answers whether an injected fault makes it fail.
bool ShouldFail(const ServiceCall& call);
void RecordViolation(std::string what, uint32_t address);
// Unreserves every mapping.
void ReleaseAllMappings();
// The bus address (memory, or port number for I/O) behind a mapped address, when the access of
// `width` bytes lies inside one live mapping of that space; otherwise records a violation.
std::optional<uint64_t> Decode(const void* address, uint32_t width, bool inIoSpace);

}  // namespace platform::videoport::detail
