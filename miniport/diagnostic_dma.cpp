// One raw DMA chain. The bridge reads host memory by bus address, so the chain's first transfer
// must come from a buffer this driver handed out (or its own) and go to the chip's block or the
// frame buffer; the links of a chain are the caller's.
#include "board_window.h"
#include "diagnostic_requests.h"
#include "handed_out.h"
#include "miniport.h"

namespace {

constexpr ULONG kTransferWords = 0xFFFF;  // words of a transfer, in its control word

bool SourceAllowed(const DeviceExtension* ext, ULONG source, ULONG bytes) {
  return source % 4 == 0 &&
         (BufferHolds(ext->driverDmaBuffer, source, bytes) || HandedOutBusRange(source, bytes));
}

bool DestinationAllowed(const DeviceExtension* ext, ULONG destination, ULONG bytes) {
  const uint64_t window = static_cast<uint64_t>(ext->windowBusBase.QuadPart);
  return destination % 4 == 0 && destination >= window + ChipRegisters &&
         uint64_t{destination} + bytes <= window + ext->windowLength;
}

}  // namespace

// The chain's completion lands in the first word of the driver's buffer, which it needs.
VP_STATUS StartDmaRequest(DeviceExtension* ext, VIDEO_REQUEST_PACKET* rp) {
  const RequestWords in(rp);
  const ULONG source = in[0], destination = in[1], control = in[2];
  const ULONG bytes = 4 * (control & kTransferWords);
  const DmaBufferDescriptor& own = ext->driverDmaBuffer;
  if (own.size < kDmaPage || !SourceAllowed(ext, source, bytes) ||
      !DestinationAllowed(ext, destination, bytes)) {
    return ERROR_INVALID_PARAMETER;
  }
  PVOID base = ext->windowBase;
  if (!WaitForDmaIdle(base)) return kWaitTimedOut;
  auto* completion = reinterpret_cast<volatile ULONG*>(static_cast<uintptr_t>(own.address));
  *completion = 0;
  DelayedWrite(base, BridgeDmaSource, source);
  DelayedWrite(base, BridgeDmaDestination, destination);
  DelayedWrite(base, BridgeDmaControl, control);
  return WaitForWord(completion) ? VP_STATUS{NO_ERROR} : kWaitTimedOut;
}
