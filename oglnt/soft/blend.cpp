#include "soft/blend.h"

#include <algorithm>

#include "gl11.h"
#include "soft/fragment_state.h"

int32_t vo_swBlendFactors[VO_SW_BATCH][4];

namespace {

constexpr int kAlpha = 0;

int32_t Factor(uint32_t v) { return static_cast<int32_t>(v) + 1; }
int32_t OneMinus(uint32_t v) { return 256 - static_cast<int32_t>(v); }

// Source factor of channel c (A, R, G, B) for source s over destination d.
int32_t SourceFactor(GLenum factor, uint32_t s, uint32_t d, int c) {
  const uint32_t sA = VO_SwChannel(s, kAlpha);
  const uint32_t dA = VO_SwChannel(d, kAlpha);
  switch (factor) {
    case GL_ZERO: return 1;
    case GL_ONE: return 256;
    case GL_SRC_ALPHA: return Factor(sA);
    case GL_ONE_MINUS_SRC_ALPHA: return OneMinus(sA);
    case GL_DST_ALPHA: return Factor(dA);
    case GL_ONE_MINUS_DST_ALPHA: return OneMinus(dA);
    case GL_DST_COLOR: return Factor(VO_SwChannel(d, c));
    case GL_ONE_MINUS_DST_COLOR: return OneMinus(VO_SwChannel(d, c));
    case GL_SRC_ALPHA_SATURATE: return c == kAlpha ? 256 : Factor(std::min(255 - dA, sA));
    default: return 1;
  }
}

int32_t DestFactor(GLenum factor, uint32_t s, uint32_t d, int c) {
  switch (factor) {
    case GL_ZERO: return 0;
    case GL_ONE: return 256;
    case GL_SRC_COLOR: return Factor(VO_SwChannel(s, c));
    case GL_ONE_MINUS_SRC_COLOR: return OneMinus(VO_SwChannel(s, c));
    case GL_SRC_ALPHA: return Factor(VO_SwChannel(s, kAlpha));
    case GL_ONE_MINUS_SRC_ALPHA: return OneMinus(VO_SwChannel(s, kAlpha));
    case GL_DST_ALPHA: return Factor(VO_SwChannel(d, kAlpha));
    case GL_ONE_MINUS_DST_ALPHA: return OneMinus(VO_SwChannel(d, kAlpha));
    default: return 0;
  }
}

void FillSourceFactors(int32_t* factors, uint32_t s, uint32_t d) {
  for (int c = 0; c < 4; ++c) factors[c] = SourceFactor(vo_swBlendSource, s, d, c);
}

// Blends source s into *destination with the given source factors, stores and returns the result.
uint32_t BlendInto(uint32_t s, uint32_t* destination, const int32_t* sourceFactors) {
  const uint32_t d = *destination;
  uint32_t out[4];
  for (int c = 0; c < 4; ++c) {
    const uint32_t value = (VO_SwChannel(s, c) * static_cast<uint32_t>(sourceFactors[c]) +
                            VO_SwChannel(d, c) *
                                static_cast<uint32_t>(DestFactor(vo_swBlendDest, s, d, c))) >>
                           8;
    out[c] = std::min(value, 255u);
  }
  const uint32_t result = VO_SwColorWord(out[0], out[1], out[2], out[3]);
  *destination = result;
  return result;
}

// Without host storage nothing can be blended: the fragments go out as they are.
bool Unblendable() { return vo_swColorBuffer == nullptr || vo_swWriteMode != VO_SWWRITE_EMIT; }

// Source factors from the destination as each fragment meets it (one pass), or all of them
// from the destination before the batch (the general blend).
template <bool kSinglePass>
void BlendSpan() {
  if (Unblendable()) {
    VO_SwWriteSpanUnmasked();
    return;
  }
  const VO_SwSpan& span = vo_swSpan;
  const VO_SwSpanPart part = VO_SwClipSpan(VO_SwHostTarget());
  if (part.k1 <= part.k0) return;
  uint32_t* first = VO_SwColorBufferAddress(span.x + part.k0, span.y);
  if (!kSinglePass) {
    for (int32_t k = part.k0; k < part.k1; ++k) {
      FillSourceFactors(vo_swBlendFactors[k], vo_swColors[k], first[k - part.k0]);
    }
  }
  for (int32_t k = part.k0; k < part.k1; ++k) {
    uint32_t* destination = first + (k - part.k0);
    if (kSinglePass) FillSourceFactors(vo_swBlendFactors[k], vo_swColors[k], *destination);
    const uint32_t color = BlendInto(vo_swColors[k], destination, vo_swBlendFactors[k]);
    VO_SwEmitFragment(span.x + k, span.y, vo_swDepths[k], color);
  }
}

template <bool kSinglePass>
void BlendPixels() {
  if (Unblendable()) {
    VO_SwWritePixelsUnmasked();
    return;
  }
  const VO_SwTarget host = VO_SwHostTarget();
  const int32_t count = std::clamp(vo_swPixelCount, 0, VO_SW_BATCH);
  if (!kSinglePass) {
    for (int32_t k = 0; k < count; ++k) {
      const VO_SwPixel& p = vo_swPixelList[k];
      if (host.Contains(p.x, p.y)) {
        FillSourceFactors(vo_swBlendFactors[k], p.color, *VO_SwColorBufferAddress(p.x, p.y));
      }
    }
  }
  for (int32_t k = 0; k < count; ++k) {
    const VO_SwPixel& p = vo_swPixelList[k];
    if (!host.Contains(p.x, p.y)) continue;
    uint32_t* destination = VO_SwColorBufferAddress(p.x, p.y);
    if (kSinglePass) FillSourceFactors(vo_swBlendFactors[k], p.color, *destination);
    const uint32_t color = BlendInto(p.color, destination, vo_swBlendFactors[k]);
    VO_SwEmitFragment(p.x, p.y, p.z, color);
  }
}

}  // namespace

void VO_SwBlendGeneralSpan() { BlendSpan<false>(); }
void VO_SwBlendGeneralPixels() { BlendPixels<false>(); }

// The pair ONE, ZERO replaces; saturate blends in one pass; every other class, including the
// pairs the chip performs itself (which reach here only when the emulation flag went stale),
// takes the general blend.
void VO_SwBlendSpanUnmasked() {
  switch (vo_swBlendClass) {
    case VO_SWBLEND_REPLACE: VO_SwWriteSpanUnmasked(); break;
    case VO_SWBLEND_SATURATE: BlendSpan<true>(); break;
    default: VO_SwBlendGeneralSpan(); break;
  }
}

void VO_SwBlendPixelsUnmasked() {
  switch (vo_swBlendClass) {
    case VO_SWBLEND_REPLACE: VO_SwWritePixelsUnmasked(); break;
    case VO_SWBLEND_SATURATE: BlendPixels<true>(); break;
    default: VO_SwBlendGeneralPixels(); break;
  }
}
