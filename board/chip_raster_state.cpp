/*
 * Decodes the register image of a submission into the ChipState that the fragment operations read.
 * ReadChipState picks fields out of the words by shift and mask, maps compare codes through two
 * tables, since the alpha test numbers its functions differently, and leaves the blend words to
 * DecodeColorUnit. The alpha channel flag has to be known before the depth and stencil fields,
 * because it switches both off. Passes is the comparison that the alpha, stencil and depth tests
 * share.
 */
#include "board/chip_raster_state.h"

#include <algorithm>

#include "board/chip_raster_blend.h"
#include "board/simulated_board.h"
#include "oglnt/register_image.h"

namespace board {
namespace {

// Compare codes of the depth and stencil words (the depth control's low three bits, the
// stencil control's bits 16-18).
constexpr Compare kAncillaryCompare[8] = {
    Compare::Always, Compare::Greater,  Compare::Equal,    Compare::GreaterEqual,
    Compare::Never,  Compare::LessEqual, Compare::NotEqual, Compare::Less};
// Compare codes of the alpha test, bits 25-27 of the alpha and blend word.
constexpr Compare kAlphaCompare[8] = {
    Compare::Always,    Compare::GreaterEqual, Compare::NotEqual, Compare::Greater,
    Compare::LessEqual, Compare::Equal,        Compare::Less,     Compare::Never};

constexpr uint32_t kAlphaFuncShift = 25;
constexpr uint32_t kAlphaRefShift = 16;
constexpr uint32_t kNoAlphaChannel = 0x200;      // ancillary mode word
constexpr uint32_t kDepthTestOn = 0x200;         // depth control word
constexpr uint32_t kDepthFuncMask = 0x7;
// Any one of these bits turns depth writes on; there is no partial depth mask in the state.
constexpr uint32_t kDepthWriteBits = 0x0fff0fff;  // ancillary write mask word
constexpr uint32_t kStencilWriteShift = 28;       // ... its stencil bits
constexpr uint32_t kStencilValueShift = 20;       // stencil value-mask word
constexpr uint32_t kStencilFuncShift = 16;        // stencil control word and its op fields
constexpr uint32_t kStencilFailShift = 28;
constexpr uint32_t kStencilDepthFailShift = 24;
constexpr uint32_t kStencilPassShift = 20;
constexpr uint32_t kSizeShift = 11;  // size word: bits 11-15, the pixel-mode field above
constexpr uint32_t kSizeMask = 0x1F;

// Codes 0 to 5 are cast straight to StencilOp, so the order of that enum must not change. Codes 6
// to 15 read as Keep.
StencilOp OpAt(uint32_t word, uint32_t shift) {
  const uint32_t code = (word >> shift) & 0xF;
  return code <= static_cast<uint32_t>(StencilOp::Decrement) ? static_cast<StencilOp>(code)
                                                             : StencilOp::Keep;
}

}  // namespace

// Both operands are unsigned, and the order matters: the incoming value is on the left, the stored
// or fixed one on the right.
bool Passes(Compare compare, uint32_t value, uint32_t reference) {
  switch (compare) {
    case Compare::Never: return false;
    case Compare::Less: return value < reference;
    case Compare::Equal: return value == reference;
    case Compare::LessEqual: return value <= reference;
    case Compare::Greater: return value > reference;
    case Compare::NotEqual: return value != reference;
    case Compare::GreaterEqual: return value >= reference;
    case Compare::Always: return true;
  }
  return true;
}

ChipState ReadChipState(const SubmitRecord& submit) {
  const auto word = [&](uint32_t offset) { return submit.ImageWord(offset); };
  ChipState state{};
  state.layerPlane = word(VO_SI_LAYER_CURRENT) == 1;
  // With no planes in the list a fragment still runs its tests and its stencil and depth writes;
  // only the colour is not stored.
  state.planes = ColorPlanes(word(VO_SI_MAIN_DRAW_BUFFER));
  // The edges are read as signed numbers, so a clip that starts off the screen compares correctly
  // with sample positions: 0xFFFFFFF0 is -16, one pixel left of the origin.
  state.clip[0] = static_cast<int32_t>(word(VO_RI_CLIP_LEFT));
  state.clip[1] = static_cast<int32_t>(word(VO_RI_CLIP_TOP));
  state.clip[2] = static_cast<int32_t>(word(VO_RI_CLIP_RIGHT));
  state.clip[3] = static_cast<int32_t>(word(VO_RI_CLIP_BOTTOM));
  state.colorMask = word(VO_RI_COLOR_WRITE_MASK);
  // The bit has the opposite sense: set means that the pixel has no alpha.
  state.alphaChannel = (word(VO_RI_ANCILLARY_MODE) & kNoAlphaChannel) == 0;

  const uint32_t alphaBlend = word(VO_RI_ALPHA_BLEND);
  // For the word 0x16800080 the code is 3, which is Greater, and the reference is 0x80, so
  // fragments with alpha above 128 pass.
  state.alphaFunc = kAlphaCompare[(alphaBlend >> kAlphaFuncShift) & 0x7];
  state.alphaRef = (alphaBlend >> kAlphaRefShift) & 0xFF;
  state.color = DecodeColorUnit(alphaBlend, word(VO_RI_BLEND_A), word(VO_RI_BLEND_B));

  // Without the alpha channel the chip has no ancillary words: no depth, no stencil.
  const uint32_t depthControl = word(VO_RI_DEPTH_CONTROL);
  const uint32_t writeMask = word(VO_RI_ANCILLARY_WRITE_MASK);
  state.depthTest = state.alphaChannel && (depthControl & kDepthTestOn) != 0;
  state.depthFunc = kAncillaryCompare[depthControl & kDepthFuncMask];
  // Depth is written only while the depth test is on, whatever the write mask says, as GL
  // requires.
  state.depthWrite = state.depthTest && (writeMask & kDepthWriteBits) != 0;

  const uint32_t stencilControl = word(VO_RI_STENCIL_CONTROL);
  state.stencilTest = state.alphaChannel && word(VO_RI_STENCIL_ENABLE) != 0;
  state.stencilFunc = kAncillaryCompare[(stencilControl >> kStencilFuncShift) & 0x7];
  // The stencil reference is the low byte of the colour index word, not a field of the stencil
  // control.
  state.stencilRef = word(VO_SI_COLOR_INDEX) & 0xFF;
  state.stencilValueMask = (word(VO_RI_STENCIL_MASK) >> kStencilValueShift) & 0xFF;
  // The shift leaves the top four bits, a mask of 0 to 15.
  state.stencilWriteMask = writeMask >> kStencilWriteShift;
  // As an example, control 0x13420000 gives Keep on stencil failure, Replace on depth failure,
  // Increment on a pass, and the compare code 2, Equal.
  state.stencilFail = OpAt(stencilControl, kStencilFailShift);
  state.stencilDepthFail = OpAt(stencilControl, kStencilDepthFailShift);
  state.stencilPass = OpAt(stencilControl, kStencilPassShift);

  // 0x2800 gives a size of 5. A field of 0 is raised to 1, and 31 is the largest size.
  state.size = std::max<uint32_t>(1, (word(VO_RI_SIZE) >> kSizeShift) & kSizeMask);
  return state;
}

}  // namespace board
