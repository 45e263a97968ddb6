// Placeholder: the software rasterizer work replaces this file.
#include "geometry/placeholder_viewport_services.h"

int32_t vo_placeholderSwScissor[4] = {};
uint32_t vo_placeholderSwScissorCalls = 0;

void VO_Placeholder_SwSetScissor(int32_t x, int32_t y, int32_t width, int32_t height) {
  // Only the latest box is kept; the call count tells a repeated box from no call at all.
  vo_placeholderSwScissor[0] = x;
  vo_placeholderSwScissor[1] = y;
  vo_placeholderSwScissor[2] = width;
  vo_placeholderSwScissor[3] = height;
  ++vo_placeholderSwScissorCalls;
}
