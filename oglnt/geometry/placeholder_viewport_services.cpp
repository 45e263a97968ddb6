// Placeholder: the software rasterizer and texture-generation work replace this file.
#include "geometry/placeholder_viewport_services.h"

int32_t vo_placeholderSwScissor[4] = {};
uint32_t vo_placeholderSwScissorCalls = 0;
const VO_TexGenCoord* vo_placeholderRefreshedPlanes[VO_TEXGEN_COORDS] = {};
uint32_t vo_placeholderPlaneRefreshes = 0;

void VO_Placeholder_SwSetScissor(int32_t x, int32_t y, int32_t width, int32_t height) {
  vo_placeholderSwScissor[0] = x;
  vo_placeholderSwScissor[1] = y;
  vo_placeholderSwScissor[2] = width;
  vo_placeholderSwScissor[3] = height;
  ++vo_placeholderSwScissorCalls;
}

void VO_Placeholder_RefreshTexGenPlane(VO_TexGenCoord* coordinate) {
  if (vo_placeholderPlaneRefreshes < VO_TEXGEN_COORDS) {
    vo_placeholderRefreshedPlanes[vo_placeholderPlaneRefreshes] = coordinate;
  }
  ++vo_placeholderPlaneRefreshes;
}
