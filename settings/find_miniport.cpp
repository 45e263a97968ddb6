/*
 * Probes the display devices by number, from the highest down, and stops at the first whose driver
 * answers the private board query with a fitting record. The search opens a device, lends the
 * handle to the query and closes it on either outcome, so no handle outlives a step. The caller's
 * record is written only on a match.
 */
#include "find_miniport.h"

#include <cstdio>

#include "device_io.h"
#include "kernel32.h"
#include "miniport/board_window.h"

namespace {

constexpr int kHighestDisplay = 100;

}  // namespace

bool QueryBoardConfig(HANDLE device, BoardConfig& board) {
  // Another driver's answer to this code, or a short one, must not pass for the board's.
  BoardConfig reply{};
  DWORD returned = 0;
  if (!DeviceIoControl(device, IOCTL_TARVEL_QUERY_BOARD_CONFIG, nullptr, 0, &reply, sizeof reply,
                       &returned, nullptr) ||
      returned != sizeof reply || reply.version != kBoardConfigVersion) {
    return false;
  }
  // Vendor and device must match within the same pair; a bridge vendor next to a chip device id
  // does not count.
  const bool bridge = reply.bridgeVendorId == PCI_VENDOR_BRANNOC && reply.bridgeDeviceId == PCI_DEVICE_KAVRIX_BRIDGE;
  const bool chip = reply.chipVendorId == PCI_VENDOR_BRANNOC && reply.chipDeviceId == PCI_DEVICE_KAVRIX_CHIP;
  if (!bridge && !chip) return false;
  board = reply;
  return true;
}

bool FindMiniport(BoardConfig& board) {
  for (int n = kHighestDisplay; n >= 0; --n) {
    char name[32];
    std::snprintf(name, sizeof name, "\\\\.\\Display%d", n);
    HANDLE device = CreateFileA(name, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (device == INVALID_HANDLE_VALUE) continue;
    std::printf("Opened %s\n", name);
    if (QueryBoardConfig(device, board)) {
      std::printf("Found miniport driver: %s\n", name);
      CloseHandle(device);
      return true;
    }
    CloseHandle(device);
    std::printf("Closed %s\n", name);
  }
  return false;
}
