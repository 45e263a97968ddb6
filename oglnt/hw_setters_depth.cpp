// The depth state on the hardware path: function, write mask, clear value and the depth range
// with its reversal mode. The chip cannot take a depth range whose near value is greater than
// its far value often: after three changes of direction since the last glClear, the range goes
// to the generic routine as (0, |far - near|) and the depth function compares the other way
// instead, with a depth clear at each later change of direction.
#include <algorithm>
#include <cmath>

#include "device_tables.h"
#include "hw_setters.h"
#include "hw_setters_support.h"
#include "soft/fragment_state.h"
#include "window_state.h"

using namespace vo_hw;

namespace {

constexpr uint32_t kReversalModeChanges = 3;

bool ReversalMode() {
  return (vo_liveState.rasterFlags & VO_RF_DEPTH_REVERSED) != 0;
}

// Sends the context's depth function: reversed while the reversal mode holds a reversed range.
void SendDepthFunc(VO_Context* context) {
  const bool reversedRange = ReversalMode() && context->depthNear > context->depthFar;
  VO_DeviceSetDepthFunc(context->device, VO_DepthFuncCode(context->depthFunc, reversedRange));
  MarkDevice();
}

}  // namespace

void VO_HwDepthFunc(GLenum func) {
  if (!AcceptedCode(VO_DepthFuncCode(func, false))) {
    return;
  }
  VO_Context* context = vo_currentContext;
  // In the reversal mode the code depends on the range too, so it is always sent.
  if (!ReversalMode() && context->depthFunc == func) {
    return;
  }
  context->depthFunc = func;
  ValidateState(context);
  SendDepthFunc(context);
  MarkItem(VO_ITEM_DEPTH_FUNC);
  VO_SwSetDepthFunc(func);
}

void VO_DepthMask(GLboolean flag) {
  if (RefusedInBegin()) {
    return;
  }
  VO_Context* context = vo_currentContext;
  context->depthWriteEnable = Flag(flag);
  VO_DeviceSetDepthMask(context->device, context->depthWriteEnable);
  MarkDevice();
}

void VO_ClearDepth(GLclampd depth) {
  if (RefusedInBegin()) {
    return;
  }
  VO_Context* context = vo_currentContext;
  if (context->clearDepth == depth) {
    return;
  }
  context->clearDepth = std::clamp(depth, 0.0, 1.0);
  VO_DeviceSetClearDepth(context->device, static_cast<float>(context->clearDepth));
  MarkItem(VO_ITEM_CLEAR_DEPTH);
}

void VO_HwDepthRange(GLclampd zNear, GLclampd zFar) {
  // Nothing may change before the glBegin/glEnd check of the generic routine would refuse.
  if (RefusedInBegin()) {
    return;
  }
  VO_Context* context = vo_currentContext;
  const double nearValue = std::clamp(zNear, 0.0, 1.0);
  const double farValue = std::clamp(zFar, 0.0, 1.0);
  const bool wasReversed = context->depthNear > context->depthFar;
  const bool reversed = farValue < nearValue;
  context->depthNear = nearValue;
  context->depthFar = farValue;
  const bool turned = wasReversed != reversed;
  VO_StateBlock& s = vo_liveState;
  if (turned) {
    ++s.depthReversalCount;
  }
  bool generic;
  if (s.depthReversalCount < kReversalModeChanges) {
    const bool leaving = ReversalMode();
    s.rasterFlags &= ~VO_RF_DEPTH_REVERSED;
    // The chip may still hold a reversed code from the mode.
    if (leaving) {
      SendDepthFunc(context);
    }
    generic = VO_RunGeneric(VO_DepthRange, nearValue, farValue);
  } else {
    s.rasterFlags |= VO_RF_DEPTH_REVERSED;
    if (turned) {
      VO_DeviceLoadClearValues(context->device, 0, 0, VO_CLEAR_DEPTH);
      VO_HwDepthFunc(context->depthFunc);
    }
    generic = VO_RunGeneric(VO_DepthRange, 0.0, std::fabs(farValue - nearValue));
  }
  if (generic) {
    MarkItem(VO_ITEM_DEPTH_RANGE);
  }
}
