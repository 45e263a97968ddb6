// The chip's fragment state as the rasterizer model reads it from the register image that came
// with a submission: clip rectangle, draw planes, colour mask, alpha test, blend or logic op,
// depth and stencil words, point and line size. Nothing here comes from the client's memory.
#pragma once

#include <cstdint>
#include <vector>

#include "board/board_records.h"
#include "board/drawable_buffers.h"

namespace board {

enum class Compare : uint8_t { Never, Less, Equal, LessEqual, Greater, NotEqual, GreaterEqual, Always };

// Whether `value op reference` holds.
bool Passes(Compare compare, uint32_t value, uint32_t reference);

enum class BlendFactor : uint8_t {
  Zero, One, SrcColor, OneMinusSrcColor, DstColor, OneMinusDstColor,
  SrcAlpha, OneMinusSrcAlpha, DstAlpha, OneMinusDstAlpha, SrcAlphaSaturate
};

// What the colour unit does with a fragment: a logic operation on the packed pixels (0-15,
// in the order GL_CLEAR..GL_SET), or a blend of source and destination by two factors.
struct ColorUnit {
  bool blend = false;
  uint32_t logicOp = 3;  // copy
  BlendFactor source = BlendFactor::One;
  BlendFactor dest = BlendFactor::Zero;
};

// Stencil operations in the chip's field order.
enum class StencilOp : uint8_t { Zero, Keep, Invert, Replace, Increment, Decrement };

struct ChipState {
  bool layerPlane;             // the layer plane is current: the model does not draw it
  std::vector<Plane> planes;   // colour planes of the main plane's draw buffer
  int32_t clip[4];             // left, top, right, bottom in 1/16 pixel
  uint32_t colorMask;          // pixel bits a fragment may change
  bool alphaChannel;           // the pixel's fourth byte is alpha (the ancillary words exist)
  Compare alphaFunc;
  uint32_t alphaRef;           // 0..255
  ColorUnit color;
  bool depthTest;
  Compare depthFunc;
  bool depthWrite;
  bool stencilTest;
  Compare stencilFunc;
  uint32_t stencilRef, stencilValueMask, stencilWriteMask;
  StencilOp stencilFail, stencilDepthFail, stencilPass;
  uint32_t size;               // point size and line width in pixels, at least 1
};

ChipState ReadChipState(const SubmitRecord& submit);

}  // namespace board
