// Placeholder: software texturing replaces this file.
#include "soft/placeholder_sw_texturing.h"

#include <algorithm>

#include "soft/texture_inputs.h"

uint32_t vo_placeholderSwTextureCalls = 0;

namespace {

// Alpha comes from the colour word, the other channels from vo_swFragmentColors. Packing keeps the
// low byte of each and does not clamp, so 256 would become 0.
uint32_t Untextured(uint32_t color, int32_t k) {
  const int32_t* c = vo_swFragmentColors[k];
  return VO_SwColorWord(VO_SwChannel(color, 0), c[0], c[1], c[2]);
}

}  // namespace

void VO_Placeholder_SwTextureSpan() {
  ++vo_placeholderSwTextureCalls;
  // The clamp keeps the loop inside the batch arrays whatever count the producer left.
  const int32_t count = std::clamp(vo_swSpan.count, 0, VO_SW_BATCH);
  for (int32_t k = 0; k < count; ++k) vo_swColors[k] = Untextured(vo_swColors[k], k);
}

void VO_Placeholder_SwTexturePixelList() {
  ++vo_placeholderSwTextureCalls;
  const int32_t count = std::clamp(vo_swPixelCount, 0, VO_SW_BATCH);
  for (int32_t k = 0; k < count; ++k) {
    vo_swPixelList[k].color = Untextured(vo_swPixelList[k].color, k);
  }
}
