// Escapes about contexts, layer planes, palettes and swaps.
#include <algorithm>

#include "board/reason_text.h"
#include "board/simulated_board.h"

namespace board {
namespace {

VO_ScreenRect ScreenRect(const platform::Rect& r) { return {r.left, r.top, r.right, r.bottom}; }

// The offset counts bytes from the start of the reply, and the four bytes written must end inside
// it. Copying them avoids any need for alignment.
void PutWord(VO_CreateContextReply& reply, uint32_t offset, uint32_t value) {
  std::memcpy(reinterpret_cast<uint8_t*>(&reply) + offset, &value, 4);
}

}  // namespace

// Both accepted modes get the same answer, the window rectangle of the calling DC's drawable. No
// current context is recorded here, and a refused mode leaves before a reply is written.
int32_t SimulatedBoard::MakeCurrent(Call& call) {
  const auto packet = call.Packet<VO_MakeCurrentPacket>();
  if (packet.header.mode != VO_ESC_MODE_MAKE_CURRENT && packet.header.mode != VO_ESC_MODE_DRAWABLE)
    return Refuse(call, ReasonText("make-current mode %u", packet.header.mode));
  VO_MakeCurrentReply reply{};
  reply.window = ScreenRect(drawables_.For(call.dc).rect());
  call.Reply(reply);
  return 1;
}

// Shared by both ways to create a context. Format and layer are checked before anything else
// happens, so a refused call neither fills the reply nor changes the context count.
int32_t SimulatedBoard::ReplyContext(Call& call, uint32_t pixelFormat, uint32_t layer) {
  const PixelFormat* format = config_.Format(pixelFormat);
  if (format == nullptr) return Refuse(call, ReasonText("no pixel format %u", pixelFormat));
  if (config_.Layer(pixelFormat, layer) == nullptr)
    return Refuse(call, ReasonText("pixel format %u has no layer %u", pixelFormat, layer));

  const platform::Rect window = drawables_.For(call.dc).rect();
  const DeviceDescription& device = format->device;
  // Starting from zeros means that a word not set below reaches the client as 0.
  VO_CreateContextReply reply{};
  reply.aperture = config_.aperture;
  // The size is the difference of the edges: a window from (100, 50) to (740, 530) reports 640 x
  // 480.
  PutWord(reply, VO_CREATE_REPLY_WIDTH, static_cast<uint32_t>(window.right - window.left));
  PutWord(reply, VO_CREATE_REPLY_HEIGHT, static_cast<uint32_t>(window.bottom - window.top));
  PutWord(reply, VO_CREATE_REPLY_LAYER_DRAW_BUFFER, device.layerDrawBuffer);
  PutWord(reply, VO_CREATE_REPLY_COLOR_FORMAT, device.colorFormat);
  PutWord(reply, VO_CREATE_REPLY_CONSTANT_ALPHA, device.constantAlpha);
  PutWord(reply, VO_CREATE_REPLY_FOURTH_CHANNEL, device.fourthChannel);
  PutWord(reply, VO_CREATE_REPLY_PIXEL_MODE_FIELD, device.pixelModeField);
  PutWord(reply, VO_CREATE_REPLY_PIXEL_MODE_CODE, device.pixelModeCode);
  PutWord(reply, VO_CREATE_REPLY_CHANNEL_ORDER, device.channelOrder);
  PutWord(reply, VO_CREATE_REPLY_ANCILLARY_MASK_MODE, device.ancillaryMaskMode);
  reply.window = ScreenRect(window);
  call.Reply(reply);
  // Counted only after the reply is made; DeleteContext takes one off again.
  ++liveContexts_;
  return 1;
}

int32_t SimulatedBoard::CreateContext(Call& call) {
  const auto packet = call.Packet<VO_CreateContextPacket>();
  // Layer 0 is the main plane in WGL's numbering, and it goes through the same layer check as any
  // other.
  return ReplyContext(call, packet.pixelFormat, 0);
}

int32_t SimulatedBoard::CreateLayerContext(Call& call) {
  const auto packet = call.Packet<VO_CreateLayerContextPacket>();
  return ReplyContext(call, packet.pixelFormat, packet.layer);
}

// A delete with no live context leaves the count at zero and still reports success.
int32_t SimulatedBoard::DeleteContext(Call&) {
  // The packet names only the layer; the board counts contexts, it does not track them.
  if (liveContexts_ > 0) --liveContexts_;
  return 1;
}

int32_t SimulatedBoard::DescribeLayerPlane(Call& call) {
  const auto packet = call.Packet<VO_DescribeLayerPlanePacket>();
  const LAYERPLANEDESCRIPTOR* plane = config_.Layer(packet.pixelFormat, packet.layer);
  if (plane == nullptr)
    return Refuse(call, ReasonText("pixel format %u has no layer %u", packet.pixelFormat,
                                   packet.layer));
  VO_DescribeLayerPlaneReply reply{};
  reply.plane = *plane;
  call.Reply(reply);
  return 1;
}

// Palettes belong to a window and a layer, so two DCs of one window share them. The first use of a
// pair, even by a read, creates its palette; the resize then fills it with zeros, and on later
// calls changes nothing.
std::vector<uint32_t>& SimulatedBoard::Palette(const platform::DcInfo& dc, uint32_t layer) {
  auto& palette = palettes_[{HandleWord(dc.hwnd), layer}];
  palette.resize(VO_PALETTE_ENTRIES);
  return palette;
}

// Palette ranges are bounded to the 256 entries; the result is the number of entries moved.
int32_t SimulatedBoard::GetLayerPalette(Call& call) {
  const auto packet = call.Packet<VO_GetLayerPalettePacket>();
  const std::vector<uint32_t>& palette = Palette(call.dc, packet.layer);
  // The start is limited first so that the subtraction on the next line cannot go below zero. With
  // 256 entries, a start of 250 and a count of 20 moves 6 entries, and a start of 300 moves none.
  const uint32_t first = std::min(packet.first, VO_PALETTE_ENTRIES);
  const uint32_t count = std::min(packet.count, VO_PALETTE_ENTRIES - first);
  VO_GetLayerPaletteReply reply{};
  // Entries are packed from the start of the reply, whatever the first index was; those after the
  // count stay zero.
  std::copy_n(palette.begin() + first, count, reply.entries);
  call.Reply(reply);
  return static_cast<int32_t>(count);
}

// The mirror of GetLayerPalette with the same limits: entry 0 of the packet goes to the first
// index asked for, and palette entries outside the range keep their values.
int32_t SimulatedBoard::SetLayerPalette(Call& call) {
  const auto packet = call.Packet<VO_SetLayerPalettePacket>();
  std::vector<uint32_t>& palette = Palette(call.dc, packet.layer);
  const uint32_t first = std::min(packet.first, VO_PALETTE_ENTRIES);
  const uint32_t count = std::min(packet.count, VO_PALETTE_ENTRIES - first);
  std::copy_n(packet.entries, count, palette.begin() + first);
  return static_cast<int32_t>(count);
}

// SetLayerPalette has already stored the entries in the board's palette, so nothing is left to do
// but report success.
int32_t SimulatedBoard::RealizeLayerPalette(Call&) { return 1; }

int32_t SimulatedBoard::SwapLayerBuffers(Call& call) {
  const auto packet = call.Packet<VO_SwapLayerBuffersPacket>();
  // The planes form a bit set, of which only the main plane's bit has an effect. A request for
  // overlay or underlay planes alone swaps nothing and still returns 1.
  if (packet.planes & WGL_SWAP_MAIN_PLANE) drawables_.For(call.dc).SwapFrontBack();
  return 1;
}

}  // namespace board
