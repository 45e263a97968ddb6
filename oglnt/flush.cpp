#include "command_buffer.h"
#include "context.h"
#include "device.h"
#include "escape_protocol.h"
#include "memory.h"
#include "state_block.h"

namespace {

// A flush between glBegin and glEnd would cut a primitive whose packets rely on the batch
// they started in.
bool InsideBeginEnd() {
  if ((vo_liveState.stateFlags & VO_SF_IN_BEGIN) == 0) {
    return false;
  }
  VO_RecordFirstError(GL_INVALID_OPERATION);
  return true;
}

void SubmitAndUpdate(VO_Device* device) {
  VO_SubmitCommandBuffer();
  if (device != nullptr) {
    VO_DeviceUpdateRegisters(device);
  }
}

}  // namespace

void VO_FlushHardware() {
  VO_StateBlock& s = vo_liveState;
  SubmitAndUpdate(vo_currentDevice);
  if ((s.stateFlags & VO_SF_TEXTURING) != 0) {
    VO_SetSlotLayout(VO_SLOT_TEX_STRIDE, VO_SLOT_TEX_KICK);
  } else if ((s.stateFlags & VO_SF_FOG) != 0) {
    VO_SetSlotLayout(VO_SLOT_FOG_STRIDE, VO_SLOT_FOG_KICK);
  } else {
    VO_SetSlotLayout(VO_SLOT_PLAIN_STRIDE, VO_SLOT_PLAIN_KICK);
  }
}

void VO_Flush() {
  if (InsideBeginEnd()) {
    return;
  }
  SubmitAndUpdate(vo_currentDevice);
  vo_liveState.dirtyFlags &= ~VO_DIRTY_PENDING_OUTPUT;
}

// The chip is not waited for: like glFlush, glFinish returns once the batch is handed over.
void VO_Finish() {
  if (InsideBeginEnd()) {
    return;
  }
  SubmitAndUpdate(vo_currentDevice);
  vo_liveState.dirtyFlags &= ~VO_DIRTY_PENDING_OUTPUT;
}
