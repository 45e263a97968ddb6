// The DLL entry's process-wide record: the hardware state object's class, made once at
// process attach.
#pragma once

struct VO_DeviceClass;

extern VO_DeviceClass* vo_deviceClass;

void VO_SetDeviceClass(VO_DeviceClass* deviceClass);
