// GL values to chip codes: every compare function, the stencil-operation fields, the logic-op
// bytes, the two sides of the blend factors, the draw buffers and the texture words, and no code
// for a value outside a table.
#include <gtest/gtest.h>

#include "device_tables.h"
#include "escape_protocol.h"

namespace {

// One row holds the four encodings of one compare function; `depth` and `reversed` are the results
// of VO_DepthFuncCode with false and with true as its second argument.
struct CompareCase {
  GLenum function;
  uint32_t alpha, depth, reversed, stencil;
};

// Alpha codes step down by 0x2000000 from GL_NEVER to GL_ALWAYS, while each stencil code is the
// unreversed depth code shifted left by 16. Reversing swaps less with greater, so GL_LESS goes
// from 7 to 1, the plain code of GL_GREATER; the equality tests, never and always keep their
// codes.
const CompareCase kCompares[] = {
    {GL_NEVER, 0xe000000, 4, 4, 0x40000},   {GL_LESS, 0xc000000, 7, 1, 0x70000},
    {GL_EQUAL, 0xa000000, 2, 2, 0x20000},   {GL_LEQUAL, 0x8000000, 5, 3, 0x50000},
    {GL_GREATER, 0x6000000, 1, 7, 0x10000}, {GL_NOTEQUAL, 0x4000000, 6, 6, 0x60000},
    {GL_GEQUAL, 0x2000000, 3, 5, 0x30000},  {GL_ALWAYS, 0, 0, 0, 0},
};

TEST(DeviceCodes, CompareFunctions) {
  for (const CompareCase& c : kCompares) {
    SCOPED_TRACE(testing::Message() << std::hex << c.function);
    EXPECT_EQ(VO_AlphaFuncCode(c.function), c.alpha);
    EXPECT_EQ(VO_DepthFuncCode(c.function, false), c.depth);
    EXPECT_EQ(VO_DepthFuncCode(c.function, true), c.reversed);
    EXPECT_EQ(VO_StencilFuncCode(c.function), c.stencil);
  }
  // The values next to both ends of the GL range, and zero, which lies far below it. Zero is also
  // the valid code of GL_ALWAYS, so callers have to compare with VO_NO_CODE and not test for zero.
  for (GLenum outside : {GLenum{GL_NEVER - 1}, GLenum{GL_ALWAYS + 1}, GLenum{0}}) {
    EXPECT_EQ(VO_AlphaFuncCode(outside), VO_NO_CODE);
    EXPECT_EQ(VO_DepthFuncCode(outside, true), VO_NO_CODE);
    EXPECT_EQ(VO_StencilFuncCode(outside), VO_NO_CODE);
  }
}

// One operation number serves three fields, at bits 28, 24 and 20. GL_INCR is 4 and so gives
// 0x40000000, 0x4000000 and 0x400000, which can be ORed into one word without overlap.
TEST(DeviceCodes, StencilOperationsFillTheirFields) {
  const struct {
    GLenum operation;
    uint32_t number;
  } operations[] = {{GL_ZERO, 0}, {GL_KEEP, 1}, {GL_INVERT, 2},
                    {GL_REPLACE, 3}, {GL_INCR, 4}, {GL_DECR, 5}};
  for (const auto& op : operations) {
    EXPECT_EQ(VO_StencilFailCode(op.operation), op.number << 28);
    EXPECT_EQ(VO_StencilDepthFailCode(op.operation), op.number << 24);
    EXPECT_EQ(VO_StencilPassCode(op.operation), op.number << 20);
  }
  // GL_ONE directly follows GL_ZERO in value but is no stencil operation.
  EXPECT_EQ(VO_StencilFailCode(GL_ONE), VO_NO_CODE);
}

// The number is the offset from GL_CLEAR: GL_SET lies 15 above it, hence 0x0f in each of the four
// bytes.
TEST(DeviceCodes, LogicOperationsRepeatTheirNumberInEveryByte) {
  EXPECT_EQ(VO_LogicOpCode(GL_CLEAR), 0u);
  EXPECT_EQ(VO_LogicOpCode(GL_COPY), VO_LOGIC_OP_COPY);
  EXPECT_EQ(VO_LogicOpCode(GL_SET), 0x0f0f0f0fu);
  EXPECT_EQ(VO_LogicOpCode(GL_SET + 1), VO_NO_CODE);
  EXPECT_EQ(VO_LogicOpCode(GL_CLEAR - 1), VO_NO_CODE);
}

TEST(DeviceCodes, BlendFactorsHaveTheCodesOfTheirSide) {
  // The two sides number their factors separately, so GL_ONE is 2 as a source but 1 as a
  // destination. Source-colour factors exist only for the destination, destination-colour factors
  // and the saturate factor only for the source.
  const struct {
    GLenum factor;
    uint32_t source, dest;
  } factors[] = {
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
      {0x0309, VO_NO_CODE, VO_NO_CODE},
  };
  for (const auto& f : factors) {
    SCOPED_TRACE(testing::Message() << std::hex << f.factor);
    EXPECT_EQ(VO_BlendSourceCode(f.factor), f.source);
    EXPECT_EQ(VO_BlendDestCode(f.factor), f.dest);
  }
}

TEST(DeviceCodes, DrawBuffersFallToTheFrontWhenSingleBuffered) {
  // With one buffer, back and front-and-back both become the front buffer. A mode without a code
  // stays without one in either case.
  const struct {
    GLenum mode;
    uint32_t single, doubled;
  } modes[] = {
      {GL_FRONT_LEFT, VO_DRAW_FRONT, VO_DRAW_FRONT}, {GL_FRONT, VO_DRAW_FRONT, VO_DRAW_FRONT},
      {GL_LEFT, VO_DRAW_FRONT, VO_DRAW_FRONT},      {GL_BACK_LEFT, VO_DRAW_FRONT, VO_DRAW_BACK},
      {GL_BACK, VO_DRAW_FRONT, VO_DRAW_BACK},       {GL_FRONT_AND_BACK, VO_DRAW_FRONT, VO_DRAW_BOTH},
      {GL_AUX0, VO_NO_CODE, VO_NO_CODE},            {GL_RIGHT, VO_NO_CODE, VO_NO_CODE},
  };
  for (const auto& m : modes) {
    SCOPED_TRACE(testing::Message() << std::hex << m.mode);
    EXPECT_EQ(VO_DrawBufferCode(m.mode, false), m.single);
    EXPECT_EQ(VO_DrawBufferCode(m.mode, true), m.doubled);
  }
}

TEST(DeviceCodes, TextureUnitWords) {
  // S and T clamping use different bits, 8 and 4, so both words fit in one register; repeat is the
  // absence of the bit.
  EXPECT_EQ(VO_WrapSWord(GL_CLAMP), 8u);
  EXPECT_EQ(VO_WrapSWord(GL_REPEAT), 0u);
  EXPECT_EQ(VO_WrapTWord(GL_CLAMP), 4u);
  EXPECT_EQ(VO_WrapTWord(GL_REPEAT), 0u);
  EXPECT_EQ(VO_EnvModeWord(GL_MODULATE), 0x8000u);
  // Replace shares its word with modulate, so the word alone cannot tell the two modes apart.
  EXPECT_EQ(VO_EnvModeWord(GL_REPLACE), 0x8000u);
  EXPECT_EQ(VO_EnvModeWord(GL_DECAL), 0u);
  EXPECT_EQ(VO_EnvModeWord(GL_BLEND), 0x10000u);
  EXPECT_EQ(VO_TextureDimensionWord(GL_TEXTURE_2D), 0x40000u);
  EXPECT_EQ(VO_TextureDimensionWord(GL_TEXTURE_1D), 0u);
  // GL_LINEAR and GL_ADD are real GL values, but they belong to other parameters.
  EXPECT_EQ(VO_WrapSWord(GL_LINEAR), VO_NO_CODE);
  EXPECT_EQ(VO_EnvModeWord(GL_ADD), VO_NO_CODE);
}

}  // namespace
