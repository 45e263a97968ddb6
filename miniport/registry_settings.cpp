// The user's configuration values the miniport reads, and the values it publishes.
#include <cstring>
#include <string>

#include "miniport.h"
#include "registry_values.h"

namespace {

struct SettingValue {
  const char16_t* name;
  ULONG DeviceExtension::*field;
  ULONG defaultValue;
  ULONG modeFlag;  // set when the value is non-zero
};

constexpr SettingValue kSettings[] = {
    {ValuePciBusSpeed, &DeviceExtension::pciBusSpeed, 30, 0},
    {ValueSwapSync, &DeviceExtension::swapSync, 1, ModeFlagSwapSync},
    {ValueFilterSelect, &DeviceExtension::filterSelect, 0, 0},
    {ValueFilterWidth, &DeviceExtension::filterWidth, 0, 0},
    {ValueUserConfigurationMask, &DeviceExtension::userConfigurationMask, 141, 0},
    {ValuePixelPerfect, &DeviceExtension::pixelPerfect, 0, ModeFlagPixelPerfect},
    {ValueForceHwCursor, &DeviceExtension::forceHwCursor, 0, ModeFlagForceHwCursor},
    {ValueDefault32BitTexels, &DeviceExtension::default32BitTexels, 0, ModeFlag32BitTexels},
    {ValueSoftimageSupport, &DeviceExtension::softimageSupport, 0, ModeFlagSoftimage},
};

}  // namespace

// Values shorter than a word count as absent; longer ones give their first word.
VP_STATUS APIENTRY ReadRegistryDwordCallback(PVOID, PVOID context, char16_t*, PVOID valueData,
                                             ULONG valueLength) {
  if (valueLength < sizeof(ULONG)) return ERROR_INVALID_PARAMETER;
  std::memcpy(context, valueData, sizeof(ULONG));
  return NO_ERROR;
}

// Only sets flag bits: clearing them before a re-read is the caller's. The default goes into the
// field before each read, so a value removed since the last read falls back to it.
void ReadRegistrySettings(DeviceExtension* ext) {
  for (const SettingValue& s : kSettings) {
    ULONG& field = ext->*s.field;
    field = s.defaultValue;
    VideoPortGetRegistryParameters(ext, const_cast<char16_t*>(s.name), FALSE,
                                   ReadRegistryDwordCallback, &field);
    if (s.modeFlag != 0 && field != 0) ext->modeFlags |= s.modeFlag;
  }
}

void PublishDword(DeviceExtension* ext, const char16_t* name, ULONG value) {
  VideoPortSetRegistryParameters(ext, const_cast<char16_t*>(name), &value, sizeof value);
}

void PublishString(DeviceExtension* ext, const char16_t* name, const char16_t* text) {
  const ULONG length = text == nullptr ? 0 : (std::char_traits<char16_t>::length(text) + 1) * 2;
  VideoPortSetRegistryParameters(ext, const_cast<char16_t*>(name), const_cast<char16_t*>(text),
                                 length);
}
