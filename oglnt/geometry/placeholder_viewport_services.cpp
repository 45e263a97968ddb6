// Placeholder: the texture-generation work replaces this file.
#include "geometry/placeholder_viewport_services.h"

const VO_TexGenCoord* vo_placeholderRefreshedPlanes[VO_TEXGEN_COORDS] = {};
uint32_t vo_placeholderPlaneRefreshes = 0;

void VO_Placeholder_RefreshTexGenPlane(VO_TexGenCoord* coordinate) {
  if (vo_placeholderPlaneRefreshes < VO_TEXGEN_COORDS) {
    vo_placeholderRefreshedPlanes[vo_placeholderPlaneRefreshes] = coordinate;
  }
  ++vo_placeholderPlaneRefreshes;
}
