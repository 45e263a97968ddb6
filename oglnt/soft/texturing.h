// Software texturing and fog of the fragments of a span or of the pixel list: each fragment's
// texel sampled by the minification filter's sampler, combined with the fragment colour by the
// texture environment, then fogged. Integer arithmetic on 8-bit components throughout.
#pragma once

#include <cstdint>

#include "gl11.h"
#include "soft/span_flush.h"

struct VO_Texture;
struct VO_TexParams;
struct VO_TextureImage;

// Sampled texels: byte 0 alpha, 1 red (or luminance), 2 green, 3 blue.
extern uint8_t vo_swTexels[VO_SW_BATCH][4];

// The texture the samplers read, with its live parameters.
void VO_SwSetTexture(const VO_Texture* texture, const VO_TexParams* params);

void VO_SwTextureSpan();
void VO_SwTexturePixelList();

// Samplers over the first `count` fragments of vo_swTexCoords, into vo_swTexels.
void VO_SwSampleNearest(int32_t count);
void VO_SwSampleLinear(int32_t count);
void VO_SwSampleNearestMipmapNearest(int32_t count);
void VO_SwSampleLinearMipmapNearest(int32_t count);
void VO_SwSampleNearestMipmapLinear(int32_t count);
void VO_SwSampleLinearMipmapLinear(int32_t count);
// One bilinear texel of a level.
void VO_SwSampleBilinear(int32_t s, int32_t t, int32_t level, uint8_t* out);
// One texel of a level into the four-byte form.
void VO_SwFetchTexel(uint8_t* out, int32_t column, int32_t row, uint32_t format,
                     const VO_TextureImage* image);
// The texel index of a 16.16 coordinate over a side of 2^log2Size texels.
int32_t VO_SwExpandTexelField(int32_t coordinate, int32_t log2Size, GLenum wrap);

// Environment functions by mode and component count, for spans and for the pixel list.
void VO_SwTexEnvReplaceLuminanceSpan(int32_t count);
void VO_SwTexEnvReplaceLuminanceAlphaSpan(int32_t count);
void VO_SwTexEnvReplaceRgbSpan(int32_t count);
void VO_SwTexEnvReplaceRgbaSpan(int32_t count);
void VO_SwTexEnvModulateLuminanceSpan(int32_t count);
void VO_SwTexEnvModulateLuminanceAlphaSpan(int32_t count);
void VO_SwTexEnvModulateRgbSpan(int32_t count);
void VO_SwTexEnvModulateRgbaSpan(int32_t count);
void VO_SwTexEnvDecalRgbSpan(int32_t count);
void VO_SwTexEnvDecalRgbaSpan(int32_t count);
void VO_SwTexEnvBlendLuminanceSpan(int32_t count);
void VO_SwTexEnvBlendSpan(int32_t count);
void VO_SwTexEnvReplaceLuminancePixels(int32_t count);
void VO_SwTexEnvReplaceLuminanceAlphaPixels(int32_t count);
void VO_SwTexEnvReplaceRgbPixels(int32_t count);
void VO_SwTexEnvReplaceRgbaPixels(int32_t count);
void VO_SwTexEnvModulateLuminancePixels(int32_t count);
void VO_SwTexEnvModulateLuminanceAlphaPixels(int32_t count);
void VO_SwTexEnvModulateRgbPixels(int32_t count);
void VO_SwTexEnvModulateRgbaPixels(int32_t count);
void VO_SwTexEnvDecalRgbPixels(int32_t count);
void VO_SwTexEnvDecalRgbaPixels(int32_t count);
void VO_SwTexEnvBlendLuminancePixels(int32_t count);
void VO_SwTexEnvBlendPixels(int32_t count);

// The recorded texture (null while none is recorded) and its parameters.
const VO_Texture* VO_SwCurrentTexture();
const VO_TexParams* VO_SwCurrentParams();
// The recorded texture's largest log2 side, the index of its smallest level (0 without one).
int32_t VO_SwSmallestLevel();
