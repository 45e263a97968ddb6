// The stages of the lighting chain: the scene colour, the normal stages, one stage per light
// and the final colour stages. Each works on vo_currentVertex through the lighting state and
// the accumulators of the live state block, takes no arguments and tests no lighting state
// that cannot change between vertices: the choice of stages at validation made those tests.
//
// Normal stages name their space (Eye: the modelview carries position and normal into eye
// space; Obj: lighting in object space), their normal scale (Norm: to unit length; Rescale:
// by the inverse of the modelview's uniform scale; neither: the sign only) and their viewer
// (Local: towards the eye point per vertex; Inf: the constant viewer direction).
#pragma once

// The colour before the per-light terms, from the light-model ambient, the folded ambient of
// the lights and the material in use; also takes the material's specular threshold.
void VO_LightSceneColor();

// ---- Normal stages: lighting-space normal and position, viewer, cleared sums ----------------
void VO_LightNormalEyeNormLocal();
void VO_LightNormalEyeNormInf();
void VO_LightNormalEyeLocal();
void VO_LightNormalEyeInf();
void VO_LightNormalObjNormLocal();
void VO_LightNormalObjNormInf();
void VO_LightNormalObjLocal();
void VO_LightNormalObjInf();
void VO_LightNormalObjRescaleLocal();
void VO_LightNormalObjRescaleInf();

// ---- Per-light stages: the terms of the light in currentLight, which they advance -----------
// Positional lights. Atten: distance attenuation; Spot: a spot cone; NoAmb: the light's
// ambient is zero; Ambient: the light adds only its (attenuated, spotted) ambient term; no
// Atten and no Spot: the ambient was folded into the scene colour at validation.
void VO_LightPosAttenSpotLocal();
void VO_LightPosAttenSpotInf();
void VO_LightPosAttenSpotNoAmbLocal();
void VO_LightPosAttenSpotNoAmbInf();
void VO_LightPosAttenSpotAmbient();
void VO_LightPosAttenLocal();
void VO_LightPosAttenInf();
void VO_LightPosAttenNoAmbLocal();
void VO_LightPosAttenNoAmbInf();
void VO_LightPosAttenAmbient();
void VO_LightPosSpotLocal();
void VO_LightPosSpotInf();
void VO_LightPosLocal();
void VO_LightPosInf();
// Directional lights: the constant spot factor; Inf uses the light's half vector.
void VO_LightDirLocal();
void VO_LightDirInf();

// ---- Final colour stages: the sums times the material, plus the scene colour ----------------
// The specular forms run only for a vertex that received a specular term and put the plain
// form back into the final position after themselves.
void VO_LightFinalFull();  // also the only final stage in colour-index mode
void VO_LightFinalAmbientDiffuse();
void VO_LightFinalDiffuseSpecular();
void VO_LightFinalDiffuse();
