// Levels of a texture: creating, installing and sharing level images, sizing, validation,
// completeness and the float texel fetch routines.
#include "texture_images.h"

#include <cmath>
#include <cstring>

#include "context.h"
#include "current_context.h"
#include "enable.h"
#include "float_convert.h"
#include "list.h"
#include "list_stored.h"
#include "memory.h"
#include "texture_residency.h"
#include "state_words.h"
#include "texel_layout.h"
#include "texture_formats.h"
#include "texture_level_state.h"
#include "texture_objects.h"

namespace {

// Starts at 1 so that 0 in a level's record can mean no image. A copied image keeps the id of its
// source.
uint32_t vo_nextTextureImageId = 1;

// The small addend makes up for rounding: if the logarithm of 8 came out as 2.9999998, truncation
// alone would give 2 instead of 3. Other sizes round down, so 5 gives 2; zero and negative sizes
// give 0.
int32_t Log2Of(int32_t size) {
  return size <= 0 ? 0 : VO_TruncateToInt(VO_Log2(static_cast<float>(size)) + 0.0001f);
}

// Floats of the level's texel (row, column), counting from the first stored texel.
template <int32_t N>
const float* TexelAt(const VO_TextureImage* image, int32_t row, int32_t column) {
  // Steps by the stored width with the border included, so in a bordered level (0, 0) is a corner
  // of the border.
  return image->floatTexels + (row * image->width + column) * N;
}

// What a base format writes of a texel of its floats (or of the border colour).
template <GLenum Base>
void Write(const float* t, VO_TexelValue* out) {
  // Sets only the fields its base format has; the others keep what the caller put there.
  if constexpr (Base == GL_LUMINANCE) {
    out->luminance = t[0];
  } else if constexpr (Base == GL_LUMINANCE_ALPHA) {
    out->luminance = t[0];
    out->alpha = t[1];
  } else if constexpr (Base == GL_RGB) {
    out->red = t[0];
    out->green = t[1];
    out->blue = t[2];
  } else if constexpr (Base == GL_RGBA) {
    out->red = t[0];
    out->green = t[1];
    out->blue = t[2];
    out->alpha = t[3];
  } else if constexpr (Base == GL_ALPHA) {
    out->alpha = t[0];
  } else {
    out->intensity = t[0];
  }
}

// The border colour as the base format's floats: luminance and intensity take red.
template <GLenum Base>
void WriteBorder(const VO_Texture* texture, VO_TexelValue* out) {
  // Luminance and alpha need an array of their own because red and alpha are not neighbours in the
  // full colour. The single-float forms other than alpha read just the first entry, red.
  const VO_TexParamCopy& p = texture->params;
  if constexpr (Base == GL_LUMINANCE_ALPHA) {
    const float t[2] = {p.red, p.alpha};
    Write<Base>(t, out);
  } else if constexpr (Base == GL_ALPHA) {
    Write<Base>(&p.alpha, out);
  } else {
    const float t[4] = {p.red, p.green, p.blue, p.alpha};
    Write<Base>(t, out);
  }
}

// Row and column count from the first inner texel. The bordered form makes no range check: -1 up
// to the inner size reach the stored border, and the caller must go no further. The borderless
// form gives the border colour for a position outside the level.
template <GLenum Base, bool Bordered>
void FetchTexel(VO_Texture* texture, VO_TextureImage* image, int32_t row, int32_t column,
                VO_TexelValue* out) {
  constexpr int32_t n = Base == GL_LUMINANCE_ALPHA ? 2
                        : Base == GL_RGB           ? 3
                        : Base == GL_RGBA          ? 4
                                                   : 1;
  if constexpr (Bordered) {
    Write<Base>(TexelAt<n>(image, row + 1, column + 1), out);
  } else {
    if (row < 0 || row >= image->innerHeight || column < 0 || column >= image->innerWidth) {
      WriteBorder<Base>(texture, out);
      return;
    }
    // Without a border the stored width is 2 to the power of log2Width, so a shift finds the row:
    // row 2 of a level 64 wide starts at texel 2 << 6 = 128. Negative rows have been turned away
    // before the shift.
    Write<Base>(image->floatTexels + (column + (row << image->log2Width)) * n, out);
  }
}

// The two fetch routines of a base format. One is picked when the level is sized, so a fetch has
// no format or border to test.
struct FetchRow {
  GLenum base;
  VO_TexelFetch borderless, bordered;
};
#define VO_FETCH_ROW(base) {base, FetchTexel<base, false>, FetchTexel<base, true>}
constexpr FetchRow kFetches[] = {
    VO_FETCH_ROW(GL_LUMINANCE), VO_FETCH_ROW(GL_LUMINANCE_ALPHA), VO_FETCH_ROW(GL_RGB),
    VO_FETCH_ROW(GL_RGBA),      VO_FETCH_ROW(GL_ALPHA),           VO_FETCH_ROW(GL_INTENSITY),
};
#undef VO_FETCH_ROW

// Null when no list is being compiled; VO_CreateTextureImage then leaves the image without an
// owner.
VO_StoredList* StoredListOf(VO_Context* context) {
  return context->compilingList != nullptr ? context->compilingList->stored : nullptr;
}

// Only for such a level does VO_SetTextureLevel pass the new sizes on to the texture state.
bool IsLevel0OfBound(VO_Context* context, const VO_Texture* texture, int32_t level) {
  return level == 0 && (texture == context->boundTextures[VO_TARGET_1D] ||
                        texture == context->boundTextures[VO_TARGET_2D]);
}

}  // namespace

float VO_Log2(float x) {
  // The constant is 1 / ln 2, which turns a natural logarithm into one of base 2.
  return static_cast<float>(std::log(x) * 1.4426950408889634);
}

// Accepts an inner size of 0 or a power of two: 66 with border 1 gives 64, and 64 & 63 is 0, while
// 0 with border 1 gives -2 and fails. The 64-bit arithmetic keeps extreme sizes from overflowing.
bool VO_CheckTexSize(int32_t size, int32_t border) {
  const int64_t inner = static_cast<int64_t>(size) - 2 * static_cast<int64_t>(border);
  if (inner == 0 || (inner > 0 && (inner & (inner - 1)) == 0)) {
    return true;
  }
  VO_RecordFirstError(GL_INVALID_VALUE);
  return false;
}

// A base format without a row, such as 0, gets the routine that writes nothing.
VO_TexelFetch VO_TexelFetchOf(GLenum base, int32_t border) {
  for (const FetchRow& row : kFetches) {
    if (row.base == base) {
      return border != 0 ? row.bordered : row.borderless;
    }
  }
  return VO_FetchTexelNone;
}

void VO_FetchTexelNone(VO_Texture*, VO_TextureImage*, int32_t, int32_t, VO_TexelValue*) {}

// Float texels come first when a level has both forms. With neither, the output is left as it was,
// so the caller must give it a starting value.
void VO_FetchLevelTexel(VO_Texture* texture, VO_TextureImage* image, int32_t row,
                        int32_t column, VO_TexelValue* out) {
  if (image->floatTexels != nullptr) {
    image->fetch(texture, image, row, column, out);
  } else if (image->tiledTexels != nullptr) {
    VO_FetchTiledTexel(texture, image, row, column, out);
  }
}

// The width, height and border must be set already: the border picks the fetch routine and the
// sizes give the returned byte count. SizeLevel refuses oversized levels before calling this.
uint32_t VO_ChooseTexelFetch(VO_TextureImage* image, const VO_InternalFormat& row) {
  image->internalFormat = row.format;
  image->baseFormat[0] = image->baseFormat[1] = row.base;
  image->components = VO_BaseFormatFloats(row.base);
  image->redSize = row.red;
  image->greenSize = row.green;
  image->blueSize = row.blue;
  image->alphaSize = row.alpha;
  image->luminanceSize = row.luminance;
  image->intensitySize = row.intensity;
  image->fetch = VO_TexelFetchOf(row.base, image->border);
  return static_cast<uint32_t>(image->width) * static_cast<uint32_t>(image->height) *
         static_cast<uint32_t>(image->components) * sizeof(float);
}

VO_TextureImage* VO_CreateTextureImage(VO_Context* context, GLenum internalFormat,
                                       int32_t width, int32_t height, int32_t border,
                                       int32_t dimensions) {
  auto* image = static_cast<VO_TextureImage*>(VO_AllocZeroed(1, sizeof(VO_TextureImage)));
  if (image == nullptr) {
    return nullptr;
  }
  const VO_InternalFormat* row = VO_FindInternalFormat(internalFormat);
  // An unknown format gives 0 components here; base format, component sizes and the real fetch
  // routine come later from VO_ChooseTexelFetch.
  image->components = row != nullptr ? VO_BaseFormatFloats(row->base) : 0;
  image->width = width;
  image->border = border;
  image->innerWidth = width - 2 * border;
  if (dimensions < 2) {
    // A bordered 1-D level has a border row on either side of its texels, three rows in all, so
    // the bordered fetch works for it as for a 2-D one.
    image->height = 1 + 2 * border;
    image->innerHeight = 1;
  } else {
    image->height = height;
    image->innerHeight = height - 2 * border;
    image->log2Height = Log2Of(image->innerHeight);
  }
  image->log2Width = Log2Of(image->innerWidth);
  image->innerWidthF = static_cast<float>(image->innerWidth);
  image->innerHeightF = static_cast<float>(image->innerHeight);
  image->imageId = vo_nextTextureImageId++;
  image->fetch = VO_FetchTexelNone;
  // While a list is being compiled it owns the image, which goes to the head of the list's chain.
  // DropListImage relies on that position.
  if (VO_StoredList* stored = StoredListOf(context)) {
    image->ownerList = context->compilingList;
    image->nextInList = stored->images;
    stored->images = image;
  }
  return image;
}

// Does not take the image off a list's chain or out of a texture; the caller must have done that.
void VO_FreeTextureImage(VO_Context* context, VO_TextureImage* image) {
  VO_FreeMemory(image->tiledTexels);
  VO_FreeMemory(image->floatTexels);
  context->hooks.textureFreeHook(context, static_cast<uint32_t>(image->boardHandle));
  VO_FreeMemory(image);
}

void VO_SetTextureLevel(VO_Context* context, VO_Texture* texture, VO_TextureImage* image,
                        int32_t level) {
  VO_TextureImage* old = texture->levels[level].image;
  // The texture owns only images without an owner list; a list's image stays alive for the list to
  // install again. Installing the same image again detaches it but must not free it.
  if (old != nullptr && old->ownerList == nullptr) {
    VO_DetachTextureImage(context, old);
    if (old != image) {
      VO_FreeTextureImage(context, old);
    }
  }
  context->pathBits |= VO_PATH_BITS_TEXTURES_CHANGED;
  VO_MarkStateChanged(context);
  texture->levels[level] = {image, {0, 0}, image != nullptr ? image->imageId : 0};
  if (level != 0) {
    return;
  }
  // Only level 0 sets the texture's overall size; an empty level counts as log2 0.
  const int32_t lw = image != nullptr ? image->log2Width : 0;
  const int32_t lh = image != nullptr ? image->log2Height : 0;
  if (IsLevel0OfBound(context, texture, level)) {
    const int32_t components = image != nullptr ? image->components : 0;
    const int32_t border = image != nullptr ? image->border : 0;
    if (texture->dimension == 2) {
      VO_SetTexImage2DState(0, components, lw, lh, border);
    } else {
      VO_SetTexImage1DState(0, components, lw, border);
    }
  }
  // The longer side decides: 64 by 16 gives 6.
  texture->log2Largest = lw > lh ? lw : lh;
}

// Both texel blocks are duplicated, so the copy and its source can be freed separately. The copy
// belongs to no list and starts without a board handle, since that one is the source's. A block
// that cannot be allocated leaves its pointer null in the returned copy.
VO_TextureImage* VO_CopyTextureImage(const VO_TextureImage* image) {
  auto* copy = static_cast<VO_TextureImage*>(VO_AllocMemory(sizeof(VO_TextureImage)));
  if (copy == nullptr) {
    return nullptr;
  }
  *copy = *image;
  copy->ownerList = nullptr;
  copy->nextInList = nullptr;
  copy->boardHandle = 0;
  copy->tiledTexels = nullptr;
  copy->floatTexels = nullptr;
  const auto duplicate = [](const void* from, int32_t bytes) -> void* {
    void* to = bytes > 0 ? VO_AllocMemory(static_cast<size_t>(bytes)) : nullptr;
    if (to != nullptr) {
      std::memcpy(to, from, static_cast<size_t>(bytes));
    }
    return to;
  };
  if (image->tiledTexels != nullptr) {
    copy->tiledTexels =
        duplicate(image->tiledTexels,
                  static_cast<int32_t>(VO_TiledBlockBytes(VO_LayoutOf(*image))));
  }
  if (image->floatTexels != nullptr) {
    copy->floatTexels = static_cast<float*>(duplicate(image->floatTexels, image->floatSize));
  }
  return copy;
}

// Makes the level fit to be written in place. An image of the texture's own, or none, is just
// installed again, which detaches it and marks the state as changed. If the copy fails, the list's
// image stays in the level, and ValidateSubImage detects that by comparing pointers.
void VO_UnshareTextureImage(VO_Context* context, VO_Texture* texture, int32_t level) {
  VO_TextureImage* image = texture->levels[level].image;
  if (image == nullptr || image->ownerList == nullptr) {
    VO_SetTextureLevel(context, texture, image, level);
    return;
  }
  VO_TextureImage* copy = VO_CopyTextureImage(image);
  if (copy == nullptr) {
    return;
  }
  VO_SetTextureLevel(context, texture, copy, level);
}

// The ranges rest on the order of the GL constants: GL_BYTE to GL_FLOAT are the seven plain number
// types, and GL_RED to GL_LUMINANCE_ALPHA the colour formats. Stencil and depth lie just below
// GL_RED and are refused, and bitmap data goes only with colour indices.
bool VO_IsTexImageSource(GLenum format, GLenum type) {
  return ((type >= GL_BYTE && type <= GL_FLOAT) ||
          (type == GL_BITMAP && format == GL_COLOR_INDEX)) &&
         (format == GL_COLOR_INDEX || (format >= GL_RED && format <= GL_LUMINANCE_ALPHA) ||
          format == GL_BGR_EXT || format == GL_BGRA_EXT);
}

// Records the error itself, so callers simply return.
bool VO_IsTextureLevel(GLint level) {
  if (level >= 0 && level < static_cast<GLint>(VO_TEXTURE_LEVELS)) {
    return true;
  }
  VO_RecordFirstError(GL_INVALID_VALUE);
  return false;
}

// Checks what the one and two-dimensional commands share and returns the texture to change, or
// null with the error recorded. Sizes are left to the caller, through VO_CheckTexSize.
VO_Texture* VO_ValidateTexImage(VO_Context* context, GLenum target, GLint level,
                                GLenum internalFormat, GLint border, GLenum format, GLenum type,
                                int32_t dimensions) {
  VO_Texture* texture = VO_GetBoundTexture(context, target);
  if (texture == nullptr || texture->dimension != dimensions) {
    VO_RecordFirstError(GL_INVALID_ENUM);
    return nullptr;
  }
  if (!VO_IsTexImageSource(format, type)) {
    VO_RecordFirstError(GL_INVALID_ENUM);
    return nullptr;
  }
  if (!VO_IsTextureLevel(level)) {
    return nullptr;
  }
  // The BGR forms are client formats only: no level takes them as its internal format.
  const VO_InternalFormat* row = VO_FindInternalFormat(internalFormat);
  if (row == nullptr || row->base == 0 || (border != 0 && border != 1)) {
    VO_RecordFirstError(GL_INVALID_VALUE);
    return nullptr;
  }
  return texture;
}

bool VO_IsTextureComplete(VO_Context* /*context*/, const VO_Texture* texture) {
  if (texture == nullptr) {
    return false;
  }
  const VO_TextureImage* base = texture->levels[0].image;
  if (base == nullptr || base->width == 0 || base->height == 0) {
    return false;
  }
  // The filter comes from the live state of the dimension, not from the texture, so the answer
  // holds for the texture whose parameters are live there.
  const GLenum filter = texture->dimension == 1 ? vo_liveState.texParams1D.minFilter
                                                : vo_liveState.texParams2D.minFilter;
  // These two filters read level 0 alone, so the smaller levels do not matter.
  if (filter == GL_NEAREST || filter == GL_LINEAR) {
    return true;
  }
  int32_t w = base->innerWidth, h = base->innerHeight;
  // Each level must be half the one before, with sides stopping at 1, and match the base in border
  // and format. A base of 8 by 2 needs 4 by 1, 2 by 1 and 1 by 1; levels after that are not looked
  // at.
  for (uint32_t i = 1; i < VO_TEXTURE_LEVELS; ++i) {
    if (w == 1 && h == 1) {
      return true;
    }
    w = w > 1 ? w / 2 : 1;
    h = h > 1 ? h / 2 : 1;
    const VO_TextureImage* image = texture->levels[i].image;
    if (image == nullptr || image->border != base->border ||
        image->components != base->components ||
        image->internalFormat != base->internalFormat || image->innerWidth != w ||
        image->innerHeight != h) {
      return false;
    }
  }
  // Reached when the base is so large that its chain fills every level.
  return true;
}
