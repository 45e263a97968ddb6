// The chip's copy of the polygon stipple: each row's four pattern bytes, first byte on top.
#include <cstring>

#include "context.h"

void VO_RepackPolygonStipple(VO_Context* context) {
  for (uint32_t row = 0; row < VO_STIPPLE_WORDS; ++row) {
    uint8_t bytes[4];
    std::memcpy(bytes, &context->polygonStipple[row], sizeof bytes);
    context->polygonStippleChip[row] = uint32_t{bytes[0]} << 24 | uint32_t{bytes[1]} << 16 |
                                       uint32_t{bytes[2]} << 8 | bytes[3];
  }
}
