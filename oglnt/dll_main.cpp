#include "dll_main.h"

#include "device.h"
#include "exports.h"
#include "geometry/primitive_rings.h"
#include "thread_info.h"

VO_DeviceClass* vo_deviceClass = nullptr;

void VO_SetDeviceClass(VO_DeviceClass* deviceClass) {
  vo_deviceClass = deviceClass;
}

namespace {

// The attaching thread has its record; what the process needs once comes after it, because
// the rings take their register addresses from the channel just opened.
BOOL AttachProcess() {
  if (!VO_ThreadAttach()) {
    return FALSE;
  }
  VO_BuildPrimitiveRings();
  VO_DeviceClass* deviceClass = VO_CreateDeviceClass();
  if (deviceClass == nullptr) {
    // Without a class no context can ever be created: refuse the load, leaving nothing behind.
    VO_ThreadDetach();
    return FALSE;
  }
  VO_SetDeviceClass(deviceClass);
  return TRUE;
}

}  // namespace

// Process detach only detaches the calling thread: contexts, the class and the shared
// namespaces go with the process.
VO_EXPORT BOOL APIENTRY DllInitialize(HINSTANCE /*instance*/, DWORD reason, LPVOID /*reserved*/) {
  switch (reason) {
    case DLL_PROCESS_ATTACH:
      return AttachProcess();
    case DLL_THREAD_ATTACH:
      return VO_ThreadAttach();
    case DLL_PROCESS_DETACH:
    case DLL_THREAD_DETACH:
      VO_ThreadDetach();
      return TRUE;
    default:
      return FALSE;
  }
}
