// glPixelTransfer and glPixelZoom: the scales, biases, index arithmetic and map switches that
// pixels pass on their way between client memory and the frame buffer.
#include <iterator>

#include "context.h"
#include "current_context.h"
#include "memory.h"
#include "pixel_commands.h"
#include "raster_state.h"

namespace {

// A name sets one field: a float, an integer or a switch.
struct TransferField {
  GLenum pname;
  // Exactly one of the three member pointers is set in a row. Transfer tests real, then integer,
  // and takes flag for granted, so a row with all three null would write through a null member
  // pointer.
  float VO_PixelState::*real;
  int32_t VO_PixelState::*integer;
  uint8_t VO_PixelState::*flag;
};

// A new parameter needs only a row here, since the setter finds it by a linear search and the row
// decides the type of the write.
constexpr TransferField kTransferFields[] = {
    {GL_MAP_COLOR, nullptr, nullptr, &VO_PixelState::mapColor},
    {GL_MAP_STENCIL, nullptr, nullptr, &VO_PixelState::mapStencil},
    {GL_INDEX_SHIFT, nullptr, &VO_PixelState::indexShift, nullptr},
    {GL_INDEX_OFFSET, nullptr, &VO_PixelState::indexOffset, nullptr},
    {GL_RED_SCALE, &VO_PixelState::redScale, nullptr, nullptr},
    {GL_RED_BIAS, &VO_PixelState::redBias, nullptr, nullptr},
    {GL_GREEN_SCALE, &VO_PixelState::greenScale, nullptr, nullptr},
    {GL_GREEN_BIAS, &VO_PixelState::greenBias, nullptr, nullptr},
    {GL_BLUE_SCALE, &VO_PixelState::blueScale, nullptr, nullptr},
    {GL_BLUE_BIAS, &VO_PixelState::blueBias, nullptr, nullptr},
    {GL_ALPHA_SCALE, &VO_PixelState::alphaScale, nullptr, nullptr},
    {GL_ALPHA_BIAS, &VO_PixelState::alphaBias, nullptr, nullptr},
    {GL_DEPTH_SCALE, &VO_PixelState::depthScale, nullptr, nullptr},
    {GL_DEPTH_BIAS, &VO_PixelState::depthBias, nullptr, nullptr},
};

// Scales and biases are stored unclamped.
void Transfer(GLenum pname, float real, GLint integer, bool flag) {
  // Between glBegin and glEnd nothing is stored, and the name isn't even checked.
  if (!VO_OutsideBegin()) {
    return;
  }
  VO_Context* context = vo_currentContext;
  for (const TransferField& field : kTransferFields) {
    if (field.pname != pname) {
      continue;
    }
    VO_PixelState& pixel = context->pixel;
    if (field.real != nullptr) {
      pixel.*field.real = real;
    } else if (field.integer != nullptr) {
      pixel.*field.integer = integer;
    } else {
      // Switches are stored as exactly 0 or 1.
      pixel.*field.flag = flag ? 1 : 0;
    }
    // The hook runs after the write so that it sees the new value; an unknown name reaches the
    // error below without changing state or calling it.
    context->hooks.validateHook(context);
    return;
  }
  VO_RecordError(GL_INVALID_ENUM);
}

}  // namespace

void VO_PixelTransferi(GLenum pname, GLint param) {
  // The value is passed in all three forms, and the field that matches picks the one it stores.
  Transfer(pname, static_cast<float>(param), param, param != 0);
}

void VO_PixelTransferf(GLenum pname, GLfloat param) {
  // An integer field gets the value rounded half away from zero: 2.5 becomes 3 and -2.5 becomes
  // -3. The switch looks at the unrounded value, so 0.3 turns GL_MAP_COLOR on although it rounds
  // to 0.
  Transfer(pname, param, VO_RoundParameter(param), param != 0.0f);
}

void VO_PixelZoom(GLfloat xfactor, GLfloat yfactor) {
  if (!VO_OutsideBegin()) {
    return;
  }
  VO_Context* context = vo_currentContext;
  // Both factors are stored as given, zero and negative ones included.
  context->pixel.zoomX = xfactor;
  context->pixel.zoomY = yfactor;
  context->hooks.validateHook(context);
}
