/*
 * Draws a 1-bit image at the raster position and then moves that position by the caller's step.
 * VO_DrawBitmap does the checks, works out the screen position, records the feedback token and
 * advances the raster position before it decides whether anything is drawn. It then hands the bits
 * to the escape route, which sends the image as one packet, or to the point route, which walks it
 * bit by bit and clips each pixel itself. Both routes read colour and depth from the live state
 * block, so that state must be current when they run.
 */
#include "qor/vop_bitmap.h"

#include <algorithm>
#include <cmath>

#include "context_hooks.h"
#include "current_context.h"
#include "device.h"
#include "draw_buffer.h"
#include "escape_guards.h"
#include "escape_send.h"
#include "escape_senders.h"
#include "float_convert.h"
#include "geometry/validation.h"
#include "geometry/vertex.h"
#include "geometry/vertex_packets.h"
#include "list_opcodes.h"
#include "memory.h"
#include "pixel_clip.h"
#include "qor/vop_pixel_output.h"
#include "render_mode.h"
#include "state_block.h"
#include "state_words.h"

namespace {

constexpr float kLevelScale = 0.99609375f;  // 255 / 256: the current colour to 0..255 levels
// 2^24 - 1, which maps a depth of 0..1 to a 24-bit word: 1.0 gives 0xffffff and 0.5 gives 8388607
// after truncation.
constexpr double kDepthScale = 16777215.0;

// Rounds to nearest: 256 gives 255 and 64 gives 63.75, hence 64. The mask keeps the low byte and
// does not clamp, so the component must already lie in 0..256.
uint32_t Level(float component) {
  const float product = component * kLevelScale;
  return static_cast<uint32_t>(VO_TruncateToInt(std::nearbyint(product))) & 0xff;
}

// Negative skip counts are taken as zero, so they cannot move the start of the image backwards.
int32_t Positive(int32_t value) { return value > 0 ? value : 0; }

uint32_t DepthWord() {
  return static_cast<uint32_t>(VO_TruncateToInt(vo_liveState.rasterPos.vertex.clip[2] * kDepthScale));
}

// Queued output goes first and the register update second, so that drawing issued earlier is not
// overtaken by the escape that follows.
void Settle(VO_Device* device) {
  VO_SubmitQueuedOutput();
  VO_DeviceUpdateRegisters(device);
}

}  // namespace

// The clip box is not consulted here, so the caller must pass a bitmap that lies wholly inside it.
void VO_DrawBitmapByEscape(int32_t lsbFirst, int32_t width, int32_t height, int32_t x, int32_t y,
                           int32_t xOffset, int32_t yOffset, const GLubyte* bits,
                           bool prepacked) {
  VO_StateBlock& s = vo_liveState;
  VO_Device* device = vo_currentDevice;
  const float* argb = s.currentVertex->chip.color;  // A, R, G, B x 256
  const uint32_t color =
      VO_DevicePackColor(device, Level(argb[0]), Level(argb[2]), Level(argb[1]), Level(argb[3]));
  // Set ahead of Settle, whose register update then takes in the raster position's depth before
  // the escape is sent.
  VO_DeviceSetPixelDepth(device, 1, DepthWord());
  Settle(device);
  auto packet = VO_NewPacket<VO_BitmapPacket>(VO_ESC_BITMAP, VO_ESC_MODE_DRAWABLE);
  // Rounds up to whole bytes: a width of 10 takes 2 bytes.
  const uint32_t rowBytes = (static_cast<uint32_t>(width) + 7) / 8;
  packet.rowBytes = rowBytes;
  if (!prepacked) {
    const VO_BitmapUnpack& unpack = s.bitmapUnpack;
    const uint32_t alignment = static_cast<uint32_t>(unpack.alignment);
    packet.skipPixels = static_cast<uint32_t>(Positive(unpack.skipPixels));
    // The pixels left over at the end of a row: row length 32, width 10 and skip 2 leave 20. A row
    // length of zero means rows are as long as the image, so nothing trails.
    packet.trailPixels = static_cast<uint32_t>(
        unpack.rowLength > 0 ? unpack.rowLength - width - unpack.skipPixels : 0);
    packet.skipRows = static_cast<uint32_t>(Positive(unpack.skipRows));
    // Pads the row to the unpack alignment: 2 bytes at alignment 4 become (2 + 3) / 4 * 4 = 4. It
    // starts from the width, not the row length, which fits because VO_DrawBitmap takes this route
    // only with a row length of zero.
    packet.rowBytes = (rowBytes + alignment - 1) / alignment * alignment;
  }
  const bool hold = (s.rasterFlags & VO_RF_HOLD_DEVICE) != 0;
  if (hold) {
    VO_DeviceHoldRegisters(device, 1);
  }
  packet.x = x;
  packet.y = y;
  packet.width = width;
  packet.height = height;
  packet.zero[0] = static_cast<uint32_t>(xOffset);
  packet.zero[1] = static_cast<uint32_t>(yOffset);
  packet.lsbFirst = static_cast<uint32_t>(lsbFirst);
  packet.color = color;
  packet.sharedInfo = s.sharedInfo;
  // The packet carries an address, so the bits must stay readable until the escape has been sent.
  packet.bits = VO_ClientAddress(bits);
  // After glDrawBuffer(GL_NONE) the escape would still write the colour buffer.
  if (VO_WritesColor(vo_currentContext) && VO_CanDrawBitmap(&packet)) {
    VO_SendEscape(VO_DcRoute::Current, nullptr, packet);
    VO_EscapeDone();
    // The software blend's host copy no longer matches the frame buffer.
    s.frameFlags |= VO_FLAG_CHIP_DREW;
  }
  // The hold and the depth setting are undone on every path, including the one where no escape was
  // sent.
  VO_DeviceHoldRegisters(device, 0);
  VO_DeviceSetPixelDepth(device, 0, 0);
  s.dirtyFlags |= VO_DIRTY_DEVICE;
}

void VO_DrawBitmapByPoints(int32_t lsbFirst, int32_t width, int32_t height, int32_t x, int32_t y,
                           int32_t xOffset, int32_t yOffset, const GLubyte* bits,
                           bool prepacked) {
  VO_StateBlock& s = vo_liveState;
  VO_BoundsPoint point{};
  // The emitter sends the depth word as the point's window z, a float on 0..1.
  point.z = VO_WordOf(s.rasterPos.vertex.clip[2]);
  // The points take the current colour on the emitter's 0..256 scale.
  for (int c = 0; c < 4; ++c) point.color[c] = s.currentVertex->chip.color[c];
  // A scoped object: it lasts until the function returns, so all points are emitted inside it.
  const VO_PixelPointsBracket bracket;

  // Strides and offsets here count bits, not bytes: a packed row of width 10 takes 16 bits.
  uint64_t stride = (static_cast<uint64_t>(width) + 7) / 8 * 8;
  uint64_t first = 0;
  if (!prepacked) {
    const VO_BitmapUnpack& unpack = s.bitmapUnpack;
    const uint64_t p = static_cast<uint64_t>(unpack.rowLength > 0 ? unpack.rowLength : width);
    const uint64_t a = 8 * static_cast<uint64_t>(unpack.alignment);
    // Rounds the row up to the alignment in bits: 10 pixels at alignment 4 give a = 32 and 10 + 22
    // = 32. The outer mask turns a full extra unit into zero when p is already a multiple. The
    // masks need a to be a power of two.
    stride = p + ((a - (p & (a - 1))) & (a - 1));
    // With a stride of 32, skipping 2 rows and 3 pixels starts at bit 67.
    first = stride * static_cast<uint64_t>(Positive(unpack.skipRows)) +
            static_cast<uint64_t>(Positive(unpack.skipPixels));
  }
  const VO_PixelClipBox clip = VO_GetPixelClip();
  for (int32_t r = 0; r < height; ++r) {
    // Image row 0 is the bottom one, so later rows go up the screen. The 64-bit arithmetic keeps
    // positions far off screen from overflowing before the clip test.
    const int64_t row = int64_t{y} - r;
    if (row < clip.ymin || row >= clip.ymax) continue;
    const uint64_t start = first + stride * static_cast<uint64_t>(r);
    for (int32_t c = 0; c < width; ++c) {
      const int64_t column = int64_t{x} - xOffset + c;
      if (column < clip.xmin || column >= clip.xmax) continue;
      const uint64_t bit = start + static_cast<uint64_t>(c);
      // Bit 67 is in byte 8 at place 3: shift 3 when the least significant bit comes first, shift
      // 4 otherwise.
      const uint32_t shift = lsbFirst != 0 ? bit % 8 : 7 - bit % 8;
      if (((bits[bit / 8] >> shift) & 1) == 0) continue;
      point.x = static_cast<int32_t>(column);
      point.y = static_cast<int32_t>(row + yOffset);
      VO_EmitPointInBounds(&point);
    }
  }
}

void VO_DrawBitmap(GLsizei width, GLsizei height, GLfloat xorig, GLfloat yorig, GLfloat xmove,
                   GLfloat ymove, const GLubyte* bits, bool prepacked) {
  VO_StateBlock& s = vo_liveState;
  if ((s.stateFlags & VO_SF_IN_BEGIN) != 0) {
    VO_RecordFirstError(GL_INVALID_OPERATION);
    s.callFailed = GL_INVALID_OPERATION;
    return;
  }
  if (width < 0 || height < 0) {
    VO_RecordFirstError(GL_INVALID_VALUE);
    return;
  }
  VO_RasterPos& raster = s.rasterPos;
  // An invalid raster position drops the call without an error, a feedback token or an advance.
  if (raster.invalid != 0) {
    return;
  }
  // Evaluated in double: the raster y of an integer position lies just below a whole number.
  const double left = s.windowRect[0];
  const double bottom = s.windowRect[3];
  const int32_t x = VO_TruncateToInt(left + double{raster.vertex.clip[0]} - xorig);
  // Turns the upward window y into a downward screen row: with bottom 500 and raster y 0 the
  // result is 499.001, truncated to 499, the last row of the window.
  const int32_t y =
      VO_TruncateToInt(bottom - double{raster.vertex.clip[1]} + yorig - 0.9990001);
  // Feedback records where the bitmap goes, before the advance.
  if (s.renderMode == GL_FEEDBACK) {
    VO_FeedbackRasterToken(static_cast<GLfloat>(GL_BITMAP_TOKEN));
  }
  // The raster position lives in the window words of its vertex copy.
  raster.vertex.clip[0] += xmove;
  raster.vertex.clip[1] += ymove;
  // The advance is already done, so feedback and selection move the raster position too. x and y
  // were taken before it, so the drawing below still uses the old position.
  if (s.renderMode != GL_RENDER) {
    return;
  }
  VO_SettlePixelState();
  // The bottom row y and the top row y - height + 1 inside, as are both end columns.
  const VO_PixelClipBox clip = VO_GetPixelClip();
  const bool inside = y < clip.ymax && int64_t{y} - height + 1 >= clip.ymin &&
                      int64_t{x} + width <= clip.xmax && x >= clip.xmin;
  if (bits == nullptr && width > 0 && height > 0) {
    return;
  }
  const VO_BitmapUnpack& unpack = s.bitmapUnpack;
  // Skipped rows do not rule out the escape, because its packet carries them. Prepacked bits
  // ignore the unpack state altogether.
  const bool byEscape = prepacked ? inside
                                  : inside && unpack.skipPixels == 0 && unpack.rowLength == 0;
  const int32_t lsbFirst = prepacked ? 0 : unpack.lsbFirst;
  if (byEscape) {
    VO_DrawBitmapByEscape(lsbFirst, width, height, x, y, 0, 0, bits, prepacked);
  } else {
    VO_DrawBitmapByPoints(lsbFirst, width, height, x, y, 0, 0, bits, prepacked);
  }
}

void VO_Bitmap(GLsizei width, GLsizei height, GLfloat xorig, GLfloat yorig, GLfloat xmove,
               GLfloat ymove, const GLubyte* bits) {
  VO_DrawBitmap(width, height, xorig, yorig, xmove, ymove, bits, false);
}

// The step comes from the size table's entry for this opcode, applied to the same arguments.
uint32_t VO_ExecuteBitmapPrepared(const uint8_t* args) {
  return vo_listSizeTable[VO_OP_BITMAP_PREPARED](args);
}
