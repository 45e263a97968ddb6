// glGetPolygonStipple: the context's stipple copy back to the caller through the pack state.
#include "context.h"
#include "current_context.h"
#include "pixel_convert.h"
#include "raster_state.h"
#include "stipple_query.h"

namespace {

constexpr int32_t kSide = 32;

}  // namespace

void VO_GetPolygonStipple(GLubyte* mask) {
  // When this check fails, the caller's mask is left untouched.
  if (!VO_OutsideBegin()) {
    return;
  }
  VO_Context* context = vo_currentContext;
  const auto* rows = reinterpret_cast<const uint8_t*>(context->polygonStipple);
  // One bit per pixel: 32 * 32 / 8 = 128 bytes, tightly packed before the caller's layout is
  // applied.
  uint8_t packed[kSide * kSide / 8] = {};
  for (int32_t r = 0; r < kSide; ++r) {
    for (int32_t c = 0; c < kSide; ++c) {
      VO_PixelValue value{};
      value.format = GL_COLOR_INDEX;
      // Rows are 4 bytes, leftmost pixel in the top bit: r = 2, c = 10 reads byte 9, shifted right
      // by 5.
      value.index = (rows[r * 4 + c / 8] >> (7 - c % 8)) & 1;
      VO_PackPixelComponents(context, &value, c, r, GL_BITMAP, GL_COLOR_INDEX, kSide, kSide,
                             packed, VO_StoreComponentByType);
    }
  }
  // Only this step writes to mask, once all 1024 pixels are gathered.
  VO_PackImage(context, kSide, kSide, GL_COLOR_INDEX, GL_BITMAP, packed, mask);
}
