// The register image: the block shared with the display driver (VO_SharedInfo), from which the
// display driver programs the chip. The client writes the register words and ORs into the
// accumulating words; the display driver clears those after acting on them.
//
// Words up to 0x6c are named VO_SI_* in the escape protocol; the register words from 0x70 on
// are named here. Every offset is a byte offset of a 32-bit word.
#pragma once

#include <cstdint>

#include "escape_protocol.h"

enum : uint32_t {
  VO_RI_CLIP_RIGHT = 0x70,  // clip rectangle, 12.4 fixed point
  VO_RI_CLIP_BOTTOM = 0x74,
  VO_RI_CLIP_LEFT = 0x78,
  VO_RI_CLIP_TOP = 0x7c,
  VO_RI_RASTER_CONTROL = 0x80,
  VO_RI_SIZE = 0x84,              // point size and line width << 11 | pixel-mode word
  VO_RI_TEXTURE_CONTROL = 0x8c,
  VO_RI_BORDER_COLOR = 0x90,      // in the texel format
  VO_RI_ALPHA_BLEND = 0x94,       // colour format, blend control and alpha test
  VO_RI_FOG_COLOR = 0x98,         // R bits 22-29, G 12-19, B 2-9
  VO_RI_ENV_COLOR = 0x9c,         // 10:10:10
  VO_RI_LEVEL_COUNT = 0xac,
  VO_RI_LEVELS = 0xb0,            // VO_MAX_TEXTURE_LEVELS words
  VO_RI_STIPPLE = 0xe0,           // 32 words
  VO_RI_COLOR_WRITE_MASK = 0x160,
  VO_RI_BLEND_A = 0x170,          // blend word A, or the logic-op code
  VO_RI_ANCILLARY_MODE = 0x174,
  VO_RI_BLEND_B = 0x180,
  VO_RI_ANCILLARY_WRITE_MASK = 0x198,
  VO_RI_BITMAP_DEPTH = 0x19c,
  VO_RI_DEPTH_TEST = 0x1a4,
  VO_RI_LAYER_LOGIC_OP = 0x1a8,
  VO_RI_DEPTH_CONTROL = 0x1ac,
  VO_RI_STENCIL_ENABLE = 0x1c0,
  VO_RI_STENCIL_MASK = 0x1c4,
  VO_RI_STENCIL_CONTROL = 0x1c8,
};

// Bit of the depth-control word: pixel writes by escape carry the pixel-depth word.
inline constexpr uint32_t VO_DEPTH_CONTROL_PIXEL_DEPTH = 0x10000;

inline constexpr uint32_t VO_MAX_TEXTURE_LEVELS = 12;
inline constexpr uint32_t VO_STIPPLE_WORDS = 32;

static_assert(VO_RI_LEVELS + 4 * VO_MAX_TEXTURE_LEVELS == VO_RI_STIPPLE);
static_assert(VO_RI_STIPPLE + 4 * VO_STIPPLE_WORDS == VO_RI_COLOR_WRITE_MASK);
static_assert(VO_RI_STENCIL_CONTROL + 4 == VO_SI_IMAGE_END);

// Bits ORed into VO_SI_CHANGE.
enum : uint32_t {
  VO_CHANGE_LAYER_DRAW_BUFFER = 0x08000000,
  VO_CHANGE_MAIN_DRAW_BUFFER = 0x20000000,
  VO_CHANGE_PLANE = 0x80000000,
};

// Bits ORed into VO_SI_ACCUM_D0 besides the dirty word itself.
enum : uint32_t {
  VO_ACCUM_STENCIL_WRITTEN = 0x10000,
  VO_ACCUM_REFRESHED = 0x10000000,
};

// The three dirty words of the hardware state object; each bit names the register group that
// the next update rewrites.
enum : uint32_t {
  VO_D0_CLIP = 0x1,
  VO_D0_RASTER_CONTROL = 0x2,
  VO_D0_SIZE = 0x4,
  VO_D0_TEXTURE_LEVELS = 0x10,
  VO_D0_STIPPLE = 0x20,
  VO_D0_TEXTURE_CONTROL = 0x40,
  VO_D0_BORDER_COLOR = 0x80,
  VO_D0_ALPHA_BLEND = 0x100,
  VO_D0_FOG_COLOR = 0x400,
  VO_D0_ENV_COLOR = 0x4000,
  VO_D0_MARKER = 0x10000,          // copied to the image only
  VO_D0_LAYER_DRAW_BUFFER = 0x08000000,
  VO_D0_MAIN_DRAW_BUFFER = 0x20000000,
  VO_D0_SCISSOR_MARKER = 0x40000000,  // copied to the image only
  VO_D0_PLANE = 0x80000000,
};

enum : uint32_t {
  VO_D1_COLOR_WRITE_MASK = 0x1,
  VO_D1_ALPHA_BLEND = 0x100,
  VO_D1_ANCILLARY_MODE = 0x400,
  VO_D1_BLEND = 0x4000,
};

enum : uint32_t {
  VO_D2_ANCILLARY_WRITE_MASK = 0x2,
  VO_D2_BITMAP_DEPTH = 0x8,
  VO_D2_DEPTH_TEST = 0x80,
  VO_D2_LAYER_LOGIC_OP = 0x200,
  VO_D2_DEPTH_CONTROL = 0x800,
  VO_D2_STENCIL = 0x80000,
};

// The image as the client sees it: one 32-bit word per four bytes, addressed by byte offset.
struct VO_RegisterImage {
  uint32_t words[VO_SI_IMAGE_END / 4];

  uint32_t& at(uint32_t offset) { return words[offset / 4]; }
  uint32_t at(uint32_t offset) const { return words[offset / 4]; }
};
static_assert(sizeof(VO_RegisterImage) == VO_SI_IMAGE_END);
