// DrvCopyContext: the attribute groups of one context's GL state copied into another's, over
// the same group table as glPushAttrib and glPopAttrib. A context's live state is the live
// block while it is current, else its own copy of it; which context is current and the
// namespaces are left alone.
#include <algorithm>
#include <iterator>

#include "attrib_closures.h"
#include "attrib_groups.h"
#include "context.h"
#include "current_context.h"
#include "enable.h"
#include "exports.h"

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
    // The current context takes the groups through the setters, as a pop that finds every item
    // changed, so that the chip follows.
    uint32_t everyItem[VO_ATTRIB_CHANGE_WORDS];
    std::fill(std::begin(everyItem), std::end(everyItem), ~0u);
    VO_ReapplyAttribGroups(groups, saved, VO_ChangeTest{everyItem, VO_ATTRIB_BOTTOM_LEVEL});
  } else {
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
