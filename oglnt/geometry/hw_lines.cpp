#include "geometry/hw_lines.h"

#include <algorithm>
#include <cmath>

#include "escape_protocol.h"
#include "float_convert.h"
#include "geometry/vertex_packets.h"
#include "state_block.h"

namespace {

// What a dash end carries, as floats that interpolate along the line, and the level-of-detail
// word, which does not.
struct LinePoint {
  float window[3];
  float color[4];  // A, R, G, B x 256
  float fog;
  float s, t;  // before the texture-range scale
  uint32_t lod;
};

// The chip's blend codes of GL_ONE and GL_ZERO.
constexpr uint32_t kBlendOne = 2;
constexpr uint32_t kBlendZero = 0;
// The stipple texture: 128 texels over 2048 units, level-of-detail word 7.
constexpr float kStippleTexels = 128.0f;
constexpr float kStippleUnits = 2048.0f;
constexpr uint32_t kStippleLod = 7;
constexpr uint32_t kLine01 = 4;

bool Has(uint32_t stateFlag) { return (vo_liveState.stateFlags & stateFlag) != 0; }

// The colours of the two ends: the records' own while interpolating, else the flat colour (a
// polygon's first vertex, or the vertex that completed the primitive) for both.
void EndColors(const VO_Vertex* a, const VO_Vertex* b, float* colorA, float* colorB) {
  const VO_StateBlock& s = vo_liveState;
  if (s.inBatchFlush == 1 || !Has(VO_SF_FLAT)) {
    std::copy_n(a->rasterColor, 4, colorA);
    std::copy_n(b->rasterColor, 4, colorB);
    return;
  }
  const VO_Vertex* flat = s.beginMode == GL_POLYGON ? &s.vertexSlots[0] : s.currentVertex;
  std::copy_n(flat->rasterColor, 4, colorA);
  std::copy_n(flat->rasterColor, 4, colorB);
}

// Fog and texture coordinates vary along the line only while they are in use.
void EndPoints(const VO_Vertex* a, const VO_Vertex* b, LinePoint& pa, LinePoint& pb) {
  EndColors(a, b, pa.color, pb.color);
  std::copy_n(a->swWindow, 3, pa.window);
  std::copy_n(b->swWindow, 3, pb.window);
  const bool fog = Has(VO_SF_FOG);
  const bool textured = Has(VO_SF_TEXTURING);
  pa.fog = a->swFog;
  pb.fog = fog ? b->swFog : a->swFog;
  pa.s = VO_FloatOf(a->swTexCoord[0]);
  pa.t = VO_FloatOf(a->swTexCoord[1]);
  pb.s = textured ? VO_FloatOf(b->swTexCoord[0]) : pa.s;
  pb.t = textured ? VO_FloatOf(b->swTexCoord[1]) : pa.t;
  pa.lod = pb.lod = a->swTexCoord[2];
}

float Mix(float from, float to, float t) { return from + t * (to - from); }

LinePoint At(const LinePoint& a, const LinePoint& b, float t) {
  LinePoint p = a;
  for (uint32_t i = 0; i < 3; ++i) p.window[i] = Mix(a.window[i], b.window[i], t);
  for (uint32_t i = 0; i < 4; ++i) p.color[i] = Mix(a.color[i], b.color[i], t);
  p.fog = Mix(a.fog, b.fog, t);
  p.s = Mix(a.s, b.s, t);
  p.t = Mix(a.t, b.t, t);
  return p;
}

// A vertex packet of the current slot layout for one dash end.
void PutDashPacket(const LinePoint& p, uint32_t registerSet, uint32_t kick) {
  VO_StateBlock& s = vo_liveState;
  uint32_t* slot = s.cmdWrite;
  const uint32_t k = s.vertexKickIndex;
  if (k == VO_SLOT_TEX_KICK) {
    slot[1] = VO_WordOf(p.s * s.texRange.scale);
    slot[2] = VO_WordOf(p.t * s.texRange.scale);
    slot[3] = p.lod;
    std::fill_n(slot + 4, 3, 0u);
  }
  if (k >= VO_SLOT_FOG_KICK) slot[k - 8] = VO_WordOf(p.fog);
  VO_PutFloats(slot + k - 7, p.color, 4);
  VO_PutFloats(slot + k - 3, p.window, 3);
  slot[k] = kick;
  VO_AppendPacketHeader(slot + 1, registerSet + VO_VertexPacketRegister(k), k);
  s.cmdWrite += s.vertexStride;
}

uint32_t PointEntryOf(uint32_t registerSet) {
  const VO_StateBlock& s = vo_liveState;
  const uint32_t offset = registerSet - s.apertureBase;
  const uint32_t index = offset == VO_REG_VERTEX_SET0 ? 0 : offset == VO_REG_VERTEX_SET1 ? 1 : 2;
  return s.slotControlWords[1 + index];
}

// Pixels the line covers along its longer axis, whole pixels only.
float PixelLength(const float* a, const float* b) {
  const int32_t dx = VO_TruncateToInt(std::fabs(b[0] - a[0]));
  const int32_t dy = VO_TruncateToInt(std::fabs(b[1] - a[1]));
  return static_cast<float>(std::max(dx, dy));
}

uint32_t PatternBit(uint32_t pattern, uint32_t bit) { return (pattern >> bit) & 1; }

// One 15-word stipple-texture packet; it takes a textured slot whatever the layout. The fog
// hook reads the depth from the packet.
void PutSnappedPacket(VO_Vertex* v, const float* color, float s, uint32_t registerSet,
                      uint32_t kick) {
  VO_StateBlock& st = vo_liveState;
  uint32_t* slot = st.cmdWrite;
  slot[1] = VO_WordOf(s);
  slot[2] = VO_WordOf(0.0f);
  slot[3] = kStippleLod;
  std::fill_n(slot + 4, 3, 0u);
  VO_PutFloats(slot + 8, color, 4);
  VO_PutFloats(slot + 12, v->swWindow, 3);
  slot[VO_SLOT_TEX_KICK] = kick;
  if (Has(VO_SF_FOG)) {
    const uint32_t kickIndex = st.vertexKickIndex;
    st.vertexKickIndex = VO_SLOT_TEX_KICK;
    st.fogHook(v);
    st.vertexKickIndex = kickIndex;
  }
  slot[7] = VO_WordOf(v->chip.fog);
  VO_AppendPacketHeader(slot + 1, registerSet + VO_SLOT_TEX_FIRST, VO_SLOT_TEX_WORDS);
  st.cmdWrite += VO_SLOT_TEX_STRIDE;
}

}  // namespace

void VO_EmitHwLine(VO_Vertex* a, VO_Vertex* b, uint32_t controlWord, uint32_t registerSetA,
                   uint32_t registerSetB) {
  VO_StateBlock& s = vo_liveState;
  if ((s.frameFlags & VO_FF_STIPPLE_TEXTURE) != 0) {
    VO_EmitHwLineSnapped(a, b, controlWord, registerSetA, registerSetB);
    return;
  }
  if (Has(VO_SF_RESTART_STIPPLE)) VO_ResetLineStipple();
  if (s.lineRasterHook != nullptr) {
    VO_NoHwLineHook(a, b, controlWord, registerSetA, registerSetB);
    return;
  }
  const float n = PixelLength(a->swWindow, b->swWindow);
  if (!(n > 0.0f)) return;
  const uint32_t pointKick = PointEntryOf(registerSetA);
  const uint32_t pattern = s.lineStipplePattern;
  const float factor = static_cast<float>(s.lineStippleFactor);
  uint32_t k = s.stippleBit & 15;
  float consumed = s.stippleResidual;

  LinePoint pa;
  LinePoint pb;
  EndPoints(a, b, pa, pb);
  LinePoint start = pa;
  float left = n;
  const float r = 1.0f / n;
  float run = -consumed;  // the first run resumes the bit the last line stopped in
  do {
    const uint32_t dash = PatternBit(pattern, k);
    do {
      run += factor;
      k = (k + 1) & 15;
    } while (PatternBit(pattern, k) == dash && run <= left);
    if (run > left) {
      // The line ends inside bit k - 1: the next line goes on with the rest of that bit.
      consumed = factor - (run - left);
      run = left;
      k = (k + 15) & 15;
    } else if (run == left) {
      consumed = 0.0f;  // ends on a bit boundary: the next line starts bit k whole
    }
    left -= run;
    const LinePoint end = At(pa, pb, 1.0f - left * r);
    if (dash != 0) {
      VO_MakeRoomForVertex();
      if (run == 1.0f) {
        PutDashPacket(start, registerSetA, pointKick);
      } else {
        PutDashPacket(start, registerSetA, VO_KICK_NONE);
        PutDashPacket(end, registerSetB, controlWord);
      }
    }
    start = end;
    run = 0.0f;
  } while (left > 0.0f);
  s.stippleBit = k;
  s.stippleResidual = consumed;
}

void VO_EmitHwLineSnapped(VO_Vertex* a, VO_Vertex* b, uint32_t, uint32_t, uint32_t) {
  VO_StateBlock& s = vo_liveState;
  for (VO_Vertex* v : {a, b}) {
    v->swWindow[0] = std::trunc(v->swWindow[0]);
    v->swWindow[1] = std::trunc(v->swWindow[1]);
  }
  const float n = std::max(std::fabs(b->swWindow[0] - a->swWindow[0]),
                           std::fabs(b->swWindow[1] - a->swWindow[1]));
  VO_MakeRoomForVertex();
  float colorA[4];
  float colorB[4];
  EndColors(a, b, colorA, colorB);
  const bool blending = (s.frameFlags & VO_FF_BLEND) != 0;
  if (!blending || (s.blendSourceCode == kBlendOne && s.blendDestCode == kBlendZero)) {
    colorA[0] = colorB[0] = 255.0f;
  }
  const uint32_t set0 = s.apertureBase + VO_REG_VERTEX_SET0;
  const uint32_t* words = s.slotControlWords;
  PutSnappedPacket(a, colorA, 0.0f, set0, words[0] & ~VO_KICK_PERSPECTIVE);
  PutSnappedPacket(b, colorB, n * kStippleTexels / kStippleUnits, set0 + VO_REG_SET_BYTES,
                   words[kLine01] & ~VO_KICK_PERSPECTIVE);
}

void VO_ResetLineStipple() {
  VO_StateBlock& s = vo_liveState;
  s.stateFlags &= ~VO_SF_RESTART_STIPPLE;
  s.stippleResidual = 0.0f;
  s.stippleBit = 0;
}

void VO_NoHwLineHook(VO_Vertex*, VO_Vertex*, uint32_t, uint32_t, uint32_t) {}
