// The settings record and the values under the miniport's device key: read in one order, written
// in another, each value a word.
#include <iterator>

#include "settings_record.h"

namespace {

constexpr char kDeviceKey[] = "System\\CurrentControlSet\\Services\\tarvel\\Device0";

// How a value maps onto its field.
enum class Form : uint8_t {
  OnOff,     // field = value != 0
  AsRead,    // field = value
  BusSpeed,  // field = value is 33 MHz; written back as 33 or 30
};

struct SettingValue {
  const char* name;
  uint32_t SettingsRecord::*field;
  uint32_t defaultValue;
  Form form;
};

constexpr uint32_t kPciBus33 = 33;
constexpr uint32_t kPciBusDefault = 30;

// In the order they are read.
enum Setting : uint8_t {
  DoubleBuffer, DepthBuffer, DoGammaCorrection, SwapSync, PixelPerfect, ForceHwCursor, ColorDepth,
  AlphaPlanes, StencilPlanes, OverlayPlanes, Overlay8Planes, Default32BitTexels, SoftimageSupport,
  Num3DRamChips, TextureMemoryMegs, UserConfigurationMask, PciBusSpeed,
};

constexpr SettingValue kSettings[] = {
    {"DoubleBuffer", &SettingsRecord::doubleBuffer, 0, Form::OnOff},
    {"DepthBuffer", &SettingsRecord::depthBuffer, 1, Form::OnOff},
    {"DoGammaCorrection", &SettingsRecord::doGammaCorrection, 1, Form::OnOff},
    {"SwapSync", &SettingsRecord::swapSync, 1, Form::OnOff},
    {"PixelPerfect", &SettingsRecord::pixelPerfect, 0, Form::OnOff},
    {"ForceHwCursor", &SettingsRecord::forceHwCursor, 0, Form::OnOff},
    {"ColorDepth", &SettingsRecord::colorDepth, 3, Form::AsRead},
    {"AlphaPlanes", &SettingsRecord::alphaPlanes, 1, Form::OnOff},
    {"StencilPlanes", &SettingsRecord::stencilPlanes, 1, Form::OnOff},
    {"OverlayPlanes", &SettingsRecord::overlayPlanes, 0, Form::OnOff},
    {"Overlay8Planes", &SettingsRecord::overlay8Planes, 0, Form::OnOff},
    {"Default32BitTexels", &SettingsRecord::default32BitTexels, 0, Form::OnOff},
    {"SoftimageSupport", &SettingsRecord::softimageSupport, 0, Form::OnOff},
    {"Num3DRamChips", &SettingsRecord::num3DRamChips, 12, Form::AsRead},
    {"TextureMemoryMegs", &SettingsRecord::textureMemoryMegs, 0, Form::AsRead},
    {"UserConfigurationMask", &SettingsRecord::userConfigurationMask, 141, Form::AsRead},
    {"PciBusSpeed", &SettingsRecord::pciBus33MHz, kPciBusDefault, Form::BusSpeed},
};
static_assert(std::size(kSettings) == PciBusSpeed + 1);

// Num3DRamChips and TextureMemoryMegs are the miniport's and never written.
constexpr Setting kSaveOrder[] = {
    DoubleBuffer, DoGammaCorrection, DepthBuffer, SwapSync, PixelPerfect, ForceHwCursor,
    ColorDepth, AlphaPlanes, StencilPlanes, OverlayPlanes, Overlay8Planes, UserConfigurationMask,
    Default32BitTexels, SoftimageSupport, PciBusSpeed,
};

uint32_t FieldFromValue(Form form, uint32_t value) {
  switch (form) {
    case Form::OnOff: return value != 0;
    case Form::BusSpeed: return value == kPciBus33;
    case Form::AsRead: break;
  }
  return value;
}

uint32_t ValueFromField(Form form, uint32_t field) {
  return form == Form::BusSpeed ? (field != 0 ? kPciBus33 : kPciBusDefault) : field;
}

}  // namespace

void ClearSettings(SettingsRecord& settings) { settings = SettingsRecord{}; }

bool LoadSettings(SettingsRecord& settings) {
  HKEY key = nullptr;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kDeviceKey, 0, KEY_SET_VALUE | KEY_QUERY_VALUE, &key) !=
      ERROR_SUCCESS) {
    return false;
  }
  settings.key = key;
  for (const SettingValue& v : kSettings) {
    settings.*v.field = FieldFromValue(v.form, ReadDwordValue(key, v.name, v.defaultValue));
  }
  return true;
}

bool SaveSettings(const SettingsRecord& settings) {
  if (settings.key == nullptr) return true;
  for (const Setting s : kSaveOrder) {
    const SettingValue& v = kSettings[s];
    if (WriteDwordValue(settings.key, v.name, ValueFromField(v.form, settings.*v.field)) != ERROR_SUCCESS) {
      return false;
    }
  }
  return true;
}

void CloseSettingsKey(SettingsRecord& settings) {
  if (settings.key != nullptr) RegCloseKey(settings.key);
  settings.key = nullptr;
}

// A value counts only when it is exactly one word: a shorter one would leave part of the word
// unread, a longer one is not a word.
uint32_t ReadDwordValue(HKEY key, const char* name, uint32_t defaultValue) {
  DWORD value = 0;
  DWORD type = REG_NONE;
  DWORD size = sizeof value;
  const LONG result = RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size);
  if (result != ERROR_SUCCESS || size != sizeof value || (type != REG_DWORD && type != REG_BINARY)) {
    return defaultValue;
  }
  return value;
}

LONG WriteDwordValue(HKEY key, const char* name, uint32_t value) {
  return RegSetValueExA(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
}
