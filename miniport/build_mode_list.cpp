// The board's mode list, rebuilt from its chip count and the user's configuration mask: which
// entries are offered, and the ModeFlags every mode record carries to the display driver.
#include "miniport.h"
#include "modes.h"

namespace {

// Kept across a rebuild: the RAMDAC class; the rest is set again from the registry and the mask.
constexpr ULONG kKeptFlags = 0xFE00FFCF;

struct PlaneFlag {
  ULONG config;
  ULONG flag;
};

// The planes a 12-chip frame buffer can add, as the mask asks.
constexpr PlaneFlag k12ChipPlanes[] = {
    {CONFIG_OVERLAY_PLANES, ModeFlagOverlayPlanes},
    {CONFIG_DOUBLE_BUFFER, ModeFlagDoubleBuffer},
    {CONFIG_ALPHA_PLANES, ModeFlagAlphaPlanes},
    {CONFIG_STENCIL_PLANES, ModeFlagStencilPlanes},
};

ULONG WidthBit(ULONG width) {
  switch (width) {
    case 640: return ENABLE_640;
    case 800: return ENABLE_800;
    case 1024: return ENABLE_1024;
    case 1280: return ENABLE_1280;
    default: return 0;
  }
}

ULONG DepthBit(ULONG bitsPerPixel) {
  switch (bitsPerPixel) {
    case 12: return CONFIG_COLOR_12;
    case 16: return CONFIG_COLOR_16;
    case 32: return CONFIG_COLOR_32;
    default: return 0;
  }
}

VIDEO_MODE_INFORMATION* FindRecord(VIDEO_MODE_INFORMATION* table, const ModeEntry& e) {
  for (ULONG i = 0; i < kModeInfoCount; ++i) {
    if (table[i].BitsPerPlane == e.bitsPerPixel && table[i].VisScreenWidth == e.width) return &table[i];
  }
  return nullptr;
}

}  // namespace

void BuildModeList(DeviceExtension* ext) {
  ext->modeFlags &= kKeptFlags;
  ReadRegistrySettings(ext);
  // A mask of 0 offers every entry that has a record.
  const ULONG mask = ext->userConfigurationMask;
  const bool filter = mask != 0;
  const ULONG word = filter ? ext->modeEnableTable[mask & 0xFF] : 0;
  if (ext->ramChipCount != 4 && ext->ramChipCount != 6) {
    ext->modeFlags |= ModeFlag12Chip;
    for (const PlaneFlag& p : k12ChipPlanes) {
      if ((mask & p.config) != 0) ext->modeFlags |= p.flag;
    }
  }

  ext->numValidModes = 0;
  ext->modeInfoTable =
      (ext->chipRevision & 0xFF) != 0 ? ModeInfoStandard.data() : ModeInfoExchanged.data();
  ULONG i = 0;
  for (ModeEntry* e = ext->modeList; e->bitsPerPixel != 0; ++e, ++i) {
    e->index = i;
    e->valid = 0;
    VIDEO_MODE_INFORMATION* record = FindRecord(ext->modeInfoTable, *e);
    if (record == nullptr) continue;
    e->modeInfo = record;
    record->DriverSpecificAttributeFlags = ext->modeFlags;
    e->valid = 1;
    if (filter) {
      e->valid = word & WidthBit(e->width);
      if (e->valid != 0) e->valid = mask & DepthBit(e->bitsPerPixel);
    }
    if (e->valid != 0) ++ext->numValidModes;
  }
  ext->numModeEntries = i;
}
