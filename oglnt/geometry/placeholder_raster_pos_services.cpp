/*
 * Keeps the depth of the latest selection hit and counts the hits.
 */
#include "geometry/placeholder_raster_pos_services.h"

float vo_placeholderSelectHitDepth = 0.0f;
uint32_t vo_placeholderSelectHits = 0;

void VO_Placeholder_SelectRecordHit(float depth) {
  vo_placeholderSelectHitDepth = depth;
  ++vo_placeholderSelectHits;
}
