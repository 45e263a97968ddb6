// The texture-object commands: glGenTextures, glDeleteTextures, glIsTexture, glBindTexture,
// glPrioritizeTextures and glAreTexturesResident.
#include "context.h"
#include "current_context.h"
#include "memory.h"
#include "texture_image.h"
#include "texture_images.h"
#include "raster_state.h"
#include "texture_objects.h"

namespace {

// Carries out the texture-object commands on the current context, each returning early inside a
// begin/end pair. Commands that look at objects take a reference by name and release it before
// moving on, so every path past a successful lookup must reach the release. Deletion instead works
// on names, unbinding each one and then handing runs of consecutive names to
// VO_ReleaseTextureNames.
bool InBegin() { return !VO_OutsideBegin(); }

// Negative counts are refused in the first-error word only.
bool NegativeCount(GLsizei n) {
  if (n < 0) {
    VO_RecordFirstError(GL_INVALID_VALUE);
    return true;
  }
  return false;
}

// Every level the minification filter reads holds its chip texels.
bool LevelsHoldTexels(const VO_Texture& texture) {
  // Without mipmapping only level 0 is read, so the loop then ends after its first image.
  const bool mipmapped = texture.params.minFilter != GL_NEAREST && texture.params.minFilter != GL_LINEAR;
  for (const VO_TextureLevel& level : texture.levels) {
    const VO_TextureImage* image = level.image;
    if (image == nullptr || image->tiledTexels == nullptr) {
      return false;
    }
    // Tested after the texel check so that the last level is checked too: an 8 x 2 image needs 8 x
    // 2, 4 x 1, 2 x 1 and 1 x 1.
    if (!mipmapped || (image->innerWidth <= 1 && image->innerHeight <= 1)) {
      return true;
    }
  }
  return true;
}

// Rebinds the defaults of the targets of the current context that hold the name.
void UnbindName(VO_Context* context, GLuint name) {
  for (int32_t i = 0; i < VO_TEXTURE_TARGETS; ++i) {
    if (context->boundTextures[i]->params.name == name) {
      VO_BindTextureObject(context, i, 0);
    }
  }
}

}  // namespace

void VO_GenTextures(GLsizei n, GLuint* names) {
  // The begin test comes first, so a negative count inside a begin/end pair records no
  // GL_INVALID_VALUE.
  if (InBegin() || NegativeCount(n) || n == 0) {
    return;
  }
  VO_AllocTextureNames(vo_currentContext->textureNamespace, n, names);
}

// Names 5, 6, 9 are released as (5, 2) and (9, 1). The first pass also releases an empty run (5,
// 0), so VO_ReleaseTextureNames must accept a count of 0.
void VO_DeleteTextures(GLsizei n, const GLuint* names) {
  if (InBegin() || NegativeCount(n) || n == 0) {
    return;
  }
  VO_Context* context = vo_currentContext;
  GLuint first = names[0];
  uint32_t count = 0;
  GLuint expected = names[0];
  for (GLsizei i = 0; i < n; ++i) {
    const GLuint name = names[i];
    // Zero names the default texture, which is not deleted; it only ends the current run.
    if (name == 0) {
      VO_ReleaseTextureNames(context, first, count);
      count = 0;
      if (i + 1 < n) {
        first = expected = names[i + 1];
      }
      continue;
    }
    // Unbinds before the name is released, so that no target of this context still holds it.
    UnbindName(context, name);
    if (name != expected || count == 0) {
      VO_ReleaseTextureNames(context, first, count);
      first = name;
      count = 0;
    }
    ++count;
    expected = name + 1;
  }
  // The loop releases a run only when the next one starts, so the last is still pending here.
  VO_ReleaseTextureNames(context, first, count);
}

GLboolean VO_IsTexture(GLuint name) {
  if (InBegin() || name == 0) {
    return GL_FALSE;
  }
  VO_Context* context = vo_currentContext;
  VO_TextureObject* object = VO_ReferenceTextureObject(context, name);
  if (object == nullptr) {
    return GL_FALSE;
  }
  VO_ReleaseTextureObject(context, object);
  return GL_TRUE;
}

void VO_BindTexture(GLenum target, GLuint name) {
  if (InBegin()) {
    return;
  }
  const int32_t index = VO_TextureTargetIndex(target);
  if (index != VO_TARGET_1D && index != VO_TARGET_2D) {
    VO_RecordFirstError(GL_INVALID_ENUM);
    return;
  }
  VO_Context* context = vo_currentContext;
  VO_BindTextureObject(context, index, name);
  context->hooks.validateHook(context);
}

void VO_PrioritizeTextures(GLsizei n, const GLuint* names, const GLclampf* priorities) {
  if (InBegin() || NegativeCount(n)) {
    return;
  }
  VO_Context* context = vo_currentContext;
  for (GLsizei i = 0; i < n; ++i) {
    // Zero and names without an object are skipped without an error.
    VO_TextureObject* object = names[i] != 0 ? VO_ReferenceTextureObject(context, names[i]) : nullptr;
    if (object == nullptr) {
      continue;
    }
    object->texture.params.priority = VO_ClampFloat(priorities[i], 0.0f, 1.0f);
    // The context keeps its own copy of a bound texture's parameters, which would otherwise hold
    // the old priority.
    for (int32_t t = 0; t < VO_TEXTURE_TARGETS; ++t) {
      if (context->boundTextureObjects[t] == object) {
        context->texParamCopies[t].priority = object->texture.params.priority;
        break;
      }
    }
    VO_ReleaseTextureObject(context, object);
  }
}

GLboolean VO_AreTexturesResident(GLsizei n, const GLuint* names, GLboolean* residences) {
  if (InBegin()) {
    return GL_FALSE;
  }
  if (NegativeCount(n)) {
    return GL_TRUE;
  }
  if (n == 0) {
    return GL_FALSE;
  }
  VO_Context* context = vo_currentContext;
  bool all = true;
  for (GLsizei i = 0; i < n; ++i) {
    VO_TextureObject* object = names[i] != 0 ? VO_ReferenceTextureObject(context, names[i]) : nullptr;
    if (object == nullptr) {
      VO_RecordError(GL_INVALID_VALUE);
      return GL_FALSE;
    }
    const VO_Texture& texture = object->texture;
    // Residence here means a complete texture with chip texels in the levels its filter reads; a
    // level holding only float texels makes it false.
    const bool resident =
        VO_IsTextureComplete(context, &texture) && LevelsHoldTexels(texture);
    residences[i] = resident ? GL_TRUE : GL_FALSE;
    // The loop continues after a texture that is not resident, so the later entries are still
    // filled in.
    all = all && resident;
    VO_ReleaseTextureObject(context, object);
  }
  return all ? GL_TRUE : GL_FALSE;
}

// NaN fails both comparisons and so gives high: a NaN priority becomes 1.
float VO_ClampFloat(float value, float low, float high) {
  if (low > value) {
    return low;
  }
  return value <= high ? value : high;
}


