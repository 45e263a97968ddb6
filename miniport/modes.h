// The display modes: the mode records, the board's mode lists and mode-enable tables (one of
// each per 3D-RAM chip count), and the user's configuration bits that filter them.
#pragma once

#include <array>

#include "video_port.h"

// UserConfigurationMask bits (shared with the settings page).
enum : ULONG {
  CONFIG_DEPTH_BUFFER = 0x01,
  CONFIG_DOUBLE_BUFFER = 0x02,
  CONFIG_ALPHA_PLANES = 0x04,
  CONFIG_STENCIL_PLANES = 0x08,
  CONFIG_OVERLAY_PLANES = 0x10,
  CONFIG_COLOR_12 = 0x20,
  CONFIG_COLOR_16 = 0x40,
  CONFIG_COLOR_32 = 0x80,
};

// Mode-enable words: the widths a configuration allows.
enum : USHORT {
  ENABLE_640 = 0x01,
  ENABLE_800 = 0x02,
  ENABLE_1024 = 0x04,
  ENABLE_1280 = 0x08,
};

// One element of a board's mode list; a list ends with an element whose bitsPerPixel is 0.
struct ModeEntry {
  ULONG bitsPerPixel;
  ULONG width;
  ULONG refreshHz;
  VIDEO_MODE_INFORMATION* modeInfo;  // set by BuildModeList
  ULONG index;                       // position in the list, set by BuildModeList
  ULONG valid;                       // non-zero when offered
  ULONG timingGroup;                 // key into the video timing table
};

extern ModeEntry ModeList4Chips[];
extern ModeEntry ModeList6Chips[];
extern ModeEntry ModeList12Chips[];

// The mode records, in two variants that differ in the colour masks: the standard one, and one
// with the red and green masks exchanged for chips of revision byte 0. BuildModeList writes the
// ModeFlags of the last rebuild into the records its lists use.
inline constexpr ULONG kModeInfoCount = 12;
using ModeInfoTable = std::array<VIDEO_MODE_INFORMATION, kModeInfoCount>;
extern ModeInfoTable ModeInfoStandard;
extern ModeInfoTable ModeInfoExchanged;

// Indexed by the low 8 bits of UserConfigurationMask.
using ModeEnableTable = std::array<USHORT, 256>;
extern const ModeEnableTable ModeEnableTable4Chips;
extern const ModeEnableTable ModeEnableTable6Chips;
extern const ModeEnableTable ModeEnableTable12Chips;
