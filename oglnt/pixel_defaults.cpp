// The pixel-mode state of a new context.
#include "context.h"
#include "pixel_commands.h"

namespace {

constexpr int32_t kDefaultAlignment = 4;

}  // namespace

bool VO_InitPixelDefaults(VO_Context* context) {
  VO_PixelState& pixel = context->pixel;
  // Biases are not written here, so they are 0 only if the context arrives zeroed.
  pixel.redScale = pixel.greenScale = pixel.blueScale = pixel.alphaScale = 1.0f;
  pixel.depthScale = 1.0f;
  pixel.zoomX = pixel.zoomY = 1.0f;
  bool allocated = true;
  for (uint32_t i = 0; i < VO_PIXEL_MAPS; ++i) {
    VO_InitPixelMap(context, VO_FIRST_PIXEL_MAP + i);
    // The map is initialised before the test, so one failure does not keep later maps from getting
    // their tables.
    allocated = allocated && pixel.maps[i].values != nullptr;
  }
  pixel.pack.alignment = kDefaultAlignment;
  pixel.unpack.alignment = kDefaultAlignment;
  pixel.readBuffer = context->doubleBuffered != 0 ? GL_BACK : GL_FRONT;
  pixel.readBufferCopy = pixel.readBuffer;
  return allocated;
}
