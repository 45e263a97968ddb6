// Placeholder: the enable and software-rasterizer work replace this file.
#include "geometry/placeholder_begin_services.h"

#include "context.h"
#include "current_context.h"
#include "dispatch_builders.h"
#include "dispatch_routines.h"

uint32_t vo_placeholderFragmentOpsUpdates = 0;

// The context's own hook runs first, and only then does the hardware glBegin go into the batch and
// the plain immediate table.
void VO_Placeholder_ArmHardwareBegin() {
  vo_currentContext->hooks.armBeginHook();
  VO_SetHardwareBegin(&vo_batchImmediateTable);
  VO_SetHardwareBegin(&vo_immediateTable);
}

void VO_Placeholder_HwEnableWithFallback(GLenum capability) {
  // The HW family is fixed by the template arguments, so the choice does not depend on current
  // state.
  VO_Routine<VO_Family::HW, VO_CMD_Enable>::fn(capability);
}

void VO_Placeholder_HwDisableWithFallback(GLenum capability) {
  VO_Routine<VO_Family::HW, VO_CMD_Disable>::fn(capability);
}

void VO_Placeholder_SwUpdateFragmentOps() { ++vo_placeholderFragmentOpsUpdates; }
