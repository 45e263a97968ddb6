/*
 * Colours a batch of textured fragments in place, for a span or for the pixel list. Texture
 * samples the current texture into vo_swTexels, picks an Apply instance by environment mode and
 * component count, and mixes fog in last. Alpha comes in through the colour word and red, green
 * and blue through vo_swFragmentColors, so the producer must fill both before the call; the result
 * replaces the word. The Colors parameter is the only difference between the span and list
 * variants.
 */
#include <algorithm>

#include "texture_image.h"
#include "soft/texture_inputs.h"
#include "soft/texturing.h"
#include "soft/vertex_inputs.h"
#include "texture_objects.h"
#include "texture_state.h"

namespace {

enum class Env { kReplace, kModulate, kDecal, kBlend };

// The colour bytes a function writes: the span's colour words or the pixel list's.
struct SpanColors {
  static uint32_t& At(int32_t k) { return vo_swColors[k]; }
};
struct ListColors {
  static uint32_t& At(int32_t k) { return vo_swPixelList[k].color; }
};

// Callers pass weights 256 - t and t + 1, which add up to 257. Two bytes of 255 give 65535 >> 8 =
// 255, so the result never leaves a byte.
uint32_t Weighted(uint32_t a, uint32_t wa, uint32_t b, uint32_t wb) { return (a * wa + b * wb) >> 8; }

// One environment over `count` fragments: t0..t3 the texel's alpha, red (luminance), green,
// blue; Cf the fragment colour; Af the fragment alpha; Cc the environment colour.
template <Env kMode, int kComponents, class Colors>
void Apply(int32_t count) {
  const VO_TexEnv& env = vo_liveState.texEnv;
  // 1.0 becomes 255. The mask keeps the low byte and does not saturate, so components outside 0..1
  // wrap.
  const uint32_t cc[3] = {static_cast<uint32_t>(VO_SwTrunc(env.red * 255.0f)) & 0xFF,
                          static_cast<uint32_t>(VO_SwTrunc(env.green * 255.0f)) & 0xFF,
                          static_cast<uint32_t>(VO_SwTrunc(env.blue * 255.0f)) & 0xFF};
  const bool rgb = kComponents >= 3;
  const bool alpha = kComponents == 2 || kComponents == 4;
  for (int32_t k = 0; k < count; ++k) {
    const uint8_t* t = vo_swTexels[k];
    uint32_t& word = Colors::At(k);
    uint32_t a = VO_SwChannel(word, 0);
    uint32_t c[3];
    for (int i = 0; i < 3; ++i) {
      const uint32_t cf = static_cast<uint32_t>(vo_swFragmentColors[k][i]) & 0xFF;
      // With one or two components the luminance in t[1] serves all three colour channels.
      const uint32_t tc = rgb ? t[1 + i] : t[1];
      switch (kMode) {
        case Env::kReplace: c[i] = tc; break;
        // Adding 1 makes a texel of 255 leave the colour unchanged, which a plain product shifted
        // by 8 would darken; 128 with a texel of 127 gives 128 * 128 >> 8 = 64.
        case Env::kModulate: c[i] = (cf * (tc + 1)) >> 8; break;
        case Env::kDecal:
          // Texel alpha decides how much of the texel covers the fragment: alpha 127, fragment 200
          // and texel 100 give (200 * 129 + 100 * 128) >> 8 = 150. Three components have no such
          // alpha and replace the colour outright.
          c[i] = kComponents == 3 ? t[1 + i] : Weighted(cf, 256 - t[0], t[1 + i], t[0] + 1u);
          break;
        case Env::kBlend:
          // Here the texel is the weight and not a colour: 0 keeps the fragment colour, 255 gives
          // the environment colour.
          c[i] = Weighted(cf, 256 - (kComponents == 1 ? t[1] : tc), cc[i],
                          (kComponents == 1 ? t[1] : tc) + 1u);
          break;
      }
    }
    // Decal never touches alpha, and one component leaves it alone in every mode. Blend tests the
    // count itself, so three components also scale by t[0], which changes nothing when that is
    // 255.
    if (alpha && kMode == Env::kReplace) a = t[0];
    if (alpha && kMode == Env::kModulate) a = (a * (t[0] + 1u)) >> 8;
    if (kComponents != 1 && kMode == Env::kBlend) a = (a * (t[0] + 1u)) >> 8;
    word = VO_SwColorWord(a, c[0], c[1], c[2]);
  }
}

// No environment for a component count outside 1-4: the fragment keeps its own colour.
template <class Colors>
void Untextured(int32_t count) {
  for (int32_t k = 0; k < count; ++k) {
    uint32_t& word = Colors::At(k);
    const int32_t* c = vo_swFragmentColors[k];
    word = VO_SwColorWord(VO_SwChannel(word, 0), c[0], c[1], c[2]);
  }
}

template <class Colors>
void Fog(int32_t count) {
  for (int32_t k = 0; k < count; ++k) {
    uint32_t& word = Colors::At(k);
    // The factor is stored as 0..255: 255 keeps the colour, 0 gives the fog colour, 51 keeps a
    // fifth. Alpha is copied unchanged.
    const float f = std::clamp(vo_swFogFactors[k] / 255.0f, 0.0f, 1.0f);
    uint32_t c[3];
    for (int i = 0; i < 3; ++i) {
      c[i] = static_cast<uint32_t>(VO_SwTrunc(static_cast<float>(VO_SwChannel(word, i + 1)) * f +
                                              VO_SwFogColor(i + 1) * (1.0f - f))) & 0xFF;
    }
    word = VO_SwColorWord(VO_SwChannel(word, 0), c[0], c[1], c[2]);
  }
}

using Function = void (*)(int32_t);

// [mode][components - 1], mode in the order replace, modulate, decal, blend.
template <class Colors>
struct Table {
  // Decal has no one- or two-component variant, so those columns hold the four-component function.
  // The row order must match ModeRow.
  static constexpr Function kFunctions[4][4] = {
      {Apply<Env::kReplace, 1, Colors>, Apply<Env::kReplace, 2, Colors>,
       Apply<Env::kReplace, 3, Colors>, Apply<Env::kReplace, 4, Colors>},
      {Apply<Env::kModulate, 1, Colors>, Apply<Env::kModulate, 2, Colors>,
       Apply<Env::kModulate, 3, Colors>, Apply<Env::kModulate, 4, Colors>},
      {Apply<Env::kDecal, 4, Colors>, Apply<Env::kDecal, 4, Colors>, Apply<Env::kDecal, 3, Colors>,
       Apply<Env::kDecal, 4, Colors>},
      {Apply<Env::kBlend, 1, Colors>, Apply<Env::kBlend, 2, Colors>, Apply<Env::kBlend, 3, Colors>,
       Apply<Env::kBlend, 4, Colors>},
  };
};

int ModeRow(GLenum mode) {
  switch (mode) {
    case GL_REPLACE: return 0;
    case GL_DECAL: return 2;
    case GL_BLEND: return 3;
    // GL_MODULATE and any unlisted mode land on the modulate row.
    default: return 1;
  }
}

// Must run before an environment function, which reads the texels it leaves. The choice rests on
// minFilter alone, and unlisted values fall to the nearest mipmap, nearest texel sampler.
void Sample(int32_t count) {
  switch (VO_SwCurrentParams()->minFilter) {
    case GL_NEAREST: VO_SwSampleNearest(count); break;
    case GL_LINEAR: VO_SwSampleLinear(count); break;
    case GL_LINEAR_MIPMAP_NEAREST: VO_SwSampleLinearMipmapNearest(count); break;
    case GL_NEAREST_MIPMAP_LINEAR: VO_SwSampleNearestMipmapLinear(count); break;
    case GL_LINEAR_MIPMAP_LINEAR: VO_SwSampleLinearMipmapLinear(count); break;
    default: VO_SwSampleNearestMipmapNearest(count); break;
  }
}

template <class Colors>
void Texture(int32_t count) {
  count = std::clamp(count, 0, VO_SW_BATCH);
  const VO_Texture* texture = VO_SwCurrentTexture();
  // The texture is tested before its level 0 image is reached. Without either there is nothing to
  // sample, yet the fragments still get their own colour and the fog below.
  if (texture == nullptr || texture->levels[0].image == nullptr) {
    Untextured<Colors>(count);
  } else {
    Sample(count);
    // Level 0 settles the component count for the whole batch, even when the filter reads other
    // mipmap levels.
    const int32_t components = texture->levels[0].image->components;
    if (components >= 1 && components <= 4) {
      Table<Colors>::kFunctions[ModeRow(vo_liveState.texEnv.mode)][components - 1](count);
    } else {
      Untextured<Colors>(count);
    }
  }
  if (VO_SwHas(VO_SF_FOG) && count >= 1) Fog<Colors>(count);
}

}  // namespace

void VO_SwTextureSpan() { Texture<SpanColors>(vo_swSpan.count); }
void VO_SwTexturePixelList() { Texture<ListColors>(vo_swPixelCount); }

// Each use defines a span and a pixel-list function around one Apply instance. They neither clamp
// the count nor sample nor fog, so the caller must fill vo_swTexels first and stay within
// VO_SW_BATCH.
#define VO_SW_TEX_ENV(name, mode, components)                                                 \
  void VO_SwTexEnv##name##Span(int32_t count) { Apply<mode, components, SpanColors>(count); } \
  void VO_SwTexEnv##name##Pixels(int32_t count) { Apply<mode, components, ListColors>(count); }
VO_SW_TEX_ENV(ReplaceLuminance, Env::kReplace, 1)
VO_SW_TEX_ENV(ReplaceLuminanceAlpha, Env::kReplace, 2)
VO_SW_TEX_ENV(ReplaceRgb, Env::kReplace, 3)
VO_SW_TEX_ENV(ReplaceRgba, Env::kReplace, 4)
VO_SW_TEX_ENV(ModulateLuminance, Env::kModulate, 1)
VO_SW_TEX_ENV(ModulateLuminanceAlpha, Env::kModulate, 2)
VO_SW_TEX_ENV(ModulateRgb, Env::kModulate, 3)
VO_SW_TEX_ENV(ModulateRgba, Env::kModulate, 4)
VO_SW_TEX_ENV(DecalRgb, Env::kDecal, 3)
VO_SW_TEX_ENV(DecalRgba, Env::kDecal, 4)
VO_SW_TEX_ENV(BlendLuminance, Env::kBlend, 1)
VO_SW_TEX_ENV(Blend, Env::kBlend, 4)
#undef VO_SW_TEX_ENV
