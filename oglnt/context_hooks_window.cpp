// The window hooks of a context: the window rectangle, reading rectangles of the frame buffer
// and the choice of the draw plane.
#include "context_hooks.h"
#include "device_tables.h"
#include "escape_send.h"
#include "context.h"

namespace {

struct ReadSource {
  GLenum buffer;
  uint32_t code;
};
// Both the pixel-format names and the buffer names reach the hook.
constexpr ReadSource kBoardSources[] = {
    {GL_FRONT, VO_READ_FRONT},
    {GL_BACK, VO_READ_BACK},
    {GL_DEPTH_COMPONENT, VO_READ_DEPTH},
    {GL_DEPTH, VO_READ_DEPTH},
};

bool IsStencil(GLenum buffer) {
  return buffer == GL_STENCIL_INDEX || buffer == GL_STENCIL;
}

// Wrapping sum: window coordinates never reach the int32 limits, and a caller's bad value must
// not make the arithmetic undefined.
int32_t Offset(int32_t base, int32_t delta) {
  return static_cast<int32_t>(static_cast<uint32_t>(base) + static_cast<uint32_t>(delta));
}

// Rows of the host stencil copy run from the top of the window down, one byte a pixel with the
// copy's own width as pitch; GL row y is copy row height - 1 - y.
void ReadStencil(const VO_Buffer& stencil, GLint x, GLint y, GLsizei width, GLsizei height,
                 uint32_t* destination) {
  const auto* bytes = static_cast<const uint8_t*>(stencil.data);
  const int64_t copyWidth = bytes != nullptr ? stencil.width : 0;
  const int64_t copyHeight = bytes != nullptr ? stencil.height : 0;
  for (int64_t i = 0; i < height; ++i) {
    const int64_t row = copyHeight - 1 - (int64_t{y} + i);
    uint32_t* out = destination + i * width;
    for (int64_t j = 0; j < width; ++j) {
      const int64_t column = int64_t{x} + j;
      const bool inside = row >= 0 && row < copyHeight && column >= 0 && column < copyWidth;
      out[j] = inside ? bytes[row * copyWidth + column] : 0;
    }
  }
}

}  // namespace

void VO_QueryWindowRect(VO_Context* /*context*/, VO_WindowExtent* out) {
  const auto packet = VO_NewPacket<VO_MakeCurrentPacket>(VO_ESC_MAKE_CURRENT, VO_ESC_MODE_DRAWABLE);
  VO_MakeCurrentReply reply{};
  if (VO_SendEscape(VO_DcRoute::Current, nullptr, packet, &reply) <= 0) {
    *out = VO_WindowExtent{};
    return;
  }
  const VO_ScreenRect& window = reply.window;
  *out = {window.left, window.top, window.right - window.left, window.bottom - window.top};
}

void VO_DefaultReadRectHook(VO_Context* context, GLenum buffer, GLint x, GLint y, GLsizei width,
                            GLsizei height, uint32_t* destination) {
  if (width <= 0 || height <= 0) {
    return;
  }
  if (IsStencil(buffer)) {
    ReadStencil(context->stencilBuffer, x, y, width, height, destination);
    return;
  }
  for (const ReadSource& source : kBoardSources) {
    if (source.buffer == buffer) {
      const VO_ScreenRect& window = context->device->window;
      VO_ReadRect(context, Offset(window.left, x), Offset(Offset(window.bottom, -y), -1), width,
                  height, source.code, destination);
      return;
    }
  }
}

void VO_SelectDrawPlane(VO_Context* context) {
  VO_DeviceSetDrawBuffer(context->device,
                         context->doubleBuffered != 0 ? VO_DRAW_BACK : VO_DRAW_FRONT);
}
