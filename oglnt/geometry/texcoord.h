// The per-vertex texture words of the vertex packets: the chip's s and t from the current (or
// generated) texture coordinates through the texture matrix, kept inside the range the chip
// takes by an adaptive coordinate scale, and the level-of-detail word computed once per
// primitive. The validation at glBegin installs the routines; the emitters, the batch path,
// the clipper and the assembly routines call them through the hook words.
#pragma once

#include <cstdint>

#include "geometry/render_hooks.h"
#include "texture_state.h"

// Installs the texture-coordinate hook and the generation hooks for the current texture
// matrix and generation state.
void VO_PickTexCoordRoutines();
// Stores the generation routine of one coordinate (by its record's mode) into its hook slot;
// an unknown mode leaves the slot as it is.
void VO_PickTexGenRoutine(const VO_TexGenCoord* coordinate, uint32_t genBit, VO_TexGenHook* slot);

// Generation routines: the generated coordinate of the current record.
float VO_TexGenObjectLinear(const VO_TexGenCoord* coordinate);
float VO_TexGenEyeLinear(const VO_TexGenCoord* coordinate);
float VO_TexGenSphereS(const VO_TexGenCoord* coordinate);
float VO_TexGenSphereT(const VO_TexGenCoord* coordinate);
float VO_TexGenSphereTReuse(const VO_TexGenCoord* coordinate);  // after S of the same vertex
// The reflection vector and sphere-map factor of the current record, into sphereMap.
void VO_ComputeSphereReflection();

// Texture-coordinate hooks: chipS, chipT and lod of the current record. The "1" forms serve
// one-dimensional texturing and leave chipT at 0.
void VO_TexCoordIdentity2();
void VO_TexCoordIdentity1();
void VO_TexCoordAffine2();
void VO_TexCoordAffine1();
void VO_TexCoordProjective2();
void VO_TexCoordProjective1();
void VO_TexCoordTexGen();

// Brings chip coordinates into the range of the texture range, widening it while doublings
// are left, else reducing them by whole periods.
void VO_FitTexRange(float* chipS, float* chipT);

// Level-of-detail hooks: the lod word of the current record from the vertex slots.
void VO_TexLodLineAffine();
void VO_TexLodLinePersp();
void VO_TexLodPolygonAffine();
void VO_TexLodPolygonPersp();

// Table square root for x >= 0 (seven mantissa bits, no refinement).
float VO_SqrtApprox(float x);
