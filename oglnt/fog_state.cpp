// Fog mode, density, start, end, index and colour.
#include "fog_state.h"

#include <algorithm>

#include "float_convert.h"
#include "memory.h"
#include "raster_state.h"
#include "state_block.h"

namespace {

constexpr uint32_t kColorComponents = 4;
constexpr float kColorScale = 255.0f;
// The fog index is kept in the chip's index units: four a colour index.
constexpr int64_t kIndexUnits = 4;

// Colour words in the live block: alpha first. GL gives red, green, blue, alpha.
constexpr uint32_t kColorWord[kColorComponents] = {1, 2, 3, 0};

// An equal value leaves the dirty flags untouched. NaN never compares equal, so storing it marks
// fog dirty each time.
void Store(float& word, float value) {
  if (word != value) {
    word = value;
    vo_liveState.dirtyFlags |= VO_DIRTY_FOG;
  }
}

// Scales each component to 0-255 and moves alpha to the front: {1, 0.5, 0, 1} is stored as {255,
// 255, 127.5, 0}.
void StoreColor(const GLfloat* rgba) {
  VO_StateBlock& s = vo_liveState;
  bool changed = false;
  for (uint32_t i = 0; i < kColorComponents; ++i) {
    const float scaled = rgba[i] * kColorScale;
    float& word = s.fogColor[kColorWord[i]];
    changed = changed || word != scaled;
    word = std::clamp(scaled, 0.0f, kColorScale);
  }
  if (changed) {
    s.dirtyFlags |= VO_DIRTY_FOG;
  }
}

bool IsFogMode(GLenum mode) {
  return mode == GL_EXP || mode == GL_EXP2 || mode == GL_LINEAR;
}

// The parameter, already checked to be outside glBegin/glEnd.
void SetFog(GLenum pname, const GLfloat* params) {
  VO_StateBlock& s = vo_liveState;
  switch (pname) {
    case GL_FOG_INDEX:
      // Truncation comes before scaling, so 3.7 becomes 3 and is stored as 12. The product is
      // formed in 64 bits because an index of 536870912 or more times four would overflow int32.
      Store(s.fogIndex, static_cast<float>(int64_t{VO_TruncateToInt(params[0])} * kIndexUnits));
      return;
    case GL_FOG_DENSITY:
      Store(s.fogDensity, params[0]);
      return;
    case GL_FOG_START:
      Store(s.fogStart, params[0]);
      return;
    case GL_FOG_END:
      Store(s.fogEnd, params[0]);
      return;
    case GL_FOG_MODE: {
      // The mode arrives as a float; the GL enum values are small enough for a float to hold
      // exactly, so truncation gives them back unchanged.
      const auto mode = static_cast<GLenum>(VO_TruncateToInt(params[0]));
      if (!IsFogMode(mode)) {
        VO_RecordError(GL_INVALID_ENUM);
        return;
      }
      if (s.fogMode != mode) {
        s.fogMode = mode;
        s.dirtyFlags |= VO_DIRTY_FOG;
      }
      return;
    }
    case GL_FOG_COLOR:
      StoreColor(params);
      return;
    default:
      VO_RecordError(GL_INVALID_ENUM);
      return;
  }
}

}  // namespace

void VO_Fogfv(GLenum pname, const GLfloat* params) {
  if (VO_OutsideBegin()) {
    SetFog(pname, params);
  }
}

void VO_Fogiv(GLenum pname, const GLint* params) {
  if (!VO_OutsideBegin()) {
    return;
  }
  // Only the colour has four values. For any other name the caller's array may hold a single
  // integer, so reading further could run past its end.
  const uint32_t count = pname == GL_FOG_COLOR ? kColorComponents : 1;
  GLfloat values[kColorComponents] = {};
  for (uint32_t i = 0; i < count; ++i) {
    values[i] = static_cast<GLfloat>(params[i]);
  }
  // Calls SetFog directly because the glBegin/glEnd check has already been made above; an unknown
  // name is rejected there.
  SetFog(pname, values);
}
