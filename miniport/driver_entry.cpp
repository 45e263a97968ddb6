// Driver entry and the adapter callbacks the video port calls besides FindAdapter.
#include "handed_out.h"
#include "miniport.h"

NTSTATUS APIENTRY DriverEntry(PDRIVER_OBJECT driverObject, PUNICODE_STRING registryPath) {
  VIDEO_HW_INITIALIZATION_DATA data{};
  data.HwInitDataSize = sizeof data;
  data.AdapterInterfaceType = PCIBus;
  data.HwFindAdapter = FindAdapter;
  data.HwInitialize = InitializeAdapter;
  data.HwInterrupt = nullptr;
  data.HwStartIO = StartIo;
  data.HwDeviceExtensionSize = sizeof(DeviceExtension);
  data.StartingDeviceNumber = 0;
  data.HwResetHw = ResetHardware;
  data.HwTimer = nullptr;
  const auto status =
      static_cast<NTSTATUS>(VideoPortInitialize(driverObject, registryPath, &data, nullptr));
  if (status == STATUS_SUCCESS) {
    // The settings page opens the device beside the display driver.
    ClearExclusiveFlag(driverObject);
    driverObject->DriverUnload = UnloadDriver;
    // Buffers and views a process still holds are given back when it exits.
    PsSetCreateProcessNotifyRoutine(ReleaseProcessResources, FALSE);
  }
  return status;
}

// The routine that hears of exiting processes lies in this driver.
void APIENTRY UnloadDriver(PDRIVER_OBJECT) { PsSetCreateProcessNotifyRoutine(ReleaseProcessResources, TRUE); }

void ClearExclusiveFlag(PDRIVER_OBJECT driverObject) {
  if (driverObject->DeviceObject != nullptr) driverObject->DeviceObject->Flags &= ~DO_EXCLUSIVE;
}

// The board is fully set up by FindAdapter.
BOOLEAN APIENTRY InitializeAdapter(PVOID) { return TRUE; }

// A system reset of the display switches the output off.
BOOLEAN APIENTRY ResetHardware(PVOID hwDeviceExtension, ULONG, ULONG) {
  return SetDisplayEnable(static_cast<DeviceExtension*>(hwDeviceExtension), 0);
}
