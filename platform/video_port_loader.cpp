// Loading a miniport module and calling its DriverEntry as the system does at boot.
#include <dlfcn.h>

#include <cstdio>

#include "video_port_state.h"

namespace platform::videoport {
namespace {

// Holds at most one miniport module at a time, together with the driver object and registry path
// given to its entry point. LoadMiniport first unloads any previous module, then opens the new one
// and calls DriverEntry; UnloadMiniport runs the driver's unload routine, detaches the adapters
// and closes the module.
typedef NTSTATUS(APIENTRY* PDRIVER_ENTRY)(DRIVER_OBJECT* driverObject, UNICODE_STRING* registryPath);

struct Loaded {
  void* module = nullptr;
  DRIVER_OBJECT driverObject{};
  std::u16string registryPath;
};

Loaded& GetLoaded() {
  static Loaded loaded;
  return loaded;
}

std::u16string Utf16(const std::string& text) {
  std::u16string out;
  // Going through uint8_t keeps bytes from 0x80 up from being sign-extended: 0xE9 becomes 0x00E9,
  // not 0xFFE9.
  for (char c : text) out += static_cast<char16_t>(static_cast<uint8_t>(c));
  return out;
}

constexpr const char* kServicesKey = "System\\CurrentControlSet\\Services\\";

}  // namespace

// Matches the key VideoPortInitialize creates once it has stripped the machine prefix from the
// path that LoadMiniport passes.
std::string DeviceKey(const std::string& serviceName, ULONG number) {
  return kServicesKey + serviceName + "\\Device" + std::to_string(number);
}

NTSTATUS LoadMiniport(const char* modulePath, const char* serviceName) {
  UnloadMiniport();
  Loaded& l = GetLoaded();
  l.module = dlopen(modulePath, RTLD_NOW | RTLD_LOCAL);
  if (l.module == nullptr) {
    std::fprintf(stderr, "video port: cannot load %s: %s\n", modulePath, dlerror());
    return STATUS_NO_SUCH_DEVICE;
  }
  auto entry = reinterpret_cast<PDRIVER_ENTRY>(dlsym(l.module, "DriverEntry"));
  if (entry == nullptr) {
    // The driver object is still empty here, so this only closes the module and resets the state.
    UnloadMiniport();
    return STATUS_NO_SUCH_DEVICE;
  }
  l.driverObject = DRIVER_OBJECT{};
  l.registryPath = u"\\Registry\\Machine\\" + Utf16(kServicesKey + std::string(serviceName));
  // Both lengths are in bytes and leave out the terminator. The buffer belongs to the Loaded
  // object, so it outlasts DriverEntry.
  UNICODE_STRING path{static_cast<USHORT>(l.registryPath.size() * sizeof(char16_t)),
                      static_cast<USHORT>(l.registryPath.size() * sizeof(char16_t)),
                      l.registryPath.data()};
  // The module stays loaded whatever status the driver returns, until the next load or unload.
  return entry(&l.driverObject, &path);
}

void UnloadMiniport() {
  Loaded& l = GetLoaded();
  if (l.module == nullptr) return;
  // Must run before dlclose, while the routine's code is still mapped.
  if (l.driverObject.DriverUnload != nullptr) l.driverObject.DriverUnload(&l.driverObject);
  // The driver's devices go with it: their callbacks lie in the module.
  for (auto& a : detail::GetState().adapters) {
    a->started = false;
    a->init = VIDEO_HW_INITIALIZATION_DATA{};
  }
  dlclose(l.module);
  l = Loaded{};
}

// Points at the shared state, so the contents are reset by an unload; fetch it again after each
// load.
const DRIVER_OBJECT* LoadedDriverObject() {
  return GetLoaded().module == nullptr ? nullptr : &GetLoaded().driverObject;
}

}  // namespace platform::videoport
