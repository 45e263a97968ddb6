#include <climits>
#include <cstring>

#include "command_buffer.h"
#include "context_hooks.h"
#include "device.h"
#include "escape_guards.h"
#include "escape_send.h"
#include "escape_senders.h"
#include "state_block.h"

namespace {

bool HoldsDevice() {
  return (vo_liveState.rasterFlags & VO_RF_HOLD_DEVICE) != 0;
}

// The register image must be settled (and, when asked, held) before the display driver
// touches pixels.
void SettleRegisters(VO_Device* device) {
  VO_DeviceUpdateRegisters(device);
  if (HoldsDevice()) {
    VO_DeviceHoldRegisters(device, 1);
  }
}

// Bytes of a width x height rectangle of words; 0 when empty or too large for an escape.
uint32_t RectBytes(int32_t width, int32_t height) {
  if (width <= 0 || height <= 0) {
    return 0;
  }
  const uint64_t bytes = uint64_t{static_cast<uint32_t>(width)} * static_cast<uint32_t>(height) * 4;
  return bytes <= INT_MAX ? static_cast<uint32_t>(bytes) : 0;
}

// The two rectangle packets share their layout up to the shared block.
template <class Packet>
Packet RectPacket(uint32_t command, int32_t x, int32_t y, int32_t width, int32_t height) {
  auto packet = VO_NewPacket<Packet>(command, VO_ESC_MODE_DRAWABLE);
  packet.x = x;
  packet.y = y;
  packet.width = width;
  packet.height = height;
  packet.sharedInfo = vo_liveState.sharedInfo;
  return packet;
}

}  // namespace

void VO_ReadRect(VO_Context* /*context*/, int32_t x, int32_t y, int32_t width, int32_t height,
                 uint32_t bufferCode, void* destination) {
  const uint32_t bytes = RectBytes(width, height);
  if (bytes == 0) {
    return;
  }
  VO_Device* device = vo_currentDevice;
  // Everything queued must be drawn before it is read back, even an empty batch.
  VO_SubmitCommandBuffer();
  SettleRegisters(device);
  auto packet = RectPacket<VO_ReadPixelsPacket>(VO_ESC_READ_PIXELS, x, y, width, height);
  packet.buffer = bufferCode;
  std::memset(destination, 0, bytes);
  VO_SendEscapeBytes(VO_DcRoute::Current, nullptr, &packet, sizeof packet, destination, bytes);
  if (HoldsDevice()) {
    VO_DeviceHoldRegisters(device, 0);
  }
}

void VO_SubmitQueuedOutput() {
  VO_Device* device = vo_currentDevice;
  if (device == nullptr) {
    return;
  }
  if (device->registers->clearPending != 0) {
    VO_DeviceUpdateRegisters(device);  // the clear request into the image
  }
  if (vo_liveState.cmdWrite != vo_liveState.cmdBatchStart || VO_DeviceReadStatus(device) != 0) {
    VO_SubmitCommandBuffer();
  }
}

void VO_WriteRect(VO_Context* /*context*/, int32_t x, int32_t y, int32_t width, int32_t height,
                  const uint32_t* pixels) {
  VO_Device* device = vo_currentDevice;
  VO_SubmitQueuedOutput();
  SettleRegisters(device);
  auto packet = RectPacket<VO_WritePixelsPacket>(VO_ESC_WRITE_PIXELS, x, y, width, height);
  packet.pixels = VO_ClientAddress(pixels);
  if (VO_CanWritePixels(&packet)) {
    VO_SendEscape(VO_DcRoute::Current, nullptr, packet);
    VO_EscapeDone();
    // The software blend's host copy no longer matches the frame buffer.
    vo_liveState.frameFlags |= VO_FLAG_CHIP_DREW;
  }
  VO_DeviceHoldRegisters(device, 0);
}
