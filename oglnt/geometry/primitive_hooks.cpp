#include "geometry/primitive_hooks.h"

#include <algorithm>
#include <cmath>

#include "geometry/vertex_packets.h"

namespace {

constexpr float kFogScale = 255.0f;

// The colour words a packet carries: a flat polygon takes the colour of its first vertex.
const float* ColorOf(bool flat) {
  VO_StateBlock& s = vo_liveState;
  return flat && s.beginMode == GL_POLYGON ? s.vertexSlots[0].chip.color
                                           : s.currentVertex->chip.color;
}

uint32_t AliasOf(bool flat) {
  return flat ? VO_REG_FLAT_ALIAS : 0;
}

// Flat shading lights only the vertex whose colour the primitive shows.
void Light(bool flat) {
  const VO_StateBlock& s = vo_liveState;
  if (!flat || s.currentDescriptor->provoking != 0 || s.beginMode == GL_POINTS) {
    VO_LightVertex();
  }
}

void LightWhenOn(bool flat) {
  if ((vo_liveState.stateFlags & VO_SF_LIGHTING) != 0) Light(flat);
}

void FogWhenOn(VO_Vertex* vertex) {
  VO_StateBlock& s = vo_liveState;
  if ((s.stateFlags & VO_SF_FOG) != 0) s.fogHook(vertex);
}

// The fog word of a fogged packet: linear fog straight from the window depth in the slot, or
// the fog hook's factor.
float FogWord(const uint32_t* slot) {
  VO_StateBlock& s = vo_liveState;
  if ((s.rasterFlags & VO_RF_FAST_FOG) != 0) {
    const float z = VO_FloatOf(slot[VO_SLOT_FOG_KICK - 1]);
    const float distance = std::fabs((z - s.fogDepthOffset) * s.fogDepthScale);
    return (s.fogEnd - distance) * s.fogLinearScale * kFogScale;
  }
  s.fogHook(s.currentVertex);
  return s.currentVertex->chip.fog;
}

// The coordinate test of the texture range: offset coordinates against the bounds, compared as
// signed integers of their bit patterns (the lower bounds are never negative).
bool InRange(const VO_TexRange& range, float s, float t) {
  const auto bits = [](float value) { return std::bit_cast<int32_t>(value); };
  const int32_t sb = bits(range.sOffset + s);
  const int32_t tb = bits(range.tOffset + t);
  return bits(range.sMin) <= sb && sb <= bits(range.sMax) && bits(range.tMin) <= tb &&
         tb <= bits(range.tMax);
}

float FoldIntoRange(float c, float offset, float low, float high, float period) {
  const float shifted = offset + c;
  return shifted < low || shifted > high ? c - std::trunc(c / period) * period : c;
}

// The identity texture matrix: s and t as given, the range widened while it has doublings
// left (each one lowers the budget that every slot's level-of-detail word carries), beyond
// that folded by whole periods.
void IdentityTexCoords(VO_Vertex* vertex) {
  VO_StateBlock& s = vo_liveState;
  VO_TexRange& range = s.texRange;
  float cs = vertex->texCoord[0];
  float ct = vertex->texCoord[1];
  while (!InRange(range, cs, ct) && range.budget > 0) {
    --range.budget;
    for (VO_Vertex& slot : s.vertexSlots) slot.chip.lod = static_cast<uint32_t>(range.budget);
    range.scale *= 0.5f;
    for (float* word : {&range.sOffset, &range.tOffset, &range.sMax, &range.tMax, &range.sMin,
                        &range.tMin, &range.period}) {
      *word *= 2.0f;
    }
  }
  if (!InRange(range, cs, ct)) {
    cs = FoldIntoRange(cs, range.sOffset, range.sMin, range.sMax, range.period);
    ct = FoldIntoRange(ct, range.tOffset, range.tMin, range.tMax, range.period);
  }
  vertex->chip.chipS = cs;
  vertex->chip.chipT = ct;
}

void TexCoords(VO_Vertex* vertex, const uint32_t* slot) {
  VO_StateBlock& s = vo_liveState;
  if ((s.rasterFlags & VO_RF_TEX_IDENTITY) != 0) {
    IdentityTexCoords(vertex);
    return;
  }
  VO_GetSlotWindow(slot + VO_SLOT_TEX_KICK, vertex->chip.window);
  s.texCoordHook();
}

// The textured packet: s, t, level of detail, three unused registers, fog, colour, x, y, z,
// kick.
void PutTexturedPacket(uint32_t registerAddress, uint32_t kick, const float* color) {
  VO_StateBlock& s = vo_liveState;
  uint32_t* slot = s.cmdWrite;
  const VO_Vertex* vertex = s.currentVertex;
  slot[1] = VO_WordOf(vertex->chip.chipS * s.texRange.scale);
  slot[2] = VO_WordOf(vertex->chip.chipT * s.texRange.scale);
  slot[3] = vertex->chip.lod;
  std::fill_n(slot + 4, 3, 0u);
  slot[7] = VO_WordOf(vertex->chip.fog);
  VO_PutFloats(slot + 8, color, 4);
  slot[VO_SLOT_TEX_KICK] = kick;
  VO_AppendPacketHeader(slot + 1, registerAddress, VO_SLOT_TEX_WORDS);
}

// The fogged packet: fog, colour, x, y, z, kick.
void PutFoggedPacket(uint32_t registerAddress, uint32_t kick, uint32_t fogWord,
                     const float* color) {
  uint32_t* slot = vo_liveState.cmdWrite;
  slot[1] = fogWord;
  VO_PutFloats(slot + 2, color, 4);
  slot[VO_SLOT_FOG_KICK] = kick;
  VO_AppendPacketHeader(slot + 1, registerAddress, VO_SLOT_FOG_WORDS);
}

void EmitColor(uint32_t registerSet, uint32_t kick, bool flat) {
  uint32_t* slot = vo_liveState.cmdWrite;
  VO_PutFloats(slot + 1, ColorOf(flat), 4);
  slot[VO_SLOT_PLAIN_KICK] = kick;
  VO_AppendPacketHeader(slot + 1, registerSet + AliasOf(flat) + VO_SLOT_PLAIN_FIRST,
                        VO_SLOT_PLAIN_WORDS);
}

void EmitFogColor(uint32_t registerSet, uint32_t kick, bool flat) {
  LightWhenOn(flat);
  const uint32_t fog = VO_WordOf(FogWord(vo_liveState.cmdWrite));
  PutFoggedPacket(registerSet + AliasOf(flat) + VO_SLOT_FOG_FIRST, kick, fog, ColorOf(flat));
}

void EmitTextured(uint32_t registerSet, uint32_t kick, bool flat) {
  VO_StateBlock& s = vo_liveState;
  LightWhenOn(flat);
  FogWhenOn(s.currentVertex);
  TexCoords(s.currentVertex, s.cmdWrite);
  PutTexturedPacket(registerSet + AliasOf(flat) + VO_SLOT_TEX_FIRST, kick, ColorOf(flat));
}

}  // namespace

void VO_EmitColorSmooth(uint32_t registerSet, uint32_t kick) {
  EmitColor(registerSet, kick, false);
}

void VO_EmitColorFlat(uint32_t registerSet, uint32_t kick) {
  EmitColor(registerSet, kick, true);
}

void VO_EmitLitColorSmooth(uint32_t registerSet, uint32_t kick) {
  Light(false);
  EmitColor(registerSet, kick, false);
}

void VO_EmitLitColorFlat(uint32_t registerSet, uint32_t kick) {
  Light(true);
  EmitColor(registerSet, kick, true);
}

void VO_EmitFogColorSmooth(uint32_t registerSet, uint32_t kick) {
  EmitFogColor(registerSet, kick, false);
}

void VO_EmitFogColorFlat(uint32_t registerSet, uint32_t kick) {
  EmitFogColor(registerSet, kick, true);
}

void VO_EmitFogColorPoints(uint32_t registerSet, uint32_t kick) {
  VO_StateBlock& s = vo_liveState;
  VO_Vertex* vertex = s.currentVertex;
  LightWhenOn(false);
  s.fogHook(vertex);
  const float f = std::clamp(vertex->chip.fog / kFogScale, 0.0f, 1.0f);
  float color[4] = {vertex->chip.color[0]};
  for (uint32_t i = 1; i < 4; ++i)
    color[i] = f * vertex->chip.color[i] + (1.0f - f) * s.fogColor[i];
  // Chip fog is off while the colour carries it.
  PutFoggedPacket(registerSet + VO_SLOT_FOG_FIRST, kick, 0, color);
}

void VO_EmitTexturedSmooth(uint32_t registerSet, uint32_t kick) {
  EmitTextured(registerSet, kick, false);
}

void VO_EmitTexturedFlat(uint32_t registerSet, uint32_t kick) {
  EmitTextured(registerSet, kick, true);
}

// The texel replaces the colour: white, with the vertex alpha only where the bound texture
// leaves alpha to the vertex.
void VO_EmitTexturedReplace(uint32_t registerSet, uint32_t kick) {
  VO_StateBlock& s = vo_liveState;
  VO_Vertex* vertex = s.currentVertex;
  if ((s.stateFlags & VO_SF_LIGHTING) != 0) vertex->chip.color[0] = vertex->material->diffuse[0];
  FogWhenOn(vertex);
  TexCoords(vertex, s.cmdWrite);
  float color[4] = {VO_COLOR_ONE, VO_COLOR_ONE, VO_COLOR_ONE, VO_COLOR_ONE};
  if ((s.rasterFlags & VO_RF_TEXTURE_VERTEX_ALPHA) != 0) {
    color[0] = ColorOf((s.stateFlags & VO_SF_FLAT) != 0)[0];
  }
  PutTexturedPacket(registerSet + VO_SLOT_TEX_FIRST + s.flatColorOffset, kick, color);
}

const VO_PrimitiveHook vo_primitiveHookTable[VO_PRIMITIVE_HOOKS] = {
    VO_EmitTexturedSmooth, VO_EmitTexturedFlat,  VO_EmitTexturedReplace, VO_EmitTexturedReplace,
    VO_EmitFogColorSmooth, VO_EmitFogColorFlat,  VO_EmitColorSmooth,     VO_EmitColorFlat,
    VO_EmitLitColorSmooth, VO_EmitLitColorFlat,
};
