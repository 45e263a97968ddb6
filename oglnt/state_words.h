// The four summary words of the live state block, bit by bit, and the layout of the attribute
// change mask. The fast paths test these bits instead of the GL state records: every setter
// that changes what a bit summarises keeps the bit in step.
#pragma once

#include <cstdint>

// ---- vo_stateFlags --------------------------------------------------------------------------

inline constexpr uint32_t VO_SF_EVERY_VERTEX = 0x1;   // repeated vertices reach the vertex hook
inline constexpr uint32_t VO_SF_LIGHT_STALE = 0x2;    // lighting constants changed since last lit
inline constexpr uint32_t VO_SF_LIGHTING = 0x8;       // GL_LIGHTING
inline constexpr uint32_t VO_SF_NORMALIZE = 0x10;     // GL_NORMALIZE
inline constexpr uint32_t VO_SF_CULL_FACE = 0x20;     // GL_CULL_FACE
inline constexpr uint32_t VO_SF_COLOR_MATERIAL = 0x40;  // GL_COLOR_MATERIAL
inline constexpr uint32_t VO_SF_SCISSOR_TEST = 0x80;  // GL_SCISSOR_TEST
inline constexpr uint32_t VO_SF_BATCH_LOOP = 0x100;   // a loop or polygon vertex took the batch path
inline constexpr uint32_t VO_SF_FOG = 0x200;          // GL_FOG
inline constexpr uint32_t VO_SF_LINE_STIPPLE = 0x400;  // GL_LINE_STIPPLE
inline constexpr uint32_t VO_SF_PERSPECTIVE = 0x800;  // the projection is perspective
inline constexpr uint32_t VO_SF_TEXTURING = 0x1000;   // a texture target on, or textured feedback
inline constexpr uint32_t VO_FLAG_SOFTWARE_RASTER = 0x2000;
inline constexpr uint32_t VO_SF_RESTART_STIPPLE = 0x4000;  // primitive assembly started
inline constexpr uint32_t VO_SF_COLOR_INDEX = 0x8000;  // vertex colours are colour indexes
inline constexpr uint32_t VO_SF_FACING = 0x10000;      // facing must be known
inline constexpr uint32_t VO_SF_FACE_CULLED = 0x20000;  // state of the current face
inline constexpr uint32_t VO_SF_FACE_FILL = 0x40000;
inline constexpr uint32_t VO_SF_FACE_POINT = 0x80000;
inline constexpr uint32_t VO_SF_FACING_PIVOT = 0x100000;  // GL_TRIANGLE_FAN, GL_QUADS, GL_POLYGON
inline constexpr uint32_t VO_SF_FLAT = 0x200000;          // GL_FLAT shading
inline constexpr uint32_t VO_SF_LIGHT_FUSED = 0x400000;   // a fused routine alone lights a vertex
inline constexpr uint32_t VO_SF_TEX_MODULATE = 0x800000;  // texture environment GL_MODULATE
inline constexpr uint32_t VO_SF_REJECTING = 0x1000000;    // a trivial-reject probe is installed
inline constexpr uint32_t VO_SF_FACE_SMOOTH = 0x2000000;  // anti-aliasing for the current face
inline constexpr uint32_t VO_SF_IN_BEGIN = 0x4000000;     // between glBegin and glEnd
inline constexpr uint32_t VO_SF_NO_SLOT_PACKETS = 0x8000000;
inline constexpr uint32_t VO_SF_HW_VERTICES = 0x10000000;
inline constexpr uint32_t VO_SF_PROJECTIVE_MODELVIEW = 0x40000000;
inline constexpr uint32_t VO_SF_ASSEMBLY = 0x80000000;

// ---- vo_rasterFlags -------------------------------------------------------------------------

inline constexpr uint32_t VO_RF_DEPTH_TEST = 0x1;      // GL_DEPTH_TEST
inline constexpr uint32_t VO_RF_POINT_SMOOTH = 0x4;    // GL_POINT_SMOOTH
inline constexpr uint32_t VO_RF_LINE_SMOOTH = 0x8;     // GL_LINE_SMOOTH
inline constexpr uint32_t VO_RF_POLYGON_SMOOTH = 0x10;  // GL_POLYGON_SMOOTH
inline constexpr uint32_t VO_RF_BATCH_FLUSH = 0x40;    // the batch path may process a primitive
inline constexpr uint32_t VO_RF_POLYGON_STIPPLE = 0x80;  // GL_POLYGON_STIPPLE
inline constexpr uint32_t VO_FLAG_SW_BEGIN = 0x100;
inline constexpr uint32_t VO_RF_TEX_IDENTITY = 0x200;  // identity texture matrix routines
inline constexpr uint32_t VO_RF_FAST_FOG = 0x400;      // linear fog from the window depth
inline constexpr uint32_t VO_RF_TEX_LOD = 0x800;       // level of detail per primitive
inline constexpr uint32_t VO_RF_POLYGON_OFFSET_POINT = 0x1000;
inline constexpr uint32_t VO_RF_POLYGON_OFFSET_LINE = 0x2000;
inline constexpr uint32_t VO_RF_POLYGON_OFFSET_FILL = 0x4000;
inline constexpr uint32_t VO_RF_FAST_VERTEX = 0x10000;   // entry stubs call the vertex routines
inline constexpr uint32_t VO_RF_STATE_RELOAD = 0x40000;  // texture-unit reload and flush due
inline constexpr uint32_t VO_RF_HOLD_DEVICE = 0x100000;  // bracket submits and pixel escapes
inline constexpr uint32_t VO_RF_TEXTURE_VERTEX_ALPHA = 0x200000;  // the texel leaves alpha alone
inline constexpr uint32_t VO_FLAG_SOFTWARE_PATH = 0x400000;
inline constexpr uint32_t VO_RF_CHANNEL_CAPABILITY1 = 0x800000;  // channel capability flag 1
inline constexpr uint32_t VO_RF_32BIT_TEXELS = 0x2000000;  // channel capability flag 2
inline constexpr uint32_t VO_RF_TEXTURE_Q = 0x4000000;     // the device's texture-active flag
inline constexpr uint32_t VO_RF_DEPTH_REVERSED = 0x8000000;  // reversal by the depth function
inline constexpr uint32_t VO_RF_CLOSING_EDGE = 0x10000000;  // the call closes a loop or polygon
inline constexpr uint32_t VO_RF_PROBED = 0x20000000;        // a vertex hook handled the vertex
inline constexpr uint32_t VO_RF_SOFTWARE_POINT_FOG = 0x40000000;

// ---- vo_frameFlags --------------------------------------------------------------------------
// 0x2 (VO_FLAG_BLEND_EMULATION) and 0x4 (VO_FLAG_CHIP_DREW, set by enabling blending, glClear,
// validation and context initialisation) are named with the blend hook in context_hooks.h.

inline constexpr uint32_t VO_FF_BLEND = 0x1;               // GL_BLEND
inline constexpr uint32_t VO_FF_STIPPLE_TEXTURE = 0x8;     // line stipple drawn as a texture
inline constexpr uint32_t VO_FF_CHIP_POLYGON_STIPPLE = 0x10;  // as last sent to the device
inline constexpr uint32_t VO_FF_MARKED_SUBMIT = 0x20;      // submit with the marked escape
inline constexpr uint32_t VO_FF_LINE_BIAS = 0x40;          // line bias in the viewport centre

// ---- vo_dirtyFlags: groups of state that changed since the last validation -------------------

inline constexpr uint32_t VO_DIRTY_FACES = 0x1;  // polygon mode, cull and front face, two-sided
inline constexpr uint32_t VO_DIRTY_VIEWPORT = 0x2;  // viewport and window bounds
inline constexpr uint32_t VO_DIRTY_DEPTH_RANGE = 0x4;
inline constexpr uint32_t VO_DIRTY_PROJECTION = 0x8;
inline constexpr uint32_t VO_DIRTY_MODELVIEW = 0x10;  // also polygon offset
inline constexpr uint32_t VO_DIRTY_TEXTURE_MATRIX = 0x20;  // also texture-coordinate generation
inline constexpr uint32_t VO_DIRTY_RASTER_MODES = 0x40;
inline constexpr uint32_t VO_DIRTY_LIGHTING = 0x80;
inline constexpr uint32_t VO_DIRTY_FOG = 0x100;
inline constexpr uint32_t VO_DIRTY_TEXTURE_STATE = 0x200;
inline constexpr uint32_t VO_DIRTY_CLIP_PLANES = 0x400;
inline constexpr uint32_t VO_DIRTY_POINT_LINE = 0x800;  // sizes, smoothing, polygon stipple
inline constexpr uint32_t VO_DIRTY_PENDING_OUTPUT = 0x1000;  // output for the chip is queued
inline constexpr uint32_t VO_DIRTY_WHOLE_STATE = 0x2000;
inline constexpr uint32_t VO_DIRTY_DEVICE = 0x4000;     // the hardware state object changed
inline constexpr uint32_t VO_DIRTY_SCISSOR = 0x8000;    // also polygon offset
inline constexpr uint32_t VO_DIRTY_BLEND = 0x10000;     // only makes the next glBegin validate
inline constexpr uint32_t VO_DIRTY_LINE_STIPPLE = 0x20000;  // the pattern

// What a new context must validate first (software state and everything it feeds), and what
// make-current marks.
inline constexpr uint32_t VO_DIRTY_NEW_CONTEXT = 0x27e0;
inline constexpr uint32_t VO_DIRTY_MAKE_CURRENT = VO_DIRTY_WHOLE_STATE | VO_DIRTY_TEXTURE_STATE;

// ---- vo_attribChangeMask ----------------------------------------------------------------------
// Word 0 holds the bit of the current attribute-stack level (1 in a new context); words 1-149
// are change items into which every setter ORs word 0.

inline constexpr uint32_t VO_ATTRIB_CHANGE_WORDS = 150;
inline constexpr uint32_t VO_ATTRIB_LEVEL_WORD = 0;
inline constexpr uint32_t VO_ATTRIB_FIRST_ITEM = 1;
inline constexpr uint32_t VO_ATTRIB_BOTTOM_LEVEL = 1;

// The change items, one numbering for every setter, the enable table, the matrix commands and
// the attribute stack. A light's parameter g (0 ambient, 1 diffuse,
// 2 specular, 3 position, 4-6 the attenuations, 7 spot direction, 8 spot exponent, 9 spot
// cutoff) of light i is item VO_ITEM_LIGHT_PARAMETERS + 8 g + i.
enum : uint32_t {
  VO_ITEM_CURRENT_COLOR = 1,
  VO_ITEM_EDGE_FLAG = 2,
  VO_ITEM_NORMAL = 3,
  VO_ITEM_TEX_COORD = 4,
  VO_ITEM_INDEX = 5,
  VO_ITEM_POINT = 6,
  VO_ITEM_LINE = 7,  // width and stipple
  VO_ITEM_CULL_FACE = 8,
  VO_ITEM_FRONT_FACE = 9,
  VO_ITEM_POLYGON_MODE = 10,
  VO_ITEM_SHADE_MODEL = 11,
  VO_ITEM_COLOR_MATERIAL = 12,
  VO_ITEM_MATERIAL_INDEXES = 13,
  VO_ITEM_MATERIAL_AMBIENT = 14,
  VO_ITEM_MATERIAL_DIFFUSE = 15,
  VO_ITEM_MATERIAL_SPECULAR = 16,
  VO_ITEM_MATERIAL_EMISSION = 17,
  VO_ITEM_MATERIAL_SHININESS = 18,
  VO_ITEM_MATERIAL = 19,  // any material parameter of either face
  VO_ITEM_LIGHT_MODEL_AMBIENT = 20,
  VO_ITEM_LIGHT_MODEL_LOCAL_VIEWER = 21,
  VO_ITEM_LIGHT_MODEL_TWO_SIDE = 22,
  VO_ITEM_LIGHT_PARAMETERS = 23,
  VO_ITEM_LIGHT = 103,  // any light parameter
  VO_ITEM_CLEAR_DEPTH = 104,
  VO_ITEM_DEPTH_FUNC = 105,
  VO_ITEM_STENCIL_FUNC = 107,
  VO_ITEM_STENCIL_OP = 108,
  VO_ITEM_STENCIL_WRITE_MASK = 109,
  VO_ITEM_CLEAR_STENCIL = 110,
  VO_ITEM_VIEWPORT = 111,
  VO_ITEM_DEPTH_RANGE = 112,
  VO_ITEM_SCISSOR = 113,
  VO_ITEM_MATRIX_MODE = 114,
  VO_ITEM_CLIP_PLANE = 115,
  VO_ITEM_DRAW_BUFFER = 116,
  VO_ITEM_WRITE_MASKS = 117,  // colour and index write masks
  VO_ITEM_CLEAR_COLOR = 118,
  VO_ITEM_CLEAR_INDEX = 119,
  VO_ITEM_LOGIC_OP = 120,
  VO_ITEM_ALPHA_FUNC = 121,
  VO_ITEM_BLEND_FUNC = 122,
  VO_ITEM_FOG_COLOR = 123,
  VO_ITEM_FOG_INDEX = 124,
  VO_ITEM_FOG_DENSITY = 125,
  VO_ITEM_FOG_START = 126,
  VO_ITEM_FOG_END = 127,
  VO_ITEM_FOG_MODE = 128,
  VO_ITEM_TEX_GEN = 129,
  VO_ITEM_TEX_BORDER_COLOR = 130,
  VO_ITEM_TEX_MIN_FILTER = 131,
  VO_ITEM_TEX_MAG_FILTER = 132,
  VO_ITEM_TEX_WRAP = 133,
  VO_ITEM_TEX_PARAMETERS = 134,  // any texture parameter
  VO_ITEM_TEX_ENV_MODE = 135,
  VO_ITEM_TEX_ENV_COLOR = 136,
  VO_ITEM_RASTER_POS = 137,
  VO_ITEM_POINT_SMOOTH_ENABLE = 138,
  VO_ITEM_LINE_ENABLES = 139,     // line smooth and line stipple
  VO_ITEM_POLYGON_ENABLES = 140,  // polygon smooth and cull face
  VO_ITEM_LIGHT_ENABLES = 141,    // colour material and the lights
  VO_ITEM_FOG_ENABLE = 142,
  VO_ITEM_DEPTH_TEST_ENABLE = 143,
  VO_ITEM_NORMALIZE_CLIP_ENABLES = 145,  // normalize and the clip planes
  VO_ITEM_SCISSOR_ENABLE = 146,
  VO_ITEM_EVALUATOR_ENABLES = 148,  // the maps and auto-normal
  VO_ITEM_LAST = 149,  // items 106, 144, 147 and 149 are neither set nor read
};
static_assert(VO_ITEM_LAST + 1 == VO_ATTRIB_CHANGE_WORDS);
