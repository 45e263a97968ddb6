// DrvCopyContext: the attribute groups of one context's GL state copied into another's, over
// the same group table as glPushAttrib and glPopAttrib. A context's live state is the live
// block while it is current, else its own copy of it; which context is current and the
// namespaces are left alone. A context that is not current holds most of its chip state in its
// device, which only the setters reach: its copied groups go through them when it is next made
// current.
#include "copy_context.h"

#include <algorithm>
#include <iterator>

#include "attrib_closures.h"
#include "attrib_groups.h"
#include "context.h"
#include "current_context.h"
#include "enable.h"
#include "exports.h"
#include "memory.h"

namespace {

// The groups through the setters of the current context, as a pop that finds every item
// changed, so that the chip follows.
void ReapplyEveryItem(GLbitfield groups, VO_AttribState& saved) {
  uint32_t everyItem[VO_ATTRIB_CHANGE_WORDS];
  std::fill(std::begin(everyItem), std::end(everyItem), ~0u);
  VO_ReapplyAttribGroups(groups, saved, VO_ChangeTest{everyItem, VO_ATTRIB_BOTTOM_LEVEL});
}

}  // namespace

void VO_ApplyCopiedGroups(VO_Context* context) {
  const GLbitfield groups = context->copiedGroups;
  if (groups == 0) {
    return;
  }
  VO_AttribState* held = context->deviceGroups;
  context->copiedGroups = 0;
  context->deviceGroups = nullptr;
  // The setters send only what differs from the stored value: the device's values go back in
  // first, then the copied ones through the setters.
  VO_AttribState copied{};
  VO_SaveAttribGroups(groups, copied, context, vo_liveState);
  VO_LoadAttribGroups(groups, *held, context, vo_liveState);
  ReapplyEveryItem(groups, copied);
  VO_FreeMemory(held);
  context->hooks.validateHook(context);
}

void VO_ForgetCopiedGroups(VO_Context* context) {
  VO_FreeMemory(context->deviceGroups);
  context->deviceGroups = nullptr;
  context->copiedGroups = 0;
}

VO_EXPORT BOOL APIENTRY DrvCopyContext(DHGLRC source, DHGLRC destination, UINT mask) {
  VO_Context* from = VO_ContextFromHandle(source);
  VO_Context* to = VO_ContextFromHandle(destination);
  if (from == nullptr || to == nullptr) {
    return FALSE;
  }
  if (from == to) {
    return TRUE;
  }
  GLbitfield groups = mask & GL_ALL_ATTRIB_BITS;
  // The pixel modes have no chip state; every other group copied into a context that is not
  // current keeps the values its device holds until it is made current.
  const GLbitfield deviceGroups =
      to == vo_currentContext ? 0 : groups & ~GLbitfield{GL_PIXEL_MODE_BIT};
  if (deviceGroups != 0 && to->deviceGroups == nullptr) {
    to->deviceGroups = static_cast<VO_AttribState*>(VO_AllocZeroed(1, sizeof(VO_AttribState)));
    if (to->deviceGroups == nullptr) {
      return FALSE;
    }
  }
  if (from == vo_currentContext) {
    VO_RefreshEnableRecord(from);
  }
  // Groups are taken exactly as a push saves them; a pixel-map copy that cannot be had leaves
  // the destination's pixel modes as they were (GL_OUT_OF_MEMORY is recorded).
  VO_AttribState saved{};
  if (!VO_SaveAttribGroups(groups, saved, from, VO_StateOf(from))) {
    groups &= ~GLbitfield{GL_PIXEL_MODE_BIT};
    VO_SaveAttribGroups(groups, saved, from, VO_StateOf(from));
  }
  if (to == vo_currentContext) {
    ReapplyEveryItem(groups, saved);
  } else {
    if (deviceGroups != 0) {
      VO_SaveAttribGroups(deviceGroups & ~to->copiedGroups, *to->deviceGroups, to, VO_StateOf(to));
      to->copiedGroups |= deviceGroups;
    }
    VO_LoadAttribGroups(groups, saved, to, VO_StateOf(to));
  }
  VO_AttribClosureList closures{};
  VO_SaveAttribGroupClosures(groups, closures, from, VO_StateOf(from));
  VO_RunAllAttribClosures(closures, to);
  VO_FreeAttribClosures(closures);
  if (groups != 0) {
    VO_StateOf(to).dirtyFlags |= VO_DIRTY_MAKE_CURRENT;
  }
  return TRUE;
}
