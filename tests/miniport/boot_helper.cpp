// One boot of the miniport in a fresh process, on the board preset named by the first argument
// and the registry file TARVEL_REGISTRY names. Prints what the boot found, one "name value" a
// line, for the restart tests to read.
#include <cstdio>

#include "support/harness.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <board preset>\n", argv[0]);
    return 2;
  }
  platform::registry::Reload();
  miniport_test::Boot boot(argv[1]);
  const NTSTATUS status = boot.Start();
  std::printf("status 0x%08x\n", static_cast<unsigned>(status));
  if (const DeviceExtension* ext = boot.extension()) {
    std::printf("modeFlags 0x%08x\n", static_cast<unsigned>(ext->modeFlags));
    std::printf("pciBusSpeed %u\n", static_cast<unsigned>(ext->pciBusSpeed));
    std::printf("userConfigurationMask 0x%x\n", static_cast<unsigned>(ext->userConfigurationMask));
    std::printf("textureMemorySize 0x%x\n", static_cast<unsigned>(ext->textureMemorySize));
  }
  return 0;
}
