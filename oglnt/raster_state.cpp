// Point, line, polygon and shading state of the live block.
#include "raster_state.h"

#include <algorithm>

#include "float_convert.h"
#include "memory.h"
#include "state_block.h"

namespace {

// The chip draws points and lines 1 to 11 pixels wide.
constexpr float kLargestSize = 11.0f;
// Applied after truncation, so a size of 0.4 becomes 1 instead of 0.
constexpr int32_t kSmallestSize = 1;
constexpr GLint kLargestStippleFactor = 255;
constexpr uint32_t kStipplePatternBits = 0xffff;

// Indices into polygonModes.
enum : uint32_t { kFront = 0, kBack = 1 };

bool IsFace(GLenum face) {
  return face == GL_FRONT || face == GL_BACK || face == GL_FRONT_AND_BACK;
}

// Sets the lower limit only; callers cap the size beforehand, which also keeps the conversion
// within integer range.
int32_t ChipSize(float size) {
  return std::max(VO_TruncateToInt(size), kSmallestSize);
}

// A size must be positive; NaN is no size either.
bool ValidSize(float size) {
  // Written as a negated comparison because every comparison with NaN is false; a plain size <= 0
  // would let NaN through.
  if (!(size > 0.0f)) {
    VO_RecordError(GL_INVALID_VALUE);
    return false;
  }
  return true;
}

}  // namespace

bool VO_OutsideBegin() {
  if ((vo_liveState.stateFlags & VO_SF_IN_BEGIN) != 0) {
    VO_RecordError(GL_INVALID_OPERATION);
    return false;
  }
  return true;
}

void VO_PointSize(GLfloat size) {
  // The short circuit means a refused call records one error at most.
  if (!VO_OutsideBegin() || !ValidSize(size)) {
    return;
  }
  VO_StateBlock& s = vo_liveState;
  // Only the integer copies are capped; pointSize keeps the caller's value. A size of 2.5 gives 2
  // truncated and 3 rounded. At the cap, 11.0 plus 0.5 still truncates to 11, so rounding cannot
  // pass the limit.
  const float clamped = std::min(size, kLargestSize);
  s.pointSize = size;
  s.pointSizeInt = ChipSize(clamped);
  s.pointSizeRounded = ChipSize(clamped + 0.5f);
  s.dirtyFlags |= VO_DIRTY_POINT_LINE;
}

void VO_LineWidth(GLfloat width) {
  if (!VO_OutsideBegin() || !ValidSize(width)) {
    return;
  }
  VO_StateBlock& s = vo_liveState;
  s.lineWidth = width;
  // Infinity passes ValidSize, so the cap has to come before the conversion.
  s.lineWidthInt = ChipSize(std::min(width, kLargestSize));
  s.dirtyFlags |= VO_DIRTY_POINT_LINE;
}

void VO_LineStipple(GLint factor, GLushort pattern) {
  if (!VO_OutsideBegin()) {
    return;
  }
  VO_StateBlock& s = vo_liveState;
  s.lineStipplePattern = pattern & kStipplePatternBits;
  // Out-of-range factors raise no error: 0 and negatives become 1, and 300 becomes 255.
  s.lineStippleFactor = std::clamp(factor, GLint{1}, kLargestStippleFactor);
  s.lineStippleCounters[0] = 0;
  s.lineStippleCounters[1] = 0;
  s.dirtyFlags |= VO_DIRTY_LINE_STIPPLE;
}

void VO_PolygonMode(GLenum face, GLenum mode) {
  if (!VO_OutsideBegin()) {
    return;
  }
  if (!IsFace(face) || (mode != GL_POINT && mode != GL_LINE && mode != GL_FILL)) {
    VO_RecordError(GL_INVALID_ENUM);
    return;
  }
  VO_StateBlock& s = vo_liveState;
  // Testing for the opposite face lets GL_FRONT_AND_BACK satisfy both conditions and set both
  // modes.
  if (face != GL_BACK) {
    s.polygonModes[kFront] = mode;
  }
  if (face != GL_FRONT) {
    s.polygonModes[kBack] = mode;
  }
  s.dirtyFlags |= VO_DIRTY_FACES;
}

void VO_CullFace(GLenum mode) {
  if (!VO_OutsideBegin()) {
    return;
  }
  if (!IsFace(mode)) {
    VO_RecordError(GL_INVALID_ENUM);
    return;
  }
  VO_StateBlock& s = vo_liveState;
  // Setting the same mode again leaves the dirty bits alone and so causes no needless
  // revalidation.
  if (s.cullFaceMode != mode) {
    s.cullFaceMode = mode;
    s.dirtyFlags |= VO_DIRTY_FACES;
  }
}

void VO_FrontFace(GLenum mode) {
  if (!VO_OutsideBegin()) {
    return;
  }
  if (mode != GL_CW && mode != GL_CCW) {
    VO_RecordError(GL_INVALID_ENUM);
    return;
  }
  VO_StateBlock& s = vo_liveState;
  // Stored as a flag, 1 for GL_CW and 0 for GL_CCW, not as the enum.
  const uint32_t clockwise = mode == GL_CW ? 1 : 0;
  if (s.frontFace != clockwise) {
    s.frontFace = clockwise;
    s.dirtyFlags |= VO_DIRTY_FACES;
  }
}

void VO_PolygonOffset(GLfloat factor, GLfloat units) {
  if (!VO_OutsideBegin()) {
    return;
  }
  VO_StateBlock& s = vo_liveState;
  s.polygonOffsetFactor = factor;
  s.polygonOffsetUnits = units;
  // The sum must be refreshed whenever either term changes.
  s.polygonOffsetSum = factor + units;
  s.dirtyFlags |= VO_DIRTY_SCISSOR;
}

void VO_ShadeModel(GLenum mode) {
  if (!VO_OutsideBegin()) {
    return;
  }
  if (mode != GL_FLAT && mode != GL_SMOOTH) {
    VO_RecordError(GL_INVALID_ENUM);
    return;
  }
  VO_StateBlock& s = vo_liveState;
  // The shade model is one bit of the word that also holds VO_SF_IN_BEGIN, so it is compared and
  // replaced under a mask that keeps the other flags.
  const uint32_t flat = mode == GL_FLAT ? VO_SF_FLAT : 0;
  if ((s.stateFlags & VO_SF_FLAT) != flat) {
    s.stateFlags = (s.stateFlags & ~VO_SF_FLAT) | flat;
    s.dirtyFlags |= VO_DIRTY_RASTER_MODES;
  }
}
