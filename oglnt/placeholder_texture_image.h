// Placeholder until the texture subsystem lands: its texture image and residency records
// replace this header. The layouts follow that subsystem's records field by field.
#pragma once

#include <cstdint>

#include "gl11.h"

struct VO_Texture;
struct VO_TextureImage;
struct VO_TexelValue;

// Chip texel format size bits: 32-bit texels, 16-bit texels, neither for 8-bit texels.
inline constexpr uint32_t VO_TEXEL_32BIT = 0x8000000;
inline constexpr uint32_t VO_TEXEL_16BIT = 0x4000000;

// Largest level side, as log2: 1024 texels.
inline constexpr int32_t VO_MAX_TEXTURE_LOG2 = 10;

typedef void (*VO_TexelFetch)(VO_Texture* texture, VO_TextureImage* image, int32_t row,
                              int32_t column, VO_TexelValue* out);

// One mipmap level.
struct VO_TextureImage {
  void* tiledTexels;  // the level in the chip's tiled layout; null until converted
  int32_t tiledSize;  // bytes
  float* floatTexels;
  int32_t floatSize;  // bytes
  int32_t boardHandle;
  void* ownerList;  // owning display list, or null
  VO_TextureImage* nextInList;
  int32_t width, height;            // including the border
  int32_t innerWidth, innerHeight;  // without the border
  float innerWidthF, innerHeightF;
  int32_t log2Width, log2Height;  // of the inner sizes
  int32_t border;                 // 0 or 1
  int32_t components;             // 1-4
  GLenum internalFormat;
  GLenum baseFormat[2];
  int32_t redSize, greenSize, blueSize, alphaSize, luminanceSize, intensitySize;
  uint32_t texelSizeBits;  // VO_TEXEL_32BIT / VO_TEXEL_16BIT of the level's chip format
  uint32_t imageId;
  VO_TexelFetch fetch;
};

// A level as it lies in board memory.
struct VO_ResidentLevel {
  VO_TextureImage* image;
  int32_t loaded;       // 1
  int32_t boardOffset;  // bytes from the start of board texture memory
  uint32_t imageId;
};

// Stands for the completeness test of the texture images work (every level the minification
// filter needs is specified and consistent): until images exist, whether level 0 is there.
template <class Texture>
bool VO_Placeholder_IsTextureComplete(const Texture* texture) {
  return texture->levels[0].image != nullptr;
}
