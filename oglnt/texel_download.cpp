// Texture images of display lists: made tiled, their client pixels converted texel by texel
// straight into the chip's layout, with no float texels in between.
#include "context.h"
#include "memory.h"
#include "pixel_convert.h"
#include "texel_layout.h"
#include "texture_formats.h"
#include "texture_images.h"

namespace {

// One pixel as the level's chip texel. The packer's two-component 16-bit texel holds alpha in
// its high byte, where the chip's LA88 texel keeps luminance, so its bytes are exchanged; its
// 8-bit texel takes red, so an alpha level takes the alpha byte of the two-component form.
uint32_t PackTexel(VO_Context* context, const VO_TextureImage& image, int32_t sizeClass,
                   VO_PixelValue* value) {
  if (image.baseFormat[0] == GL_ALPHA) {
    return VO_PixelToChipTexel(context, 2, 16, value) >> 8;
  }
  const uint32_t bits = VO_PixelToChipTexel(context, image.components, sizeClass, value);
  if (image.components == 2 && sizeClass == 16) {
    return (bits & 0xFFu) << 8 | bits >> 8;
  }
  return bits;
}

int32_t SizeClassOf(uint32_t sizeBits) {
  return (sizeBits & VO_TEXEL_32BIT) ? 32 : (sizeBits & VO_TEXEL_16BIT) ? 16 : 8;
}

// The packed client pixels of a list's level, one for each of its texels.
struct DownloadSource {
  VO_Context* context;
  const VO_TextureImage& image;
  GLenum format, type;
  const void* pixels;
  uint32_t elements;  // per pixel
  int32_t sizeClass;
  uint32_t missing;  // a texel past the level's edge: (0, 0, 0, 1)

  uint32_t Texel(int32_t x, int32_t y) const {
    if (x >= image.width || y >= image.height) {
      return missing;
    }
    VO_PixelValue value{};
    if (type == GL_BITMAP) {
      VO_UnpackPixelAt(&value, x, y, type, format, image.width, image.height, pixels);
    } else {
      VO_UnpackPixel(&value, static_cast<uint32_t>(y * image.width + x) * elements, type,
                     format, pixels);
    }
    return PackTexel(context, image, sizeClass, &value);
  }
};

}  // namespace

VO_TextureImage* VO_CreateTiledTextureImage(VO_Context* context, GLenum internalFormat,
                                            int32_t width, int32_t height, int32_t border,
                                            int32_t dimensions) {
  VO_TextureImage* image =
      VO_CreateTextureImage(context, internalFormat, width, height, border, dimensions);
  const VO_InternalFormat* row = VO_FindInternalFormat(internalFormat);
  // A level without texels keeps no formats, as one made at once.
  if (image != nullptr && row != nullptr && image->width > 0 && image->height > 0) {
    image->floatSize = static_cast<int32_t>(VO_ChooseTexelFetch(image, *row));
    image->fetch = VO_FetchTiledTexel;
  }
  return image;
}

int32_t VO_ConvertTexImageForDownload(VO_Context* context, VO_TextureImage* image,
                                      GLenum format, GLenum type, const void* pixels) {
  if (context->hooks.textureImageHook(context, image, format, type) == 0) {
    return VO_DOWNLOAD_REFUSED;
  }
  const VO_TiledLayout layout =
      VO_MakeTiledLayout(VO_LevelTexelFormat(*image), image->width, image->height);
  if (layout.wordsWide <= 0 || layout.wordsHigh <= 0) {
    return 0;
  }
  // The whole tiled size; never less than the words and slack of any level's block, which
  // the copies of a level duplicate.
  const int32_t tiledSize = VO_TiledSize(layout, image->border);
  const uint32_t blockBytes = static_cast<uint32_t>(tiledSize) > VO_TiledBlockBytes(layout)
                                  ? static_cast<uint32_t>(tiledSize)
                                  : VO_TiledBlockBytes(layout);
  auto* block = static_cast<uint32_t*>(VO_AllocZeroed(1, blockBytes));
  if (block == nullptr) {
    return 0;
  }
  DownloadSource source{context,
                        *image,
                        format,
                        type,
                        pixels,
                        static_cast<uint32_t>(VO_GetFormatComponents(format)),
                        SizeClassOf(layout.sizeBits),
                        0};
  // The missing texel is packed before the run's transfer is switched on.
  vo_texelTransferActive = vo_texelFloatSource = false;
  VO_PixelValue missing{GL_RGBA, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0, 0};
  source.missing = PackTexel(context, *image, source.sizeClass, &missing);
  vo_texelTransferActive = !VO_IdentityColorTransfer(context) || VO_IsIndexFormat(format);
  vo_texelFloatSource = type == GL_FLOAT;
  VO_ForEachTileRow(layout, [&](int32_t wordRow, int32_t first, uint32_t index, int32_t count) {
    uint32_t* out = block + index;
    for (int32_t c = first; c < first + count; ++c) {
      uint32_t word = 0;
      if (source.sizeClass == 32) {
        word = source.Texel(c, wordRow);
      } else if (source.sizeClass == 16) {
        word = source.Texel(2 * c, wordRow) | source.Texel(2 * c + 1, wordRow) << 16;
      } else {
        for (int32_t b = 0; b < 4; ++b) {
          word |= (source.Texel(2 * c + (b & 1), 2 * wordRow + (b >> 1)) & 0xFFu) << (8 * b);
        }
      }
      *out++ = word;
    }
  });
  VO_FreeMemory(image->tiledTexels);
  VO_RecordTiles(image, layout, block);
  return layout.wordsWide * layout.wordsHigh;
}
