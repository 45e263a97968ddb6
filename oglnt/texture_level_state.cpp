/*
 * Keeps the live 1-D and 2-D level-0 records in step with new values, and marks the texture state
 * dirty when a value differs while the texturing flag is set. Both setters go through one helper,
 * which records GL_INVALID_OPERATION and changes nothing between glBegin and glEnd. The 1-D setter
 * passes back the stored log2Height, so that field keeps its value.
 */
#include "texture_level_state.h"

#include "memory.h"
#include "state_block.h"
#include "state_words.h"

namespace {

void Set(VO_TexImageLevel* record, uint32_t zeroWord, int32_t components, int32_t log2Width,
         int32_t log2Height, int32_t border) {
  if ((vo_liveState.stateFlags & VO_SF_IN_BEGIN) != 0) {
    VO_RecordError(GL_INVALID_OPERATION);
    return;
  }
  bool changed = false;
  if (record->unit != zeroWord || record->components != components ||
      record->border != border) {
    record->unit = zeroWord;
    record->components = components;
    record->border = border;
    changed = true;
  }
  // A nonzero zeroWord leaves the stored sizes as they were: they are neither compared nor
  // written.
  if (zeroWord == 0 && (record->log2Width != log2Width || record->log2Height != log2Height)) {
    record->log2Width = log2Width;
    record->log2Height = log2Height;
    changed = true;
  }
  if (changed && (vo_liveState.stateFlags & VO_SF_TEXTURING) != 0) {
    vo_liveState.dirtyFlags |= VO_DIRTY_TEXTURE_STATE;
  }
}

}  // namespace

void VO_SetTexImage1DState(uint32_t zeroWord, int32_t components, int32_t log2Width,
                           int32_t border) {
  Set(&vo_liveState.texImage1D, zeroWord, components, log2Width,
      vo_liveState.texImage1D.log2Height, border);
}

void VO_SetTexImage2DState(uint32_t zeroWord, int32_t components, int32_t log2Width,
                           int32_t log2Height, int32_t border) {
  Set(&vo_liveState.texImage2D, zeroWord, components, log2Width, log2Height, border);
}
