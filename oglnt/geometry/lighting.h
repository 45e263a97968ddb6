// The lighting records and the lighting chain. A lit vertex runs a short list of stages,
// chosen at validation whenever the lighting state or the modelview changed, so the
// per-vertex path tests no state: each stage handles one fixed case (one normal transform,
// one kind of light, one final colour formula) and works on the current vertex record,
// vo_liveState.lighting and vo_liveState.lightAccum.
//
// Lighting space is object space while the modelview is a similarity (its scale in
// vo_liveState.modelviewScale; the lights, the eye point and the viewer are carried into object
// coordinates at validation), else eye space (every vertex and normal is transformed).
//
// All words are 32 bits. Light colours are unscaled (1.0 = full); the products, the material
// colours and the base colour are scaled by 256. Lighting does not clamp.
#pragma once

#include <bit>
#include <cstdint>

#include "geometry/primitive_sqrt_tables.h"
#include "geometry/vertex.h"  // VO_MaterialBlock, VO_VertexStage

inline constexpr uint32_t VO_LIGHTS = 8;
inline constexpr uint32_t VO_LIGHT_LIST_END = 0xA1A5C077;  // end of the lighting chain
inline constexpr uint32_t VO_VERTEX_STAGES = 12;
inline constexpr uint32_t VO_POWER_TABLE_ENTRIES = 256;
inline constexpr float VO_POWER_NOT_COMPUTED = -1.0f;  // a power-table entry not filled yet

// Count word of the stage list: the count in the low half; in the skip-prologue form it holds
// the count less 2 with this added, and positions 0 and 1 are not run.
inline constexpr uint32_t VO_STAGES_SKIP_PROLOGUE = 0x20000;
inline constexpr uint32_t VO_STAGE_COUNT_MASK = 0xFFFF;
// Position of the normal stage, and of the fused routine of a fused chain.
inline constexpr uint32_t VO_LIGHTING_HOOK_STAGE = 2;

struct VO_Light {
  uint32_t enabled;           // 1 while the light is on
  uint32_t link;              // next light of the lighting chain, or VO_LIGHT_LIST_END
  float diffuseProduct[3];    // R, G, B: light diffuse x material diffuse (x256)
  float specularProduct[3];   // R, G, B: light specular x material specular (x256)
  float ambient[4];           // A, R, G, B
  float diffuse[4];
  float specular[4];
  float diffuseLuminance;     // 0.30 R + 0.59 G + 0.11 B of diffuse (colour-index lighting)
  float specularLuminance;
  float position[4];          // eye space; x, y, z divided by w when w != 0; w = 0 directional
  float lightVector[3];       // lighting space: unit direction towards the light, or position
  float spotVector[3];        // unit spot direction in lighting space
  float halfVector[3];        // directional light, infinite viewer: unit half vector
  float spotDirection[4];     // x, y, z, 0 in eye space
  float spotExponent;         // 0..128
  float spotCutoff;           // degrees; exactly 180 means no spot
  float spotCosCutoff;
  float attenuation[3];       // constant, linear, quadratic
  float spotFactor;           // directional light: the constant spot factor
};
static_assert(sizeof(VO_Light) == 46 * 4);

struct VO_LightingState {
  float baseColor[4];       // A, R, G, B (x256): emission plus the folded ambient terms
  float foldedAmbient[3];   // R, G, B: ambient of the lights whose term is vertex-independent
  uint32_t currentLight;    // the light the next per-light stage handles
  uint32_t firstLight;      // first light of the chain, or VO_LIGHT_LIST_END
  uint32_t localViewer;     // 1 under GL_LIGHT_MODEL_LOCAL_VIEWER
  uint32_t finalStageIndex;  // position of the final colour stage
  VO_VertexStage specularFinalStage;  // final stage of a vertex that received a specular term
  uint32_t fused;           // 1 when a fused routine replaced the chain
  float eyePoint[3];        // the viewer in lighting space
  float normalSign;         // copy of the material's, for the fused routines
  float specularThreshold;  // copy of the material's
  float viewer[3];          // unit vector towards the viewer (per vertex under a local viewer)
};

// Rewritten for every lit vertex. In colour-index mode only the first component of the
// diffuse and specular sums is used.
struct VO_LightAccumulators {
  float ambientSum[3];     // R, G, B
  float diffuseSum[3];
  float specularSum[3];
  float lightNormal[3];    // normal in lighting space times the normal sign
  float lightPosition[3];  // vertex position in lighting space
};

struct VO_StateBlock;

// Fills light `index` of `state` with the GL defaults (light 0 white, the others black).
void VO_InitLightDefaults(VO_StateBlock* state, uint32_t index);
// Sets every entry of one face's power table to VO_POWER_NOT_COMPUTED; done whenever that
// face's shininess changes.
void VO_ResetPowerTable(uint32_t powerTable);

// Validation, in this order, when lighting is on and the lighting state or the modelview
// changed: the lighting-space vectors of the enabled lights, then the stage list.
void VO_SetupLightVectors();
void VO_BuildVertexStages();

// Lights vo_liveState.currentVertex: writes the lit colour into its chip colour words.
void VO_RunVertexStages();
// The stage at position 0: later vertices skip positions 0 and 1 (or go straight to the fused
// routine) until the chain is re-armed.
void VO_EndStagePrologue();
// Makes the next VO_RunVertexStages run the whole chain and recompute the scene colour.
void VO_RearmStagePrologue();

// Fills spotFactor of a directional light; 1 when its cone contains the scene direction.
uint32_t VO_ComputeDirectionalSpotFactor(uint32_t index);

// About the shininess-th root of 1/512: the cosine below which a specular term is skipped.
float VO_SpecularThreshold(float shininess);
// x to the power `exponent`: by multiplication for an integral exponent, else pow.
float VO_PowerForLighting(float x, float exponent);
// The specular factor for the cosine `x` between normal and half vector, from the lazily
// filled power table of the block's face.
float VO_SpecularPower(float x, const VO_MaterialBlock* material);

// About 1/sqrt(x) for x > 0: a table guess and one Newton step.
inline float VO_RsqrtApprox(float x) {
  const uint32_t b = std::bit_cast<uint32_t>(x);
  const uint32_t entry = vo_rsqrtTable[(b >> 17) & 0x7F];
  const uint32_t guess =
      ((entry & 0xFFFF0001u) >> 1) | ((0x5F000000u - ((b & 0x7F800000u) >> 1)) & 0xFF800000u);
  float y = std::bit_cast<float>(guess);
  y = y * (3.0f - x * y * y) * 0.5f;
  return y;
}
