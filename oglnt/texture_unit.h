// The chip's texture unit: programmed from the live texture state of the bound texture, lent
// to the line-stipple texture (a 1-D texture of the 16-bit pattern) while stippled lines draw,
// and given back afterwards.
#pragma once

#include <cstdint>

// Chip words of the unit.
inline constexpr uint32_t VO_TEXTURE_MODE_2D = 0x40000;
inline constexpr uint32_t VO_ENV_MODULATE = 0x8000;  // also GL_REPLACE
inline constexpr uint32_t VO_ENV_DECAL = 0;
inline constexpr uint32_t VO_ENV_BLEND = 0x10000;
inline constexpr uint32_t VO_WRAP_S_CLAMP = 8;
inline constexpr uint32_t VO_WRAP_T_CLAMP = 4;
// Board memory of the line-stipple texture, allocated once per context.
inline constexpr int32_t VO_STIPPLE_TEXTURE_BYTES = 65536;

// The chip format of the bound texture of the dimension (1 or 2): of its level 0's component
// count.
uint32_t VO_BoundTexelFormat(uint32_t dimension);
void VO_ProgramTextureUnit();
void VO_LoadLineStippleTexture();
void VO_BindLineStippleTexture();
// Returns the context's stipple block (state: its live block or its saved copy).
void VO_ReleaseLineStippleTexture(struct VO_Context* context, struct VO_StateBlock* state);
void VO_RestoreTextureUnit();
