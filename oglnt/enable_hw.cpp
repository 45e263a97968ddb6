// glEnable and glDisable on the hardware path: after the generic routine, the context's enable
// record, the attribute change item, the hardware state object and the hooks follow; and the
// switching of the Begin slot between the validating and the hardware glBegin.
#include "context.h"
#include "current_context.h"
#include "dispatch_builders.h"
#include "dispatch_table.h"
#include "enable.h"
#include "enable_table.h"
#include "soft/fragment_state.h"
#include "state_block.h"

namespace {

// False when the generic routine failed: its error stays recorded and nothing else happens.
bool HwSetCapability(GLenum capability, bool on) {
  VO_StateBlock& s = vo_liveState;
  if (on) {
    VO_Enable(capability);
  } else {
    VO_Disable(capability);
  }
  if (s.callFailed != GL_NO_ERROR) {
    s.callFailed = GL_NO_ERROR;
    return false;
  }
  VO_Context* context = vo_currentContext;
  (on ? context->hooks.enableHook : context->hooks.disableHook)(context, capability);

  uint32_t place = 0;
  const VO_Capability& row = *VO_FindCapability(capability, &place);
  VO_SetRecordEnabled(context, row, place, on);
  if (row.item != 0) {
    s.attribChangeMask[row.item] |= s.attribChangeMask[VO_ATTRIB_LEVEL_WORD];
  }
  const bool reachesDevice = (row.flags & VO_CAP_LAYER_DEVICE) == 0 || context->layer != 0;
  if (reachesDevice) {
    if (row.device != nullptr) row.device(context->device, on ? 1 : 0);
    if ((row.flags & VO_CAP_MARK_DEVICE) != 0) s.dirtyFlags |= VO_DIRTY_DEVICE;
  }
  if ((row.flags & VO_CAP_BLEND_HOOK) != 0) context->hooks.blendChangedHook(context);
  if ((row.flags & VO_CAP_CAPABILITY_HOOK) != 0) context->hooks.capabilityChangedHook(context);
  if ((row.flags & VO_CAP_TEXTURES_CHANGED) != 0) {
    context->pathBits |= VO_PATH_BITS_TEXTURES_CHANGED;
    VO_MarkStateChanged(context);
  }
  context->hooks.validateHook(context);
  return true;
}

// While a class runs in software, the software fragment set-up follows the fragment enables.
void HwSetCapabilityWithFallback(GLenum capability, bool on) {
  if (!HwSetCapability(capability, on)) return;
  uint32_t place = 0;
  if ((VO_FindCapability(capability, &place)->flags & VO_CAP_SOFTWARE_FRAGMENT) != 0) {
    VO_SwUpdateFragmentOps();
  }
}

}  // namespace

void VO_HwEnable(GLenum capability) { HwSetCapability(capability, true); }

void VO_HwDisable(GLenum capability) { HwSetCapability(capability, false); }

void VO_HwEnableWithFallback(GLenum capability) { HwSetCapabilityWithFallback(capability, true); }

void VO_HwDisableWithFallback(GLenum capability) {
  HwSetCapabilityWithFallback(capability, false);
}

void VO_MarkStateChanged(VO_Context* context) {
  context->hooks.stateChangedHook();
  VO_SetValidatingBegin(&vo_batchImmediateTable);
  VO_SetValidatingBegin(&vo_immediateTable);
}

void VO_ArmHardwareBegin() {
  vo_currentContext->hooks.armBeginHook();
  VO_SetHardwareBegin(&vo_batchImmediateTable);
  VO_SetHardwareBegin(&vo_immediateTable);
}
