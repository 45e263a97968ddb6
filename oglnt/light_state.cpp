// glLight and glLightModel: the light records and the light model of the live state.
#include "light_state.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "geometry/lighting.h"
#include "geometry/matrix_analysis.h"
#include "light_params.h"
#include "memory.h"
#include "raster_state.h"
#include "state_block.h"

namespace {

constexpr float kDegreesToRadians = 0.017453292f;
constexpr float kNoSpot = 180.0f;
constexpr float kMaxSpotExponent = 128.0f;
constexpr float kMaxSpotCutoff = 90.0f;

constexpr VO_ParamShape kLightShapes[] = {
    {GL_AMBIENT, 4, true},
    {GL_DIFFUSE, 4, true},
    {GL_SPECULAR, 4, true},
    {GL_POSITION, 4, false},
    {GL_SPOT_DIRECTION, 3, false},
    {GL_SPOT_EXPONENT, 1, false},
    {GL_SPOT_CUTOFF, 1, false},
    {GL_CONSTANT_ATTENUATION, 1, false},
    {GL_LINEAR_ATTENUATION, 1, false},
    {GL_QUADRATIC_ATTENUATION, 1, false},
};

// Stores `count` values; true when one of them differed, and then lighting must be rebuilt.
bool Store(float* stored, const float* values, uint32_t count) {
  if (std::equal(values, values + count, stored)) {
    return false;
  }
  std::copy(values, values + count, stored);
  vo_liveState.dirtyFlags |= VO_DIRTY_LIGHTING;
  return true;
}

float Luminance(const float* argb) {
  return 0.30f * argb[1] + 0.59f * argb[2] + 0.11f * argb[3];
}

void StoreColor(float* stored, float* luminance, const GLfloat* rgba) {
  float argb[4];
  VO_StoreArgb(argb, rgba, 1.0f);
  if (Store(stored, argb, 4) && luminance != nullptr) {
    *luminance = Luminance(argb);
  }
}

// A direction in eye space: the inverse transpose of the modelview's 3x3 part, so that a
// direction stays perpendicular to the planes it is normal to. A singular modelview gives
// the zero vector.
void EyeDirection(const float* v, float* direction) {
  float inverse[16];
  VO_InvertAffineMatrix(inverse, vo_liveState.modelviewMatrix);
  for (int j = 0; j < 3; ++j) {
    direction[j] = inverse[4 * j] * v[0] + inverse[4 * j + 1] * v[1] + inverse[4 * j + 2] * v[2];
  }
  direction[3] = 0.0f;
}

// A position in eye space; a positional one keeps its transformed w and has x, y, z divided
// by it.
void EyePosition(const float* p, float* position) {
  if (std::all_of(p, p + 4, [](float c) { return c == 0.0f; })) {
    const float straightOn[4] = {0.0f, 0.0f, 1.0f, 0.0f};
    std::copy(std::begin(straightOn), std::end(straightOn), position);
    return;
  }
  if (p[3] == 0.0f) {
    EyeDirection(p, position);
    return;
  }
  const float* m = vo_liveState.modelviewMatrix;
  float eye[4];
  for (int r = 0; r < 4; ++r) {
    eye[r] = m[r] * p[0] + m[4 + r] * p[1] + m[8 + r] * p[2] + m[12 + r] * p[3];
  }
  position[0] = eye[0] / eye[3];
  position[1] = eye[1] / eye[3];
  position[2] = eye[2] / eye[3];
  position[3] = eye[3];
}

void StoreCutoff(VO_Light& light, float cutoff) {
  if (Store(&light.spotCutoff, &cutoff, 1) && cutoff != kNoSpot) {
    light.spotCosCutoff = std::cos(cutoff * kDegreesToRadians);
  }
}

// The single-valued parameters, already checked.
void StoreScalar(VO_Light& light, GLenum pname, float value) {
  switch (pname) {
    case GL_SPOT_EXPONENT:
      Store(&light.spotExponent, &value, 1);
      return;
    case GL_SPOT_CUTOFF:
      StoreCutoff(light, value);
      return;
    default:  // the three attenuations, in order
      Store(&light.attenuation[pname - GL_CONSTANT_ATTENUATION], &value, 1);
      return;
  }
}

// A value of a single-valued parameter that glLight refuses.
bool OutOfRange(GLenum pname, float value) {
  switch (pname) {
    case GL_SPOT_EXPONENT:
      return VO_OutsideZeroTo(value, kMaxSpotExponent);
    case GL_SPOT_CUTOFF:
      return value != kNoSpot && VO_OutsideZeroTo(value, kMaxSpotCutoff);
    default:
      return VO_NegativeBits(value);
  }
}

// The light a call names, or null with the error recorded.
VO_Light* NamedLight(GLenum light, GLenum pname, GLenum firstName, GLenum lastName) {
  if (!VO_OutsideBegin()) {
    return nullptr;
  }
  const uint32_t index = light - GL_LIGHT0;
  if (index >= std::size(vo_liveState.lights) || pname < firstName || pname > lastName) {
    VO_RecordError(GL_INVALID_ENUM);
    return nullptr;
  }
  return &vo_liveState.lights[index];
}

bool IsModelFlag(GLenum pname) {
  return pname == GL_LIGHT_MODEL_LOCAL_VIEWER || pname == GL_LIGHT_MODEL_TWO_SIDE;
}

// The local viewer or two-sided lighting.
void SetModelFlag(GLenum pname, float value) {
  const bool on = value != 0.0f;
  if (pname == GL_LIGHT_MODEL_LOCAL_VIEWER) {
    vo_liveState.lighting.localViewer = on ? 1 : 0;
    return;
  }
  // Whether polygons need their facing follows the back material's sign.
  vo_liveState.dirtyFlags |= VO_DIRTY_FACES;
  for (VO_Vertex& vertex : vo_liveState.vertexSlots) {
    vertex.back.normalSign = on ? -1.0f : 1.0f;
  }
}

}  // namespace

void VO_Lightfv(GLenum light, GLenum pname, const GLfloat* params) {
  VO_Light* record = NamedLight(light, pname, GL_AMBIENT, GL_QUADRATIC_ATTENUATION);
  if (record == nullptr) {
    return;
  }
  switch (pname) {
    case GL_AMBIENT:
      StoreColor(record->ambient, nullptr, params);
      return;
    case GL_DIFFUSE:
      StoreColor(record->diffuse, &record->diffuseLuminance, params);
      return;
    case GL_SPECULAR:
      StoreColor(record->specular, &record->specularLuminance, params);
      return;
    case GL_POSITION: {
      float position[4];
      EyePosition(params, position);
      Store(record->position, position, 4);
      return;
    }
    case GL_SPOT_DIRECTION: {
      float direction[4];
      EyeDirection(params, direction);
      Store(record->spotDirection, direction, 4);
      return;
    }
    default:
      if (OutOfRange(pname, params[0])) {
        VO_RecordError(GL_INVALID_VALUE);
        return;
      }
      StoreScalar(*record, pname, params[0]);
      return;
  }
}

void VO_Lightiv(GLenum light, GLenum pname, const GLint* params) {
  float values[VO_MAX_PARAM_VALUES];
  VO_IntegerParams(kLightShapes, pname, params, values);
  VO_Lightfv(light, pname, values);
}

void VO_Lightf(GLenum light, GLenum pname, GLfloat value) {
  VO_Light* record = NamedLight(light, pname, GL_SPOT_EXPONENT, GL_QUADRATIC_ATTENUATION);
  if (record != nullptr) {
    StoreScalar(*record, pname, value);
  }
}

void VO_LightModelfv(GLenum pname, const GLfloat* params) {
  if (!VO_OutsideBegin()) {
    return;
  }
  VO_StateBlock& s = vo_liveState;
  if (pname == GL_LIGHT_MODEL_AMBIENT) {
    VO_StoreArgb(s.lightModelAmbient, params, 1.0f);
  } else if (IsModelFlag(pname)) {
    SetModelFlag(pname, params[0]);
  } else {
    VO_RecordError(GL_INVALID_ENUM);
  }
  s.dirtyFlags |= VO_DIRTY_LIGHTING;
}

void VO_LightModelf(GLenum pname, GLfloat value) {
  if (!VO_OutsideBegin()) {
    return;
  }
  if (IsModelFlag(pname)) {
    SetModelFlag(pname, value);
  } else {
    VO_RecordError(GL_INVALID_ENUM);
  }
  vo_liveState.dirtyFlags |= VO_DIRTY_LIGHTING;
}
