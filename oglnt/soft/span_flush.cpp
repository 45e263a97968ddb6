/*
 * Takes the batches the rasterizers leave in global arrays, clips them and writes them out. The
 * hooks lead to a flush that picks blending or plain writing by vo_swFragmentOps; plain writing
 * then goes by vo_swWriteMode, either to index bytes in host memory or to the chip as one point
 * per fragment. Spans arrive with a start depth and step, or with vo_swDepths already filled; the
 * first kind has the array filled and then joins the second. Counts are bounded here before the
 * arrays are walked.
 */
#include "soft/span_flush.h"

#include <algorithm>
#include <bit>

#include "context.h"
#include "current_context.h"
#include "device.h"
#include "float_convert.h"
#include "geometry/vertex_packets.h"
#include "soft/blend.h"
#include "soft/fragment_state.h"

VO_SwSpan vo_swSpan = {};
uint32_t vo_swColors[VO_SW_BATCH];
uint32_t vo_swDepths[VO_SW_BATCH];
VO_SwPixel vo_swPixelList[VO_SW_BATCH];
int32_t vo_swPixelCount = 0;
VO_SwFlushHook vo_swSpanHook = VO_SwFlushSpan;
VO_SwFlushHook vo_swSpanZHook = VO_SwFlushSpanZ;
VO_SwFlushHook vo_swPixelListHook = VO_SwFlushPixelList;

namespace {

// 2^-24 x (1 + 2^-23): depth 16777215 becomes exactly 1.0.
constexpr float kDepthUnit = 5.9604652e-8f;
static_assert(std::bit_cast<uint32_t>(kDepthUnit) == 0x33800001);
static_assert(static_cast<float>(VO_SW_DEPTH_MAX) * kDepthUnit == 1.0f);

// A batch never exceeds its arrays, whatever its producer wrote.
int32_t Bounded(int32_t count) { return std::clamp(count, 0, VO_SW_BATCH); }

// Colour index: the R lane is the index byte.
void StoreHost(int32_t x, int32_t y, uint32_t color, const VO_SwTarget& host) {
  // Callers pass VO_SwHostTarget(), which is empty without a context or storage, so this test also
  // guards the buffer access and the context read in VO_SwHostIndex.
  if (!host.Contains(x, y)) return;
  const uint8_t index = static_cast<uint8_t>(VO_SwChannel(color, 1));
  static_cast<uint8_t*>(vo_swColorBuffer)[VO_SwHostIndex(x, y)] = index;
}

}  // namespace

void VO_SwInstallFlushHooks() {
  vo_swSpanHook = VO_SwFlushSpan;
  vo_swSpanZHook = VO_SwFlushSpanZ;
  vo_swPixelListHook = VO_SwFlushPixelList;
}

VO_SwTarget VO_SwWindowTarget() {
  const VO_Context* context = vo_currentContext;
  if (context == nullptr) return {};
  const VO_ScreenRect& w = context->device->window;
  return {std::max(w.left, 0), std::max(w.top, 0), w.right, w.bottom};
}

// Narrows the window to what the storage holds. As host row 0 is the bottom row, short storage
// loses rows at the top: width 100, height 50 and capacity 3000 hold 30 rows, so the top moves
// down by 20. The capacity is divided by the width in elements, and a width of 0 has to leave
// before that.
VO_SwTarget VO_SwHostTarget() {
  VO_SwTarget t = VO_SwWindowTarget();
  if (vo_swColorBuffer == nullptr || vo_currentContext == nullptr) return {};
  const VO_ScreenRect& w = vo_currentContext->device->window;
  if (vo_swWidth <= 0) return {};
  // Whole rows of vo_swWidth elements the storage holds; host row 0 is the window's bottom row,
  // row r holds screen row top + height - 1 - r.
  const int32_t rows =
      static_cast<int32_t>(std::min<int64_t>(vo_swHeight, vo_swColorCapacity / vo_swWidth));
  t.right = std::min(t.right, w.left + vo_swWidth);
  t.top = std::max(t.top, w.top + vo_swHeight - rows);
  t.bottom = std::min(t.bottom, w.top + vo_swHeight);
  return t;
}

int32_t VO_SwHostIndex(int32_t x, int32_t y) {
  const VO_ScreenRect& w = vo_currentContext->device->window;
  // Rows are flipped: with top 10 and height 50, screen row 59 is host row 0 and screen row 10 is
  // host row 49.
  return (w.top + vo_swHeight - 1 - y) * vo_swWidth + (x - w.left);
}

uint32_t* VO_SwColorBufferAddress(int32_t x, int32_t y) {
  return static_cast<uint32_t*>(vo_swColorBuffer) + VO_SwHostIndex(x, y);
}

VO_SwSpanPart VO_SwClipSpan(const VO_SwTarget& target) {
  const VO_SwSpan& span = vo_swSpan;
  if (span.y < target.top || span.y >= target.bottom) return {0, 0};
  const int64_t x = span.x;
  // For x = -5, count 20 and a target from 0 to 10, k0 is 5 and k1 is min(20, 15) = 15. The 64-bit
  // arithmetic keeps extreme columns from overflowing the subtraction, and the final max turns a
  // span wholly outside into an empty part.
  const int64_t k0 = std::max<int64_t>(0, target.left - x);
  const int64_t k1 = std::min<int64_t>(Bounded(span.count), target.right - x);
  return {static_cast<int32_t>(k0), static_cast<int32_t>(std::max(k0, k1))};
}

void VO_SwFillSpanZ() {
  // The sum runs in double, so small float steps are not lost against depths near 16777215, as
  // they would be in a float.
  double v = vo_swSpan.zStart;
  const int32_t count = Bounded(vo_swSpan.count);
  for (int32_t k = 0; k < count; ++k) {
    vo_swDepths[k] = static_cast<uint32_t>(VO_TruncateToInt(v));
    v += vo_swSpan.zStep;
  }
}

void VO_SwEmitFragment(int32_t x, int32_t y, uint32_t z, uint32_t color) {
  VO_Vertex vertex;
  vertex.chip.window[0] = static_cast<float>(static_cast<uint32_t>(x));
  vertex.chip.window[1] = static_cast<float>(static_cast<uint32_t>(y));
  // The limit is applied before the conversion, so window z never exceeds 1.0.
  vertex.chip.window[2] = static_cast<float>(std::min(z, VO_SW_DEPTH_MAX)) * kDepthUnit;
  for (int c = 0; c < 4; ++c) vertex.finalColor[c] = static_cast<float>(VO_SwChannel(color, c));
  VO_EmitHwPoint(&vertex);
}

void VO_SwWriteSpanUnmasked() {
  const VO_SwSpan& span = vo_swSpan;
  // The host path stores no depth; vo_swDepths is read only on the chip path below, where it must
  // already match the colours index for index.
  if (vo_swWriteMode == VO_SWWRITE_HOST) {
    const VO_SwTarget host = VO_SwHostTarget();
    const VO_SwSpanPart part = VO_SwClipSpan(host);
    for (int32_t k = part.k0; k < part.k1; ++k) StoreHost(span.x + k, span.y, vo_swColors[k], host);
    return;
  }
  const VO_SwSpanPart part = VO_SwClipSpan(VO_SwWindowTarget());
  for (int32_t k = part.k0; k < part.k1; ++k) {
    VO_SwEmitFragment(span.x + k, span.y, vo_swDepths[k], vo_swColors[k]);
  }
}

void VO_SwFlushSpan() {
  // Depths must be expanded first, because the shared flush takes them from vo_swDepths and not
  // from zStart and zStep.
  VO_SwFillSpanZ();
  VO_SwFlushSpanZ();
}

void VO_SwFlushSpanZ() {
  if (vo_swFragmentOps == VO_SWOP_BLEND) {
    VO_SwBlendSpanUnmasked();
  } else {
    VO_SwWriteSpanUnmasked();
  }
}

void VO_SwFlushPixelList() {
  if (vo_swFragmentOps == VO_SWOP_BLEND) {
    VO_SwBlendPixelsUnmasked();
  } else {
    VO_SwWritePixelsUnmasked();
  }
}

void VO_SwWritePixelsUnmasked() {
  const int32_t count = Bounded(vo_swPixelCount);
  if (vo_swWriteMode == VO_SWWRITE_HOST) {
    const VO_SwTarget host = VO_SwHostTarget();
    for (int32_t k = 0; k < count; ++k) {
      const VO_SwPixel& p = vo_swPixelList[k];
      StoreHost(p.x, p.y, p.color, host);
    }
    return;
  }
  const VO_SwTarget window = VO_SwWindowTarget();
  for (int32_t k = 0; k < count; ++k) {
    const VO_SwPixel& p = vo_swPixelList[k];
    // Pixels in a list are unrelated in position, so each is tested on its own instead of clipping
    // a range as for spans.
    if (window.Contains(p.x, p.y)) VO_SwEmitFragment(p.x, p.y, p.z, p.color);
  }
}
