/*
 * Answers the texture queries and reads a level's texels back to the application. Each answer
 * function first refuses calls inside a begin/end pair, then checks target, level and name, and
 * either records an error and returns false or fills one Answer. The public entry points pass
 * these functions to VO_AnswerQuery as template arguments, so the float and integer versions share
 * one set of checks and values. Environment and parameter queries read the live state block and
 * refresh the context's copies on the way. The read-back fetches texel by texel into a temporary
 * packed image, which is then written out under the pack state.
 */
#include "texture_queries.h"

#include <algorithm>
#include <cstring>
#include <type_traits>

#include "color_convert.h"
#include "context.h"
#include "current_context.h"
#include "float_convert.h"
#include "hw_setters.h"
#include "memory.h"
#include "query_answer.h"
#include "pixel_convert.h"
#include "state_block.h"
#include "state_words.h"
#include "texture_images.h"
#include "texture_objects.h"
#include "texture_residency.h"

namespace {

using Answer = VO_QueryAnswer;

// Returns false so that a caller can record the error and leave in a single return statement.
bool Refused(GLenum error) {
  VO_RecordFirstError(error);
  return false;
}

// True when the query may go on. Inside a begin/end pair the right-hand side runs, records
// GL_INVALID_OPERATION and makes the result false.
bool OutsideBegin() {
  return (vo_liveState.stateFlags & VO_SF_IN_BEGIN) == 0 || Refused(GL_INVALID_OPERATION);
}

Answer One(float value) {
  Answer answer;
  answer.values[0] = value;
  answer.count = 1;
  return answer;
}

// Used for the environment colour and the border colour; unlike One it sets the third member to
// true.
Answer Rgba(float r, float g, float b, float a) {
  Answer answer{{r, g, b, a}, 4, true};
  return answer;
}

bool TexEnvAnswer(GLenum target, GLenum pname, Answer* answer) {
  if (!OutsideBegin()) return false;
  if (target != GL_TEXTURE_ENV) return Refused(GL_INVALID_ENUM);
  VO_Context* context = vo_currentContext;
  const VO_TexEnv& env = vo_liveState.texEnv;
  switch (pname) {
    case GL_TEXTURE_ENV_MODE: *answer = One(static_cast<float>(env.mode)); break;
    case GL_TEXTURE_ENV_COLOR: *answer = Rgba(env.red, env.green, env.blue, env.alpha); break;
    case VO_TEXTURE_ENV_DRIVER_QUERY:
      *answer = One(static_cast<float>(VO_TEXTURE_ENV_DRIVER_ANSWER));
      // This query also changes state: the answer is stored in the context's copy as well as
      // returned.
      context->texEnvCopy.driverWord = VO_TEXTURE_ENV_DRIVER_ANSWER;
      break;
    default: return Refused(GL_INVALID_ENUM);
  }
  // Reached only for an accepted name, so a refused query leaves the mode copy as it was.
  context->texEnvCopy.mode = env.mode;
  return true;
}

// The levels a resident copy of the texture holds under its minification filter.
bool IsResident(VO_Context* context, const VO_Texture* texture) {
  // Without a level 0 image there is nothing to look up, and the answer is not resident.
  if (texture == nullptr || texture->levels[0].image == nullptr) return false;
  const GLenum filter = texture->params.minFilter;
  const int32_t count =
      filter == GL_NEAREST || filter == GL_LINEAR ? 1 : texture->log2Largest + 1;
  // A hit moves the record to the front of the share group's list, so asking about residency also
  // postpones the texture's eviction.
  return VO_FindResidentTexture(context, texture, count) != nullptr;
}

bool TexParameterAnswer(GLenum target, GLenum pname, Answer* answer) {
  if (!OutsideBegin()) return false;
  VO_Context* context = vo_currentContext;
  const int32_t index = VO_TextureTargetIndex(target);
  // Priority and residency can be asked of all four targets, the other names only of the 1D and 2D
  // ones. GL_PROXY_TEXTURE_2D is thus accepted with GL_TEXTURE_PRIORITY but refused with
  // GL_TEXTURE_WRAP_S.
  const bool anyTarget = pname == GL_TEXTURE_PRIORITY || pname == GL_TEXTURE_RESIDENT;
  if (index < 0 || (!anyTarget && index != VO_TARGET_1D && index != VO_TARGET_2D)) {
    return Refused(GL_INVALID_ENUM);
  }
  if (index == VO_TARGET_1D || index == VO_TARGET_2D) {
    VO_SaveTexParams(context, index);
  }
  // For a proxy target this picks the 1D record, but the two names a proxy gets through with do
  // not read p.
  const VO_TexParams& p = index == VO_TARGET_2D ? vo_liveState.texParams2D
                                                : vo_liveState.texParams1D;
  switch (pname) {
    case GL_TEXTURE_MAG_FILTER: *answer = One(static_cast<float>(p.magFilter)); break;
    case GL_TEXTURE_MIN_FILTER: *answer = One(static_cast<float>(p.minFilter)); break;
    case GL_TEXTURE_WRAP_S: *answer = One(static_cast<float>(p.wrapS)); break;
    case GL_TEXTURE_WRAP_T: *answer = One(static_cast<float>(p.wrapT)); break;
    case GL_TEXTURE_BORDER_COLOR:
      *answer = Rgba(p.borderRed, p.borderGreen, p.borderBlue, p.borderAlpha);
      break;
    case GL_TEXTURE_PRIORITY: {
      const GLuint* binding = VO_GetTargetTexBinding(context, target);
      float priority;
      // The priority is the word after the name, and its bits must be copied, not converted. 1.0f
      // is held as 0x3F800000, which a cast from GLuint would turn into 1065353216.0.
      std::memcpy(&priority, binding + 1, sizeof priority);
      *answer = One(priority);
      break;
    }
    case GL_TEXTURE_RESIDENT:
      *answer = One(IsResident(context, context->boundTextures[index]) ? 1.0f : 0.0f);
      break;
    default: return Refused(GL_INVALID_ENUM);
  }
  return true;
}

bool TexLevelAnswer(GLenum target, GLint level, GLenum pname, Answer* answer) {
  if (!OutsideBegin()) return false;
  VO_Context* context = vo_currentContext;
  const VO_Texture* texture = VO_GetBoundTexture(context, target);
  // Proxies pass here too; a null texture means the target is none of the four.
  if (texture == nullptr) return Refused(GL_INVALID_ENUM);
  if (level < 0 || level >= static_cast<GLint>(VO_TEXTURE_LEVELS)) {
    return Refused(GL_INVALID_VALUE);
  }
  const VO_TextureImage* image = texture->levels[level].image;
  // An unspecified level answers 0 for every field without an error. The field function is not
  // called then, so it may take its image by reference.
  const auto value = [image](auto field) {
    return image == nullptr ? 0.0f : static_cast<float>(field(*image));
  };
  using I = const VO_TextureImage&;
  switch (pname) {
    case GL_TEXTURE_WIDTH: *answer = One(value([](I i) { return i.width; })); break;
    case GL_TEXTURE_HEIGHT:
      // A one-dimensional level reports its one row.
      *answer = One(value([texture](I i) {
        // The stored height counts a border row on each side: height 3 with border 1 gives 3 - 2 =
        // 1.
        return texture->dimension == 1 ? i.height - 2 * i.border : i.height;
      }));
      break;
    case GL_TEXTURE_COMPONENTS:
      *answer = One(value([](I i) { return i.internalFormat; }));
      break;
    case GL_TEXTURE_BORDER: *answer = One(value([](I i) { return i.border; })); break;
    case GL_TEXTURE_RED_SIZE: *answer = One(value([](I i) { return i.redSize; })); break;
    case GL_TEXTURE_GREEN_SIZE: *answer = One(value([](I i) { return i.greenSize; })); break;
    case GL_TEXTURE_BLUE_SIZE: *answer = One(value([](I i) { return i.blueSize; })); break;
    case GL_TEXTURE_ALPHA_SIZE: *answer = One(value([](I i) { return i.alphaSize; })); break;
    case GL_TEXTURE_LUMINANCE_SIZE:
      *answer = One(value([](I i) { return i.luminanceSize; }));
      break;
    case GL_TEXTURE_INTENSITY_SIZE:
      *answer = One(value([](I i) { return i.intensitySize; }));
      break;
    default: return Refused(GL_INVALID_ENUM);
  }
  return true;
}

bool IsReadBackFormat(GLenum format) {
  // GL_RED to GL_LUMINANCE_ALPHA is the run 0x1903 to 0x190A. Colour index, stencil and depth lie
  // just below it and are refused.
  return (format >= GL_RED && format <= GL_LUMINANCE_ALPHA && format != GL_COLOR_INDEX) ||
         format == GL_BGR_EXT || format == GL_BGRA_EXT;
}

// A texel as a colour by the level's base format: luminance and intensity read as red,
// alpha alone as alpha.
VO_PixelValue ColorOf(GLenum base, const VO_TexelValue& t) {
  // Components the base format lacks keep these defaults, black with alpha 1. A luminance texel of
  // 0.5 becomes (0.5, 0, 0, 1), and an alpha texel of 0.5 becomes (0, 0, 0, 0.5).
  VO_PixelValue value{GL_RGBA, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0, 0};
  switch (base) {
    case GL_LUMINANCE: value.red = t.luminance; break;
    case GL_INTENSITY: value.red = t.intensity; break;
    case GL_LUMINANCE_ALPHA:
      value.red = t.luminance;
      value.alpha = t.alpha;
      break;
    case GL_ALPHA: value.alpha = t.alpha; break;
    case GL_RGB:
      value.red = t.red;
      value.green = t.green;
      value.blue = t.blue;
      break;
    default:
      value.red = t.red;
      value.green = t.green;
      value.blue = t.blue;
      value.alpha = t.alpha;
      break;
  }
  return value;
}

}  // namespace

void VO_GetTexEnvfv(GLenum target, GLenum pname, GLfloat* params) {
  VO_AnswerQuery<TexEnvAnswer>(params, target, pname);
}

void VO_GetTexEnviv(GLenum target, GLenum pname, GLint* params) {
  VO_AnswerQuery<TexEnvAnswer>(params, target, pname);
}

void VO_GetTexParameterfv(GLenum target, GLenum pname, GLfloat* params) {
  VO_AnswerQuery<TexParameterAnswer>(params, target, pname);
}

void VO_GetTexParameteriv(GLenum target, GLenum pname, GLint* params) {
  VO_AnswerQuery<TexParameterAnswer>(params, target, pname);
}

void VO_GetTexLevelParameterfv(GLenum target, GLint level, GLenum pname, GLfloat* params) {
  VO_AnswerQuery<TexLevelAnswer>(params, target, level, pname);
}

void VO_GetTexLevelParameteriv(GLenum target, GLint level, GLenum pname, GLint* params) {
  VO_AnswerQuery<TexLevelAnswer>(params, target, level, pname);
}

void VO_GetTexImage(GLenum target, GLint level, GLenum format, GLenum type, GLvoid* pixels) {
  if (!OutsideBegin()) return;
  VO_Context* context = vo_currentContext;
  // Proxies must be refused here, because VO_GetBoundTexture would return a texture for them.
  // After this test its result needs no null check.
  if (target != GL_TEXTURE_1D && target != GL_TEXTURE_2D) {
    Refused(GL_INVALID_ENUM);
    return;
  }
  if (level < 0 || level >= static_cast<GLint>(VO_TEXTURE_LEVELS)) {
    Refused(GL_INVALID_VALUE);
    return;
  }
  // The type range runs from GL_BYTE to GL_FLOAT, so GL_BITMAP, which lies outside it, is refused.
  if (!IsReadBackFormat(format) || type < GL_BYTE || type > GL_FLOAT) {
    Refused(GL_INVALID_ENUM);
    return;
  }
  VO_Texture* texture = VO_GetBoundTexture(context, target);
  VO_TextureImage* image = texture->levels[level].image;
  // A level without texels is not an error: the call returns and the application's memory stays
  // untouched.
  if (image == nullptr || image->width == 0 ||
      (image->floatTexels == nullptr && image->tiledTexels == nullptr)) {
    return;
  }
  const int32_t w = image->width;
  // A 1D image can have border rows in its stored height, but only its one real row is read.
  const int32_t h = texture->dimension == 1 ? 1 : image->height;
  // The texels go into a packed image first; the pack state applies on the way out.
  void* packed = VO_AllocMemory(static_cast<size_t>(VO_GetImageSize(w, h, format, type)));
  if (packed == nullptr) {
    return;
  }
  const int32_t b = image->border;
  for (int32_t r = 0; r < h; ++r) {
    for (int32_t c = 0; c < w; ++c) {
      VO_TexelValue texel{};
      // Texel coordinates count from the interior, so the border has negative ones. With width 66
      // and border 1, c runs from 0 to 65 and the fetch from -1 to 64. A 1D texture has a border
      // only along its width, hence the fixed row 0.
      VO_FetchLevelTexel(texture, image, texture->dimension == 1 ? 0 : r - b, c - b, &texel);
      VO_PixelValue value = ColorOf(image->baseFormat[0], texel);
      VO_TransferPixel(context, &value);
      VO_PackPixelComponents(context, &value, c, r, type, format, w, h, packed,
                             VO_StoreComponentByType);
    }
  }
  VO_PackImage(context, w, h, format, type, packed, pixels);
  VO_FreeMemory(packed);
}
