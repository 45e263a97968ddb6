// The frame buffer's 3D-RAM configuration: chip count, mode list and table, size and name.
#include <iterator>

#include "board_window.h"
#include "miniport.h"
#include "modes.h"
#include "registry_values.h"

namespace {

struct MemoryConfig {
  ULONG chips;
  ModeEntry* modeList;
  const USHORT* modeEnableTable;
  ULONG frameBufferSize;
  const char16_t* adapterString;
};

// The last row also serves a configuration that is not determined.
const MemoryConfig kConfigs[] = {
    {4, ModeList4Chips, ModeEnableTable4Chips.data(), 0x500000, u"Quorbin Kavrix 4 chip"},
    {6, ModeList6Chips, ModeEnableTable6Chips.data(), 0x780000, u"Quorbin Kavrix 6 chip"},
    {12, ModeList12Chips, ModeEnableTable12Chips.data(), 0xF00000, u"Morlac Kavrix 12 chip"},
};

// Only the Pemto formatters have the configuration register: 0 = 12 chips, 1 = 6, 2 = 4.
ULONG CountRamChips(DeviceExtension* ext) {
  if (ext->dacKind != DacPemto1Ibm640 && ext->dacKind != DacPemto2Ibm640 &&
      ext->dacKind != DacPemto3Ibm640) {
    return 0;
  }
  switch (ReadWindow(ext->windowBase, RamConfiguration)) {
    case 0: return 12;
    case 1: return 6;
    case 2: return 4;
    default: return 0;
  }
}

}  // namespace

void DetectMemoryConfig(DeviceExtension* ext) {
  const ULONG chips = CountRamChips(ext);
  const MemoryConfig* config = &kConfigs[std::size(kConfigs) - 1];
  for (const MemoryConfig& c : kConfigs) {
    if (c.chips == chips) config = &c;
  }
  ext->ramChipCount = config->chips;
  ext->modeList = config->modeList;
  ext->modeEnableTable = config->modeEnableTable;
  ext->frameBufferSize = config->frameBufferSize;
  PublishDword(ext, ValueMemorySize, ext->frameBufferSize);
  PublishString(ext, ValueAdapterString, config->adapterString);
  PublishDword(ext, ValueNum3DRamChips, ext->ramChipCount);
}
