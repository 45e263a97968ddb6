// The live block's record of the render mode, with the texturing that textured feedback needs.
#include "default_state.h"
#include "state_block.h"

namespace {

// What a change of texturing invalidates.
constexpr uint32_t kTexturingChanged = VO_DIRTY_WHOLE_STATE | VO_DIRTY_PENDING_OUTPUT |
                                       VO_DIRTY_TEXTURE_STATE | VO_DIRTY_TEXTURE_MATRIX;

}  // namespace

void VO_SetRenderModeState(GLenum mode) {
  VO_StateBlock& state = vo_liveState;
  if (mode == state.renderMode) {
    return;
  }
  if ((state.textureEnables & VO_TEXTURE_FEEDBACK) != 0) {
    const bool targetEnabled =
        (state.textureEnables & (VO_TEXTURE_ENABLE_1D | VO_TEXTURE_ENABLE_2D)) != 0;
    if (mode == GL_FEEDBACK) {
      state.stateFlags |= VO_SF_TEXTURING;
      state.dirtyFlags |= kTexturingChanged;
    } else if (state.renderMode == GL_FEEDBACK && !targetEnabled) {
      state.stateFlags &= ~VO_SF_TEXTURING;
      state.dirtyFlags |= kTexturingChanged;
    }
  }
  state.renderMode = mode;
}
