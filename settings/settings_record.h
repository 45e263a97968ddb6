// The user's settings as the page shows and edits them, and the state of one page: its own record
// and open key, the board it was added for and the help file's name. Each page has its own, so a
// second sheet never closes or overwrites the first one's key.
#pragma once

#include "advapi32.h"
#include "miniport/private_requests.h"

struct SettingsRecord {
  HKEY key;  // null while closed
  uint32_t swapSync;
  uint32_t pixelPerfect;
  uint32_t forceHwCursor;
  uint32_t doubleBuffer;
  uint32_t depthBuffer;
  uint32_t colorDepth;  // 1: 12-bit, 2: 16-bit, 3: 32-bit, as read
  uint32_t alphaPlanes;
  uint32_t stencilPlanes;
  uint32_t overlayPlanes;
  uint32_t overlay8Planes;
  uint32_t num3DRamChips;
  uint32_t textureMemoryMegs;
  uint32_t userConfigurationMask;
  uint32_t pciBus33MHz;
  uint32_t doGammaCorrection;
  uint32_t default32BitTexels;
  uint32_t softimageSupport;
};

inline constexpr int kHelpFileBytes = 32;

struct PageState {
  SettingsRecord settings;
  BoardConfig board;
  char helpFile[kHelpFileBytes];
};

// registry_settings.cpp.
void ClearSettings(SettingsRecord& settings);
// Opens the miniport's device key and reads every value; false when the key cannot be opened.
bool LoadSettings(SettingsRecord& settings);
// Writes the record (nothing while the key is closed); false when a write failed, and then
// nothing after it is written.
bool SaveSettings(const SettingsRecord& settings);
void CloseSettingsKey(SettingsRecord& settings);
uint32_t ReadDwordValue(HKEY key, const char* name, uint32_t defaultValue);
LONG WriteDwordValue(HKEY key, const char* name, uint32_t value);
