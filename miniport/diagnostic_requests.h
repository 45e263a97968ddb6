// The diagnostic requests (functions 0x961-0x971): bench tools of the display driver that reach
// chip registers, PCI configuration space and the DMA engine. HandlePrivateIoctl checks each
// request's buffer sizes before its handler runs; a handler checks every window offset it names
// before its first board access, so a refused request has done nothing.
#pragma once

#include <cstring>

#include "device_extension.h"

// The input words, read before anything is written: input and output share one buffer.
class RequestWords {
 public:
  explicit RequestWords(const VIDEO_REQUEST_PACKET* rp)
      : base_(static_cast<const UCHAR*>(rp->InputBuffer)), count_(rp->InputBufferLength / 4) {}
  ULONG count() const { return count_; }
  ULONG operator[](ULONG k) const {
    ULONG word;
    std::memcpy(&word, base_ + 4 * k, 4);
    return word;
  }

 private:
  const UCHAR* base_;
  ULONG count_;
};

// A window offset the diagnostics may name: word-aligned, and `words` words from it inside the
// kernel's mapping of the window (which ends where texture memory begins).
bool IsWindowRange(const DeviceExtension* ext, uint64_t offset, uint64_t words = 1);

// Repeat counts (rounds, repeats, delays, reads, stores) above this are refused: the video port
// serves one request at a time, and a request must not hold the display for long.
inline constexpr ULONG kMaxDiagnosticRepeat = 0x10000;

// Status of a wait that ran out; the request then returns no data.
inline constexpr VP_STATUS kWaitTimedOut = ERROR_INSUFFICIENT_BUFFER;

// Status and mask of the chip's drawing FIFO, waited on before frame-buffer reads and timings.
inline constexpr ULONG kChipBusyMask = 0xEC000001;

void ReplyWord(VIDEO_REQUEST_PACKET* rp, ULONG value);

VP_STATUS QueryBoardConfig(DeviceExtension* ext, VIDEO_REQUEST_PACKET* rp);
VP_STATUS ReadFrameBufferRequest(DeviceExtension* ext, VIDEO_REQUEST_PACKET* rp);
// Registers (diagnostic_registers.cpp).
VP_STATUS ReadRegisterRequest(DeviceExtension* ext, VIDEO_REQUEST_PACKET* rp);
VP_STATUS WriteRegisterRequest(DeviceExtension* ext, VIDEO_REQUEST_PACKET* rp);
VP_STATUS DelayedWriteRegister(DeviceExtension* ext, VIDEO_REQUEST_PACKET* rp);
VP_STATUS RepeatReadRegister(DeviceExtension* ext, VIDEO_REQUEST_PACKET* rp);
VP_STATUS ReadRegisterArray(DeviceExtension* ext, VIDEO_REQUEST_PACKET* rp);
VP_STATUS FillRegister(DeviceExtension* ext, VIDEO_REQUEST_PACKET* rp);
VP_STATUS TestRegisterPattern(DeviceExtension* ext, VIDEO_REQUEST_PACKET* rp);
// PCI configuration space (diagnostic_config.cpp).
VP_STATUS WritePciConfig(DeviceExtension* ext, VIDEO_REQUEST_PACKET* rp);
VP_STATUS ReadPciConfig(DeviceExtension* ext, VIDEO_REQUEST_PACKET* rp);
VP_STATUS RepeatPciConfigWrite(DeviceExtension* ext, VIDEO_REQUEST_PACKET* rp);
VP_STATUS RepeatPciConfigRead(DeviceExtension* ext, VIDEO_REQUEST_PACKET* rp);
// Register blocks and scripts (diagnostic_blocks.cpp).
VP_STATUS WriteRegisterBlocks(DeviceExtension* ext, VIDEO_REQUEST_PACKET* rp);
VP_STATUS TimeRegisterBlocks(DeviceExtension* ext, VIDEO_REQUEST_PACKET* rp);
VP_STATUS RunRegisterScript(DeviceExtension* ext, VIDEO_REQUEST_PACKET* rp);
// A raw DMA chain (diagnostic_dma.cpp). The display switch is served as IOCTL_TARVEL_SET_DISPLAY_ENABLE.
VP_STATUS StartDmaRequest(DeviceExtension* ext, VIDEO_REQUEST_PACKET* rp);
