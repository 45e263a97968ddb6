// Pixel rectangles, bitmaps and pixel copies on the drawable's buffers.
#include "board/reason_text.h"
#include "board/simulated_board.h"

namespace board {
namespace {

// Depth is read from the ancillary plane, and ReadPixels masks those words afterwards. A code
// outside these three gives nothing, which the caller turns into a refusal.
std::optional<Plane> ReadPlane(uint32_t code) {
  switch (code) {
    case VO_READ_DEPTH: return Plane::Ancillary;
    case VO_READ_FRONT: return Plane::Front;
    case VO_READ_BACK: return Plane::Back;
    default: return std::nullopt;
  }
}

// Copy buffers are GL buffer names - 0x402: front or back only.
std::optional<Plane> CopyPlane(uint32_t code) {
  if (code == VO_DRAW_FRONT) return Plane::Front;
  if (code == VO_DRAW_BACK) return Plane::Back;
  return std::nullopt;
}

}  // namespace

// Sizes from the packet are bounded before they size a copy.
std::optional<uint64_t> SimulatedBoard::RectangleBytes(Call& call, uint32_t sharedInfo,
                                                       int32_t width, int32_t height) {
  // The refusal is already recorded whenever nothing comes back, so callers return -1 without a
  // reason of their own. The sign test has to come before the casts below, which would turn -1
  // into 4294967295.
  if (DrawableChannel(call, sharedInfo) == nullptr) return std::nullopt;
  if (width < 0 || height < 0) {
    Refuse(call, ReasonText("negative size %d x %d", width, height));
    return std::nullopt;
  }
  // Four bytes a pixel, computed in 64 bits: two sizes just under 2^31 still give less than 2^64,
  // so the product cannot wrap to slip under the limit. 640 x 480 gives 1228800 bytes.
  const uint64_t bytes = uint64_t{static_cast<uint32_t>(width)} * static_cast<uint32_t>(height) * 4;
  if (bytes > kMaxTransferBytes) {
    Refuse(call, ReasonText("rectangle %d x %d is larger than the board takes", width, height));
    return std::nullopt;
  }
  return bytes;
}

// Copies the client's words once, then writes that copy to each plane of the current draw buffer.
// A draw-buffer code that names no plane writes nothing, yet the transfer is still recorded and
// accepted.
int32_t SimulatedBoard::WritePixels(Call& call) {
  const auto packet = call.Packet<VO_WritePixelsPacket>();
  const std::optional<uint64_t> size =
      RectangleBytes(call, packet.sharedInfo, packet.width, packet.height);
  if (!size) return -1;
  const uint64_t bytes = *size;
  if (bytes > 0 && packet.pixels == 0) return Refuse(call, "pixel write without pixels");

  std::vector<uint32_t> words(bytes / 4);
  std::memcpy(words.data(), ClientPointer(packet.pixels), bytes);
  DrawableBuffers& drawable = drawables_.For(call.dc);
  const RowRect area{packet.x, packet.y, packet.width, packet.height};
  for (Plane plane : ColorPlanes(CurrentDrawBuffer(packet.sharedInfo)))
    drawable.Write(plane, area, words.data());
  RecordTransfer(call, packet.sharedInfo, words.data(), bytes);
  return 1;
}

int32_t SimulatedBoard::ReadPixels(Call& call) {
  const auto packet = call.Packet<VO_ReadPixelsPacket>();
  const std::optional<uint64_t> size =
      RectangleBytes(call, packet.sharedInfo, packet.width, packet.height);
  if (!size) return -1;
  const uint64_t bytes = *size;
  // Dispatch compares the reply buffer only with the sub-command's fixed reply size, so the
  // rectangle's own size has to be checked here before the copy to call.out.
  if (call.cbOut < bytes)
    return Refuse(call, ReasonText("reply buffer of %u bytes for %llu bytes of pixels",
                                   call.cbOut, static_cast<unsigned long long>(bytes)));
  const std::optional<Plane> plane = ReadPlane(packet.buffer);
  if (!plane) return Refuse(call, ReasonText("read buffer code %u", packet.buffer));

  std::vector<uint32_t> words(bytes / 4);
  drawables_.For(call.dc).Read(*plane, {packet.x, packet.y, packet.width, packet.height},
                               words.data());
  // Masked before the reply and the record are made, so both hold the same depth words.
  if (*plane == Plane::Ancillary)
    for (uint32_t& word : words) word &= kDepthMask;
  std::memcpy(call.out, words.data(), bytes);
  RecordTransfer(call, packet.sharedInfo, words.data(), bytes);
  return 1;
}

int32_t SimulatedBoard::Bitmap(Call& call) {
  const auto packet = call.Packet<VO_BitmapPacket>();
  if (DrawableChannel(call, packet.sharedInfo) == nullptr) return -1;
  if (packet.width < 0 || packet.height < 0)
    return Refuse(call, ReasonText("negative size %d x %d", packet.width, packet.height));
  // Skipped rows count towards the size because the client's data starts with them: skipRows 2,
  // height 8 and rowBytes 4 give 40 bytes.
  const uint64_t rows = uint64_t{packet.skipRows} + static_cast<uint32_t>(packet.height);
  const uint64_t bytes = uint64_t{packet.rowBytes} * rows;
  if (bytes > kMaxTransferBytes)
    return Refuse(call, ReasonText("bitmap of %llu bytes is larger than the board takes",
                                   static_cast<unsigned long long>(bytes)));
  if (bytes > 0 && packet.bits == 0) return Refuse(call, "bitmap without bits");

  // Row r starts skipRows + r rows in, bit skipPixels; each set bit writes the colour at
  // (x + c, y - r), clipped to the drawable.
  const auto* bits = static_cast<const uint8_t*>(ClientPointer(packet.bits));
  DrawableBuffers& drawable = drawables_.For(call.dc);
  const auto planes = ColorPlanes(CurrentDrawBuffer(packet.sharedInfo));
  for (int32_t r = 0; r < packet.height; ++r) {
    const uint8_t* row = bits + (uint64_t{packet.skipRows} + r) * packet.rowBytes;
    for (int32_t c = 0; c < packet.width; ++c) {
      const uint64_t bit = uint64_t{packet.skipPixels} + c;
      // Keeps the read inside its own row. With rowBytes 2 and skipPixels 10, column 6 is bit 16,
      // which is byte 2, so the rest of the row is dropped.
      if (bit / 8 >= packet.rowBytes) break;
      // Bit 3 of a byte is shifted down by 3 when the lowest bit comes first, and by 4 when the
      // highest does.
      const uint32_t shift = packet.lsbFirst != 0 ? bit % 8 : 7 - bit % 8;
      if (((row[bit / 8] >> shift) & 1) == 0) continue;
      for (Plane plane : planes)
        drawable.Write(plane, {packet.x + c, packet.y - r, 1, 1}, &packet.color);
    }
  }
  RecordTransfer(call, packet.sharedInfo, ClientPointer(packet.bits), bytes);
  return 1;
}

int32_t SimulatedBoard::CopyPixels(Call& call) {
  const auto packet = call.Packet<VO_CopyPixelsPacket>();
  // Used for its checks alone; the byte count is not needed because the pixels stay on the board.
  if (!RectangleBytes(call, packet.sharedInfo, packet.width, packet.height)) return -1;
  const std::optional<Plane> from = CopyPlane(packet.readBuffer);
  const std::optional<Plane> to = CopyPlane(packet.drawBuffer);
  if (!from || !to)
    return Refuse(call, ReasonText("copy buffers %u -> %u", packet.readBuffer, packet.drawBuffer));

  // The packet names the rectangles' top rows; the drawable counts rows up from the lowest.
  const int32_t lowest = packet.height - 1;
  // With srcY 10 and height 4 the lowest row is 13, and the copy covers rows 13 up to 10.
  drawables_.For(call.dc).Copy(*from, packet.srcX, packet.srcY + lowest, *to,
                               {packet.dstX, packet.dstY + lowest, packet.width, packet.height});
  RecordTransfer(call, packet.sharedInfo, nullptr, 0);
  return 1;
}

}  // namespace board
