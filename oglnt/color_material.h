// Colour material: while GL_COLOR_MATERIAL is on, every colour command copies the current
// colour into the material components of the current vertex that glColorMaterial names, by
// one call of vo_colorMaterialHook. The hook is chosen once per glColorMaterial, glEnable or
// validation, never per colour.
#pragma once

#include "gl11.h"

// Slot 138. Refused between glBegin and glEnd; marks its change item before it checks the
// face and mode.
void VO_ColorMaterial(GLenum face, GLenum mode);

// Installs the candidate hooks of the current face and mode (none while GL_COLOR_MATERIAL is
// off), chooses the active one and applies the current colour with it at once.
void VO_UpdateColorMaterial();

// The active hook: the single-light form while exactly one light is in the lighting chain and
// lighting is one-sided, else the general form.
void VO_SelectColorMaterialHook();

// ---- The hooks: the current colour into the named components of the current vertex ---------
// The general forms mark the lighting constants stale.
void VO_ColorMaterialFrontAmbient();
void VO_ColorMaterialFrontDiffuse();
void VO_ColorMaterialFrontSpecular();
void VO_ColorMaterialFrontEmission();
void VO_ColorMaterialFrontAmbientAndDiffuse();
void VO_ColorMaterialBackAmbient();
void VO_ColorMaterialBackDiffuse();
void VO_ColorMaterialBackSpecular();
void VO_ColorMaterialBackEmission();
void VO_ColorMaterialBackAmbientAndDiffuse();
void VO_ColorMaterialFrontAndBackAmbient();
void VO_ColorMaterialFrontAndBackDiffuse();
void VO_ColorMaterialFrontAndBackSpecular();
void VO_ColorMaterialFrontAndBackEmission();
void VO_ColorMaterialFrontAndBackAmbientAndDiffuse();
// The single-light forms keep the values the fused single-light routines read current
// themselves (the scene colour, the light's diffuse product) instead of marking them stale.
void VO_ColorMaterialFrontAmbientScene();
void VO_ColorMaterialFrontDiffuseScene();
void VO_ColorMaterialFrontAmbientAndDiffuseScene();
