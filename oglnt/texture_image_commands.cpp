// The image commands: glTexImage, glTexSubImage, glCopyTexImage and glCopyTexSubImage in one
// and two dimensions, the level sizing and the writers of a level's float texels.
#include <cstring>

#include "context.h"
#include "current_context.h"
#include "list.h"
#include "list_stored.h"
#include "memory.h"
#include "pixel_convert.h"
#include "raster_state.h"
#include "read_pixels.h"
#include "state_words.h"
#include "texel_layout.h"
#include "texture_formats.h"
#include "texture_images.h"
#include "texture_objects.h"

namespace {

// Tells SizeLevel whether to allocate: Normal allocates floats, Proxy records the sizes and
// returns false, Direct records them and returns true because the client pixels will bypass the
// floats.
enum class Sizing { Normal, Proxy, Direct };

bool IsProxy(GLenum target) {
  return target == GL_PROXY_TEXTURE_1D || target == GL_PROXY_TEXTURE_2D;
}

// Each level halves the one before and the last slot holds side 1, so the largest side is 2 to the
// power of the level count minus 1. A side equal to the limit passes.
bool TooLarge(int32_t innerWidth, int32_t innerHeight) {
  constexpr int32_t kLargest = 1 << (VO_TEXTURE_LEVELS - 1);
  return innerWidth > kLargest || innerHeight > kLargest;
}

// Leaves the level installed but empty: with width 0 VO_IsTextureComplete returns false, and the
// none fetch writes nothing. The image id, the list links and the tiled texels are not touched.
void ClearLevel(VO_TextureImage* image) {
  VO_FreeMemory(image->floatTexels);
  image->floatTexels = nullptr;
  image->floatSize = 0;
  image->width = image->height = image->innerWidth = image->innerHeight = 0;
  image->innerWidthF = image->innerHeightF = 0.0f;
  image->log2Width = image->log2Height = 0;
  image->border = 0;
  image->internalFormat = 0;
  image->baseFormat[0] = image->baseFormat[1] = 0;
  image->redSize = image->greenSize = image->blueSize = image->alphaSize = 0;
  image->luminanceSize = image->intensitySize = 0;
  image->fetch = VO_FetchTexelNone;
}

// Sizes the installed level; true when it holds texels to write. Normal sizing gives
// zero-filled float texels; the proxy and direct forms allocate none (a proxy never takes
// texels).
bool SizeLevel(VO_TextureImage* image, GLenum internalFormat, Sizing sizing) {
  // The row is used without a null test, so the format must have passed VO_ValidateTexImage, as it
  // has in both callers.
  const VO_InternalFormat& row = *VO_FindInternalFormat(internalFormat);
  // Proxy levels are what this is for: FitsLevel lets them through at any size, and an oversized
  // one then reports zero sizes instead of raising an error.
  if (TooLarge(image->innerWidth, image->innerHeight)) {
    ClearLevel(image);
    return false;
  }
  // Fills in the base format, component sizes and fetch routine for all three kinds of sizing. A
  // bordered 66 by 66 GL_RGB level gives 66 * 66 * 3 * 4 = 52272 bytes; a side of 0 gives 0 and
  // the level is cleared.
  const uint32_t bytes = VO_ChooseTexelFetch(image, row);
  if (bytes == 0) {
    ClearLevel(image);
    return false;
  }
  image->floatSize = static_cast<int32_t>(bytes);
  if (sizing != Sizing::Normal) {
    return sizing == Sizing::Direct;
  }
  // The zero fill gives the level defined contents when glTexImage gets null pixels, since
  // WriteTexels then writes nothing.
  VO_FreeMemory(image->floatTexels);
  image->floatTexels = static_cast<float*>(VO_AllocZeroed(1, bytes));
  return image->floatTexels != nullptr;
}

// The pixel transfer of a level's texel, then the floats of its base format.
void StoreTexel(VO_Context* context, GLenum base, float* destination, VO_PixelValue* value) {
  // Changes the value in place, so scale, bias and maps act on all four colours before the base
  // format drops some of them.
  VO_TransferPixel(context, value);
  // Luminance and intensity take the red component. GL_RGBA writes its alpha to slot 3 and then
  // falls into the GL_RGB case for the other three.
  switch (base) {
    case GL_ALPHA: destination[0] = value->alpha; break;
    case GL_RGBA: destination[3] = value->alpha; [[fallthrough]];
    case GL_RGB:
      destination[0] = value->red;
      destination[1] = value->green;
      destination[2] = value->blue;
      break;
    case GL_LUMINANCE_ALPHA:
      destination[0] = value->red;
      destination[1] = value->alpha;
      break;
    default: destination[0] = value->red; break;
  }
}

// First float of the rectangle at (xoffset, yoffset): rows are the level's full width.
float* Destination(VO_TextureImage* image, int32_t dimensions, int32_t xoffset,
                   int32_t yoffset) {
  // A 1-D level with a border is stored as three rows and its texels lie in the middle one, so the
  // row is the border and yoffset is ignored. Offsets count from the first inner texel: with
  // border 1 and width 66, offset (0, 0) is texel 1 + 1 * 66 = 67, and (-1, -1) is texel 0.
  const int32_t row = dimensions == 2 ? yoffset + image->border : image->border;
  return image->floatTexels + ((xoffset + image->border) + row * image->width) * image->components;
}

// Client pixels into a rectangle of the level's float texels; false when the packed copy of
// the pixels cannot be had.
bool WriteTexels(VO_Context* context, VO_TextureImage* image, int32_t dimensions,
                 int32_t xoffset, int32_t yoffset, int32_t width, int32_t height, GLenum format,
                 GLenum type, const void* pixels) {
  // Nothing to write counts as success, so LoadTexImage goes on to tile the level with the floats
  // it already has.
  if (pixels == nullptr || width <= 0 || height <= 0) {
    return true;
  }
  // The size is compared with the limit in 64 bits, before the cast to size_t; an oversized image
  // fails the same way as a failed allocation.
  const uint64_t bytes = VO_GetImageSize(width, height, format, type);
  void* packed = bytes <= VO_MAX_IMAGE_BYTES ? VO_AllocMemory(static_cast<size_t>(bytes)) : nullptr;
  if (packed == nullptr) {
    return false;
  }
  // From here on the pixels lie without the client's row gaps, which the index y * width + x below
  // counts on.
  VO_UnpackImage(context, width, height, format, type, pixels, packed);
  const int32_t n = image->components;
  const uint32_t elements = static_cast<uint32_t>(VO_GetFormatComponents(format));
  float* rowStart = Destination(image, dimensions, xoffset, yoffset);
  // Steps by the level's full width, not the rectangle's, so a narrow rectangle leaves the texels
  // beside it alone.
  for (int32_t y = 0; y < height; ++y, rowStart += image->width * n) {
    float* out = rowStart;
    for (int32_t x = 0; x < width; ++x, out += n) {
      VO_PixelValue value{};
      // Bitmap pixels are single bits that an element index cannot address, so they are read by
      // column and row instead.
      if (type == GL_BITMAP) {
        VO_UnpackPixelAt(&value, x, y, type, format, width, height, packed);
      } else {
        // The index counts elements, not pixels: in a GL_RGB image 4 wide, the pixel at x 1, y 2
        // starts at element (2 * 4 + 1) * 3 = 27.
        VO_UnpackPixel(&value, (static_cast<uint32_t>(y * width + x)) * elements, type,
                       format, packed);
      }
      StoreTexel(context, image->baseFormat[0], out, &value);
    }
  }
  VO_FreeMemory(packed);
  return true;
}

// Writes client pixels into an installed level and rebuilds its tiles from the floats. Offsets are
// relative to the first inner texel, so a whole bordered level starts at -1.
void LoadTexImage(VO_Context* context, VO_Texture* texture, int32_t level, int32_t xoffset,
                  int32_t yoffset, int32_t width, int32_t height, GLenum format, GLenum type,
                  const void* pixels) {
  // Gives the texture its own copy if a display list owns the image. Otherwise it installs the
  // same image again, which detaches it from its resident copy and marks the textures as changed.
  VO_UnshareTextureImage(context, texture, level);
  // Read only after the unshare, which may have put a different image in the level.
  VO_TextureImage* image = texture->levels[level].image;
  if (image->floatTexels == nullptr ||
      !WriteTexels(context, image, texture->dimension, xoffset, yoffset, width, height, format,
                   type, pixels)) {
    return;
  }
  // The tiles must follow the floats, or the chip would go on drawing from the old texels.
  VO_TileTextureImage(image);
}

// The frame buffer's colours read without pixel transfer: the store applies it once.
void LoadTexImageFromBuffer(VO_Context* context, VO_Texture* texture, int32_t level, GLint x,
                            GLint y, int32_t xoffset, int32_t yoffset, int32_t width,
                            int32_t height) {
  // The image is written in place, so the caller must have installed a new one or unshared the
  // level first; both callers do.
  VO_TextureImage* image = texture->levels[level].image;
  if (image->floatTexels == nullptr) {
    return;
  }
  if (width > 0 && height > 0) {
    // 16 bytes a pixel: four floats of red, green, blue and alpha.
    auto* colors = static_cast<float*>(
        VO_AllocMemory(static_cast<size_t>(width) * static_cast<size_t>(height) * 16));
    if (colors == nullptr) {
      return;
    }
    // Neutral scales, biases and maps keep the read from changing the colours. With a red scale of
    // 2, applying the transfer on both the read and the store would multiply red by 4.
    VO_PixelState& pixel = context->pixel;
    const VO_PixelState saved = pixel;
    pixel.redScale = pixel.greenScale = pixel.blueScale = pixel.alphaScale = 1.0f;
    pixel.redBias = pixel.greenBias = pixel.blueBias = pixel.alphaBias = 0.0f;
    pixel.mapColor = 0;
    const VO_PixelStore pack = pixel.pack;
    // Packed rows leave no gaps, so the loop can step through the colours four floats at a time
    // without regard to the application's pack settings.
    pixel.pack = VO_PACKED_PIXEL_STORE;
    VO_ReadPixelRect(context, x, y, width, height, GL_RGBA, GL_FLOAT, colors);
    // The application's transfer state must be back before the loop, because StoreTexel applies it
    // to each pixel.
    pixel = saved;
    pixel.pack = pack;
    const int32_t n = image->components;
    float* rowStart = Destination(image, texture->dimension, xoffset, yoffset);
    const float* in = colors;
    for (int32_t r = 0; r < height; ++r, rowStart += image->width * n) {
      float* out = rowStart;
      for (int32_t c = 0; c < width; ++c, out += n, in += 4) {
        VO_PixelValue value{GL_RGBA, in[0], in[1], in[2], in[3], 0.0f, 0, 0};
        StoreTexel(context, image->baseFormat[0], out, &value);
      }
    }
    VO_FreeMemory(colors);
  }
  // An empty rectangle skips the read but still comes here.
  VO_TileTextureImage(image);
}

// The direct path never reaches StoreTexel, so it may be taken only when the pixel transfer would
// change nothing: a red scale of 0.5, for example, sends the image through the float texels. It
// also needs 8 or 16-bit unsigned data, a 2-D target without a border and a colour format.
bool DirectPathAllowed(VO_Context* context, GLenum target, GLint border, GLenum format,
                       GLenum type) {
  const VO_PixelState& p = context->pixel;
  return (type == GL_UNSIGNED_BYTE || type == GL_UNSIGNED_SHORT) && p.redScale == 1.0f &&
         p.greenScale == 1.0f && p.blueScale == 1.0f && p.alphaScale == 1.0f &&
         p.redBias == 0.0f && p.greenBias == 0.0f && p.blueBias == 0.0f && p.alphaBias == 0.0f &&
         p.mapColor == 0 && context->rgbaMode != 0 && target == GL_TEXTURE_2D && border == 0 &&
         format != GL_COLOR_INDEX && format != GL_STENCIL_INDEX &&
         format != GL_DEPTH_COMPONENT;
}

// glTexImage1D and 2D after their checks: the new level installed, sized and loaded.
void TexImage(VO_Context* context, VO_Texture* texture, GLenum target, GLint level,
              GLint internalFormat, GLsizei width, GLsizei height, GLint border, GLenum format,
              GLenum type, const GLvoid* pixels, int32_t dimensions) {
  // If the image cannot be allocated, the texture keeps its old level.
  VO_TextureImage* image = VO_CreateTextureImage(context, static_cast<GLenum>(internalFormat),
                                                 width, height, border, dimensions);
  if (image == nullptr) {
    return;
  }
  // Installed before sizing and loading because the loaders find the image through the texture and
  // level. The sizes that VO_SetTextureLevel passes on were already set when the image was
  // created.
  VO_SetTextureLevel(context, texture, image, level);
  const GLenum internal = static_cast<GLenum>(internalFormat);
  if (IsProxy(target)) {
    // The result is not needed: a proxy level has only its sizes to be queried.
    SizeLevel(image, internal, Sizing::Proxy);
  } else if (dimensions == 2 && DirectPathAllowed(context, target, border, format, type) &&
             SizeLevel(image, internal, Sizing::Direct) &&
             VO_CanPackTexelsDirect(context, image, width, format, type)) {
    VO_LoadTexImageDirect(context, texture, level, -border, -border, width, height, format,
                          type, pixels);
  } else if (SizeLevel(image, internal, Sizing::Normal)) {
    // An offset of -border starts at the first stored texel, so the client image covers the border
    // too.
    LoadTexImage(context, texture, level, -border, -border, width,
                 dimensions == 2 ? height : 1, format, type, pixels);
  }
  // Called whether or not texels were loaded, since the old level has been replaced by now.
  context->hooks.validateHook(context);
}

// An image of the list being compiled that could not be completed: off the list's chain (it
// was made last, so it is the chain's head) and freed.
void DropListImage(VO_Context* context, VO_TextureImage* image) {
  // Unlinking comes first, or the list would keep a pointer to freed memory. The image must still
  // be the head: dropping a later one this way would cut off those ahead of it.
  context->compilingList->stored->images = image->nextInList;
  VO_FreeTextureImage(context, image);
}

// Refuses a level the chip cannot hold before anything is replaced.
bool FitsLevel(GLenum target, int32_t width, int32_t height, int32_t border) {
  // Proxies pass at any size and SizeLevel clears them instead. The 1-D callers pass a height of 2
  // * border + 1, so the inner height is 1 with or without a border.
  if (!IsProxy(target) && TooLarge(width - 2 * border, height - 2 * border)) {
    VO_RecordFirstError(GL_INVALID_VALUE);
    return false;
  }
  return true;
}

// True means the command must stop, the opposite sense to VO_OutsideBegin, which the copy and
// sub-image commands use.
bool InsideBeginFirst() {
  if ((vo_liveState.stateFlags & VO_SF_IN_BEGIN) != 0) {
    VO_RecordFirstError(GL_INVALID_OPERATION);
    return true;
  }
  return false;
}

// The level of a sub-image command with its float texels, or null after the error.
VO_TextureImage* ValidateSubImage(VO_Context* context, GLenum target, GLint level,
                                  GLenum format, GLenum type, int32_t dimensions,
                                  VO_Texture** texture) {
  // The tests run from target and source format to level number to level contents, which decides
  // the error recorded. The texture is handed back only on success, and the returned image is
  // never owned by a list.
  VO_Texture* bound = VO_GetBoundTexture(context, target);
  if (bound == nullptr || IsProxy(target) || bound->dimension != dimensions ||
      !VO_IsTexImageSource(format, type)) {
    VO_RecordFirstError(GL_INVALID_ENUM);
    return nullptr;
  }
  if (!VO_IsTextureLevel(level)) {
    return nullptr;
  }
  // A level a list installed is copied first: the list's image keeps only its tiles.
  VO_TextureImage* image = bound->levels[level].image;
  if (image != nullptr && image->ownerList != nullptr) {
    VO_UnshareTextureImage(context, bound, level);
    // VO_UnshareTextureImage returns nothing, so a failed copy shows only as the same image still
    // in the level.
    if (bound->levels[level].image == image) {
      return nullptr;  // no memory for the copy
    }
    image = bound->levels[level].image;
  }
  // A level may hold only tiles, for instance after the direct path. Its floats are rebuilt from
  // them here because a sub-image changes only part of the level.
  if (image != nullptr && image->floatTexels == nullptr && image->tiledTexels != nullptr &&
      VO_UntileTextureImage(image) == 0) {
    return nullptr;
  }
  // Reached by a level that was never specified or was cleared for having no texels.
  if (image == nullptr || image->floatTexels == nullptr) {
    VO_RecordFirstError(GL_INVALID_OPERATION);
    return nullptr;
  }
  *texture = bound;
  return image;
}

// Offsets run from -border to the far border. In a level 66 wide with border 1, offset -1 with
// size 66 ends at 65 and passes, while offset 0 with size 66 fails. The 64-bit sum cannot
// overflow, and size 0 is accepted.
bool InRange(const VO_TextureImage* image, int64_t offset, int64_t size, int64_t full) {
  if (size >= 0 && offset >= -image->border && offset + size <= full - image->border) {
    return true;
  }
  VO_RecordFirstError(GL_INVALID_VALUE);
  return false;
}

// Checks everything before the old level is replaced, so an error leaves it as it was. GL_RGBA and
// GL_FLOAT describe the colours read from the frame buffer and pass the source test.
void CopyTexImage(GLenum target, GLint level, GLenum internalFormat, GLint x, GLint y,
                  GLsizei width, GLsizei height, GLint border, int32_t dimensions) {
  if (!VO_OutsideBegin()) {
    return;
  }
  VO_Context* context = vo_currentContext;
  VO_Texture* texture = VO_ValidateTexImage(context, target, level, internalFormat, border,
                                            GL_RGBA, GL_FLOAT, dimensions);
  if (texture == nullptr || !VO_CheckTexSize(width, border) ||
      (dimensions == 2 && !VO_CheckTexSize(height, border)) ||
      !FitsLevel(target, width, dimensions == 2 ? height : 2 * border + 1, border)) {
    return;
  }
  VO_TextureImage* image = VO_CreateTextureImage(context, internalFormat, width,
                                                 dimensions == 2 ? height : 1, border,
                                                 dimensions);
  if (image == nullptr) {
    return;
  }
  VO_SetTextureLevel(context, texture, image, level);
  // For a proxy this returns false, so the frame buffer is not read.
  if (SizeLevel(image, internalFormat, IsProxy(target) ? Sizing::Proxy : Sizing::Normal)) {
    LoadTexImageFromBuffer(context, texture, level, x, y, -border, -border, width,
                           dimensions == 2 ? height : 1);
  }
  context->hooks.validateHook(context);
}

// In one dimension yoffset is 0 and goes unchecked, as Destination ignores it.
void CopyTexSubImage(GLenum target, GLint level, GLint xoffset, GLint yoffset, GLint x,
                     GLint y, GLsizei width, GLsizei height, int32_t dimensions) {
  if (!VO_OutsideBegin()) {
    return;
  }
  VO_Context* context = vo_currentContext;
  VO_Texture* texture = nullptr;
  VO_TextureImage* image =
      ValidateSubImage(context, target, level, GL_RGBA, GL_FLOAT, dimensions, &texture);
  if (image == nullptr || !InRange(image, xoffset, width, image->width) ||
      (dimensions == 2 && !InRange(image, yoffset, height, image->height))) {
    return;
  }
  // The level is no longer a list's by now, so this installs the same image again to detach it and
  // mark the textures as changed before the floats are written.
  VO_UnshareTextureImage(context, texture, level);
  LoadTexImageFromBuffer(context, texture, level, x, y, xoffset, yoffset, width, height);
}

}  // namespace

// Each check comes before TexImage, so a refused command leaves the old level untouched.
void VO_TexImage2D(GLenum target, GLint level, GLint internalFormat, GLsizei width,
                   GLsizei height, GLint border, GLenum format, GLenum type,
                   const GLvoid* pixels) {
  if (InsideBeginFirst()) {
    return;
  }
  VO_Context* context = vo_currentContext;
  VO_Texture* texture = VO_ValidateTexImage(context, target, level,
                                            static_cast<GLenum>(internalFormat), border,
                                            format, type, 2);
  if (texture == nullptr || !VO_CheckTexSize(width, border) ||
      !VO_CheckTexSize(height, border) || !FitsLevel(target, width, height, border)) {
    return;
  }
  TexImage(context, texture, target, level, internalFormat, width, height, border, format,
           type, pixels, 2);
}

// There is no client height to check; the stored height, three rows with a border, follows from
// the border alone.
void VO_TexImage1D(GLenum target, GLint level, GLint internalFormat, GLsizei width,
                   GLint border, GLenum format, GLenum type, const GLvoid* pixels) {
  if (InsideBeginFirst()) {
    return;
  }
  VO_Context* context = vo_currentContext;
  VO_Texture* texture = VO_ValidateTexImage(context, target, level,
                                            static_cast<GLenum>(internalFormat), border,
                                            format, type, 1);
  if (texture == nullptr || !VO_CheckTexSize(width, border) ||
      !FitsLevel(target, width, 2 * border + 1, border)) {
    return;
  }
  TexImage(context, texture, target, level, internalFormat, width, 1, border, format, type,
           pixels, 1);
}

// The range test needs the image that ValidateSubImage returns, which may be a fresh copy of a
// list's level.
void VO_TexSubImage2D(GLenum target, GLint level, GLint xoffset, GLint yoffset, GLsizei width,
                      GLsizei height, GLenum format, GLenum type, const GLvoid* pixels) {
  if (!VO_OutsideBegin()) {
    return;
  }
  VO_Context* context = vo_currentContext;
  VO_Texture* texture = nullptr;
  VO_TextureImage* image = ValidateSubImage(context, target, level, format, type, 2, &texture);
  if (image == nullptr || !InRange(image, xoffset, width, image->width) ||
      !InRange(image, yoffset, height, image->height)) {
    return;
  }
  LoadTexImage(context, texture, level, xoffset, yoffset, width, height, format, type, pixels);
}

// Passes a yoffset of 0 and one row; Destination finds the row from the border.
void VO_TexSubImage1D(GLenum target, GLint level, GLint xoffset, GLsizei width, GLenum format,
                      GLenum type, const GLvoid* pixels) {
  if (!VO_OutsideBegin()) {
    return;
  }
  VO_Context* context = vo_currentContext;
  VO_Texture* texture = nullptr;
  VO_TextureImage* image = ValidateSubImage(context, target, level, format, type, 1, &texture);
  if (image == nullptr || !InRange(image, xoffset, width, image->width)) {
    return;
  }
  LoadTexImage(context, texture, level, xoffset, 0, width, 1, format, type, pixels);
}

void VO_CopyTexImage2D(GLenum target, GLint level, GLenum internalFormat, GLint x, GLint y,
                       GLsizei width, GLsizei height, GLint border) {
  CopyTexImage(target, level, internalFormat, x, y, width, height, border, 2);
}

void VO_CopyTexImage1D(GLenum target, GLint level, GLenum internalFormat, GLint x, GLint y,
                       GLsizei width, GLint border) {
  CopyTexImage(target, level, internalFormat, x, y, width, 1, border, 1);
}

void VO_CopyTexSubImage2D(GLenum target, GLint level, GLint xoffset, GLint yoffset, GLint x,
                          GLint y, GLsizei width, GLsizei height) {
  CopyTexSubImage(target, level, xoffset, yoffset, x, y, width, height, 2);
}

void VO_CopyTexSubImage1D(GLenum target, GLint level, GLint xoffset, GLint x, GLint y,
                          GLsizei width) {
  CopyTexSubImage(target, level, xoffset, 0, x, y, width, 1, 1);
}

// Builds a level for the display list being compiled, straight from client pixels to chip texels
// without float texels. Null means that nothing stays in the list; a returned image may have no
// texels.
VO_TextureImage* VO_CreateTexImageRecord(VO_Context* context, GLenum internalFormat,
                                         GLsizei width, GLsizei height, GLint border,
                                         int32_t dimensions, GLenum format, GLenum type,
                                         const GLvoid* pixels) {
  const int32_t rows = dimensions == 2 ? height : 1;
  // A 1-D image counts as one row without a border, so only a 2-D height has the border taken off.
  if (TooLarge(width - 2 * border, rows - (dimensions == 2 ? 2 * border : 0))) {
    VO_RecordFirstError(GL_INVALID_VALUE);
    return nullptr;
  }
  VO_TextureImage* image =
      VO_CreateTiledTextureImage(context, internalFormat, width, rows, border, dimensions);
  if (image == nullptr || image->width <= 0 || image->height <= 0) {
    return image;  // a level without texels
  }
  // The client rows unpacked into a packed image of the whole level; a 1-D level's pixels
  // lie in its 1-D row, the rows around it stay zero.
  const uint64_t rowBytes = VO_GetImageSize(width, 1, format, type);
  // The height is the stored one. If a bordered 1-D level has three rows of 198 bytes, 594 are
  // allocated and the client row starts at byte 198.
  const uint64_t bytes = rowBytes * static_cast<uint64_t>(image->height);
  void* packed = bytes <= VO_MAX_IMAGE_BYTES ? VO_AllocZeroed(1, static_cast<size_t>(bytes))
                                             : nullptr;
  if (packed == nullptr) {
    DropListImage(context, image);
    return nullptr;
  }
  const int32_t clientRow = dimensions == 2 ? 0 : border;
  VO_UnpackImage(context, width, rows, format, type, pixels,
                 static_cast<uint8_t*>(packed) + rowBytes * static_cast<uint64_t>(clientRow));
  const int32_t words = VO_ConvertTexImageForDownload(context, image, format, type, packed);
  VO_FreeMemory(packed);
  // A block that cannot be had drops the image; one the context's hook refused
  // (VO_DOWNLOAD_REFUSED) stays in the list without texels.
  if (words == 0) {
    DropListImage(context, image);
    return nullptr;
  }
  return image;
}
