// The process's current context, and the swap of the live state block at make-current.
#include "current_context.h"

#include "command_buffer.h"
#include "context.h"
#include "copy_context.h"
#include "device.h"
#include "dispatch_builders.h"
#include "path_select.h"
#include "soft/fragment_state.h"
#include "state_block.h"

VO_Context* vo_currentContext = nullptr;

void VO_MakeCurrent(VO_Context* context) {
  if (context == vo_currentContext) {
    return;
  }
  if (vo_currentContext != nullptr) {
    vo_currentContext->saved = vo_liveState;
  }
  vo_liveState = context->saved;
  VO_TakeNextBuffer(context);
  vo_currentDevice = context->device;
  vo_liveState.dirtyFlags |= VO_DIRTY_MAKE_CURRENT;
  vo_currentContext = context;
  // The Begin and enable slots are shared by every context and were last set for the outgoing
  // one: the incoming context validates (its textures are made resident again) and re-selects
  // its paths at its next glBegin.
  VO_RearmValidatingBegin();
  VO_ForgetPrimitiveClass(context);
  VO_DeviceRefreshAll(context->device);
  VO_SwBindContext(context);
  VO_ApplyCopiedGroups(context);
}
