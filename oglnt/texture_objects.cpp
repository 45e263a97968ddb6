// Texture objects of a context: defaults, binding, levels and the query access.
#include <algorithm>
#include <iterator>

#include "context.h"
#include "current_context.h"
#include "enable.h"
#include "float_convert.h"
#include "memory.h"
#include "texture_image.h"
#include "texture_residency.h"
#include "texture_images.h"
#include "texture_objects.h"

namespace {

struct FilterCode {
  GLenum filter;
  uint32_t code;
};
// The codes combine two choices: linear filtering inside a level adds 0x400000, taking the nearest
// mipmap adds 0x100000 and blending mipmaps adds 0x200000, so GL_LINEAR_MIPMAP_LINEAR is 0x600000.
constexpr FilterCode kMinFilters[] = {
    {GL_NEAREST, 0},
    {GL_LINEAR, 0x400000},
    {GL_NEAREST_MIPMAP_NEAREST, 0x100000},
    {GL_LINEAR_MIPMAP_NEAREST, 0x500000},
    {GL_NEAREST_MIPMAP_LINEAR, 0x200000},
    {GL_LINEAR_MIPMAP_LINEAR, 0x600000},
};
// These share no bits with the minification codes.
constexpr FilterCode kMagFilters[] = {
    {GL_NEAREST, 0},
    {GL_LINEAR, 0x80000},
};

// Writes the code only on a match; an unlisted filter gives false and leaves it untouched.
template <size_t N>
bool LookUp(const FilterCode (&table)[N], GLenum filter, uint32_t* code) {
  for (const FilterCode& row : table) {
    if (row.filter == filter) {
      *code = row.code;
      return true;
    }
  }
  return false;
}

// The state block that holds the context's live texture records: the live block while it is
// current, its saved copy otherwise (tearing down another context must not touch the current
// one's records).
VO_StateBlock& StateOf(VO_Context* context) {
  return context == vo_currentContext ? vo_liveState : context->saved;
}

// The live parameter record of a texture; false when a filter has no chip code.
bool LiveParams(const VO_TexParamCopy& from, VO_TexParams* params) {
  // A failure here can leave params partly filled, so the caller must discard it.
  if (!VO_ChipMinFilter(from.minFilter, &params->chipMinFilter) ||
      !VO_ChipMagFilter(from.magFilter, &params->chipMagFilter)) {
    return false;
  }
  params->minFilter = from.minFilter;
  params->magFilter = from.magFilter;
  params->wrapS = from.wrapS;
  params->wrapT = from.wrapT;
  params->borderAlpha = from.alpha;
  params->borderRed = from.red;
  params->borderGreen = from.green;
  params->borderBlue = from.blue;
  VO_PackBorderColor(params);
  return true;
}

VO_TexImageLevel LevelRecord(const VO_TextureImage& image) {
  return {0, image.components, image.log2Width, image.log2Height, image.border};
}

// Clamping follows the conversion, so components outside 0..1 saturate: 2.0 gives 510 and then
// 255, and -1.0 gives 0.
uint32_t PackedComponent(float c) {
  return static_cast<uint32_t>(std::clamp(VO_TruncateToInt(c * 255.0f), 0, 255));
}

// S and T start with the planes (1, 0, 0, 0) and (0, 1, 0, 0), for object and eye alike; other
// coordinates keep zero planes.
void InitTexGenCopies(VO_Context* context) {
  for (VO_TexGenCopy& copy : context->texGenCopies) {
    copy = VO_TexGenCopy{GL_EYE_LINEAR, {}, {}};
  }
  context->texGenCopies[VO_TEXGEN_S].objectPlane[0] = 1.0f;
  context->texGenCopies[VO_TEXGEN_S].eyePlane[0] = 1.0f;
  context->texGenCopies[VO_TEXGEN_T].objectPlane[1] = 1.0f;
  context->texGenCopies[VO_TEXGEN_T].eyePlane[1] = 1.0f;
}

}  // namespace

bool VO_ChipMinFilter(GLenum filter, uint32_t* code) {
  return LookUp(kMinFilters, filter, code);
}

bool VO_ChipMagFilter(GLenum filter, uint32_t* code) {
  return LookUp(kMagFilters, filter, code);
}

// Alpha takes the top byte, then red, green and blue: opaque red packs to 0xFFFF0000.
void VO_PackBorderColor(VO_TexParams* params) {
  params->packedBorder = PackedComponent(params->borderAlpha) << 24 |
                         PackedComponent(params->borderRed) << 16 |
                         PackedComponent(params->borderGreen) << 8 |
                         PackedComponent(params->borderBlue);
}

// Must follow VO_InitTexture, which resets the whole texture and would wipe the name set here. The
// single reference belongs to the first holder.
void VO_InitTextureObjectHeader(VO_TextureObject* object, GLuint name, int32_t targetIndex) {
  object->refCount = 1;
  object->targetIndex = targetIndex;
  object->reserved = 0;
  object->texture.params.name = name;
  object->texture.params.priority = 1.0f;
}

// Overwrites the level table without freeing images, so a texture that has levels must go through
// VO_FreeTextureLevels first.
void VO_InitTexture(VO_Context* context, int32_t targetIndex, VO_Texture* texture) {
  *texture = VO_Texture{};
  texture->owner = context;
  VO_TexParamCopy& params = texture->params;
  params.wrapS = params.wrapT = GL_REPEAT;
  params.minFilter = GL_NEAREST_MIPMAP_LINEAR;
  params.magFilter = GL_LINEAR;
  params.priority = 1.0f;
  const bool twoD = targetIndex == VO_TARGET_2D || targetIndex == VO_TARGET_PROXY_2D;
  texture->dimension = twoD ? 2 : 1;
}

void VO_FreeTextureLevels(VO_Context* context, VO_Texture* texture) {
  for (VO_TextureLevel& level : texture->levels) {
    VO_TextureImage* image = level.image;
    // An image made while a display list was compiled stays with the list.
    if (image != nullptr && image->ownerList == nullptr) {
      VO_DetachTextureImage(context, image);
      VO_FreeTextureImage(context, image);
    }
    // List-owned levels are cleared too, so the texture keeps no pointer to an image it does not
    // own.
    level = VO_TextureLevel{};
  }
  texture->log2Largest = 0;
}

// Brings the copy up to date from the live record, which follows the bound texture. Name and
// priority in the copy are left alone. A proxy index falls to the 1-D pair, which is then merely
// refreshed.
void VO_SaveTexParams(VO_Context* context, int32_t targetIndex) {
  const bool twoD = targetIndex == VO_TARGET_2D;
  const VO_TexParams& live = twoD ? StateOf(context).texParams2D : StateOf(context).texParams1D;
  VO_TexParamCopy& copy = context->texParamCopies[twoD ? VO_TARGET_2D : VO_TARGET_1D];
  copy.wrapS = live.wrapS;
  copy.wrapT = live.wrapT;
  copy.minFilter = live.minFilter;
  copy.magFilter = live.magFilter;
  copy.red = live.borderRed;
  copy.green = live.borderGreen;
  copy.blue = live.borderBlue;
  copy.alpha = live.borderAlpha;
}

// Everything that can fail comes before the binding changes: the live parameters are saved, the
// object is found or made, and its parameters are translated. Only then is the copy written back
// to the outgoing texture and loaded from the new one, so an early return leaves the old binding
// in place. Each binding of a named object holds a reference; name 0 picks the context's own
// default object, which is not counted.
void VO_BindTextureObject(VO_Context* context, int32_t targetIndex, GLuint name) {
  if (context->textureNamespace == nullptr) {
    return;
  }
  VO_SaveTexParams(context, targetIndex);
  VO_TextureObject* object = name == 0 ? &context->defaultTextureObjects[targetIndex]
                                       : VO_ReferenceTextureObject(context, name);
  if (object == nullptr) {
    object = static_cast<VO_TextureObject*>(VO_AllocMemory(sizeof(VO_TextureObject)));
    if (object == nullptr) {
      return;
    }
    VO_InitTexture(context, targetIndex, &object->texture);
    VO_InitTextureObjectHeader(object, name, targetIndex);
    // Without a hash entry the new object is held by the binding alone.
    if (VO_InsertTextureObject(name, object)) {
      // One reference stands for the hash entry and one for the binding, so a new hashed object
      // has a count of 2.
      ++object->refCount;
    }
  } else if (object->targetIndex != targetIndex) {
    VO_RecordFirstError(GL_INVALID_OPERATION);
    if (name != 0) {
      // Gives back the reference the lookup took; a default object took none.
      VO_ReleaseTextureObject(context, object);
    }
    return;
  }
  const VO_Texture& texture = object->texture;
  // The live records always follow the new texture, so that a texture without a level 0
  // never takes over the parameters of the one bound before it.
  if (targetIndex == VO_TARGET_1D || targetIndex == VO_TARGET_2D) {
    VO_StateBlock& state = StateOf(context);
    VO_TexParams params{};
    if (!LiveParams(texture.params, &params)) {
      VO_RecordError(GL_INVALID_ENUM);
      if (name != 0) {
        VO_ReleaseTextureObject(context, object);
      }
      return;
    }
    const bool twoD = targetIndex == VO_TARGET_2D;
    (twoD ? state.texParams2D : state.texParams1D) = params;
    state.dirtyFlags |= VO_DIRTY_TEXTURE_STATE;
    const VO_TextureImage* level0 = texture.levels[0].image;
    if (level0 != nullptr) {
      (twoD ? state.texImage2D : state.texImage1D) = LevelRecord(*level0);
    }
  }
  if (texture.levels[0].image != nullptr) {
    context->pathBits |= VO_PATH_BITS_TEXTURES_CHANGED;
    // Only the current context is marked at once; another one just carries the change in its
    // pathBits.
    if (context == vo_currentContext) {
      VO_MarkStateChanged(context);
    }
  }
  VO_TextureObject* previous = context->boundTextureObjects[targetIndex];
  if (previous != nullptr) {
    // The copy is the bound texture's record while it is bound (its name included).
    previous->texture.params = context->texParamCopies[targetIndex];
    if (previous->texture.params.name != 0) {
      // The old reference is dropped after the new one was taken, so binding the same named object
      // again cannot free it.
      VO_ReleaseTextureObject(context, previous);
    }
  }
  context->boundTextures[targetIndex] = &object->texture;
  context->boundTextureObjects[targetIndex] = object;
  context->texParamCopies[targetIndex] = object->texture.params;
}

// Each target starts bound to its own default object, with the copy mirroring its parameters. The
// namespace is null at first, and until one is set VO_BindTextureObject does nothing.
void VO_InitContextTextures(VO_Context* context) {
  context->textureNamespace = nullptr;
  for (int32_t i = 0; i < VO_TEXTURE_TARGETS; ++i) {
    VO_TextureObject& object = context->defaultTextureObjects[i];
    VO_InitTexture(context, i, &object.texture);
    VO_InitTextureObjectHeader(&object, 0, i);
    context->boundTextures[i] = &object.texture;
    context->boundTextureObjects[i] = &object;
    context->texParamCopies[i] = object.texture.params;
  }
  InitTexGenCopies(context);
  context->texEnvCopy = {GL_MODULATE, VO_TEXTURE_ENV_DRIVER_ANSWER};
}

// Binding name 0 gives up the context's references to named objects. It has to precede the
// release, because binding needs the namespace and because the last release frees the hashed
// objects whatever their counts. The bound pointers still name the default objects until they are
// cleared at the end.
void VO_DestroyContextTextures(VO_Context* context) {
  for (int32_t i = 0; i < VO_TEXTURE_TARGETS; ++i) {
    VO_BindTextureObject(context, i, 0);
    VO_FreeTextureLevels(context, &context->defaultTextureObjects[i].texture);
  }
  VO_ReleaseTextureNamespace(context);
  std::fill(std::begin(context->boundTextures), std::end(context->boundTextures), nullptr);
  std::fill(std::begin(context->boundTextureObjects), std::end(context->boundTextureObjects),
            nullptr);
}

// Results index the per-target arrays directly, so callers must test for -1 first.
int32_t VO_TextureTargetIndex(GLenum target) {
  switch (target) {
    case GL_TEXTURE_1D: return VO_TARGET_1D;
    case GL_TEXTURE_2D: return VO_TARGET_2D;
    case GL_PROXY_TEXTURE_1D: return VO_TARGET_PROXY_1D;
    case GL_PROXY_TEXTURE_2D: return VO_TARGET_PROXY_2D;
    default: return -1;
  }
}

// Null for proxies as well as unknown targets. A change made only in the live record shows up here
// after VO_SaveTexParams.
VO_TexParamCopy* VO_GetTargetTexParams(VO_Context* context, GLenum target) {
  const int32_t index = VO_TextureTargetIndex(target);
  return index == VO_TARGET_1D || index == VO_TARGET_2D ? &context->texParamCopies[index]
                                                          : nullptr;
}

// Points into the target's copy, which a bind overwrites in place, so the pointer then reads the
// new name. Proxies have a copy too and are accepted.
GLuint* VO_GetTargetTexBinding(VO_Context* context, GLenum target) {
  const int32_t index = VO_TextureTargetIndex(target);
  return index < 0 ? nullptr : &context->texParamCopies[index].name;
}

// The pointer is borrowed: no reference is added, so the next bind to the target may free what it
// points to.
VO_Texture* VO_GetBoundTexture(VO_Context* context, GLenum target) {
  const int32_t index = VO_TextureTargetIndex(target);
  return index < 0 ? nullptr : context->boundTextures[index];
}

// Borrowed in the same way; this gives the object around the texture, with its count and target
// index.
VO_TextureObject* VO_GetBoundTextureObject(VO_Context* context, GLenum target) {
  const int32_t index = VO_TextureTargetIndex(target);
  return index < 0 ? nullptr : context->boundTextureObjects[index];
}
