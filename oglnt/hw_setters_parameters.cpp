// The parameter commands of the hardware path: fog, texture environment, texture parameters
// and texture generation. The vector forms wrap their cores; a scalar form hands its one value
// to the vector form by address, so it takes only the names that carry one value: a colour or
// plane name there would make the core read past the argument.
#include <span>

#include "color_convert.h"
#include "enable.h"
#include "fog_state.h"
#include "hw_setters.h"
#include "hw_setters_support.h"
#include "texture_state_cores.h"

using namespace vo_hw;

namespace {

// ItemOf returns this for a name without an entry, so a table entry whose item was 0 would never
// be marked.
constexpr uint32_t kNoItem = 0;

struct NameItem {
  GLenum pname;
  uint32_t item;
};

constexpr NameItem kFogItems[] = {
    {GL_FOG_COLOR, VO_ITEM_FOG_COLOR},     {GL_FOG_INDEX, VO_ITEM_FOG_INDEX},
    {GL_FOG_DENSITY, VO_ITEM_FOG_DENSITY}, {GL_FOG_START, VO_ITEM_FOG_START},
    {GL_FOG_END, VO_ITEM_FOG_END},         {GL_FOG_MODE, VO_ITEM_FOG_MODE},
};
// The driver query name shares the item of the mode, so setting either marks the same one.
constexpr NameItem kTexEnvItems[] = {
    {GL_TEXTURE_ENV_MODE, VO_ITEM_TEX_ENV_MODE},
    {VO_TEXTURE_ENV_DRIVER_QUERY, VO_ITEM_TEX_ENV_MODE},
    {GL_TEXTURE_ENV_COLOR, VO_ITEM_TEX_ENV_COLOR},
};
// Both wrap directions share one item. GL_TEXTURE_PRIORITY has no entry, and its change is marked
// only by the general item in TexParameterChanged.
constexpr NameItem kTexParameterItems[] = {
    {GL_TEXTURE_BORDER_COLOR, VO_ITEM_TEX_BORDER_COLOR},
    {GL_TEXTURE_MIN_FILTER, VO_ITEM_TEX_MIN_FILTER},
    {GL_TEXTURE_MAG_FILTER, VO_ITEM_TEX_MAG_FILTER},
    {GL_TEXTURE_WRAP_S, VO_ITEM_TEX_WRAP},
    {GL_TEXTURE_WRAP_T, VO_ITEM_TEX_WRAP},
};

// The names each scalar form takes.
constexpr GLenum kFogScalars[] = {GL_FOG_INDEX, GL_FOG_DENSITY, GL_FOG_START, GL_FOG_END,
                                  GL_FOG_MODE};
// GL_TEXTURE_ENV_COLOR is left out because it carries four values, while a scalar form has only
// one to point at.
constexpr GLenum kTexEnvScalars[] = {GL_TEXTURE_ENV_MODE, VO_TEXTURE_ENV_DRIVER_QUERY};
constexpr GLenum kTexParameterScalars[] = {GL_TEXTURE_MIN_FILTER, GL_TEXTURE_MAG_FILTER,
                                           GL_TEXTURE_WRAP_S, GL_TEXTURE_WRAP_T,
                                           GL_TEXTURE_PRIORITY};
// The plane names carry four coefficients each, which leaves the mode as the one scalar name.
constexpr GLenum kTexGenScalars[] = {GL_TEXTURE_GEN_MODE};

uint32_t ItemOf(std::span<const NameItem> items, GLenum pname) {
  for (const NameItem& entry : items) {
    if (entry.pname == pname) {
      return entry.item;
    }
  }
  return kNoItem;
}

// A name missing from the table marks nothing and records no error; the callers come here only
// after the core has accepted the name.
void MarkItemOf(std::span<const NameItem> items, GLenum pname) {
  const uint32_t item = ItemOf(items, pname);
  if (item != kNoItem) {
    MarkItem(item);
  }
}

// After a texture environment or parameter change the next glBegin reprograms the texture unit.
void TextureStateChanged() {
  VO_Context* context = vo_currentContext;
  VO_MarkStateChanged(context);
  ValidateState(context);
}

// Both vector forms end here, and so do the scalar forms through them. A new name needs a row in
// kTexEnvItems, or its change is validated but leaves no item.
void TexEnvChanged(GLenum pname) {
  TextureStateChanged();
  MarkItemOf(kTexEnvItems, pname);
}

void TexParameterChanged(GLenum target, GLenum pname) {
  // The bound texture of this target is synchronised before the state is marked and validated, so
  // the hook does not run ahead of it.
  VO_SyncBoundTextureParams(vo_currentContext, target);
  TextureStateChanged();
  MarkItemOf(kTexParameterItems, pname);
  // This is marked for every accepted name, in addition to the name's own item if it has one.
  MarkItem(VO_ITEM_TEX_PARAMETERS);
}

// Texture generation has one item for all coordinates and names, so neither is passed in. Unlike
// the two helpers above, it does not call VO_MarkStateChanged.
void TexGenChanged() {
  ValidateState(vo_currentContext);
  MarkItem(VO_ITEM_TEX_GEN);
}

}  // namespace

// ---- Fog ------------------------------------------------------------------------------------

void VO_HwFogfv(GLenum pname, const GLfloat* params) {
  // The item is marked only when the core reports success, so a refused call leaves the change
  // mask as it was.
  if (VO_RunGeneric(VO_Fogfv, pname, params)) {
    MarkItemOf(kFogItems, pname);
  }
}

void VO_HwFogiv(GLenum pname, const GLint* params) {
  if (VO_RunGeneric(VO_Fogiv, pname, params)) {
    MarkItemOf(kFogItems, pname);
  }
}

void VO_HwFogf(GLenum pname, GLfloat param) {
  // GL_FOG_COLOR is refused here with GL_INVALID_ENUM before the vector form runs. For the other
  // names the core reads the helper's own copy of param, which lives only for the call.
  PassScalar<VO_HwFogfv>(kFogScalars, pname, param);
}

void VO_HwFogi(GLenum pname, GLint param) {
  PassScalar<VO_HwFogiv>(kFogScalars, pname, param);
}

// ---- Texture environment --------------------------------------------------------------------

void VO_HwTexEnvfv(GLenum target, GLenum pname, const GLfloat* params) {
  if (VO_RunGeneric(VO_TexEnvfv, target, pname, params)) {
    TexEnvChanged(pname);
  }
}

void VO_HwTexEnviv(GLenum target, GLenum pname, const GLint* params) {
  if (VO_RunGeneric(VO_TexEnviv, target, pname, params)) {
    TexEnvChanged(pname);
  }
}

void VO_HwTexEnvf(GLenum target, GLenum pname, GLfloat param) {
  PassScalar<VO_HwTexEnvfv>(kTexEnvScalars, target, pname, param);
}

void VO_HwTexEnvi(GLenum target, GLenum pname, GLint param) {
  PassScalar<VO_HwTexEnviv>(kTexEnvScalars, target, pname, param);
}

// ---- Texture parameters ---------------------------------------------------------------------

void VO_HwTexParameterfv(GLenum target, GLenum pname, const GLfloat* params) {
  // The array is declared outside the branch because params may point to it until the core
  // returns.
  float border[4];
  if (pname == GL_TEXTURE_BORDER_COLOR) {
    // The clamped colour goes to a local copy, so the caller's const array stays untouched. Four
    // values are read only for this name; for the others params passes through unread.
    VO_ClampColorBits(border, params);
    params = border;
  }
  if (VO_RunGeneric(VO_TexParameterfv, target, pname, params)) {
    TexParameterChanged(target, pname);
  }
}

void VO_HwTexParameteriv(GLenum target, GLenum pname, const GLint* params) {
  bool stored;
  if (pname == GL_TEXTURE_BORDER_COLOR) {
    // An integer border colour is converted and stored through the float core, while other names
    // keep their plain integers and use the integer core. Either way, stored decides whether the
    // change is marked.
    float border[4];
    VO_IntColorToClampedFloat(border, params);
    stored = VO_RunGeneric(VO_TexParameterfv, target, pname, border);
  } else {
    stored = VO_RunGeneric(VO_TexParameteriv, target, pname, params);
  }
  if (stored) {
    TexParameterChanged(target, pname);
  }
}

void VO_HwTexParameterf(GLenum target, GLenum pname, GLfloat param) {
  PassScalar<VO_HwTexParameterfv>(kTexParameterScalars, target, pname, param);
}

void VO_HwTexParameteri(GLenum target, GLenum pname, GLint param) {
  // The border colour is not among the scalar names, so the four-value conversion in the vector
  // form is never reached with a single param.
  PassScalar<VO_HwTexParameteriv>(kTexParameterScalars, target, pname, param);
}

// ---- Texture generation ---------------------------------------------------------------------

void VO_HwTexGenfv(GLenum coord, GLenum pname, const GLfloat* params) {
  if (VO_RunGeneric(VO_TexGenfv, coord, pname, params)) {
    TexGenChanged();
  }
}

void VO_HwTexGendv(GLenum coord, GLenum pname, const GLdouble* params) {
  // The doubles go to a core of their own type, so plane coefficients are not narrowed to float in
  // this wrapper.
  if (VO_RunGeneric(VO_TexGendv, coord, pname, params)) {
    TexGenChanged();
  }
}

void VO_HwTexGeniv(GLenum coord, GLenum pname, const GLint* params) {
  if (VO_RunGeneric(VO_TexGeniv, coord, pname, params)) {
    TexGenChanged();
  }
}

void VO_HwTexGenf(GLenum coord, GLenum pname, GLfloat param) {
  PassScalar<VO_HwTexGenfv>(kTexGenScalars, coord, pname, param);
}

void VO_HwTexGend(GLenum coord, GLenum pname, GLdouble param) {
  // The helper deduces its value type from param, so the address it passes on matches the double
  // vector form. GL_OBJECT_PLANE or GL_EYE_PLANE ends in GL_INVALID_ENUM.
  PassScalar<VO_HwTexGendv>(kTexGenScalars, coord, pname, param);
}

void VO_HwTexGeni(GLenum coord, GLenum pname, GLint param) {
  PassScalar<VO_HwTexGeniv>(kTexGenScalars, coord, pname, param);
}
