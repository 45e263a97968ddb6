// One transferred pixel as a texel of the chip's 8-, 16- or 32-bit formats.
#include "pixel_convert.h"
#include "pixel_formats.h"

// Packs one float pixel into the bit layout of a chip texel. With vo_texelTransferActive set, the
// pixel first goes through VO_TransferPixelClamped; otherwise only float sources are range-checked
// here, and the clamped channels are written back into the caller's pixel. Each channel then
// becomes an 8-bit level, which is shifted into place or first cut down to fit.
bool vo_texelTransferActive = false;
bool vo_texelFloatSource = false;

namespace {

uint32_t Level(float c) {
  return VO_PixelType<uint8_t>::Store(c);
}

bool Outside01(float c) {
  return !(c >= 0.0f && c <= 1.0f);
}

float Clamp01(float c) {
  return c < 0.0f ? 0.0f : (c > 1.0f ? 1.0f : c);
}

}  // namespace

uint32_t VO_PixelToChipTexel(VO_Context* context, int32_t components, int32_t sizeClass,
                             VO_PixelValue* value) {
  if (vo_texelTransferActive) {
    VO_TransferPixelClamped(context, value);
  } else if (vo_texelFloatSource &&
             (Outside01(value->red) || Outside01(value->green) || Outside01(value->blue) ||
              Outside01(value->alpha))) {
    value->red = Clamp01(value->red);
    value->green = Clamp01(value->green);
    value->blue = Clamp01(value->blue);
    value->alpha = Clamp01(value->alpha);
  }
  const uint32_t l = Level(value->red);
  // One byte holds one channel, so the red level is returned whatever the component count.
  if (sizeClass == 8) {
    return l;
  }
  const bool wide = sizeClass == 32;
  switch (components) {
    case 1: return wide ? 0xFF000000u | l << 16 | l << 8 | l : 0xFF00u | l;
    case 2: {
      const uint32_t a = Level(value->alpha);
      return wide ? a << 24 | l << 16 | l << 8 | l : a << 8 | l;
    }
    case 3: {
      const uint32_t g = Level(value->green), b = Level(value->blue);
      // The 16-bit form is 5-6-5: levels 255, 128, 0 give 0xF800 | 0x0400 | 0 = 0xFC00.
      return wide ? 0xFF000000u | l << 16 | g << 8 | b
                  : (l & 0xF8) << 8 | (g & 0xFC) << 3 | (b & 0xF8) >> 3;
    }
    default: {
      const uint32_t g = Level(value->green), b = Level(value->blue), a = Level(value->alpha);
      // The 16-bit form keeps each level's top four bits, alpha highest.
      return wide ? a << 24 | l << 16 | g << 8 | b
                  : (a & 0xF0) << 8 | (l & 0xF0) << 4 | (g & 0xF0) | (b & 0xF0) >> 4;
    }
  }
}
