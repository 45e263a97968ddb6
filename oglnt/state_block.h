// The live state block: the current context's state, held at one fixed place for the whole
// process and copied whole into and out of a context's record at make-current. Every routine
// reaches GL state through `vo_liveState` without a context pointer.
//
// Members are grouped by the subsystem that owns them; a group grows by adding members at its
// end, never by reshaping another group. A member `x` here is the system's state word `vo_x`.
// The block must stay trivially copyable: no constructors, no owning members.
#pragma once

#include <cstdint>
#include <type_traits>

#include "gl11.h"

struct VO_StateBlock {
  // ---- State words and dirty bits (GL state machine) -----------------------------------
  uint32_t stateFlags;
  uint32_t rasterFlags;
  uint32_t frameFlags;
  uint32_t dirtyFlags;
  uint32_t blendSourceCode, blendDestCode;  // chip blend codes last sent to the device

  // ---- GL error words (memory routines and error convention) ---------------------------
  GLenum errorCode;   // first error since the last glGetError; written only while it is 0
  GLenum callFailed;  // error of the current call; hardware-path wrappers test and clear it

  // ---- Thread channel words (copied from the creating thread's channel record) ---------
  uint32_t sharedInfo;    // client address of the block shared with the display driver
  uint32_t keepChannel;   // channel word 0x24 of the context's creating thread
  uint32_t apertureBase;  // client address at which the board's registers are mapped

  // ---- Command buffer (submission) ------------------------------------------------------
  uint32_t* cmdWrite;       // where the next vertex slot starts
  uint32_t* cmdBatchStart;  // start of the current batch; equals cmdWrite when it is empty
};

static_assert(std::is_trivially_copyable_v<VO_StateBlock>, "the live block is copied whole");
static_assert(std::is_standard_layout_v<VO_StateBlock>);

// Bits of `rasterFlags`.
inline constexpr uint32_t VO_RF_HOLD_DEVICE = 0x100000;  // bracket submits and pixel escapes

extern VO_StateBlock vo_liveState;
