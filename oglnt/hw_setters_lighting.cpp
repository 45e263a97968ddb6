// The light, light-model and material wrappers of the hardware path. Their scalar forms take
// only the names of one value and call the vector forms here directly, never through the
// current dispatch table: while a list is compiled with GL_COMPILE_AND_EXECUTE that table
// would record the call a second time.
#include <span>

#include "hw_setters.h"
#include "hw_setters_support.h"
#include "light_state.h"

using namespace vo_hw;

namespace {

constexpr uint32_t kLightItemStride = 8;  // one item per light in each parameter group
constexpr double kTwoToMinus32 = 1.0 / 4294967296.0;

struct NameValue {
  GLenum pname;
  uint32_t value;
};

// The parameter group of each light parameter, and the item of each light-model parameter.
constexpr NameValue kLightGroups[] = {
    {GL_AMBIENT, 0},
    {GL_DIFFUSE, 1},
    {GL_SPECULAR, 2},
    {GL_POSITION, 3},
    {GL_CONSTANT_ATTENUATION, 4},
    {GL_LINEAR_ATTENUATION, 5},
    {GL_QUADRATIC_ATTENUATION, 6},
    {GL_SPOT_DIRECTION, 7},
    {GL_SPOT_EXPONENT, 8},
    {GL_SPOT_CUTOFF, 9},
};
constexpr NameValue kLightModelItems[] = {
    {GL_LIGHT_MODEL_AMBIENT, VO_ITEM_LIGHT_MODEL_AMBIENT},
    {GL_LIGHT_MODEL_LOCAL_VIEWER, VO_ITEM_LIGHT_MODEL_LOCAL_VIEWER},
    {GL_LIGHT_MODEL_TWO_SIDE, VO_ITEM_LIGHT_MODEL_TWO_SIDE},
};

// The material components a parameter sets; GL_AMBIENT_AND_DIFFUSE sets two.
struct MaterialItems {
  GLenum pname;
  uint32_t items[2];
};
constexpr MaterialItems kMaterialItems[] = {
    {GL_AMBIENT, {VO_ITEM_MATERIAL_AMBIENT, 0}},
    {GL_DIFFUSE, {VO_ITEM_MATERIAL_DIFFUSE, 0}},
    {GL_SPECULAR, {VO_ITEM_MATERIAL_SPECULAR, 0}},
    {GL_EMISSION, {VO_ITEM_MATERIAL_EMISSION, 0}},
    {GL_SHININESS, {VO_ITEM_MATERIAL_SHININESS, 0}},
    {GL_AMBIENT_AND_DIFFUSE, {VO_ITEM_MATERIAL_AMBIENT, VO_ITEM_MATERIAL_DIFFUSE}},
    {GL_COLOR_INDEXES, {VO_ITEM_MATERIAL_INDEXES, 0}},
};

// The names each scalar form takes.
constexpr GLenum kLightScalars[] = {GL_SPOT_EXPONENT, GL_SPOT_CUTOFF, GL_CONSTANT_ATTENUATION,
                                    GL_LINEAR_ATTENUATION, GL_QUADRATIC_ATTENUATION};
constexpr GLenum kLightModelScalars[] = {GL_LIGHT_MODEL_LOCAL_VIEWER, GL_LIGHT_MODEL_TWO_SIDE};
constexpr GLenum kMaterialScalars[] = {GL_SHININESS};

const NameValue* Find(std::span<const NameValue> entries, GLenum pname) {
  for (const NameValue& entry : entries) {
    if (entry.pname == pname) {
      return &entry;
    }
  }
  return nullptr;
}

// After the core accepted the light parameter: its item, the any-light item and validation.
void LightChanged(GLenum light, GLenum pname) {
  const uint32_t index = light - GL_LIGHT0;
  const NameValue* entry = Find(kLightGroups, pname);
  if (entry != nullptr && index < VO_LIGHTS) {
    MarkItem(VO_ITEM_LIGHT_PARAMETERS + kLightItemStride * entry->value + index);
  }
  MarkItem(VO_ITEM_LIGHT);
  ValidateState(vo_currentContext);
}

// The integer colour form, (2 i + 1) / 2^32; light colours are not clamped.
float IntColor(GLint value) {
  return static_cast<float>((2.0 * value + 1.0) * kTwoToMinus32);
}

}  // namespace

// ---- Lights ---------------------------------------------------------------------------------

void VO_HwLightfv(GLenum light, GLenum pname, const GLfloat* params) {
  if (VO_RunGeneric(VO_Lightfv, light, pname, params)) {
    LightChanged(light, pname);
  }
}

void VO_HwLightiv(GLenum light, GLenum pname, const GLint* params) {
  if (VO_RunGeneric(VO_Lightiv, light, pname, params)) {
    LightChanged(light, pname);
  }
}

void VO_HwLightf(GLenum light, GLenum pname, GLfloat param) {
  PassScalar<VO_HwLightfv>(kLightScalars, light, pname, param);
}

void VO_HwLighti(GLenum light, GLenum pname, GLint param) {
  PassScalar<VO_HwLightiv>(kLightScalars, light, pname, param);
}

// ---- Light model ----------------------------------------------------------------------------

void VO_HwLightModelfv(GLenum pname, const GLfloat* params) {
  if (VO_RunGeneric(VO_LightModelfv, pname, params)) {
    ValidateState(vo_currentContext);
    if (const NameValue* entry = Find(kLightModelItems, pname)) {
      MarkItem(entry->value);
    }
  }
}

void VO_HwLightModeliv(GLenum pname, const GLint* params) {
  // The ambient colour takes the integer colour form, the flags their plain value; only as
  // many values are read as the name carries.
  float values[4] = {static_cast<float>(params[0]), 0.0f, 0.0f, 0.0f};
  if (pname == GL_LIGHT_MODEL_AMBIENT) {
    for (uint32_t c = 0; c < 4; ++c) {
      values[c] = IntColor(params[c]);
    }
  }
  VO_HwLightModelfv(pname, values);
}

void VO_HwLightModelf(GLenum pname, GLfloat param) {
  PassScalar<VO_HwLightModelfv>(kLightModelScalars, pname, param);
}

void VO_HwLightModeli(GLenum pname, GLint param) {
  PassScalar<VO_HwLightModeliv>(kLightModelScalars, pname, param);
}

// ---- Materials ------------------------------------------------------------------------------

void VO_MarkMaterialChanged(GLenum /*face*/, GLenum pname) {
  for (const MaterialItems& entry : kMaterialItems) {
    if (entry.pname != pname) {
      continue;
    }
    for (uint32_t item : entry.items) {
      if (item != 0) {
        MarkItem(item);
      }
    }
  }
  MarkItem(VO_ITEM_MATERIAL);
}

void VO_HwMaterialfv(GLenum face, GLenum pname, const GLfloat* params) {
  if (VO_RunGeneric(VO_Materialfv, face, pname, params)) {
    ValidateState(vo_currentContext);
    VO_MarkMaterialChanged(face, pname);
  }
}

void VO_HwMaterialiv(GLenum face, GLenum pname, const GLint* params) {
  if (VO_RunGeneric(VO_Materialiv, face, pname, params)) {
    ValidateState(vo_currentContext);
    VO_MarkMaterialChanged(face, pname);
  }
}

void VO_HwMaterialf(GLenum face, GLenum pname, GLfloat param) {
  PassScalar<VO_HwMaterialfv>(kMaterialScalars, face, pname, param);
}

void VO_HwMateriali(GLenum face, GLenum pname, GLint param) {
  PassScalar<VO_HwMaterialiv>(kMaterialScalars, face, pname, param);
}
