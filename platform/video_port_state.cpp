// The video port stand-in's records: adapters, the event log, violations and fault injection.
#include "video_port_state.h"

#include <cstdio>

namespace platform::videoport {
namespace detail {

// Holds the one State object that the video port services share, together with the calls that
// configure and inspect it. Services look up their adapter by device extension and ask ShouldFail
// whether to fail; misuse is printed and kept as a violation. The setters, fault rules and foreign
// claims change what later service calls see, and Reset returns everything but the installed
// hardware to its defaults.
State& GetState() {
  static State state;
  return state;
}

AdapterRecord* FindAdapterRecord(PVOID extension, const char* service) {
  for (auto& a : GetState().adapters) {
    if (a->view.extension == extension) return a.get();
  }
  RecordViolation(std::string(service) + " called with an unknown device extension",
                  static_cast<uint32_t>(reinterpret_cast<uintptr_t>(extension)));
  return nullptr;
}

bool ShouldFail(const ServiceCall& call) {
  State& s = GetState();
  // Counted before the rules run, so failed calls are included and a rule that reads CallCount
  // sees the current call.
  ++s.callCounts[static_cast<size_t>(call.service)];
  for (const auto& rule : s.faults) {
    // The first matching rule decides; later ones are not run for this call.
    if (rule(call)) return true;
  }
  return false;
}

void RecordViolation(std::string what, uint32_t address) {
  // Printed first, because the next line moves the text away.
  std::fprintf(stderr, "video port: %s (0x%08x)\n", what.c_str(), static_cast<unsigned>(address));
  GetState().violations.push_back(Violation{std::move(what), address});
}

}  // namespace detail

void InstallHardware(Hardware* hardware) { detail::GetState().hardware = hardware; }

Hardware* InstalledHardware() { return detail::GetState().hardware; }

void Reset() {
  UnloadMiniport();  // its driver object points at the device objects forgotten here
  // Has to run while the mapping records still exist; the fresh State below forgets their
  // addresses.
  detail::ReleaseAllMappings();
  platform::kernel::ResetProcessesAndMemory();
  // Carried across the reset, so the hardware need not be installed again.
  Hardware* hardware = detail::GetState().hardware;
  detail::GetState() = detail::State{};
  detail::GetState().hardware = hardware;
}

void SetConfigInfoLength(ULONG length) { detail::GetState().configInfoLength = length; }

void SetInterfaceTypeOverride(INTERFACE_TYPE type) {
  // The flag tells an explicit choice of PCIBus apart from the same value as default.
  detail::GetState().interfaceOverridden = true;
  detail::GetState().interfaceType = type;
}

void SetDisplayNumber(int number) { detail::GetState().displayNumber = number; }

void SetFourByteValueType(DWORD type) { detail::GetState().fourByteValueType = type; }

void InjectFault(std::function<bool(const ServiceCall&)> rule) {
  detail::GetState().faults.push_back(std::move(rule));
}

void AddForeignClaim(const VIDEO_ACCESS_RANGE& range) {
  detail::GetState().foreignClaims.push_back(range);
}

// A view of the live list, not a copy: a later logged error or a Reset can invalidate it.
// Violations behaves the same way, while Adapters returns copies.
std::span<const LoggedError> ErrorLog() { return detail::GetState().errors; }

std::vector<Adapter> Adapters() {
  std::vector<Adapter> out;
  for (const auto& a : detail::GetState().adapters) out.push_back(a->view);
  return out;
}

std::optional<Adapter> StartedAdapter() {
  for (const auto& a : detail::GetState().adapters) {
    if (a->started) return a->view;
  }
  return std::nullopt;
}

std::span<const Violation> Violations() { return detail::GetState().violations; }

uint32_t CallCount(Service service) {
  return detail::GetState().callCounts[static_cast<size_t>(service)];
}

}  // namespace platform::videoport

// Accepts any extension without looking it up, so an unknown one is logged and not recorded as a
// violation. Of the packet, only its presence is kept.
void APIENTRY VideoPortLogError(PVOID hwDeviceExtension, VIDEO_REQUEST_PACKET* vrp,
                                VP_STATUS errorCode, ULONG uniqueId) {
  platform::videoport::detail::GetState().errors.push_back(
      {hwDeviceExtension, vrp != nullptr, errorCode, uniqueId});
}
