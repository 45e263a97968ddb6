// Opening and closing the host's access to the rendering chip through the bridge. Closed, the
// board's functions are as the system left them; open, the bridge is a bus master with memory
// space, the chip answers in the window and function 3 is switched off.
#include <span>

#include "board_window.h"
#include "event_ids.h"
#include "miniport.h"

namespace {

bool WriteConfig(DeviceExtension* ext, ULONG function, ULONG offset, ULONG value, ULONG length) {
  return ext->setConfigData(ext, PCIConfiguration, FunctionSlot(ext->slotNumber, function), &value,
                            offset, length) == length;
}

struct ConfigStep {
  ULONG function;
  ULONG offset;
  ULONG length;
  USHORT DeviceExtension::*source;  // null: the step's constant
  ULONG value;
  ULONG failureId;
};

// Runs the steps in order; the first short write is logged and ends the sequence.
bool RunSteps(DeviceExtension* ext, std::span<const ConfigStep> steps) {
  for (const ConfigStep& s : steps) {
    const ULONG value = s.source != nullptr ? ext->*s.source : s.value;
    if (!WriteConfig(ext, s.function, s.offset, value, s.length)) {
      LogError(ext, s.failureId);
      return false;
    }
  }
  return true;
}

constexpr ConfigStep kOpenFirst[] = {
    {ThirdFunction, PciCommand, 2, nullptr, 0, EventOpenFunc3CommandFailed},
    {BridgeFunction, BridgeAccessByte, 1, nullptr, 1, EventOpenAccessByteFailed},
    {BridgeFunction, PciCommand, 2, &DeviceExtension::commandFunc0, 0, EventOpenFunc0CommandFailed},
};

constexpr ConfigStep kOpenChip[] = {
    {ChipFunction, PciCommand, 2, &DeviceExtension::commandFunc4, 0, EventOpenFunc4CommandFailed},
};

constexpr ConfigStep kClose[] = {
    {BridgeFunction, PciCommand, 2, &DeviceExtension::savedCommandFunc0, 0, EventCloseFunc0CommandFailed},
    {ChipFunction, PciCommand, 2, nullptr, 0, EventCloseFunc4CommandFailed},
    {BridgeFunction, BridgeAccessByte, 1, nullptr, 0, EventCloseAccessByteFailed},
    {ThirdFunction, PciCommand, 2, &DeviceExtension::savedCommandFunc3, 0, EventCloseFunc3CommandFailed},
};

}  // namespace

BOOLEAN SetBridgeAccess(DeviceExtension* ext, BOOLEAN open) {
  if (ext->hasBridge == 0) return TRUE;
  if (open) {
    if (!RunSteps(ext, kOpenFirst)) return FALSE;
    // Pending bridge status is cleared by writing back what was read.
    const ULONG pending = ReadWindow(ext->windowBase, BridgePendingStatus);
    if (pending != 0) DelayedWrite(ext->windowBase, BridgePendingStatus, pending);
    if (!RunSteps(ext, kOpenChip)) return FALSE;
    DelayedWrite(ext->windowBase, BridgeDmaEnable, 1);
    return TRUE;
  }
  DelayedWrite(ext->windowBase, BridgeDmaEnable, 0);
  return RunSteps(ext, kClose) ? TRUE : FALSE;
}
