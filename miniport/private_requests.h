// The miniport's private video requests (device type 0x23, buffered, any access) and the records
// they exchange with the display driver.
#pragma once

#include "video_port.h"

inline constexpr ULONG TarvelRequestCode(ULONG function) { return 0x230000 | function << 2; }

// DMA buffers and board queries.
inline constexpr ULONG IOCTL_TARVEL_QUERY_TEXTURE_MEMORY = TarvelRequestCode(0x930);
inline constexpr ULONG IOCTL_TARVEL_ALLOCATE_DMA_BUFFER = TarvelRequestCode(0x931);
inline constexpr ULONG IOCTL_TARVEL_FREE_DMA_BUFFER = TarvelRequestCode(0x932);
inline constexpr ULONG IOCTL_TARVEL_QUERY_BOARD_BASE = TarvelRequestCode(0x933);
inline constexpr ULONG IOCTL_TARVEL_SET_DISPLAY_ENABLE = TarvelRequestCode(0x934);
inline constexpr ULONG IOCTL_TARVEL_QUERY_FILTER = TarvelRequestCode(0x935);
inline constexpr ULONG IOCTL_TARVEL_QUERY_DRIVER_DMA_BUFFER = TarvelRequestCode(0x936);
inline constexpr ULONG IOCTL_TARVEL_QUERY_CHIP_SUMMARY = TarvelRequestCode(0x937);
inline constexpr ULONG IOCTL_TARVEL_DMA_TIMING_TEST = TarvelRequestCode(0x938);

// The one request served to every caller that can open the device (the settings page).
inline constexpr ULONG IOCTL_TARVEL_QUERY_BOARD_CONFIG = TarvelRequestCode(0x960);

// Bench diagnostics for the display driver.
inline constexpr ULONG IOCTL_TARVEL_READ_FRAME_BUFFER = TarvelRequestCode(0x961);
inline constexpr ULONG IOCTL_TARVEL_READ_REGISTER = TarvelRequestCode(0x962);
inline constexpr ULONG IOCTL_TARVEL_WRITE_REGISTER = TarvelRequestCode(0x963);
inline constexpr ULONG IOCTL_TARVEL_WRITE_PCI_CONFIG = TarvelRequestCode(0x964);
inline constexpr ULONG IOCTL_TARVEL_READ_PCI_CONFIG = TarvelRequestCode(0x965);
inline constexpr ULONG IOCTL_TARVEL_DIAG_DISPLAY_ENABLE = TarvelRequestCode(0x966);
inline constexpr ULONG IOCTL_TARVEL_WRITE_REGISTER_BLOCKS = TarvelRequestCode(0x967);
inline constexpr ULONG IOCTL_TARVEL_TIME_REGISTER_BLOCKS = TarvelRequestCode(0x968);
inline constexpr ULONG IOCTL_TARVEL_START_DMA = TarvelRequestCode(0x969);
inline constexpr ULONG IOCTL_TARVEL_RUN_REGISTER_SCRIPT = TarvelRequestCode(0x96A);
inline constexpr ULONG IOCTL_TARVEL_REPEAT_PCI_CONFIG_WRITE = TarvelRequestCode(0x96B);
inline constexpr ULONG IOCTL_TARVEL_REPEAT_PCI_CONFIG_READ = TarvelRequestCode(0x96C);
inline constexpr ULONG IOCTL_TARVEL_DELAYED_WRITE_REGISTER = TarvelRequestCode(0x96D);
inline constexpr ULONG IOCTL_TARVEL_REPEAT_READ_REGISTER = TarvelRequestCode(0x96E);
inline constexpr ULONG IOCTL_TARVEL_READ_REGISTER_ARRAY = TarvelRequestCode(0x96F);
inline constexpr ULONG IOCTL_TARVEL_TEST_REGISTER_PATTERN = TarvelRequestCode(0x970);
inline constexpr ULONG IOCTL_TARVEL_FILL_REGISTER = TarvelRequestCode(0x971);

// The reply of IOCTL_TARVEL_QUERY_BOARD_CONFIG, through which the settings page knows the board.
inline constexpr uint32_t kBoardConfigVersion = 2;

struct BoardConfig {
  uint32_t chipDeviceId;
  uint32_t chipVendorId;
  uint32_t version;
  uint32_t chipRevision;    // configuration dword 8 of the chip (revision and class code)
  uint32_t bridgeDeviceId;
  uint32_t bridgeVendorId;
  uint32_t bridgeRevision;  // configuration dword 8 of the bridge
  uint32_t dacKind;
  uint32_t ramChipCount;
};
static_assert(sizeof(BoardConfig) == 36);
static_assert(offsetof(BoardConfig, dacKind) == 28);

// The reply of IOCTL_TARVEL_QUERY_CHIP_SUMMARY.
struct ChipSummary {
  uint32_t dacKind;
  uint32_t chipDeviceId;
  uint32_t chipRevision;    // the revision byte
  uint32_t bridgeDeviceId;
  uint32_t bridgeRevision;  // the revision byte
  uint32_t ramChipCount;
};
static_assert(sizeof(ChipSummary) == 24);
static_assert(offsetof(ChipSummary, bridgeDeviceId) == 12);

// The reply of IOCTL_TARVEL_QUERY_FILTER.
struct FilterSettings {
  uint32_t filterSelect;
  uint32_t filterWidth;
};
static_assert(sizeof(FilterSettings) == 8);
