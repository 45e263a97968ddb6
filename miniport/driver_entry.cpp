// Driver entry and the adapter callbacks the video port calls besides FindAdapter.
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
  }
  return status;
}

void APIENTRY UnloadDriver(PDRIVER_OBJECT) {}

void ClearExclusiveFlag(PDRIVER_OBJECT driverObject) {
  if (driverObject->DeviceObject != nullptr) driverObject->DeviceObject->Flags &= ~DO_EXCLUSIVE;
}

// The board is fully set up by FindAdapter.
BOOLEAN APIENTRY InitializeAdapter(PVOID) { return TRUE; }

// A system reset of the display switches the output off.
BOOLEAN APIENTRY ResetHardware(PVOID hwDeviceExtension, ULONG, ULONG) {
  return SetDisplayEnable(static_cast<DeviceExtension*>(hwDeviceExtension), 0);
}
