// HandlePrivateIoctl: the board configuration record and the diagnostic requests. Each row gives
// the smallest input and output a request needs (and the largest input, where one is set).
#include "diagnostic_requests.h"
#include "miniport.h"
#include "private_requests.h"
#include "requests.h"

namespace {

// One accepted request code with the buffer limits HandlePrivateIoctl checks before it calls the
// handler. The limits are a floor only: a request whose length depends on its contents still has
// to be measured by its handler.
struct PrivateEntry {
  ULONG code;
  ULONG minInput;
  ULONG minOutput;
  ULONG maxInput;  // larger inputs give ERROR_INSUFFICIENT_BUFFER
  RequestHandler handler;
};

// The largest ULONG, so the "greater than maxInput" test can never be true for such a row.
constexpr ULONG kAny = 0xFFFFFFFF;
constexpr ULONG kMaxBlockInput = 4000;

constexpr PrivateEntry kPrivateRequests[] = {
    {IOCTL_TARVEL_QUERY_BOARD_CONFIG, 0, sizeof(BoardConfig), kAny, QueryBoardConfig},
    {IOCTL_TARVEL_READ_FRAME_BUFFER, 12, 4, kAny, ReadFrameBufferRequest},
    {IOCTL_TARVEL_READ_REGISTER, 8, 4, kAny, ReadRegisterRequest},
    {IOCTL_TARVEL_WRITE_REGISTER, 8, 0, kAny, WriteRegisterRequest},
    {IOCTL_TARVEL_WRITE_PCI_CONFIG, 16, 0, kAny, WritePciConfig},
    {IOCTL_TARVEL_READ_PCI_CONFIG, 16, 4, kAny, ReadPciConfig},
    {IOCTL_TARVEL_DIAG_DISPLAY_ENABLE, 4, 0, kAny, SetDisplayEnableRequest},
    {IOCTL_TARVEL_WRITE_REGISTER_BLOCKS, 0, 0, kMaxBlockInput, WriteRegisterBlocks},
    {IOCTL_TARVEL_TIME_REGISTER_BLOCKS, 4, 24, kAny, TimeRegisterBlocks},
    {IOCTL_TARVEL_START_DMA, 12, 0, kAny, StartDmaRequest},
    {IOCTL_TARVEL_RUN_REGISTER_SCRIPT, 4, 0, kAny, RunRegisterScript},
    {IOCTL_TARVEL_REPEAT_PCI_CONFIG_WRITE, 24, 0, kAny, RepeatPciConfigWrite},
    {IOCTL_TARVEL_REPEAT_PCI_CONFIG_READ, 24, 4, kAny, RepeatPciConfigRead},
    {IOCTL_TARVEL_DELAYED_WRITE_REGISTER, 12, 0, kAny, DelayedWriteRegister},
    {IOCTL_TARVEL_REPEAT_READ_REGISTER, 12, 4, kAny, RepeatReadRegister},
    {IOCTL_TARVEL_READ_REGISTER_ARRAY, 12, 4, kAny, ReadRegisterArray},
    {IOCTL_TARVEL_TEST_REGISTER_PATTERN, 4, 0, kAny, TestRegisterPattern},
    {IOCTL_TARVEL_FILL_REGISTER, 12, 0, kAny, FillRegister},
};

}  // namespace

// The arithmetic is 64-bit so that 32-bit values from a request cannot wrap: offset 0xFFFFFFFC
// with one word ends at 0x100000000, where a 32-bit sum would give 0 and pass. The end may equal
// windowLength, and zero words pass at that offset too.
bool IsWindowRange(const DeviceExtension* ext, uint64_t offset, uint64_t words) {
  return offset % 4 == 0 && offset + 4 * words <= ext->windowLength;
}

// Checks no length itself, so a request answered through it needs a minOutput of at least 4 in its
// row.
void ReplyWord(VIDEO_REQUEST_PACKET* rp, ULONG value) {
  std::memcpy(rp->OutputBuffer, &value, 4);
  rp->StatusBlock->Information = 4;
}

VP_STATUS QueryBoardConfig(DeviceExtension* ext, VIDEO_REQUEST_PACKET* rp) {
  // Filled by position, so the values must keep the member order of BoardConfig: device before
  // vendor, and the version third.
  const BoardConfig config{ext->chipDeviceId,   ext->chipVendorId,   kBoardConfigVersion,
                           ext->chipRevision,   ext->bridgeDeviceId, ext->bridgeVendorId,
                           ext->bridgeRevision, ext->dacKind,        ext->ramChipCount};
  std::memcpy(rp->OutputBuffer, &config, sizeof config);
  rp->StatusBlock->Information = sizeof config;
  return NO_ERROR;
}

VP_STATUS HandlePrivateIoctl(DeviceExtension* ext, VIDEO_REQUEST_PACKET* rp) {
  for (const PrivateEntry& r : kPrivateRequests) {
    if (r.code != rp->IoControlCode) continue;
    // Both input bounds are inclusive: a register block request of 4000 bytes passes and one of
    // 4001 is refused. Handlers rely on this test having run first.
    if (rp->InputBufferLength < r.minInput || rp->InputBufferLength > r.maxInput ||
        rp->OutputBufferLength < r.minOutput) {
      return ERROR_INSUFFICIENT_BUFFER;
    }
    return r.handler(ext, rp);
  }
  return ERROR_INVALID_PARAMETER;
}
