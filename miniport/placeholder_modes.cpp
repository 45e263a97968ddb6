// Placeholder until the modes work (mode records, the per-board lists and mode-enable tables,
// BuildModeList) replaces this file: every list is empty and every table enables nothing.
#include "miniport.h"
#include "modes.h"

ModeEntry ModeList4Chips[1] = {};
ModeEntry ModeList6Chips[1] = {};
ModeEntry ModeList12Chips[1] = {};

const USHORT ModeEnableTable4Chips[256] = {};
const USHORT ModeEnableTable6Chips[256] = {};
const USHORT ModeEnableTable12Chips[256] = {};

void BuildModeList(DeviceExtension* ext) {
  ext->numValidModes = 0;
  ext->numModeEntries = 0;
}
