// A texture's mipmap level (VO_TextureImage), the texel value its fetch routines write, the
// chip's texel formats and the board's record of a resident level.
#pragma once

#include <cstdint>

#include "gl11.h"

struct VO_Texture;
struct VO_TextureImage;

// Chip texel formats. Bits 24-27 hold the format number, bit 26 marks 16-bit texels, bit 27
// 32-bit texels (neither: 8-bit); bits 12-13 hold the component count minus 1.
inline constexpr uint32_t VO_TEXEL_32BIT = 0x8000000;
inline constexpr uint32_t VO_TEXEL_16BIT = 0x4000000;
inline constexpr uint32_t VO_TEXEL_SIZE_BITS = VO_TEXEL_32BIT | VO_TEXEL_16BIT;
inline constexpr uint32_t VO_TEXEL_I8 = 0x0;
inline constexpr uint32_t VO_TEXEL_L8 = 0x1000000;
inline constexpr uint32_t VO_TEXEL_A8 = 0x2000000;
inline constexpr uint32_t VO_TEXEL_LA88 = 0x4001000;
inline constexpr uint32_t VO_TEXEL_RGBA4444 = 0x5003000;
inline constexpr uint32_t VO_TEXEL_RGB565 = 0x6002000;
inline constexpr uint32_t VO_TEXEL_RGBA8888 = 0x8003000;
inline constexpr uint32_t VO_TEXEL_RGB888 = 0x9002000;

// Largest level side, as log2: 1024 texels.
inline constexpr int32_t VO_MAX_TEXTURE_LOG2 = 10;

// One texel as the fetch routines write it (0..1).
struct VO_TexelValue {
  float red, green, blue;
  float luminance;
  float alpha;
  float intensity;
};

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
