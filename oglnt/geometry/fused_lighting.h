// Fused lighting: the frequent lighting set-ups (object-space lighting, any number of lights
// of one kind without attenuation or spot) lit by one routine per vertex in place of the
// stage chain. A fused routine works from light-times-material products computed once per
// material change and writes the final colour itself.
//
// Routine names: Diffuse without specular, Specular with it; the digit is the routine's entry
// in vo_fusedLightingTable. The Alt forms always normalise the normal and replace their entry
// while GL_NORMALIZE is on.
#pragma once

#include "geometry/lighting.h"

inline constexpr uint32_t VO_FUSED_LIGHTING_ROUTINES = 12;

// [0..3] by directional + 2 x single light; [4..11] by 4 + infinite viewer + 2 x directional
// + 4 x single light.
extern const VO_VertexStage vo_fusedLightingTable[VO_FUSED_LIGHTING_ROUTINES];

// Replaces a just-built chain by a three-position fused chain when its stages allow it.
void VO_FuseVertexStages();

// The scene colour and the light-times-material products of the chain's lights.
void VO_PremultiplyLightMaterial();

// Position 1 of a fused chain: the scene colour and the material copies of the lighting
// state (Scaled), or the scene colour alone (Single, the chain without lights).
void VO_LightSceneColorScaled();
void VO_LightSceneColorSingle();

// ---- The fused routines -------------------------------------------------------------------
void VO_LightFusedBaseColor();  // no light: the scene colour
void VO_LightFusedDiffuse0();     // positional lights
void VO_LightFusedDiffuse1();     // directional lights, the normal as it is
void VO_LightFusedDiffuse1Alt();
void VO_LightFusedDiffuse2();     // one positional light, always normalised
void VO_LightFusedDiffuse3();     // one directional light
void VO_LightFusedDiffuse3Alt();
void VO_LightFusedSpecular0();    // positional lights, local viewer
void VO_LightFusedSpecular1();    // positional lights, infinite viewer
void VO_LightFusedSpecular2();    // directional lights, local viewer
void VO_LightFusedSpecular3();    // directional lights, the lights' half vectors
void VO_LightFusedSpecular3Alt();
void VO_LightFusedSpecular4();    // one positional light, local viewer
void VO_LightFusedSpecular5();    // one positional light, infinite viewer
void VO_LightFusedSpecular6();    // one directional light, local viewer
void VO_LightFusedSpecular7();    // one directional light, its half vector
void VO_LightFusedSpecular7Alt();
