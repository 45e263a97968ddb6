/*
 * Turns three register words into a colour unit and applies that unit to packed pixels.
 * DecodeColorUnit looks the words up as an exact triple in a table of factor pairs, and tries the
 * logic-operation encoding only when no row matches. CombineColor then takes the unit for each
 * fragment and plane: a logic operation works on the whole 32-bit word at once, a blend works
 * channel by channel with two factors from Factor. Nothing here keeps state between calls.
 */
#include "board/chip_raster_blend.h"

#include <algorithm>

namespace board {
namespace {

// Control bits of the alpha and blend word that take part in choosing the factors.
constexpr uint32_t kControlMask = 0x300000c0;
// Logic operations need exactly this value of the masked control bits: word A 0x03030303 is copy
// here, but under control 0x30000000 it is a factor pair.
constexpr uint32_t kPlainControl = 0x10000000;
constexpr uint32_t kLogicOpByte = 0x01010101;
constexpr uint32_t kLogicOps = 16;

using F = BlendFactor;

// A row matches only if both blend words are equal in full and the control bits are equal after
// masking. The search takes the first match, so a triple must not be listed twice.
struct BlendRow {
  uint32_t a, b, control;
  BlendFactor source, dest;
};

// Every factor pair the chip blends. (GL_DST_COLOR, GL_ZERO) takes the words of (GL_ZERO,
// GL_SRC_COLOR), the same product; (GL_ONE, GL_ZERO) and (GL_ZERO, GL_ONE) are the words of
// the logic operations copy and no-op.
constexpr BlendRow kBlendRows[] = {
    {0x63636363, 0, 0x10000000, F::Zero, F::Zero},
    {0xb0b0b0b0, 0, 0x10000000, F::Zero, F::SrcColor},
    {0xb0b0b0b0, 0, 0x100000c0, F::Zero, F::OneMinusSrcColor},
    {0xf0f0f0f0, 0, 0x10000000, F::Zero, F::SrcAlpha},
    {0xf0f0f0f0, 0, 0x10000080, F::Zero, F::OneMinusSrcAlpha},
    {0x30303030, 0x2a0a0a0a, 0x10000000, F::Zero, F::DstAlpha},
    {0x30303030, 0x3a0a0a0a, 0x10000000, F::Zero, F::OneMinusDstAlpha},
    {0x10101010, 0, 0x10000000, F::One, F::One},
    {0x90909090, 0, 0x10000000, F::One, F::SrcColor},
    {0xd0d0d0d0, 0, 0x10000000, F::One, F::SrcAlpha},
    {0xd0d0d0d0, 0, 0x10000080, F::One, F::OneMinusSrcAlpha},
    {0x10101010, 0x2a0a0a0a, 0x10000000, F::One, F::DstAlpha},
    {0x10101010, 0x3a0a0a0a, 0x10000000, F::One, F::OneMinusDstAlpha},
    {0xb0b0b0b0, 0x01010101, 0x10000000, F::DstColor, F::One},
    {0xb0b0b0b0, 0x18080808, 0x10000000, F::SrcAlpha, F::Zero},
    {0xb0b0b0b0, 0x19090909, 0x10000000, F::SrcAlpha, F::One},
    {0xd0d0d0d0, 0, 0x20000000, F::SrcAlpha, F::SrcAlpha},
    {0xd0d0d0d0, 0, 0x20000080, F::SrcAlpha, F::OneMinusSrcAlpha},
    {0x10101010, 0x2a0a0a0a, 0x20000000, F::SrcAlpha, F::DstAlpha},
    {0x10101010, 0x3a0a0a0a, 0x20000000, F::SrcAlpha, F::OneMinusDstAlpha},
    {0x03030303, 0, 0x30000000, F::OneMinusSrcAlpha, F::Zero},
    {0x10101010, 0, 0x30000000, F::OneMinusSrcAlpha, F::One},
    {0xd0d0d0d0, 0, 0x30000000, F::OneMinusSrcAlpha, F::SrcAlpha},
    {0xd0d0d0d0, 0, 0x30000080, F::OneMinusSrcAlpha, F::OneMinusSrcAlpha},
    {0x10101010, 0x2a0a0a0a, 0x30000000, F::OneMinusSrcAlpha, F::DstAlpha},
    {0x10101010, 0x3a0a0a0a, 0x30000000, F::OneMinusSrcAlpha, F::OneMinusDstAlpha},
    {0x50b0b0b0, 0x00080808, 0x10000000, F::SrcAlphaSaturate, F::Zero},
    {0x10909090, 0x00090909, 0x10000000, F::SrcAlphaSaturate, F::One},
};

// Alpha comes first so that the index runs from the top byte of the pixel to the bottom one;
// CombineColor relies on this when it packs the result.
struct Rgba {
  uint32_t c[4];  // a, r, g, b, 0..255
};

Rgba Split(uint32_t pixel) {
  return {{pixel >> 24, (pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF}};
}

// The factor for channel `i` (0 alpha, 1-3 colour), 0..255.
uint32_t Factor(BlendFactor factor, const Rgba& s, const Rgba& d, size_t i) {
  switch (factor) {
    case F::Zero: return 0;
    case F::One: return 255;
    case F::SrcColor: return s.c[i];
    case F::OneMinusSrcColor: return 255 - s.c[i];
    case F::DstColor: return d.c[i];
    case F::OneMinusDstColor: return 255 - d.c[i];
    case F::SrcAlpha: return s.c[0];
    case F::OneMinusSrcAlpha: return 255 - s.c[0];
    case F::DstAlpha: return d.c[0];
    case F::OneMinusDstAlpha: return 255 - d.c[0];
    // The alpha channel takes a factor of one, the colours the smaller of source alpha and the
    // room left in destination alpha: alphas of 200 and 100 give min(200, 155) = 155.
    case F::SrcAlphaSaturate: return i == 0 ? 255 : std::min(s.c[0], 255 - d.c[0]);
  }
  return 0;
}

// The operation covers all 32 bits, alpha included; the colour mask applied when the pixel is
// stored decides which of them change.
uint32_t LogicOp(uint32_t op, uint32_t s, uint32_t d) {
  switch (op) {
    case 0: return 0;
    case 1: return s & d;
    case 2: return s & ~d;
    case 3: return s;
    case 4: return ~s & d;
    case 5: return d;
    case 6: return s ^ d;
    case 7: return s | d;
    case 8: return ~(s | d);
    case 9: return ~(s ^ d);
    case 10: return ~d;
    case 11: return s | ~d;
    case 12: return ~s;
    case 13: return ~s | d;
    case 14: return ~(s & d);
    default: return 0xFFFFFFFF;
  }
}

}  // namespace

ColorUnit DecodeColorUnit(uint32_t alphaBlendWord, uint32_t blendA, uint32_t blendB) {
  // The same word holds the alpha test's function and reference, so these must be masked off
  // before the comparison. For example 0x16800080 leaves 0x10000080, which with A = 0xd0d0d0d0 and
  // B = 0 selects One and OneMinusSrcAlpha.
  const uint32_t control = alphaBlendWord & kControlMask;
  for (const BlendRow& row : kBlendRows) {
    if (row.a == blendA && row.b == blendB && row.control == control)
      return {true, 0, row.source, row.dest};
  }
  ColorUnit unit;
  // The remainder check below proves that all four bytes are the same: 0x06060606 divides to 6
  // with nothing left, which is exclusive or.
  const uint32_t op = blendA / kLogicOpByte;
  if (control == kPlainControl && blendB == 0 && blendA % kLogicOpByte == 0 && op < kLogicOps)
    unit.logicOp = op;
  return unit;
}

uint32_t CombineColor(const ColorUnit& unit, uint32_t source, uint32_t dest, bool destAlpha) {
  if (!unit.blend) return LogicOp(unit.logicOp, source, dest);
  const Rgba s = Split(source);
  Rgba d = Split(dest);
  // This must come before the factors are taken, since they read the destination alpha from here.
  if (!destAlpha) d.c[0] = 255;
  uint32_t pixel = 0;
  for (size_t i = 0; i < 4; ++i) {
    // Adding 127 rounds the division to the nearest value: source 200 at alpha 128 over 101 gives
    // 25600 + 12827 = 38427, which becomes 151. The sum is at most 2 x 255 x 255, so it fits 32
    // bits, but One with One can pass 255 and needs the clamp.
    const uint32_t sum =
        s.c[i] * Factor(unit.source, s, d, i) + d.c[i] * Factor(unit.dest, s, d, i);
    pixel = pixel << 8 | std::min<uint32_t>(255, (sum + 127) / 255);
  }
  return pixel;
}

}  // namespace board
