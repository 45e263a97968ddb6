// Registry parameters of an adapter: values under its device key, through the shared store.
#include <vector>

#include "registry.h"
#include "video_port_state.h"

// Lets a miniport read and write the values under its adapter's registry key. Both services find
// the adapter from the device extension and check their arguments, then go to the shared store.
// Reading hands the value to the caller's routine and returns that routine's status.
VP_STATUS APIENTRY VideoPortGetRegistryParameters(PVOID hwDeviceExtension, char16_t* parameterName,
                                                  UCHAR isParameterFileName,
                                                  PMINIPORT_GET_REGISTRY_ROUTINE getRegistryRoutine,
                                                  PVOID context) {
  using namespace platform::videoport;
  auto* adapter = detail::FindAdapterRecord(hwDeviceExtension, "VideoPortGetRegistryParameters");
  // A non-zero isParameterFileName is refused outright; parameters are looked up by value name.
  if (adapter == nullptr || parameterName == nullptr || getRegistryRoutine == nullptr ||
      isParameterFileName != 0) {
    return ERROR_INVALID_PARAMETER;
  }
  const auto value = platform::registry::GetValue(adapter->registryKey, parameterName);
  if (!value) return ERROR_INVALID_PARAMETER;
  // The routine gets its own copy, which lives only for the call.
  std::vector<uint8_t> data = value->data;
  // An empty vector may have a null data(). Reserving one byte gives the routine a real pointer
  // even for an empty value, while the length passed stays 0.
  data.reserve(1);
  return getRegistryRoutine(hwDeviceExtension, context, parameterName, data.data(),
                            static_cast<ULONG>(value->data.size()));
}

VP_STATUS APIENTRY VideoPortSetRegistryParameters(PVOID hwDeviceExtension, char16_t* valueName,
                                                  PVOID valueData, ULONG valueLength) {
  using namespace platform::videoport;
  auto* adapter = detail::FindAdapterRecord(hwDeviceExtension, "VideoPortSetRegistryParameters");
  if (adapter == nullptr || valueName == nullptr || (valueLength != 0 && valueData == nullptr)) {
    return ERROR_INVALID_PARAMETER;
  }
  // Reached only with valid arguments, so calls refused above are neither counted nor shown to the
  // fault rules.
  if (detail::ShouldFail({Service::SetRegistryParameters, 0, valueLength, 0, 0, false, 0})) {
    return ERROR_INVALID_PARAMETER;
  }
  // Only a length of exactly 4 uses the configurable type, which starts as REG_BINARY; 3 or 8
  // bytes are stored as REG_BINARY whatever that setting is.
  const DWORD type = valueLength == 4 ? detail::GetState().fourByteValueType : DWORD{REG_BINARY};
  if (!platform::registry::SetValue(adapter->registryKey, valueName, type, valueData, valueLength)) {
    return ERROR_INVALID_PARAMETER;
  }
  return NO_ERROR;
}
