// Blending: which factor pairs the chip performs itself, and the default blend-changed hook.
#include <iterator>

#include "context_hooks.h"
#include "device_tables.h"
#include "fallback.h"
#include "context.h"
#include "state_block.h"

namespace {

struct FactorIndex {
  GLenum factor;
  uint32_t index;
};
// Source and destination share this one map. The colour factors come in pairs with the same index:
// 2 is the GL_DST_COLOR row on the source side and the GL_SRC_COLOR column on the destination
// side.
constexpr FactorIndex kFactorIndex[] = {
    {GL_ZERO, 0},
    {GL_ONE, 1},
    {GL_SRC_COLOR, 2},
    {GL_DST_COLOR, 2},
    {GL_ONE_MINUS_SRC_COLOR, 3},
    {GL_ONE_MINUS_DST_COLOR, 3},
    {GL_SRC_ALPHA, 4},
    {GL_ONE_MINUS_SRC_ALPHA, 5},
    {GL_DST_ALPHA, 6},
    {GL_ONE_MINUS_DST_ALPHA, 7},
    {GL_SRC_ALPHA_SATURATE, 8},
};

// Row: source index 0-8; column: destination index 0-7; 1 = the chip blends the pair.
constexpr uint8_t kChipBlends[9][8] = {
    {1, 1, 1, 1, 1, 1, 1, 1},  // GL_ZERO
    {1, 1, 1, 0, 1, 1, 1, 1},  // GL_ONE
    {1, 1, 0, 0, 0, 0, 0, 0},  // GL_DST_COLOR
    {0, 0, 0, 0, 0, 0, 0, 0},  // GL_ONE_MINUS_DST_COLOR
    {1, 1, 0, 0, 1, 1, 1, 1},  // GL_SRC_ALPHA
    {1, 1, 0, 0, 1, 1, 1, 1},  // GL_ONE_MINUS_SRC_ALPHA
    {0, 0, 0, 0, 0, 0, 0, 0},  // GL_DST_ALPHA
    {0, 0, 0, 0, 0, 0, 0, 0},  // GL_ONE_MINUS_DST_ALPHA
    {1, 1, 0, 0, 0, 0, 0, 0},  // GL_SRC_ALPHA_SATURATE
};
// One less than the number of rows: index 8, GL_SRC_ALPHA_SATURATE, has a row but no column.
constexpr uint32_t kDestColumns = std::size(kChipBlends[0]);

// Dirty bits of vo_dirtyFlags: the hardware state object and the blend state changed.
constexpr uint32_t kDirtyDevice = 0x4000;
constexpr uint32_t kDirtyBlend = 0x10000;

// Keeps the no-code marker from reaching the device as if it were a blend code.
uint32_t CodeOr(uint32_t code, uint32_t fallback) {
  return code != VO_NO_CODE ? code : fallback;
}

}  // namespace

uint32_t VO_MapBlendFactor(GLenum factor) {
  for (const FactorIndex& entry : kFactorIndex) {
    if (entry.factor == factor) {
      return entry.index;
    }
  }
  return VO_NO_BLEND_FACTOR;
}

bool VO_ChipBlendsPair(GLenum source, GLenum dest) {
  const uint32_t row = VO_MapBlendFactor(source);
  const uint32_t column = VO_MapBlendFactor(dest);
  // The column test rejects both index 8 and the unknown-factor value 0xffffffff, which would
  // otherwise index past the table. GL_SRC_ALPHA with GL_ONE_MINUS_SRC_ALPHA gives row 4, column
  // 5, which holds 1; GL_ONE with GL_ONE_MINUS_SRC_COLOR gives row 1, column 3, which holds 0.
  if (row == VO_NO_BLEND_FACTOR || column >= kDestColumns) {
    return false;
  }
  return kChipBlends[row][column] != 0;
}

void VO_DefaultBlendChanged(VO_Context* context) {
  if (context->colorIndexMode != 0) {
    return;
  }
  const bool blending = context->blendEnable != 0;
  if (blending && !VO_ChipBlendsPair(context->blendSource, context->blendDest)) {
    VO_SetFallbackReason(context, VO_REASON_BLEND, VO_CLASSES_ALL);
    vo_liveState.frameFlags |= VO_FLAG_BLEND_EMULATION | VO_FLAG_CHIP_DREW;
  } else {
    VO_ClearFallbackReason(context, VO_REASON_BLEND, VO_CLASSES_ALL);
    // Only the emulation bit is cleared. VO_FLAG_CHIP_DREW stays set, because the host copies may
    // still be waiting to be read back.
    vo_liveState.frameFlags &= ~VO_FLAG_BLEND_EMULATION;
  }
  // One times the source plus zero times the destination simply replaces the pixel, which equals
  // blending switched off.
  uint32_t source = VO_BLEND_SOURCE_ONE;
  uint32_t dest = VO_BLEND_DEST_ZERO;
  if (blending) {
    source = CodeOr(VO_BlendSourceCode(context->blendSource), VO_BLEND_SOURCE_ONE);
    dest = CodeOr(VO_BlendDestCode(context->blendDest), VO_BLEND_DEST_ZERO);
  }
  // The live block and the device receive the same codes, also while the software path does the
  // blending.
  vo_liveState.blendSourceCode = source;
  vo_liveState.blendDestCode = dest;
  VO_DeviceSetBlendSource(context->device, source);
  VO_DeviceSetBlendDest(context->device, dest);
  vo_liveState.dirtyFlags |= kDirtyDevice | kDirtyBlend;
}
