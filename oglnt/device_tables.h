// GL values to the chip codes the hardware state object stores. Each lookup answers
// VO_NO_CODE for a value outside its table; the GL state code validates before it asks.
#pragma once

#include <cstdint>

#include "gl11.h"

inline constexpr uint32_t VO_NO_CODE = 0xffffffff;

// Codes the driver sends without a lookup.
inline constexpr uint32_t VO_LOGIC_OP_COPY = 0x03030303;  // GL_COPY in all four bytes
inline constexpr uint32_t VO_BLEND_SOURCE_ONE = 2;        // blending off: GL_ONE, GL_ZERO
inline constexpr uint32_t VO_BLEND_DEST_ZERO = 0;

// Compare functions GL_NEVER..GL_ALWAYS. The reversed depth codes serve a depth range whose
// near value is greater than its far value.
uint32_t VO_AlphaFuncCode(GLenum function);
uint32_t VO_DepthFuncCode(GLenum function, bool reversedRange);
uint32_t VO_StencilFuncCode(GLenum function);

// Stencil operations GL_ZERO, GL_KEEP, GL_INVERT, GL_REPLACE, GL_INCR, GL_DECR, placed in the
// field of each of the three cases.
uint32_t VO_StencilFailCode(GLenum operation);
uint32_t VO_StencilDepthFailCode(GLenum operation);
uint32_t VO_StencilPassCode(GLenum operation);

// Logic operations GL_CLEAR..GL_SET: the operation number in each of the four bytes.
uint32_t VO_LogicOpCode(GLenum operation);

// Blend factors; a factor the chip cannot take on that side has no code.
uint32_t VO_BlendSourceCode(GLenum factor);
uint32_t VO_BlendDestCode(GLenum factor);

// Draw-buffer codes VO_DRAW_FRONT, VO_DRAW_BACK, VO_DRAW_BOTH for a glDrawBuffer mode; a back
// buffer falls to the front one in a single-buffered pixel format.
uint32_t VO_DrawBufferCode(GLenum mode, bool doubleBuffered);

// Texture-unit words.
uint32_t VO_WrapSWord(GLenum wrap);         // GL_CLAMP 8, GL_REPEAT 0
uint32_t VO_WrapTWord(GLenum wrap);         // GL_CLAMP 4, GL_REPEAT 0
uint32_t VO_EnvModeWord(GLenum mode);       // GL_MODULATE and GL_REPLACE 0x8000, GL_DECAL 0,
                                            // GL_BLEND 0x10000
uint32_t VO_TextureDimensionWord(GLenum target);  // GL_TEXTURE_2D 0x40000, GL_TEXTURE_1D 0
