// Names of the values under the miniport's device key
// ("System\CurrentControlSet\Services\tarvel\Device0"), shared with the settings page. The
// user's configuration values with their defaults are the table in registry_settings.cpp.
#pragma once

// Written by the miniport.
inline constexpr char16_t ValueChipType[] = u"HardwareInformation.ChipType";
inline constexpr char16_t ValueDacType[] = u"HardwareInformation.DacType";
inline constexpr char16_t ValueMemorySize[] = u"HardwareInformation.MemorySize";
inline constexpr char16_t ValueAdapterString[] = u"HardwareInformation.AdapterString";
inline constexpr char16_t ValueNum3DRamChips[] = u"Num3DRamChips";
inline constexpr char16_t ValueTextureMemoryMegs[] = u"TextureMemoryMegs";

// Written by the settings page, read by the miniport.
inline constexpr char16_t ValuePciBusSpeed[] = u"PciBusSpeed";
inline constexpr char16_t ValueSwapSync[] = u"SwapSync";
inline constexpr char16_t ValueFilterSelect[] = u"FilterSelect";
inline constexpr char16_t ValueFilterWidth[] = u"FilterWidth";
inline constexpr char16_t ValueUserConfigurationMask[] = u"UserConfigurationMask";
inline constexpr char16_t ValuePixelPerfect[] = u"PixelPerfect";
inline constexpr char16_t ValueForceHwCursor[] = u"ForceHwCursor";
inline constexpr char16_t ValueDefault32BitTexels[] = u"Default32BitTexels";
inline constexpr char16_t ValueSoftimageSupport[] = u"SoftimageSupport";
