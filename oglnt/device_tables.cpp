/*
 * Translates OpenGL enumerants into the register codes that the device's setters store. The
 * functions are stateless: most search small constant tables by key, the comparison functions
 * index theirs directly, and logic operations are computed. A value without a code yields
 * VO_NO_CODE, which callers must test for before storing, since 0 is a valid code in several
 * tables.
 */
#include "device_tables.h"

#include <cstddef>
#include <iterator>

#include "escape_protocol.h"

namespace {

// Every row type starts with the GL value it is found by.
template <class Row, size_t N>
const Row* FindRow(const Row (&table)[N], GLenum key) {
  // A linear search returning a pointer into the constant table, or null when the key is absent.
  for (const Row& row : table) {
    if (row.key == key) {
      return &row;
    }
  }
  return nullptr;
}

struct EnumCode {
  GLenum key;
  uint32_t code;
};

template <size_t N>
uint32_t Find(const EnumCode (&table)[N], GLenum key) {
  const EnumCode* row = FindRow(table, key);
  return row != nullptr ? row->code : VO_NO_CODE;
}

// Indexed by function - GL_NEVER: NEVER, LESS, EQUAL, LEQUAL, GREATER, NOTEQUAL, GEQUAL, ALWAYS.
struct CompareCodes {
  uint32_t alpha;
  uint32_t depth;
  uint32_t depthReversed;
  uint32_t stencil;
};
// The stencil code is the depth code shifted left by 16. The reversed column swaps less with
// greater: GL_LESS takes 1, the normal code of GL_GREATER, while GL_EQUAL stays 2.
constexpr CompareCodes kCompare[] = {
    {0xe000000, 4, 4, 0x40000}, {0xc000000, 7, 1, 0x70000}, {0xa000000, 2, 2, 0x20000},
    {0x8000000, 5, 3, 0x50000}, {0x6000000, 1, 7, 0x10000}, {0x4000000, 6, 6, 0x60000},
    {0x2000000, 3, 5, 0x30000}, {0, 0, 0, 0},
};

const CompareCodes* CompareRow(GLenum function) {
  // The subtraction is unsigned, so a value below GL_NEVER wraps to a huge index and the single
  // comparison rejects both ends.
  const GLenum index = function - GL_NEVER;
  return index < std::size(kCompare) ? &kCompare[index] : nullptr;
}

constexpr EnumCode kStencilOpNumber[] = {
    {GL_ZERO, 0}, {GL_KEEP, 1}, {GL_INVERT, 2}, {GL_REPLACE, 3}, {GL_INCR, 4}, {GL_DECR, 5},
};

uint32_t StencilOpField(GLenum operation, uint32_t shift) {
  const uint32_t number = Find(kStencilOpNumber, operation);
  // Tested before shifting, because a shifted VO_NO_CODE would no longer be recognisable.
  // GL_REPLACE with a shift of 24 gives 0x3000000.
  return number == VO_NO_CODE ? VO_NO_CODE : number << shift;
}

struct BlendCodes {
  GLenum key;
  uint32_t source;
  uint32_t dest;
};
// VO_NO_CODE marks a factor that one side does not accept, so a row can be found and still give no
// code: GL_SRC_COLOR works only as a destination, GL_DST_COLOR only as a source.
constexpr BlendCodes kBlend[] = {
    {GL_ZERO, 1, 0},
    {GL_ONE, 2, 1},
    {GL_SRC_COLOR, VO_NO_CODE, 2},
    {GL_ONE_MINUS_SRC_COLOR, VO_NO_CODE, 3},
    {GL_SRC_ALPHA, 3, 4},
    {GL_ONE_MINUS_SRC_ALPHA, 4, 5},
    {GL_DST_ALPHA, 7, 6},
    {GL_ONE_MINUS_DST_ALPHA, 8, 7},
    {GL_DST_COLOR, 9, VO_NO_CODE},
    {GL_ONE_MINUS_DST_COLOR, 10, VO_NO_CODE},
    {GL_SRC_ALPHA_SATURATE, 11, VO_NO_CODE},
};

struct DrawBufferCodes {
  GLenum key;
  uint32_t single;
  uint32_t doubled;
};
// Without a back buffer, the back names fall back to the front buffer instead of failing.
constexpr DrawBufferCodes kDrawBuffer[] = {
    {GL_FRONT_LEFT, VO_DRAW_FRONT, VO_DRAW_FRONT},
    {GL_FRONT, VO_DRAW_FRONT, VO_DRAW_FRONT},
    {GL_LEFT, VO_DRAW_FRONT, VO_DRAW_FRONT},
    {GL_BACK_LEFT, VO_DRAW_FRONT, VO_DRAW_BACK},
    {GL_BACK, VO_DRAW_FRONT, VO_DRAW_BACK},
    {GL_FRONT_AND_BACK, VO_DRAW_FRONT, VO_DRAW_BOTH},
};

// S and T clamping use different bits, 8 and 4, so the two words can be combined.
constexpr EnumCode kWrapS[] = {{GL_CLAMP, 8}, {GL_REPEAT, 0}};
constexpr EnumCode kWrapT[] = {{GL_CLAMP, 4}, {GL_REPEAT, 0}};
constexpr EnumCode kEnvMode[] = {
    {GL_MODULATE, 0x8000}, {GL_REPLACE, 0x8000}, {GL_DECAL, 0}, {GL_BLEND, 0x10000}};
constexpr EnumCode kDimension[] = {{GL_TEXTURE_1D, 0}, {GL_TEXTURE_2D, 0x40000}};

}  // namespace

uint32_t VO_AlphaFuncCode(GLenum function) {
  const CompareCodes* row = CompareRow(function);
  return row != nullptr ? row->alpha : VO_NO_CODE;
}

uint32_t VO_DepthFuncCode(GLenum function, bool reversedRange) {
  const CompareCodes* row = CompareRow(function);
  if (row == nullptr) {
    return VO_NO_CODE;
  }
  return reversedRange ? row->depthReversed : row->depth;
}

uint32_t VO_StencilFuncCode(GLenum function) {
  const CompareCodes* row = CompareRow(function);
  return row != nullptr ? row->stencil : VO_NO_CODE;
}

uint32_t VO_StencilFailCode(GLenum operation) {
  return StencilOpField(operation, 28);
}

uint32_t VO_StencilDepthFailCode(GLenum operation) {
  return StencilOpField(operation, 24);
}

uint32_t VO_StencilPassCode(GLenum operation) {
  return StencilOpField(operation, 20);
}

uint32_t VO_LogicOpCode(GLenum operation) {
  if (operation < GL_CLEAR || operation > GL_SET) {
    return VO_NO_CODE;
  }
  // Repeats the 4-bit operation number in each byte: GL_XOR is number 6 and gives 0x06060606. The
  // range check keeps it at 15 or less, so no byte carries into the next.
  return (operation - GL_CLEAR) * 0x01010101u;
}

uint32_t VO_BlendSourceCode(GLenum factor) {
  const BlendCodes* row = FindRow(kBlend, factor);
  return row != nullptr ? row->source : VO_NO_CODE;
}

uint32_t VO_BlendDestCode(GLenum factor) {
  const BlendCodes* row = FindRow(kBlend, factor);
  return row != nullptr ? row->dest : VO_NO_CODE;
}

uint32_t VO_DrawBufferCode(GLenum mode, bool doubleBuffered) {
  const DrawBufferCodes* row = FindRow(kDrawBuffer, mode);
  if (row == nullptr) {
    return VO_NO_CODE;
  }
  return doubleBuffered ? row->doubled : row->single;
}

uint32_t VO_WrapSWord(GLenum wrap) {
  return Find(kWrapS, wrap);
}

uint32_t VO_WrapTWord(GLenum wrap) {
  return Find(kWrapT, wrap);
}

uint32_t VO_EnvModeWord(GLenum mode) {
  return Find(kEnvMode, mode);
}

uint32_t VO_TextureDimensionWord(GLenum target) {
  return Find(kDimension, target);
}
