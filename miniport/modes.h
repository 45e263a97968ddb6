// The board's mode lists and mode-enable tables, one of each per 3D-RAM chip count.
#pragma once

#include "video_port.h"

struct VIDEO_MODE_INFORMATION;

// One element of a board's mode list; a list ends with an element whose bitsPerPixel is 0.
struct ModeEntry {
  ULONG bitsPerPixel;
  ULONG width;
  ULONG refreshHz;
  VIDEO_MODE_INFORMATION* modeInfo;  // set by BuildModeList
  ULONG index;                       // position in the list, set by BuildModeList
  ULONG valid;                       // non-zero when offered
  ULONG timingGroup;
};

extern ModeEntry ModeList4Chips[];
extern ModeEntry ModeList6Chips[];
extern ModeEntry ModeList12Chips[];

// Indexed by the low 8 bits of UserConfigurationMask.
extern const USHORT ModeEnableTable4Chips[256];
extern const USHORT ModeEnableTable6Chips[256];
extern const USHORT ModeEnableTable12Chips[256];
