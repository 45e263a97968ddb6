/*
 * Gives each test its own registry file and simulated machine, then loads the real miniport on
 * them. RegistryFile works through the TARVEL_REGISTRY environment variable and reloads the
 * registry whenever that changes, so one must exist before values are seeded or a Boot starts.
 * Boot installs its machine as the video port's hardware, which is state shared by the whole
 * process, so only one can be in use at a time.
 */
#include "support/harness.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <stdexcept>

namespace miniport_test {
namespace {

std::string FreshPath() {
  const char* tmp = std::getenv("TMPDIR");
  std::string path = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") +
                     "/tarvel-registry-XXXXXX";
  // mkstemp creates the file and writes the chosen name over the X's in place, so the path holds
  // the real name afterwards.
  const int fd = mkstemp(path.data());
  if (fd < 0) throw std::runtime_error("cannot make a registry file");
  close(fd);
  return path;
}

const board::MiniportBoardVariant& Preset(std::string_view name) {
  const auto* v = board::FindMiniportBoardPreset(name);
  if (v == nullptr) throw std::invalid_argument("no board preset " + std::string(name));
  return *v;
}

}  // namespace

// The delegated constructor marks the file as not owned; setting the flag here makes the
// destructor delete it.
RegistryFile::RegistryFile() : RegistryFile(FreshPath()) { owned_ = true; }

RegistryFile::RegistryFile(std::string path) : path_(std::move(path)), owned_(false) {
  // Saved before setenv replaces it; an unset variable leaves previous_ empty, and the destructor
  // then unsets it again.
  if (const char* previous = std::getenv("TARVEL_REGISTRY")) previous_ = previous;
  setenv("TARVEL_REGISTRY", path_.c_str(), 1);
  platform::registry::Reload();
}

RegistryFile::~RegistryFile() {
  if (owned_) {
    std::remove(path_.c_str());
    std::remove((path_ + ".tmp").c_str());
  }
  if (previous_) {
    setenv("TARVEL_REGISTRY", previous_->c_str(), 1);
  } else {
    unsetenv("TARVEL_REGISTRY");
  }
  platform::registry::Reload();
}

std::string DeviceKey() { return platform::videoport::DeviceKey("tarvel", 0); }

void SeedValue(std::string_view name, DWORD type, const std::vector<uint8_t>& data) {
  platform::registry::CreateKey(DeviceKey());
  platform::registry::SetValue(DeviceKey(), name, type, data.data(),
                               static_cast<uint32_t>(data.size()));
}

void SeedDword(std::string_view name, DWORD value) {
  platform::registry::CreateKey(DeviceKey());
  platform::registry::SetDword(DeviceKey(), name, value);
}

Boot::Boot(const board::MiniportBoardVariant& variant) : machine_(variant) {
  platform::videoport::Reset();
  platform::kernel::ResetSimulatedTime();
  platform::videoport::InstallHardware(&machine_.host());
}

Boot::Boot(std::string_view preset) : Boot(Preset(preset)) {}

Boot::~Boot() {
  // The driver is unloaded first, while the hardware it may still use is installed and machine_ is
  // alive.
  platform::videoport::UnloadMiniport();
  platform::videoport::Reset();
  platform::videoport::InstallHardware(nullptr);
}

NTSTATUS Boot::Start() { return platform::videoport::LoadMiniport(TARVEL_MINIPORT_PATH, "tarvel"); }

const DeviceExtension* Boot::extension() const {
  const auto adapter = platform::videoport::StartedAdapter();
  return adapter ? static_cast<const DeviceExtension*>(adapter->extension) : nullptr;
}

std::optional<platform::registry::Value> DeviceValue(std::u16string_view name) {
  return platform::registry::GetValue(DeviceKey(), name);
}

std::optional<DWORD> DeviceDword(std::u16string_view name) {
  return platform::registry::GetDword(DeviceKey(), name);
}

std::u16string DeviceText(std::u16string_view name) {
  const auto v = DeviceValue(name);
  return v ? platform::registry::ValueText(*v) : u"";
}

}  // namespace miniport_test
