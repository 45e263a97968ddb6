/*
 * Turns the raw arguments of the texture calls into enums and floats, checks them, and then writes
 * the live state block. The converted enum travels from the conversion through the check to the
 * update, with 0 standing for a value that names nothing usable. The float and integer entry
 * points differ in conversion and share the rest. Environment and texture parameters mark state
 * dirty on a real change, while an accepted texture-generation call marks it regardless. The
 * functions at the end derive the eye planes and copy live parameters into the bound texture.
 */
#include "texture_state_cores.h"

#include <algorithm>
#include <span>

#include "context.h"
#include "current_context.h"
#include "enable.h"
#include "float_convert.h"
#include "geometry/matrix_analysis.h"
#include "hw_setters.h"
#include "memory.h"
#include "raster_state.h"
#include "state_block.h"
#include "state_words.h"
#include "texture_objects.h"

namespace {

// Returns false so that a check can end in `condition || Refuse()`: short-circuiting records the
// error just when the condition fails.
bool Refuse() {
  VO_RecordError(GL_INVALID_ENUM);
  return false;
}

// While VO_SF_TEXTURING is clear the bits are dropped, not kept for later, so code that sets the
// flag cannot learn from them what changed in the meantime.
void MarkTextureState(uint32_t bits) {
  if ((vo_liveState.stateFlags & VO_SF_TEXTURING) != 0) {
    vo_liveState.dirtyFlags |= bits;
  }
}

// An integer colour component: (2c + 1) / 2^32.
float IntColor(GLint c) {
  // Worked in double because 2c + 1 can need more bits than an int or a float holds. 2147483647
  // gives 4294967295 / 2^32, which rounds to 1.0f; -2147483648 gives -1.0f; 0 gives 2^-32, not
  // zero.
  return static_cast<float>((2.0 * static_cast<double>(c) + 1.0) / 4294967296.0);
}

// The enum a float value names exactly, or 0.
template <typename T>
GLenum ExactEnum(T value, std::span<const GLenum> names) {
  // The comparison is made in T, so a fraction fails to match: 8448.0 is GL_MODULATE (0x2100),
  // 8448.5 is nothing. A NaN matches nothing either.
  for (GLenum name : names) {
    if (value == static_cast<T>(name)) {
      return name;
    }
  }
  return 0;
}
// Overload resolution prefers this non-template form for GLint; a negative value becomes a large
// unsigned one and matches no listed name.
GLenum ExactEnum(GLint value, std::span<const GLenum> names) {
  for (GLenum name : names) {
    if (static_cast<GLenum>(value) == name) {
      return name;
    }
  }
  return 0;
}

// None of the names in these three lists is 0, which lets ExactEnum use 0 for "no match".
constexpr GLenum kEnvModes[] = {GL_MODULATE, GL_DECAL, GL_BLEND,
                                                     GL_REPLACE};
constexpr GLenum kGenModes[] = {GL_EYE_LINEAR, GL_OBJECT_LINEAR,
                                                     GL_SPHERE_MAP};
constexpr GLenum kWraps[] = {GL_CLAMP, GL_REPEAT};

// glTexEnv over both value types; colours arrive as floats already.
void TexEnv(GLenum target, GLenum pname, GLenum mode, const float* color) {
  // Runs after TexEnvAccepted. The third name accepted there, VO_TEXTURE_ENV_DRIVER_QUERY, takes
  // neither branch below and so changes nothing.
  VO_TexEnv& env = vo_liveState.texEnv;
  bool changed = false;
  if (pname == GL_TEXTURE_ENV_MODE) {
    // A switch of lastParameter counts as a change too: setting the same mode again after a colour
    // still marks the state dirty.
    changed = env.mode != mode || env.lastParameter != GL_TEXTURE_ENV_MODE;
    env.mode = mode;
    env.lastParameter = GL_TEXTURE_ENV_MODE;
  } else if (pname == GL_TEXTURE_ENV_COLOR) {
    changed = env.red != color[0] || env.green != color[1] || env.blue != color[2] ||
              env.alpha != color[3] || env.lastParameter != GL_TEXTURE_ENV_COLOR;
    env.red = color[0];
    env.green = color[1];
    env.blue = color[2];
    env.alpha = color[3];
    env.lastParameter = GL_TEXTURE_ENV_COLOR;
  }
  (void)target;
  if (changed) {
    MarkTextureState(VO_DIRTY_TEXTURE_STATE);
  }
}

// The checks of glTexEnv: true when the call may go on.
bool TexEnvAccepted(GLenum target, GLenum pname, GLenum mode) {
  if (!VO_OutsideBegin()) return false;
  if (target != GL_TEXTURE_ENV) return Refuse();
  // Mode 0 means that the caller's value matched none of kEnvModes.
  if (pname == GL_TEXTURE_ENV_MODE) return mode != 0 || Refuse();
  return pname == GL_TEXTURE_ENV_COLOR || pname == VO_TEXTURE_ENV_DRIVER_QUERY || Refuse();
}

// The null result doubles as the target check in TexParameterAccepted; TexParameter uses the
// pointer untested and so must run after that check.
VO_TexParams* ParamsOf(GLenum target) {
  if (target == GL_TEXTURE_1D) return &vo_liveState.texParams1D;
  if (target == GL_TEXTURE_2D) return &vo_liveState.texParams2D;
  return nullptr;
}

// glTexParameter after the value was read: `value` is the enum of a filter or wrap name.
void TexParameter(GLenum target, GLenum pname, GLenum value, const float* color) {
  VO_TexParams* p = ParamsOf(target);
  bool changed = false;
  switch (pname) {
    case GL_TEXTURE_BORDER_COLOR:
      if (p->borderRed != color[0] || p->borderGreen != color[1] ||
          p->borderBlue != color[2] || p->borderAlpha != color[3]) {
        p->borderRed = color[0];
        p->borderGreen = color[1];
        p->borderBlue = color[2];
        p->borderAlpha = color[3];
        // Has to follow the four stores, because it is handed nothing but the record whose border
        // colour it packs.
        VO_PackBorderColor(p);
        changed = true;
      }
      break;
    case GL_TEXTURE_MAG_FILTER: {
      uint32_t code = 0;
      // The result can be ignored: TexParameterAccepted has already had this same value translated
      // successfully.
      VO_ChipMagFilter(value, &code);
      changed = p->magFilter != value || p->chipMagFilter != code;
      p->magFilter = value;
      p->chipMagFilter = code;
      break;
    }
    case GL_TEXTURE_MIN_FILTER: {
      uint32_t code = 0;
      VO_ChipMinFilter(value, &code);
      changed = p->minFilter != value || p->chipMinFilter != code;
      p->minFilter = value;
      p->chipMinFilter = code;
      break;
    }
    case GL_TEXTURE_WRAP_S:
      changed = p->wrapS != value;
      p->wrapS = value;
      break;
    // Just GL_TEXTURE_WRAP_T arrives here, since the check refused all other names.
    default:
      changed = p->wrapT != value;
      p->wrapT = value;
      break;
  }
  if (changed) {
    // The residency hook looks at the bound texture again (its level count may change).
    vo_currentContext->pathBits |= VO_PATH_BITS_TEXTURES_CHANGED;
    MarkTextureState(VO_DIRTY_TEXTURE_STATE);
  }
}

// The checks of glTexParameter on the value already turned into an enum (0: none).
bool TexParameterAccepted(GLenum target, GLenum pname, GLenum value) {
  if (!VO_OutsideBegin()) return false;
  if (ParamsOf(target) == nullptr) return Refuse();
  // Scratch space: the filter translations below are called for their yes or no, and TexParameter
  // repeats them to get the code.
  uint32_t code;
  switch (pname) {
    case GL_TEXTURE_BORDER_COLOR: return true;
    case GL_TEXTURE_MAG_FILTER: return VO_ChipMagFilter(value, &code) || Refuse();
    case GL_TEXTURE_MIN_FILTER: return VO_ChipMinFilter(value, &code) || Refuse();
    case GL_TEXTURE_WRAP_S:
    case GL_TEXTURE_WRAP_T: return value != 0 || Refuse();
    default: return Refuse();
  }
}

// A filter value of the float form: truncated toward zero.
GLenum TruncatedEnum(GLfloat value) {
  // The negated test also catches NaN. It comes before the cast because converting an out-of-range
  // float to an integer is undefined. 9729.75 passes and becomes 9729, GL_LINEAR.
  if (!(value >= 0.0f && value < 4294967296.0f)) {
    return 0;
  }
  return static_cast<GLenum>(static_cast<int64_t>(value));
}

VO_TexGenCoord* CoordOf(GLenum coord) {
  // GL_S, GL_T, GL_R and GL_Q are consecutive, so the difference is the VO_TEXGEN_ index: GL_R
  // gives 2. The bits of the enable word follow another order.
  if (coord < GL_S || coord > GL_Q) {
    return nullptr;
  }
  return &vo_liveState.texGen[coord - GL_S];
}

// glTexGen after the checks: a mode, or four plane values as floats.
void TexGen(VO_TexGenCoord* gen, GLenum pname, GLenum mode, const float* plane) {
  if (pname == GL_TEXTURE_GEN_MODE) {
    gen->mode = mode;
  } else if (pname == GL_OBJECT_PLANE) {
    std::copy(plane, plane + 4, gen->objectPlane);
  } else {
    std::copy(plane, plane + 4, gen->eyePlane);
    // The order matters: this step fills eyePlaneInverse, from which the next one computes
    // derivedPlane. With an invertible affine modelview the two cancel, so derivedPlane starts out
    // equal to the given plane up to rounding.
    VO_TransformTexGenEyePlane(gen);
    VO_RefreshTexGenPlane(gen);
  }
  MarkTextureState(VO_DIRTY_TEXTURE_STATE | VO_DIRTY_TEXTURE_MATRIX);
}

template <typename T>
void TexGenCore(GLenum coord, GLenum pname, const T* params) {
  if (!VO_OutsideBegin()) return;
  VO_TexGenCoord* gen = CoordOf(coord);
  if (gen == nullptr) {
    Refuse();
    return;
  }
  if (pname == GL_TEXTURE_GEN_MODE) {
    // Just the first value is read for a mode, so the caller may pass a single element; a plane
    // needs four.
    const GLenum mode = ExactEnum(params[0], kGenModes);
    if (mode == 0) {
      Refuse();
      return;
    }
    TexGen(gen, pname, mode, nullptr);
  } else if (pname == GL_OBJECT_PLANE || pname == GL_EYE_PLANE) {
    // Plane integers are converted by value, without the scaling of IntColor: 5 becomes 5.0.
    const float plane[4] = {static_cast<float>(params[0]), static_cast<float>(params[1]),
                            static_cast<float>(params[2]), static_cast<float>(params[3])};
    TexGen(gen, pname, 0, plane);
  } else {
    Refuse();
  }
}

}  // namespace

void VO_TexEnvfv(GLenum target, GLenum pname, const GLfloat* params) {
  const GLenum mode = pname == GL_TEXTURE_ENV_MODE ? ExactEnum(params[0], kEnvModes) : 0;
  if (TexEnvAccepted(target, pname, mode)) {
    TexEnv(target, pname, mode, params);
  }
}

void VO_TexEnviv(GLenum target, GLenum pname, const GLint* params) {
  const GLenum mode = pname == GL_TEXTURE_ENV_MODE ? ExactEnum(params[0], kEnvModes) : 0;
  if (!TexEnvAccepted(target, pname, mode)) {
    return;
  }
  float color[4] = {};
  if (pname == GL_TEXTURE_ENV_COLOR) {
    // The four elements are read after acceptance and for a colour alone; with a mode, params may
    // point to one value.
    for (int i = 0; i < 4; ++i) color[i] = IntColor(params[i]);
  }
  TexEnv(target, pname, mode, color);
}

void VO_TexParameterfv(GLenum target, GLenum pname, const GLfloat* params) {
  GLenum value = 0;
  if (pname == GL_TEXTURE_MAG_FILTER || pname == GL_TEXTURE_MIN_FILTER) {
    // Filters are truncated but wrap names must match exactly: 9729.5 becomes GL_LINEAR, while
    // 10497.5 is not taken for GL_REPEAT.
    value = TruncatedEnum(params[0]);
  } else if (pname == GL_TEXTURE_WRAP_S || pname == GL_TEXTURE_WRAP_T) {
    value = ExactEnum(params[0], kWraps);
  }
  if (TexParameterAccepted(target, pname, value)) {
    TexParameter(target, pname, value, params);
  }
}

void VO_TexParameteriv(GLenum target, GLenum pname, const GLint* params) {
  GLenum value = 0;
  if (pname == GL_TEXTURE_MAG_FILTER || pname == GL_TEXTURE_MIN_FILTER) {
    value = static_cast<GLenum>(params[0]);
  } else if (pname == GL_TEXTURE_WRAP_S || pname == GL_TEXTURE_WRAP_T) {
    value = ExactEnum(params[0], kWraps);
  }
  if (!TexParameterAccepted(target, pname, value)) {
    return;
  }
  float color[4] = {};
  if (pname == GL_TEXTURE_BORDER_COLOR) {
    for (int i = 0; i < 4; ++i) color[i] = IntColor(params[i]);
  }
  TexParameter(target, pname, value, color);
}

void VO_TexGendv(GLenum coord, GLenum pname, const GLdouble* params) {
  TexGenCore(coord, pname, params);
}

void VO_TexGenfv(GLenum coord, GLenum pname, const GLfloat* params) {
  TexGenCore(coord, pname, params);
}

void VO_TexGeniv(GLenum coord, GLenum pname, const GLint* params) {
  TexGenCore(coord, pname, params);
}

void VO_TransformTexGenEyePlane(VO_TexGenCoord* coord) {
  float inverse[16];
  VO_InvertAffineMatrix(inverse, vo_liveState.modelviewMatrix);
  // A row vector times the inverse: column j of the inverse is inverse[4j .. 4j + 3].
  inverse[3] = inverse[7] = inverse[11] = 0.0f;
  // Together with the zeros above, this makes the inverse's last row exactly 0, 0, 0, 1. For a
  // modelview that just translates by (0, 0, -5), the plane (0, 0, 1, 0) becomes (0, 0, 1, 5).
  inverse[15] = 1.0f;
  const float* e = coord->eyePlane;
  for (int j = 0; j < 4; ++j) {
    coord->eyePlaneInverse[j] = e[0] * inverse[4 * j] + e[1] * inverse[4 * j + 1] +
                                e[2] * inverse[4 * j + 2] + e[3] * inverse[4 * j + 3];
  }
}

void VO_RefreshTexGenPlane(VO_TexGenCoord* coord) {
  // eyePlaneInverse is read and left alone, so this can be repeated for each new modelview.
  // Continuing the example, (0, 0, 1, 5) gives (0, 0, 1, 0) under the same translation and (0, 0,
  // 1, 5) under the identity.
  const float* m = vo_liveState.modelviewMatrix;
  const float* e = coord->eyePlaneInverse;
  for (int i = 0; i < 4; ++i) {
    coord->derivedPlane[i] =
        e[0] * m[4 * i] + e[1] * m[4 * i + 1] + e[2] * m[4 * i + 2] + e[3] * m[4 * i + 3];
  }
}

void VO_SyncBoundTextureParams(VO_Context* context, GLenum target) {
  const int32_t index = VO_TextureTargetIndex(target);
  if (index != VO_TARGET_1D && index != VO_TARGET_2D) {
    return;
  }
  // Comes first because the bound texture is filled from the context's copy below. With no texture
  // bound, this is all that happens.
  VO_SaveTexParams(context, index);
  if (VO_Texture* texture = context->boundTextures[index]) {
    // The whole-record assignment would overwrite the name and priority, which belong to the
    // texture object, so both are set aside and put back.
    const GLuint name = texture->params.name;
    const float priority = texture->params.priority;
    texture->params = context->texParamCopies[index];
    texture->params.name = name;
    texture->params.priority = priority;
  }
}
