// The layer-plane exports: describing a layer plane, reading, writing and realizing its
// palette, and swapping layer buffers. Counts from the caller are bounded to what the
// packets and replies hold.
#include <algorithm>
#include <cstring>

#include "command_buffer.h"
#include "context_hooks.h"
#include "context.h"
#include "current_context.h"
#include "escape_send.h"
#include "state_block.h"
#include "exports.h"
#include "thread_info.h"

namespace {

// The entries [start, start + count) that lie in a palette, as a count; 0 for none.
uint32_t PaletteSpan(int start, int count) {
  if (start < 0 || count <= 0 || static_cast<uint32_t>(start) >= VO_PALETTE_ENTRIES) {
    return 0;
  }
  return std::min(static_cast<uint32_t>(count), VO_PALETTE_ENTRIES - static_cast<uint32_t>(start));
}

// A palette packet for the entries the caller's range names in the palette.
template <class Packet>
Packet PalettePacket(uint32_t command, int layer, int start, uint32_t span) {
  auto packet = VO_NewPacket<Packet>(command, VO_ESC_MODE_DRAWABLE);
  packet.layer = static_cast<uint32_t>(layer);
  packet.first = static_cast<uint32_t>(start);
  packet.count = span;
  return packet;
}

// What the calling thread has drawn with the current context reaches the chip before a swap.
void SubmitQueuedWork() {
  const VO_ThreadInfo* info = VO_GetThreadInfo();
  if (info == nullptr || info->currentContext == nullptr ||
      info->currentContext != vo_currentContext) {
    return;
  }
  VO_SubmitCommandBuffer();
  VO_DeviceUpdateRegisters(vo_currentDevice);
}

}  // namespace

VO_EXPORT BOOL APIENTRY DrvDescribeLayerPlane(HDC hdc, int pixelFormat, int layer, UINT bytes,
                                              LAYERPLANEDESCRIPTOR* description) {
  if (!VO_EnsureThreadInfo()) {
    return FALSE;
  }
  auto packet = VO_NewPacket<VO_DescribeLayerPlanePacket>(VO_ESC_DESCRIBE_LAYER_PLANE,
                                                          VO_ESC_MODE_NONE);
  packet.pixelFormat = static_cast<uint32_t>(pixelFormat);
  packet.layer = static_cast<uint32_t>(layer);
  packet.bytes = bytes;
  VO_DescribeLayerPlaneReply reply{};
  if (VO_SendEscape(VO_DcRoute::Given, hdc, packet, &reply) <= 0) {
    return FALSE;
  }
  if (description != nullptr) {
    std::memcpy(description, &reply.plane, std::min<size_t>(bytes, sizeof reply.plane));
  }
  return TRUE;
}

VO_EXPORT int APIENTRY DrvGetLayerPaletteEntries(HDC hdc, int layer, int start, int count,
                                                 COLORREF* entries) {
  if (!VO_EnsureThreadInfo()) {
    return 0;
  }
  const uint32_t span = PaletteSpan(start, count);
  if (span == 0 || entries == nullptr) {
    return 0;
  }
  const auto packet =
      PalettePacket<VO_GetLayerPalettePacket>(VO_ESC_GET_LAYER_PALETTE, layer, start, span);
  VO_GetLayerPaletteReply reply{};
  const int delivered = VO_SendEscape(VO_DcRoute::Given, hdc, packet, &reply);
  if (delivered <= 0) {
    return 0;
  }
  const uint32_t copied = std::min(static_cast<uint32_t>(delivered), span);
  std::copy_n(reply.entries, copied, entries);
  return static_cast<int>(copied);
}

VO_EXPORT int APIENTRY DrvSetLayerPaletteEntries(HDC hdc, int layer, int start, int count,
                                                 const COLORREF* entries) {
  if (!VO_EnsureThreadInfo()) {
    return 0;
  }
  const uint32_t span = PaletteSpan(start, count);
  if (span == 0 || entries == nullptr) {
    return 0;
  }
  auto packet =
      PalettePacket<VO_SetLayerPalettePacket>(VO_ESC_SET_LAYER_PALETTE, layer, start, span);
  std::copy_n(entries, span, packet.entries);
  // The display driver's count is bounded by what was sent; a failure sets none.
  const int set = VO_SendEscape(VO_DcRoute::Given, hdc, packet);
  return set <= 0 ? 0 : static_cast<int>(std::min(static_cast<uint32_t>(set), span));
}

VO_EXPORT BOOL APIENTRY DrvRealizeLayerPalette(HDC hdc, int layer, BOOL realize) {
  auto packet = VO_NewPacket<VO_RealizeLayerPalettePacket>(VO_ESC_REALIZE_LAYER_PALETTE,
                                                           VO_ESC_MODE_DRAWABLE);
  packet.layer = static_cast<uint32_t>(layer);
  packet.realize = static_cast<uint32_t>(realize);
  return VO_SendEscape(VO_DcRoute::Given, hdc, packet) > 0 ? TRUE : FALSE;
}

VO_EXPORT BOOL APIENTRY DrvSwapLayerBuffers(HDC hdc, UINT planes) {
  SubmitQueuedWork();
  auto packet = VO_NewPacket<VO_SwapLayerBuffersPacket>(VO_ESC_SWAP_LAYER_BUFFERS,
                                                        VO_ESC_MODE_DRAWABLE);
  packet.planes = planes;
  // The software blend's host copy holds the buffer that was drawn, not the one now shown.
  if (vo_currentContext != nullptr) vo_liveState.frameFlags |= VO_FLAG_CHIP_DREW;
  return VO_SendEscape(VO_DcRoute::Given, hdc, packet) > 0 ? TRUE : FALSE;
}
