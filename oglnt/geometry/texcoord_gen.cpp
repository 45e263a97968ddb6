// Texture coordinates through the texture matrix, texture generation and the adaptive range of
// the chip's coordinates.
#include <algorithm>
#include <bit>
#include <cmath>

#include "geometry/lighting.h"
#include "geometry/texcoord.h"
#include "state_block.h"

namespace {

bool Has(uint32_t flags, uint32_t bits) {
  return (flags & bits) != 0;
}

// The sign bit is masked off, so -0.0 counts as zero and does not spoil the identity or affine
// test.
bool IsZero(float value) {
  return (std::bit_cast<uint32_t>(value) & 0x7FFFFFFF) == 0;
}

bool IsOne(float value) {
  return std::bit_cast<uint32_t>(value) == 0x3F800000;
}

// Row k of the texture matrix applied to (s, t, r, q).
float Row(uint32_t k, const float* v) {
  // The matrix is stored by columns, so row k is elements k, 4 + k, 8 + k and 12 + k. The copy is
  // refreshed in VO_PickTexCoordRoutines; a change to textureMatrix has no effect here before that
  // runs.
  const float* m = vo_liveState.textureMatrixCopy;
  return m[k] * v[0] + m[4 + k] * v[1] + m[8 + k] * v[2] + m[12 + k] * v[3];
}

float Dot4(const float* plane, const float* p) {
  return plane[0] * p[0] + plane[1] * p[1] + plane[2] * p[2] + plane[3] * p[3];
}

float Dot3(const float* a, const float* b) {
  return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

// The range step and then the level of detail, once the primitive is complete, or the budget
// alone in the lod word.
void FinishCoords(float chipS, float chipT) {
  VO_StateBlock& s = vo_liveState;
  VO_FitTexRange(&chipS, &chipT);
  VO_Vertex* vertex = s.currentVertex;
  // The level-of-detail hooks read chip coordinates back from the vertex slots, so both must be
  // stored before the hook is called.
  vertex->chip.chipS = chipS;
  vertex->chip.chipT = chipT;
  const VO_SlotDescriptor* d = s.currentDescriptor;
  const bool completes = Has(s.stateFlags, VO_SF_NO_SLOT_PACKETS) ? d->completes != 0
                                                                  : d->packetWriter != nullptr;
  if (Has(s.rasterFlags, VO_RF_TEX_LOD) && (completes || s.inBatchFlush == 1)) {
    s.texLodHook();
  } else {
    // Read after VO_FitTexRange, which may have used up part of the budget for this very vertex.
    vertex->chip.lod = static_cast<uint32_t>(s.texRange.budget);
  }
}

bool TwoCoords() {
  return Has(vo_liveState.textureEnables, VO_TEXTURE_ENABLE_2D | VO_TEXTURE_FEEDBACK);
}

// The coordinate of a position on the chip's range, reduced by whole periods when it lies
// outside the bounds.
float Fold(float c, float offset, float low, float high, float period) {
  // The bounds apply to the shifted value, but the reduction works on c itself. Truncation goes
  // toward zero, so the sign is kept: with a period of 8, 19 becomes 3 and -19 becomes -3.
  const float shifted = offset + c;
  return shifted < low || shifted > high ? c - std::trunc(c / period) * period : c;
}

// Compares the floats as signed integers, which gives the float order as long as the bounds are
// not negative. A negative sum has its sign bit set, becomes a negative integer and so falls below
// such a minimum.
bool InRange(const VO_TexRange& range, float cs, float ct) {
  const auto bits = [](float value) { return std::bit_cast<int32_t>(value); };
  const int32_t sb = bits(range.sOffset + cs);
  const int32_t tb = bits(range.tOffset + ct);
  return bits(range.sMin) <= sb && sb <= bits(range.sMax) && bits(range.tMin) <= tb &&
         tb <= bits(range.tMax);
}

// Ties the index of a coordinate, shared by texGen, texGenHooks and the s, t, r, q array, to its
// enable bit in textureEnables.
struct GenSlot {
  uint32_t record;
  uint32_t bit;
};
// The generation order of the hooks: S, T, R, Q.
constexpr GenSlot kGenSlots[] = {{VO_TEXGEN_S, VO_TEXTURE_GEN_S},
                                 {VO_TEXGEN_T, VO_TEXTURE_GEN_T},
                                 {VO_TEXGEN_R, VO_TEXTURE_GEN_R},
                                 {VO_TEXGEN_Q, VO_TEXTURE_GEN_Q}};
constexpr uint32_t kGenBits =
    VO_TEXTURE_GEN_S | VO_TEXTURE_GEN_T | VO_TEXTURE_GEN_R | VO_TEXTURE_GEN_Q;

}  // namespace

void VO_PickTexCoordRoutines() {
  VO_StateBlock& s = vo_liveState;
  std::copy_n(s.textureMatrix, 16, s.textureMatrixCopy);
  const float* m = s.textureMatrixCopy;
  s.rasterFlags &= ~VO_RF_TEX_IDENTITY;
  s.textureEnables &= ~(VO_TEXTURE_MATRIX_IDENTITY | VO_TEXTURE_MATRIX_AFFINE);

  bool identity = true;
  for (uint32_t i = 0; i < 16; ++i) {
    identity = identity && (i % 5 == 0 ? IsOne(m[i]) : IsZero(m[i]));
  }
  // Elements 3, 7, 11 and 15 are the bottom row; at (0, 0, 0, 1) it passes q through unchanged.
  const bool affine = IsZero(m[3]) && IsZero(m[7]) && IsZero(m[11]) && IsOne(m[15]);
  VO_TexCoordHook two = VO_TexCoordProjective2;
  VO_TexCoordHook one = VO_TexCoordProjective1;
  if (identity) {
    two = VO_TexCoordIdentity2;
    one = VO_TexCoordIdentity1;
    s.rasterFlags |= VO_RF_TEX_IDENTITY;
    s.textureEnables |= VO_TEXTURE_MATRIX_IDENTITY;
  } else if (affine) {
    two = VO_TexCoordAffine2;
    one = VO_TexCoordAffine1;
    s.textureEnables |= VO_TEXTURE_MATRIX_AFFINE;
  }

  if (Has(s.textureEnables, kGenBits)) {
    for (const GenSlot& g : kGenSlots) {
      if (!Has(s.textureEnables, g.bit)) continue;
      VO_PickTexGenRoutine(&s.texGen[g.record], g.bit, &s.texGenHooks[g.record]);
    }
    // Generated coordinates are not the current ones, so the raster flag is withdrawn even for an
    // identity matrix. The matrix bits in textureEnables stay, because VO_TexCoordTexGen uses them
    // to skip work.
    s.rasterFlags &= ~VO_RF_TEX_IDENTITY;
    two = VO_TexCoordTexGen;
    one = VO_TexCoordTexGen;
  }
  s.texCoordHook = TwoCoords() ? two : one;
}

void VO_PickTexGenRoutine(const VO_TexGenCoord* coordinate, uint32_t genBit,
                          VO_TexGenHook* slot) {
  const VO_StateBlock& s = vo_liveState;
  switch (coordinate->mode) {
    case GL_EYE_LINEAR:
      *slot = VO_TexGenEyeLinear;
      return;
    case GL_OBJECT_LINEAR:
      *slot = VO_TexGenObjectLinear;
      return;
    case GL_SPHERE_MAP: {
      // T may reuse the reflection only because VO_TexCoordTexGen runs the S hook first for each
      // vertex; changing that order would hand T the reflection of an earlier vertex.
      if (genBit == VO_TEXTURE_GEN_S) {
        *slot = VO_TexGenSphereS;
        return;
      }
      // S has computed the reflection of the vertex already when it is generated the same way.
      const bool sphereS = s.texGen[VO_TEXGEN_S].mode == GL_SPHERE_MAP &&
                           Has(s.textureEnables, VO_TEXTURE_GEN_S);
      *slot = sphereS ? VO_TexGenSphereTReuse : VO_TexGenSphereT;
      return;
    }
    default:
      return;
  }
}

float VO_TexGenObjectLinear(const VO_TexGenCoord* coordinate) {
  return Dot4(coordinate->objectPlane, vo_liveState.currentVertex->object);
}

// Takes the object position, so no eye-space position is computed; derivedPlane must already
// account for the modelview matrix.
float VO_TexGenEyeLinear(const VO_TexGenCoord* coordinate) {
  return Dot4(coordinate->derivedPlane, vo_liveState.currentVertex->object);
}

void VO_ComputeSphereReflection() {
  VO_StateBlock& s = vo_liveState;
  const VO_Vertex* vertex = s.currentVertex;
  const float* m = s.modelviewMatrix;
  const float* normal = vertex->normal;
  const float* p = vertex->object;
  float n[3];
  float u[3];
  for (uint32_t r = 0; r < 3; ++r) {
    n[r] = m[r] * normal[0] + m[4 + r] * normal[1] + m[8 + r] * normal[2];
    u[r] = m[r] * p[0] + m[4 + r] * p[1] + m[8 + r] * p[2] + m[12 + r] * p[3];
  }
  if (Has(s.stateFlags, VO_SF_NORMALIZE)) {
    const float k = VO_RsqrtApprox(Dot3(n, n)) * vertex->material->normalSign;
    for (float& c : n) c *= k;
  }
  const float ku = VO_RsqrtApprox(Dot3(u, u));
  for (float& c : u) c *= ku;
  const float nu2 = 2.0f * Dot3(n, u);
  float* out = s.sphereMap;
  for (uint32_t r = 0; r < 3; ++r) out[r] = u[r] - nu2 * n[r];
  const float rz1 = out[2] + 1.0f;
  out[3] = 0.5f * VO_RsqrtApprox(out[0] * out[0] + out[1] * out[1] + rz1 * rz1);
}

float VO_TexGenSphereS(const VO_TexGenCoord*) {
  VO_ComputeSphereReflection();
  const float* r = vo_liveState.sphereMap;
  return r[0] * r[3] + 0.5f;
}

float VO_TexGenSphereT(const VO_TexGenCoord* coordinate) {
  VO_ComputeSphereReflection();
  return VO_TexGenSphereTReuse(coordinate);
}

float VO_TexGenSphereTReuse(const VO_TexGenCoord*) {
  const float* r = vo_liveState.sphereMap;
  return r[1] * r[3] + 0.5f;
}

void VO_TexCoordIdentity2() {
  const float* v = vo_liveState.currentVertex->texCoord;
  FinishCoords(v[0], v[1]);
}

void VO_TexCoordIdentity1() {
  FinishCoords(vo_liveState.currentVertex->texCoord[0], 0.0f);
}

void VO_TexCoordAffine2() {
  const float* v = vo_liveState.currentVertex->texCoord;
  FinishCoords(Row(0, v), Row(1, v));
}

void VO_TexCoordAffine1() {
  FinishCoords(Row(0, vo_liveState.currentVertex->texCoord), 0.0f);
}

void VO_TexCoordProjective2() {
  const float* v = vo_liveState.currentVertex->texCoord;
  const float w = 1.0f / Row(3, v);
  FinishCoords(Row(0, v) * w, Row(1, v) * w);
}

void VO_TexCoordProjective1() {
  const float* v = vo_liveState.currentVertex->texCoord;
  FinishCoords(Row(0, v) * (1.0f / Row(3, v)), 0.0f);
}

// Generated coordinates replace the current ones; S first, then Q before T and R (the identity
// class needs only S and T).
void VO_TexCoordTexGen() {
  VO_StateBlock& s = vo_liveState;
  const float* current = s.currentVertex->texCoord;
  // Generation writes to this local copy, so the texture coordinates in the vertex record stay as
  // they were.
  float v[4] = {current[0], current[1], current[2], current[3]};
  const bool two = TwoCoords();
  const bool identity = Has(s.textureEnables, VO_TEXTURE_MATRIX_IDENTITY);
  const auto generate = [&](uint32_t record, uint32_t bit) {
    if (Has(s.textureEnables, bit)) v[record] = s.texGenHooks[record](&s.texGen[record]);
  };
  // S must come first, since VO_TexGenSphereTReuse reads the sphereMap that the S routine fills.
  generate(VO_TEXGEN_S, VO_TEXTURE_GEN_S);
  if (!identity) generate(VO_TEXGEN_Q, VO_TEXTURE_GEN_Q);
  if (two) generate(VO_TEXGEN_T, VO_TEXTURE_GEN_T);
  if (!identity) generate(VO_TEXGEN_R, VO_TEXTURE_GEN_R);

  if (identity) {
    const float* m = s.textureMatrixCopy;
    FinishCoords(m[0] * v[0], two ? m[5] * v[1] : 0.0f);
    return;
  }
  // An affine matrix leaves q unchanged, so the row product can be skipped; the division is still
  // needed because q may be generated or differ from 1.
  const float d = Has(s.textureEnables, VO_TEXTURE_MATRIX_AFFINE) ? v[3] : Row(3, v);
  const float w = 1.0f / d;
  FinishCoords(Row(0, v) * w, two ? Row(1, v) * w : 0.0f);
}

// Each step doubles the offsets, bounds and period and halves the scale, for s and t together even
// if only one is outside. With a zero offset and a maximum of 8, a coordinate of 20 takes two
// steps (16, then 32), lowering the budget by 2 and the scale to a quarter. The change stays in
// the live state, so later vertices start from the widened range.
void VO_FitTexRange(float* chipS, float* chipT) {
  VO_TexRange& range = vo_liveState.texRange;
  while (!InRange(range, *chipS, *chipT)) {
    // The budget also bounds the loop: a NaN never passes InRange, but ends here once the
    // doublings are spent. Each coordinate is folded only if it is itself outside.
    if (range.budget <= 0) {
      *chipS = Fold(*chipS, range.sOffset, range.sMin, range.sMax, range.period);
      *chipT = Fold(*chipT, range.tOffset, range.tMin, range.tMax, range.period);
      return;
    }
    --range.budget;
    range.scale *= 0.5f;
    for (float* word : {&range.sOffset, &range.tOffset, &range.sMax, &range.tMax, &range.sMin,
                        &range.tMin, &range.period}) {
      *word *= 2.0f;
    }
  }
}
