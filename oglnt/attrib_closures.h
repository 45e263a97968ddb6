// The restore closures of the attribute stack: raw copies of live state words that glPushAttrib
// appends to the pushed level and glPopAttrib writes back after the group restore, for state
// that has no restoring setter or whose setters do not give back the saved words exactly.
#pragma once

#include <cstdint>

#include "attrib_state.h"

// Each saver appends the closures of its group to `list`, with payloads read from `state` (the
// state block of `context`). When the block cannot be grown GL_OUT_OF_MEMORY is recorded,
// nothing is appended and false returned.
bool VO_SaveCurrentAttribClosures(VO_AttribClosureList& list, VO_Context* context,
                                  const VO_StateBlock& state);
bool VO_SavePointClosure(VO_AttribClosureList& list, VO_Context* context,
                         const VO_StateBlock& state);
bool VO_SaveLightingClosures(VO_AttribClosureList& list, VO_Context* context,
                             const VO_StateBlock& state);
bool VO_SaveColorMaterialClosure(VO_AttribClosureList& list, VO_Context* context,
                                 const VO_StateBlock& state);
bool VO_SaveTransformClosures(VO_AttribClosureList& list, VO_Context* context,
                              const VO_StateBlock& state);
bool VO_SaveClipPlaneClosure(VO_AttribClosureList& list, VO_Context* context,
                             const VO_StateBlock& state);
bool VO_SaveTextureClosures(VO_AttribClosureList& list, VO_Context* context,
                            const VO_StateBlock& state);

// Runs the closures of a popped level in their order, into the live block. `levelBit` is the
// bit of the level, `snapshot` the change words as the pop found them: a closure runs when it
// is always-run or its item's snapshot word has the level bit (or a deeper one).
void VO_RunAttribClosures(const VO_AttribClosureList& list, uint32_t levelBit,
                          const uint32_t* snapshot);
// Runs every closure of the list into the state block of `context`, whatever its item.
void VO_RunAllAttribClosures(const VO_AttribClosureList& list, VO_Context* context);
// Frees the item block and empties the list.
void VO_FreeAttribClosures(VO_AttribClosureList& list);

// Whether an item counts as changed at the level being popped: a change at that level, or one
// carried down from a deeper level.
inline bool VO_ItemChangedAtLevel(uint32_t word, uint32_t levelBit) {
  return (word & ~(levelBit - 1)) != 0;
}
