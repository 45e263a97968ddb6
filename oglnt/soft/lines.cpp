/*
 * Draws lines in software with one template, Line, which the entry points at the end instantiate
 * for a Family of compile-time choices. Line turns both vertices into fixed-point End records,
 * orders them along the longer axis and walks that axis a pixel at a time, with an integer error
 * term choosing the other coordinate. Width-1 fragments collect in the shared pixel list through
 * ListWriter, while wide lines send a run of fragments per step through record 0. Both routes
 * texture first where needed and then call vo_swPixelListHook.
 */
#include "soft/lines.h"

#include <algorithm>
#include <cstdlib>

#include "soft/span_flush.h"
#include "soft/texture_inputs.h"
#include "soft/texturing.h"
#include "soft/vertex_inputs.h"

namespace {

// The choices that make the routines of the family.
struct Family {
  bool gouraud;      // colour stepped (else the start colour throughout)
  bool textured;
  bool wide;         // runs of vo_lineWidthInt fragments
  bool perspective;  // colour and texture weighted by the endpoint depths
};

// Texture attributes carried as floats: s x 65536, t x 65536, LOD, fog value.
enum TexAttr { kS, kT, kLod, kFog, kTexAttrs };

struct End {
  int64_t X, Y;       // sixteenths of a pixel, half a pixel off
  int64_t Z;          // 2^24 depth scale
  int32_t C[4];       // R, G, B, A in 16.16
  float tex[kTexAttrs];
};

// Takes the integer part of a 16.16 value: 0x00FF8000 gives 255. The mask wraps and does not
// clamp, so 256.0 would give 0.
int32_t Byte(int32_t c16) { return (c16 >> 16) & 0xFF; }

// Endpoint colour in 16.16: R, G, B, A; untextured routines fog it.
template <Family F>
void EndColor(End& e, const float* argb, float fogValue, bool fog) {
  const int order[4] = {1, 2, 3, 0};  // R, G, B, A from the record's A, R, G, B
  const float f = VO_SwFogFactor(fogValue);
  for (int c = 0; c < 4; ++c) {
    const float C = VO_SwPrepareChannel(argb[order[c]]) * 65536.0f;
    // Textured routines leave fog out here because they carry the fog value to each fragment
    // instead. Alpha is never fogged. With f = 0.25, a channel of 200 and a fog channel of 100
    // give 75 + 50 = 125, then scaled to 16.16.
    const bool fogged = !F.textured && fog && c < 3;
    e.C[c] = fogged ? VO_SwTrunc((1.0f - f) * VO_SwFogColor(order[c]) * 65536.0f + C * f)
                    : VO_SwTrunc(C);
  }
}

// Pieces of the pixel list for the width-1 routines: flushed when full and at the end.
template <Family F>
struct ListWriter {
  int32_t count = 0;
  // Publishes the count before anything reads the list, and textures before the hook so that the
  // hook receives final colours. An empty list still reaches the hook, with a count of 0.
  void Flush() {
    vo_swPixelCount = count;
    if (F.textured) VO_SwTexturePixelList();
    vo_swPixelListHook();
    count = 0;
  }
  void Put(int32_t x, int32_t y, int64_t z, const int32_t C[4], const float tex[kTexAttrs],
           bool fog) {
    // Flushing before the write, not after it, keeps the index below VO_SW_BATCH.
    if (count == VO_SW_BATCH) Flush();
    VO_SwPixel& p = vo_swPixelList[count];
    p.x = x;
    p.y = y;
    p.z = static_cast<uint32_t>(z);
    if (F.textured) {
      // Only alpha goes into the colour word; red, green and blue travel separately in
      // vo_swFragmentColors as input to the texturing step.
      p.color = VO_SwColorWord(Byte(C[3]), 0, 0, 0);
      for (int c = 0; c < 3; ++c) vo_swFragmentColors[count][c] = Byte(C[c]);
      vo_swTexCoords[count] = {VO_SwTrunc(tex[kS]), VO_SwTrunc(tex[kT]), VO_SwTrunc(tex[kLod])};
      if (fog) vo_swFogFactors[count] = tex[kFog];
    } else {
      p.color = VO_SwColorWord(Byte(C[3]), Byte(C[0]), Byte(C[1]), Byte(C[2]));
    }
    ++count;
  }
};

template <Family F>
void Line(VO_Vertex* a, VO_Vertex* b) {
  // A line with a non-finite window coordinate is dropped before any conversion to integers.
  if (!VO_SwFiniteWindow(a) || !VO_SwFiniteWindow(b)) return;
  const VO_StateBlock& s = vo_liveState;
  const bool fog = VO_SwHas(VO_SF_FOG);
  VO_SwClampColor(a);
  VO_SwClampColor(b);
  const float* colorA = a->rasterColor;
  const float* colorB = b->rasterColor;
  // Under flat shading both ends take one colour, so interpolation yields a constant. In
  // GL_POLYGON mode that is the colour of a; otherwise it comes from the descriptor's vertex,
  // which may be neither a nor b and therefore needs its own clamp.
  if (VO_SwHas(VO_SF_FLAT)) {
    if (s.beginMode == GL_POLYGON) {
      colorB = colorA;
    } else {
      VO_Vertex* provoking = s.currentDescriptor->vertex;
      VO_SwClampColor(provoking);
      colorA = colorB = provoking->rasterColor;
    }
  }
  End e[2];
  const VO_Vertex* in[2] = {a, b};
  const float* colors[2] = {colorA, colorB};
  const float lod = F.textured ? VO_SwPrimitiveLod() : 0.0f;
  for (int i = 0; i < 2; ++i) {
    const VO_Vertex* v = in[i];
    // Taking off half a pixel puts pixel centres on multiples of 16: x = 10.5 becomes 160 and x =
    // 10.75 becomes 164.
    e[i].X = VO_SwTrunc((double{v->swWindow[0]} - 0.5) * 16.0);
    e[i].Y = VO_SwTrunc((double{v->swWindow[1]} - 0.5) * 16.0);
    e[i].Z = VO_SwTrunc(double{v->swWindow[2]} * 16777216.0);
    EndColor<F>(e[i], colors[i], v->swFog, fog);
    e[i].tex[kS] = VO_SwVertexS(v) * 65536.0f;
    e[i].tex[kT] = VO_SwVertexT(v) * 65536.0f;
    e[i].tex[kLod] = lod;
    e[i].tex[kFog] = std::clamp(v->swFog, 0.0f, 255.0f);
  }
  const int64_t dx = std::llabs(e[1].X - e[0].X);
  const int64_t dy = std::llabs(e[1].Y - e[0].Y);
  // The minor direction relative to the major one: 1 when both coordinates grow or both shrink,
  // else -1. Reversing the line leaves it valid, so it can be computed before the ends are
  // swapped.
  const int64_t m = (e[1].X < e[0].X) == (e[1].Y < e[0].Y) ? 1 : -1;
  const bool yMajor = dy > dx;
  const auto major = [&](const End& x) { return yMajor ? x.Y : x.X; };
  const auto minor = [&](const End& x) { return yMajor ? x.X : x.Y; };
  // Swapping whole End records makes the major coordinate increase while colour, depth and texture
  // stay with their own end.
  const bool swap = major(e[1]) < major(e[0]);
  const End& e0 = swap ? e[1] : e[0];
  const End& e1 = swap ? e[0] : e[1];
  const int64_t L = yMajor ? dy : dx;
  const int64_t N = yMajor ? dx : dy;
  ListWriter<F> list;
  // Both extents are zero here, so no fragment is drawn and the divisions by L below are avoided.
  if (L == 0) {
    if (!F.wide) list.Flush();
    return;
  }
  const int64_t major0 = major(e0);
  // Sixteenths from the start to the next multiple of 16, 0 if it is already on one: a start of
  // 164 gives 12, reaching 176. The error term and the linear attributes are advanced by this
  // amount before the loop.
  const int64_t I = (-major0) & 15;

  // Steps per sixteenth along the major axis.
  int64_t zStep = 0;
  int64_t cStep[4] = {};
  float texStep[kTexAttrs] = {};
  if (F.textured) {
    const float r = 1.0f / static_cast<float>(L);
    const int64_t factor = VO_SwTrunc(16384.0f * r);
    for (int c = 0; c < 4; ++c) cStep[c] = ((e1.C[c] >> 14) - (e0.C[c] >> 14)) * factor;
    zStep = VO_SwTrunc(static_cast<float>(e1.Z - e0.Z) * r);
    for (int t = 0; t < kTexAttrs; ++t) texStep[t] = (e1.tex[t] - e0.tex[t]) * r;
  } else {
    // Colours drop to two fraction bits, and the factor restores 16.16 per sixteenth. With L = 160
    // the factor is 102, so a rise of 255 steps by 1020 * 102 = 104040 and ends near 254 after 160
    // steps, because the division truncates.
    const int64_t factor = 16384 / L;
    for (int c = 0; c < 4; ++c) cStep[c] = ((e1.C[c] >> 14) - (e0.C[c] >> 14)) * factor;
    zStep = (e1.Z - e0.Z) / L;
  }
  if (!F.gouraud) std::fill_n(cStep, 4, 0);

  // The minor coordinate with a midpoint error term.
  const int64_t D = 2 * N, K = 2 * (N - L), e0err = 2 * N - L;
  const int64_t J = I * D / (2 * L);
  int64_t err;
  int64_t advance;
  if (e0err < 0) {
    advance = J;
    err = e0err + J * K + (I - J) * D;
  } else {
    advance = J + 1;
    err = e0err + (J + 1) * K + (I - J - 1) * D;
  }
  int64_t minorPos = minor(e0) + m * advance;
  // A whole pixel is sixteen such steps: the minor coordinate moves S or S + 1 sixteenths, and
  // small or big is the matching error change. For L = 160, N = 45 and I = 0, S is 4, small 160
  // and big -160; the error alternates between -70 and 90, so the moves alternate 4, 5 and average
  // the true 4.5.
  const int64_t S = 16 * D / (2 * L);
  const int64_t small = S * K + (16 - S) * D;
  const int64_t big = (S + 1) * K + (15 - S) * D;

  int64_t Z = e0.Z + I * zStep;
  int64_t C[4];
  for (int c = 0; c < 4; ++c) C[c] = e0.C[c] + I * cStep[c];
  float tex[kTexAttrs];
  for (int t = 0; t < kTexAttrs; ++t) tex[t] = e0.tex[t] + static_cast<float>(I) * texStep[t];

  // The far end is exclusive, so a line continuing from there does not repeat its pixel: L = 160
  // with I = 0 gives 174 >> 4 = 10 fragments. A line too short to reach a sample, such as L = 10
  // with I = 12, gives none.
  const int64_t n = I >= L - 1 ? 0 : (L - 1 - I + 15) >> 4;
  const int64_t u0 = major0;
  const int64_t u1 = major(e1);
  const float W0 = static_cast<float>(e0.Z), W1 = static_cast<float>(e1.Z);
  for (int64_t k = 0; k < n; ++k) {
    const int32_t majorPixel = static_cast<int32_t>((major0 >> 4) + k);
    const int32_t minorPixel = static_cast<int32_t>(minorPos >> 4);
    const int32_t x = yMajor ? minorPixel : majorPixel;
    const int32_t y = yMajor ? majorPixel : minorPixel;
    int32_t color[4];
    float fragmentTex[kTexAttrs];
    if (F.perspective) {
      const float du = static_cast<float>(16 * k);
      const float num = du * W0;
      const float den = num + static_cast<float>(u1 - (u0 + 16 * k)) * W1;
      // Weighting by the opposite end's depth makes attributes change more slowly near the end of
      // smaller depth. Halfway along a line with depths 0.25 and 0.75, t is 0.25 and not 0.5. When
      // both depths are 0 the denominator vanishes and the start values are used.
      const float t = den == 0.0f ? 0.0f : num / den;
      for (int c = 0; c < 4; ++c) {
        color[c] = VO_SwTrunc(static_cast<float>(e0.C[c]) +
                              t * static_cast<float>(e1.C[c] - e0.C[c]));
      }
      for (int i = 0; i < kTexAttrs; ++i) {
        fragmentTex[i] = e0.tex[i] + t * (e1.tex[i] - e0.tex[i]);
      }
    } else {
      for (int c = 0; c < 4; ++c) color[c] = static_cast<int32_t>(C[c]);
      std::copy_n(tex, kTexAttrs, fragmentTex);
    }
    if (F.wide && F.textured) {
      VO_SwWideLineRunTextured(
          x, y, static_cast<uint32_t>(Z),
          {color[0], color[1], color[2], color[3], fragmentTex[kFog]},
          {fragmentTex[kS], fragmentTex[kT], fragmentTex[kLod]}, yMajor);
    } else if (F.wide) {
      VO_SwWideLineRun(x, y, static_cast<uint32_t>(Z), {color[0], color[1], color[2], color[3]},
                       yMajor);
    } else {
      list.Put(x, y, Z, color, fragmentTex, fog);
    }
    // Steps are per sixteenth, so one pixel takes 16 of them. In the perspective families only
    // depth uses this running sum; colour and texture are recomputed from t.
    Z += 16 * zStep;
    for (int c = 0; c < 4; ++c) C[c] += 16 * cStep[c];
    for (int t = 0; t < kTexAttrs; ++t) tex[t] += 16.0f * texStep[t];
    if (err < 0) {
      minorPos += m * S;
      err += small;
    } else {
      minorPos += m * (S + 1);
      err += big;
    }
  }
  if (F.wide) {
    // Each run has already been handed on, so the count is cleared to keep record 0 from being
    // taken as pending.
    vo_swPixelCount = 0;
  } else {
    list.Flush();
  }
}

// The w fragments of a run at record 0, each flushed on its own.
template <typename Fill>
void Run(int32_t x, int32_t y, bool acrossX, Fill fill) {
  const int32_t w = vo_liveState.lineWidthInt;
  VO_SwPixel& p = vo_swPixelList[0];
  vo_swPixelCount = 1;
  p.x = x;
  p.y = y;
  if (w <= 1) {
    fill();
    return;
  }
  int32_t& across = acrossX ? p.x : p.y;
  across -= w >> 1;
  for (int32_t i = 0; i < w; ++i) {
    fill();
    ++across;
  }
}

constexpr Family kSmooth{true, false, false, false};
constexpr Family kFlat{false, false, false, false};
constexpr Family kTextured{true, true, false, false};
constexpr Family kWide{true, false, true, false};
constexpr Family kWideTextured{true, true, true, false};
constexpr Family kPersp{true, false, false, true};
constexpr Family kPerspTextured{true, true, false, true};
constexpr Family kPerspWide{true, false, true, true};
constexpr Family kPerspWideTextured{true, true, true, true};

}  // namespace

void VO_SwWideLineRun(int32_t x, int32_t y, uint32_t z, const VO_SwRunColor& color,
                      bool acrossX) {
  VO_SwPixel& p = vo_swPixelList[0];
  // Depth and colour are written once for the whole run, since no texturing step touches the
  // record between fragments.
  p.z = z;
  p.color = VO_SwColorWord(Byte(color.alpha), Byte(color.red), Byte(color.green),
                           Byte(color.blue));
  Run(x, y, acrossX, [] { vo_swPixelListHook(); });
}

void VO_SwWideLineRunTextured(int32_t x, int32_t y, uint32_t z, const VO_SwRunColorFog& color,
                              const VO_SwRunTexture& texture, bool acrossX) {
  VO_SwPixel& p = vo_swPixelList[0];
  p.z = z;
  const uint32_t alpha = VO_SwColorWord(Byte(color.alpha), 0, 0, 0);
  Run(x, y, acrossX, [&] {
    // Texturing rewrites the record's colour: each fragment starts from the run's values.
    vo_swPixelCount = 1;
    p.color = alpha;
    vo_swFragmentColors[0][0] = Byte(color.red);
    vo_swFragmentColors[0][1] = Byte(color.green);
    vo_swFragmentColors[0][2] = Byte(color.blue);
    vo_swTexCoords[0] = {VO_SwTrunc(texture.s), VO_SwTrunc(texture.t), VO_SwTrunc(texture.lod)};
    // Written whether or not fog is on, unlike in ListWriter::Put.
    vo_swFogFactors[0] = color.fog;
    VO_SwTexturePixelList();
    vo_swPixelListHook();
  });
}

// Depth test on or off and line smoothing choose among routines that draw alike.
void VO_SwLineSmooth(VO_Vertex* a, VO_Vertex* b) { Line<kSmooth>(a, b); }
void VO_SwLineFlat(VO_Vertex* a, VO_Vertex* b) { Line<kFlat>(a, b); }
void VO_SwLineSmoothDepth(VO_Vertex* a, VO_Vertex* b) { Line<kSmooth>(a, b); }
void VO_SwLineFlatDepth(VO_Vertex* a, VO_Vertex* b) { Line<kFlat>(a, b); }
void VO_SwLineTextured(VO_Vertex* a, VO_Vertex* b) { Line<kTextured>(a, b); }
void VO_SwLineTexturedDepth(VO_Vertex* a, VO_Vertex* b) { Line<kTextured>(a, b); }
void VO_SwLineWide(VO_Vertex* a, VO_Vertex* b) { Line<kWide>(a, b); }
void VO_SwLineWideDepth(VO_Vertex* a, VO_Vertex* b) { Line<kWide>(a, b); }
void VO_SwLineWideTextured(VO_Vertex* a, VO_Vertex* b) { Line<kWideTextured>(a, b); }
void VO_SwLineWideTexturedDepth(VO_Vertex* a, VO_Vertex* b) { Line<kWideTextured>(a, b); }
void VO_SwLinePersp(VO_Vertex* a, VO_Vertex* b) { Line<kPersp>(a, b); }
void VO_SwLinePerspTextured(VO_Vertex* a, VO_Vertex* b) { Line<kPerspTextured>(a, b); }
void VO_SwLinePerspWide(VO_Vertex* a, VO_Vertex* b) { Line<kPerspWide>(a, b); }
void VO_SwLinePerspWideTextured(VO_Vertex* a, VO_Vertex* b) { Line<kPerspWideTextured>(a, b); }
void VO_SwLineAntialiased(VO_Vertex* a, VO_Vertex* b) { Line<kSmooth>(a, b); }
// Unlike the untextured antialiased routine, which draws one fragment per step, this one draws
// runs of lineWidthInt.
void VO_SwLineAntialiasedTextured(VO_Vertex* a, VO_Vertex* b) { Line<kWideTextured>(a, b); }
void VO_SwLineAntialiasedPersp(VO_Vertex* a, VO_Vertex* b) { Line<kPersp>(a, b); }
void VO_SwLineAntialiasedPerspTextured(VO_Vertex* a, VO_Vertex* b) {
  Line<kPerspWideTextured>(a, b);
}
