// The texture and pixel records of the live state block: the texture-enable word, the texture
// environment, the parameter records of the bound one- and two-dimensional textures, texture
// generation, the bitmap path's copy of the unpack parameters and the adaptive range of the
// chip's texture coordinates. The attribute stack copies most of them raw, so every word is a
// self-contained value.
#pragma once

#include <cstddef>
#include <cstdint>

#include "gl11.h"

// Bits of the texture-enable word (vo_textureEnables).
inline constexpr uint32_t VO_TEXTURE_ENABLE_1D = 0x1;
inline constexpr uint32_t VO_TEXTURE_ENABLE_2D = 0x2;
inline constexpr uint32_t VO_TEXTURE_GEN_Q = 0x4;
inline constexpr uint32_t VO_TEXTURE_GEN_R = 0x8;
inline constexpr uint32_t VO_TEXTURE_GEN_S = 0x10;
inline constexpr uint32_t VO_TEXTURE_GEN_T = 0x20;
inline constexpr uint32_t VO_TEXTURE_MATRIX_IDENTITY = 0x1000000;  // class of the texture matrix
inline constexpr uint32_t VO_TEXTURE_MATRIX_AFFINE = 0x2000000;
inline constexpr uint32_t VO_TEXTURE_FEEDBACK = 0x4000000;  // feedback asks for coordinates
inline constexpr uint32_t VO_TEXTURE_ENABLES_DEFAULT = 0x3000000;

// glTexEnv state: the mode, the parameter set last (GL_TEXTURE_ENV_MODE or
// GL_TEXTURE_ENV_COLOR; 0 before either) and the environment colour.
struct VO_TexEnv {
  GLenum mode;
  GLenum lastParameter;
  float alpha, red, green, blue;
};
static_assert(sizeof(VO_TexEnv) == 24);

// The parameters of a bound texture as the chip path reads them.
struct VO_TexParams {
  GLenum minFilter;
  GLenum magFilter;
  GLenum wrapS;
  GLenum wrapT;
  uint32_t chipMinFilter;
  uint32_t chipMagFilter;
  float borderAlpha, borderRed, borderGreen, borderBlue;  // 0..1
  uint32_t packedBorder;  // ARGB 8888
};
static_assert(sizeof(VO_TexParams) == 44);
static_assert(offsetof(VO_TexParams, chipMinFilter) == 16);
static_assert(offsetof(VO_TexParams, packedBorder) == 40);

// Texture generation of one coordinate (S, T, R or Q): 17 words.
struct VO_TexGenCoord {
  GLenum mode;               // GL_EYE_LINEAR, GL_OBJECT_LINEAR or GL_SPHERE_MAP
  float objectPlane[4];
  float eyePlane[4];         // as given
  float eyePlaneInverse[4];  // times the inverse of the modelview current at glTexGen
  float derivedPlane[4];     // eyePlaneInverse times the current modelview
};
static_assert(sizeof(VO_TexGenCoord) == 17 * 4);
static_assert(offsetof(VO_TexGenCoord, derivedPlane) == 13 * 4);

enum : uint32_t { VO_TEXGEN_S = 0, VO_TEXGEN_T = 1, VO_TEXGEN_R = 2, VO_TEXGEN_Q = 3 };
inline constexpr uint32_t VO_TEXGEN_COORDS = 4;

// Level 0 of the bound two-dimensional texture as the level-of-detail hooks read it.
struct VO_TexImageLevel {
  uint32_t unit;
  int32_t components;
  int32_t log2Width;  // a negative value counts as 0
  int32_t log2Height;
  int32_t border;
};
static_assert(sizeof(VO_TexImageLevel) == 20);

// The unpack parameters the bitmap path reads (the context's unpack record less swap bytes).
struct VO_BitmapUnpack {
  int32_t lsbFirst;
  int32_t rowLength;
  int32_t skipPixels;
  int32_t skipRows;
  int32_t alignment;
};
static_assert(sizeof(VO_BitmapUnpack) == 20);

// The range of texture coordinates the chip accepts, widened on demand: s and t plus their
// offsets must lie within the bounds; the emitters multiply s and t by `scale`.
struct VO_TexRange {
  float sMin, sMax;
  float tMin, tMax;
  float period;  // folding period once the budget is used up
  float sOffset, tOffset;
  float lodDepthScale;  // depth multiplier of the perspective polygon level of detail
  float scale;
  int32_t budget;  // doublings still allowed: log2 of `scale`
};
static_assert(sizeof(VO_TexRange) == 40);
static_assert(offsetof(VO_TexRange, budget) == 36);

// Mipmap levels of a texture: 1024 texels down to 1.
inline constexpr uint32_t VO_TEXTURE_LEVELS = 11;

// Board offsets of the levels of the texture last made resident.
struct VO_ResidentLevelOffsets {
  uint32_t offsets[VO_TEXTURE_LEVELS];
  uint32_t count;
};
