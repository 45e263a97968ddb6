#include "qor/vop_PushAttribute.h"

#include <algorithm>
#include <iterator>

#include "attrib_closures.h"
#include "attrib_groups.h"
#include "current_context.h"
#include "enable.h"
#include "geometry/attribute_latch.h"
#include "memory.h"

namespace {

bool InBegin() { return (vo_liveState.stateFlags & VO_SF_IN_BEGIN) != 0; }

// At the pop of `levelBit`, each item keeps the bits of the outer levels and, when it changed
// at this level or deeper, passes that on to the level below: the state the outer level saved
// may differ from what this pop left.
void CarryChangesDown(const uint32_t* snapshot, uint32_t levelBit) {
  uint32_t* words = vo_liveState.attribChangeMask;
  const uint32_t outer = levelBit - 1;
  for (uint32_t item = VO_ATTRIB_FIRST_ITEM; item < VO_ATTRIB_CHANGE_WORDS; ++item) {
    const bool changed = VO_ItemChangedAtLevel(snapshot[item], levelBit);
    words[item] = (snapshot[item] & outer) | (changed ? levelBit >> 1 : 0);
  }
}

}  // namespace

void VO_PushAttrib(GLbitfield mask) {
  if (InBegin()) {
    VO_RecordFirstError(GL_INVALID_OPERATION);
    return;
  }
  if ((mask & ~GLbitfield{GL_ALL_ATTRIB_BITS}) != 0) {
    VO_RecordFirstError(GL_INVALID_VALUE);
    return;
  }
  VO_Context* context = vo_currentContext;
  if (context->attribStackTop == std::end(context->attribStack)) {
    VO_RecordFirstError(GL_STACK_OVERFLOW);
    return;
  }
  VO_AttribStackRecord*& record = *context->attribStackTop;
  if (record == nullptr) {
    record = static_cast<VO_AttribStackRecord*>(VO_AllocZeroed(1, sizeof(VO_AttribStackRecord)));
    if (record == nullptr) {
      return;
    }
  }
  // The current record may still hold stale lanes: the fresh values are in the previous one.
  if ((mask & (GL_CURRENT_BIT | GL_LIGHTING_BIT)) != 0) {
    VO_RefreshStaleAttribs();
  }
  VO_RefreshEnableRecord(context);
  // The pixel-map copies and the closure block are the steps that can fail; both are made
  // before anything is committed, and a failure gives back what was made.
  if (!VO_SaveAttribGroups(mask, record->saved, context, vo_liveState)) {
    return;
  }
  record->closures = VO_AttribClosureList{};
  if (!VO_SaveAttribGroupClosures(mask, record->closures, context, vo_liveState)) {
    VO_FreeAttribClosures(record->closures);
    if ((mask & GL_PIXEL_MODE_BIT) != 0) {
      VO_FreeSavedPixelMaps(record->saved);
    }
    return;
  }
  record->mask = mask;
  ++context->attribStackTop;
  vo_liveState.attribChangeMask[VO_ATTRIB_LEVEL_WORD] <<= 1;
}

void VO_RestoreAttribGroups(GLbitfield mask, VO_AttribStackRecord* record,
                            const uint32_t* snapshot, uint32_t levelBit) {
  uint32_t words[VO_ATTRIB_CHANGE_WORDS];
  std::copy_n(snapshot, VO_ATTRIB_CHANGE_WORDS, words);
  VO_ReapplyAttribGroups(mask, record->saved, VO_ChangeTest{words, levelBit});
}

void VO_PopAttrib() {
  uint32_t snapshot[VO_ATTRIB_CHANGE_WORDS];
  std::copy_n(vo_liveState.attribChangeMask, VO_ATTRIB_CHANGE_WORDS, snapshot);
  const uint32_t levelBit = snapshot[VO_ATTRIB_LEVEL_WORD];
  if (InBegin()) {
    VO_RecordFirstError(GL_INVALID_OPERATION);
    return;
  }
  VO_Context* context = vo_currentContext;
  if (context->attribStackTop == context->attribStack) {
    VO_RecordFirstError(GL_STACK_UNDERFLOW);
    return;
  }
  VO_AttribStackRecord* record = *--context->attribStackTop;
  VO_RestoreAttribGroups(record->mask, record, snapshot, levelBit);
  VO_RunAttribClosures(record->closures, levelBit, snapshot);
  VO_FreeAttribClosures(record->closures);
  CarryChangesDown(snapshot, levelBit);
  vo_liveState.attribChangeMask[VO_ATTRIB_LEVEL_WORD] = levelBit >> 1;
  record->mask = 0;
  context->hooks.validateHook(context);
}
