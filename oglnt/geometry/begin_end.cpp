#include "geometry/begin_end.h"

#include "context.h"
#include "current_context.h"
#include "dispatch_routines.h"
#include "enable.h"
#include "geometry/attribute_latch.h"
#include "soft/fragment_state.h"
#include "geometry/validation.h"
#include "memory.h"
#include "path_select.h"
#include "state_block.h"

namespace {

constexpr int32_t kNoClass = -1;

// Points, lines, or the polygon modes by the front polygon mode (point, line, fill).
int32_t PrimitiveClass(GLenum mode) {
  switch (mode) {
    case GL_POINTS:
      return 0;
    case GL_LINES:
    case GL_LINE_LOOP:
    case GL_LINE_STRIP:
      return 1;
    default:
      return static_cast<int32_t>(vo_liveState.polygonModes[0] - GL_POINT);
  }
}

// The first glBegin of a context chooses its tables and the enable routines of its path.
void SelectPaths(VO_Context* context) {
  VO_StateBlock& s = vo_liveState;
  VO_SelectDispatch(context, 0);
  if ((s.stateFlags & VO_FLAG_SOFTWARE_RASTER) != 0) {
    s.rasterFlags |= VO_FLAG_SW_BEGIN;
    VO_SetSlotRoutine<VO_SLOT_Enable>(&vo_immediateTable, VO_HwEnableWithFallback);
    VO_SetSlotRoutine<VO_SLOT_Disable>(&vo_immediateTable, VO_HwDisableWithFallback);
    VO_SwUpdateFragmentOps();
  } else {
    s.rasterFlags &= ~VO_FLAG_SW_BEGIN;
    VO_SetSlotRoutine<VO_SLOT_Enable>(&vo_immediateTable,
                                      VO_Routine<VO_Family::HW, VO_CMD_Enable>::fn);
    VO_SetSlotRoutine<VO_SLOT_Disable>(&vo_immediateTable,
                                       VO_Routine<VO_Family::HW, VO_CMD_Disable>::fn);
  }
}

}  // namespace

void VO_ValidatingBegin(GLenum mode) {
  vo_currentContext->hooks.residencyHook(vo_currentContext);
  VO_ArmHardwareBegin();
  VO_Begin(mode);
}

void VO_Begin(GLenum mode) {
  VO_StateBlock& s = vo_liveState;
  if ((s.stateFlags & VO_SF_IN_BEGIN) != 0) {
    VO_RecordError(GL_INVALID_OPERATION);
    return;
  }
  if (mode > GL_POLYGON) {
    VO_RecordFirstError(GL_INVALID_ENUM);
    return;
  }
  VO_Context* context = vo_currentContext;
  if (static_cast<int32_t>(mode) != context->lastBeginMode) {
    context->lastBeginMode = static_cast<int32_t>(mode);
    const int32_t primitiveClass = PrimitiveClass(mode);
    if (primitiveClass != context->primitiveClass) {
      const int32_t previous = context->primitiveClass;
      context->primitiveClass = primitiveClass;
      if (previous == kNoClass) {
        SelectPaths(context);
      }
    }
  }
  VO_BeginPrimitive(mode);
}

void VO_BeginPrimitive(GLenum mode) {
  VO_StateBlock& s = vo_liveState;
  if ((s.stateFlags & VO_SF_IN_BEGIN) != 0) {
    VO_RecordError(GL_INVALID_OPERATION);
    return;
  }
  s.stateFlags |= VO_SF_IN_BEGIN | VO_SF_RESTART_STIPPLE;
  if (s.attribSetMask != 0) {
    // Attributes were set since the last vertex: the record collecting them is completed
    // from the last vertex, and what was set becomes stale in the other slots.
    VO_RefreshStaleAttribs();
    VO_LatchAttribMasks(s.currentVertex->laneMask);
  } else {
    // The last vertex written already holds every current attribute (a material change
    // would have set the attribute mask too).
    s.currentVertex = s.currentDescriptor->previousVertex;
  }
  s.snapPosition[0] = static_cast<int32_t>(VO_POISON);
  s.snapPosition[1] = static_cast<int32_t>(VO_POISON);
  if (s.dirtyFlags != 0 || mode != s.beginMode) {
    VO_ValidateAtBegin(mode);
    s.dirtyFlags = 0;
  }
  VO_SlotDescriptor* first = s.primitiveRingTable[mode];
  s.currentDescriptor = first;
  first->previousVertex = s.currentVertex;
  s.currentVertex = first->vertex;
}

void VO_End() {
  VO_StateBlock& s = vo_liveState;
  if ((s.stateFlags & VO_SF_IN_BEGIN) == 0) {
    VO_RecordError(GL_INVALID_OPERATION);
    return;
  }
  s.stateFlags &= ~VO_SF_IN_BEGIN;
  s.endPrimitiveHook();
}
