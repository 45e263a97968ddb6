// Placeholder: the pixel storage, transfer and read-back work replaces this file.
#include "placeholder_pixel_state.h"

#include <algorithm>

#include "context.h"
#include "memory.h"

void VO_InitPixelMap(VO_Context* context, GLenum map) {
  const uint32_t index = map - VO_FIRST_PIXEL_MAP;
  if (index >= VO_PIXEL_MAPS) {
    VO_RecordFirstError(GL_INVALID_ENUM);
    return;
  }
  VO_PixelMap& entry = context->pixel.maps[index];
  entry.values = VO_AllocZeroed(1, sizeof(uint32_t));
  entry.size = entry.values != nullptr ? 1 : 0;
}

void VO_HwReadColorRectFloat(VO_Buffer* /*buffer*/, int32_t /*x*/, int32_t /*y*/,
                             float* destination, int32_t count) {
  std::fill_n(destination, 4 * std::max(count, 0), 0.0f);
}
