// The primitive hooks of the hardware path: called by a vertex hook once it has written the
// vertex's window x, y and z into the three words before the kick word of the current slot,
// each completes the vertex packet (header, attribute words, kick) for the register set and
// kick value it is given. None moves `cmdWrite` or checks the buffer space: the vertex hook
// does both.
#pragma once

#include <cstdint>

#include "geometry/vertex.h"

void VO_EmitTexturedSmooth(uint32_t registerSet, uint32_t kick);
void VO_EmitTexturedFlat(uint32_t registerSet, uint32_t kick);
void VO_EmitTexturedReplace(uint32_t registerSet, uint32_t kick);  // GL_REPLACE, or decal on RGB
void VO_EmitFogColorSmooth(uint32_t registerSet, uint32_t kick);
void VO_EmitFogColorFlat(uint32_t registerSet, uint32_t kick);
void VO_EmitColorSmooth(uint32_t registerSet, uint32_t kick);
void VO_EmitColorFlat(uint32_t registerSet, uint32_t kick);
void VO_EmitLitColorSmooth(uint32_t registerSet, uint32_t kick);
void VO_EmitLitColorFlat(uint32_t registerSet, uint32_t kick);
// For GL_POINTS with fog: the fog is blended into the colour here, chip fog being off.
void VO_EmitFogColorPoints(uint32_t registerSet, uint32_t kick);

// The hooks by the state they serve, as the validation picks them.
enum : uint32_t {
  VO_HOOK_TEXTURED_SMOOTH = 0,
  VO_HOOK_TEXTURED_FLAT = 1,
  VO_HOOK_TEXTURED_REPLACE_SMOOTH = 2,
  VO_HOOK_TEXTURED_REPLACE_FLAT = 3,
  VO_HOOK_FOG_SMOOTH = 4,
  VO_HOOK_FOG_FLAT = 5,
  VO_HOOK_COLOR_SMOOTH = 6,
  VO_HOOK_COLOR_FLAT = 7,
  VO_HOOK_LIT_SMOOTH = 8,
  VO_HOOK_LIT_FLAT = 9,
  VO_PRIMITIVE_HOOKS = 10,
};
extern const VO_PrimitiveHook vo_primitiveHookTable[VO_PRIMITIVE_HOOKS];
