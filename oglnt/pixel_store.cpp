// glPixelStore: the pack and unpack layout of client images, and the bitmap path's copy of the
// unpack parameters.
#include "context.h"
#include "current_context.h"
#include "float_convert.h"
#include "memory.h"
#include "pixel_commands.h"
#include "raster_state.h"

namespace {

// The six parameters of each record, in enum order from GL_UNPACK_SWAP_BYTES and
// GL_PACK_SWAP_BYTES.
enum Field : uint32_t { kSwap, kLsbFirst, kRowLength, kSkipRows, kSkipPixels, kAlignment, kFields };

struct Target {
  VO_PixelStore* store;
  Field field;
};

// The record and field a name sets; false for any other name.
bool FindField(VO_Context* context, GLenum pname, Target* target) {
  if (pname >= GL_UNPACK_SWAP_BYTES && pname < GL_UNPACK_SWAP_BYTES + kFields) {
    *target = {&context->pixel.unpack, static_cast<Field>(pname - GL_UNPACK_SWAP_BYTES)};
    return true;
  }
  if (pname >= GL_PACK_SWAP_BYTES && pname < GL_PACK_SWAP_BYTES + kFields) {
    *target = {&context->pixel.pack, static_cast<Field>(pname - GL_PACK_SWAP_BYTES)};
    return true;
  }
  return false;
}

bool ValidAlignment(GLint value) {
  return value == 1 || value == 2 || value == 4 || value == 8;
}

// Stores the converted value; false (error recorded) when the name or value is refused.
bool Store(GLenum pname, GLint value, bool flag) {
  if (!VO_OutsideBegin()) {
    return false;
  }
  VO_Context* context = vo_currentContext;
  Target target{};
  if (!FindField(context, pname, &target)) {
    VO_RecordError(GL_INVALID_ENUM);
    return false;
  }
  VO_PixelStore& store = *target.store;
  const bool count = target.field >= kRowLength && target.field <= kSkipPixels;
  if ((count && value < 0) || (target.field == kAlignment && !ValidAlignment(value))) {
    VO_RecordError(GL_INVALID_VALUE);
    return false;
  }
  switch (target.field) {
    case kSwap: store.swapBytes = flag ? 1 : 0; break;
    case kLsbFirst: store.lsbFirst = flag ? 1 : 0; break;
    case kRowLength: store.rowLength = value; break;
    case kSkipRows: store.skipRows = value; break;
    case kSkipPixels: store.skipPixels = value; break;
    default: store.alignment = value; break;
  }
  context->hooks.validateHook(context);
  return true;
}

// The bitmap copy takes what the core stored, so both forms convert alike.
void Mirror(GLenum pname) {
  if (vo_liveState.callFailed != GL_NO_ERROR) {
    return;
  }
  const VO_PixelStore& unpack = vo_currentContext->pixel.unpack;
  VO_BitmapUnpack& bitmap = vo_liveState.bitmapUnpack;
  switch (pname) {
    case GL_UNPACK_LSB_FIRST: bitmap.lsbFirst = unpack.lsbFirst; break;
    case GL_UNPACK_ROW_LENGTH: bitmap.rowLength = unpack.rowLength; break;
    case GL_UNPACK_SKIP_ROWS: bitmap.skipRows = unpack.skipRows; break;
    case GL_UNPACK_SKIP_PIXELS: bitmap.skipPixels = unpack.skipPixels; break;
    case GL_UNPACK_ALIGNMENT: bitmap.alignment = unpack.alignment; break;
    default: break;
  }
}

}  // namespace

GLint VO_RoundParameter(GLfloat value) {
  return value > 0.0f ? VO_TruncateToInt(value + 0.5) : VO_TruncateToInt(value - 0.5);
}

void VO_PixelStorei(GLenum pname, GLint param) {
  Store(pname, param, param != 0);
}

void VO_PixelStoref(GLenum pname, GLfloat param) {
  Store(pname, VO_RoundParameter(param), param != 0.0f);
}

void VO_MirrorUnpackStorei(GLenum pname, GLint /*param*/) { Mirror(pname); }
void VO_MirrorUnpackStoref(GLenum pname, GLfloat /*param*/) { Mirror(pname); }

void VO_HwPixelStorei(GLenum pname, GLint param) {
  vo_liveState.callFailed = GL_NO_ERROR;
  VO_PixelStorei(pname, param);
  VO_MirrorUnpackStorei(pname, param);
}

void VO_HwPixelStoref(GLenum pname, GLfloat param) {
  vo_liveState.callFailed = GL_NO_ERROR;
  VO_PixelStoref(pname, param);
  VO_MirrorUnpackStoref(pname, param);
}
