// The attribute groups of GL 1.1 as one table: which context and live-block words each mask
// bit covers, its enables, its closures and how the pop re-applies it. glPushAttrib,
// glPopAttrib and DrvCopyContext all work from it.
#pragma once

#include <cstdint>

#include "attrib_state.h"

// Whether an item changed at the level being popped, by the change words of the pop.
struct VO_ChangeTest {
  const uint32_t* words;  // the snapshot of vo_attribChangeMask
  uint32_t levelBit;
  bool operator()(uint32_t item) const;
};

// Saves the groups of `mask` from `context` and its state block `state` into `saved`: fields,
// enable bytes (from the context's enable record) and copies of the pixel maps. The map copies
// are made first; when one cannot be allocated the copies made are freed, GL_OUT_OF_MEMORY is
// recorded and false returned.
bool VO_SaveAttribGroups(GLbitfield mask, VO_AttribState& saved, VO_Context* context,
                         const VO_StateBlock& state);
// Appends the closures of the groups of `mask`.
void VO_SaveAttribGroupClosures(GLbitfield mask, VO_AttribClosureList& list,
                                VO_Context* context, const VO_StateBlock& state);
// Writes the groups of `mask` as saved into `context` and its state block, word for word; the
// context takes over the saved pixel maps (its own are freed).
void VO_LoadAttribGroups(GLbitfield mask, VO_AttribState& saved, VO_Context* context,
                         VO_StateBlock& state);
// Frees the pixel-map copies a saved block owns.
void VO_FreeSavedPixelMaps(VO_AttribState& saved);

// The pop's group restore on the current context: the enables first (all of them under
// GL_ENABLE_BIT), then each group of `mask` through its setters, gated by `changed`. The
// context takes over the record's pixel maps.
void VO_ReapplyAttribGroups(GLbitfield mask, VO_AttribState& saved, const VO_ChangeTest& changed);

// ---- The group restores (attrib_restore.cpp), one per mask bit --------------------------------

void VO_RestoreCurrentGroup(VO_AttribState& saved, const VO_ChangeTest& changed);
void VO_RestorePointGroup(VO_AttribState& saved, const VO_ChangeTest& changed);
void VO_RestoreLineGroup(VO_AttribState& saved, const VO_ChangeTest& changed);
void VO_RestorePolygonGroup(VO_AttribState& saved, const VO_ChangeTest& changed);
void VO_RestorePolygonStippleGroup(VO_AttribState& saved, const VO_ChangeTest& changed);
void VO_RestorePixelModeGroup(VO_AttribState& saved, const VO_ChangeTest& changed);
void VO_RestoreLightingGroup(VO_AttribState& saved, const VO_ChangeTest& changed);
void VO_RestoreFogGroup(VO_AttribState& saved, const VO_ChangeTest& changed);
void VO_RestoreDepthGroup(VO_AttribState& saved, const VO_ChangeTest& changed);
void VO_RestoreAccumGroup(VO_AttribState& saved, const VO_ChangeTest& changed);
void VO_RestoreStencilGroup(VO_AttribState& saved, const VO_ChangeTest& changed);
void VO_RestoreViewportGroup(VO_AttribState& saved, const VO_ChangeTest& changed);
void VO_RestoreScissorGroup(VO_AttribState& saved, const VO_ChangeTest& changed);
void VO_RestoreColorBufferGroup(VO_AttribState& saved, const VO_ChangeTest& changed);
void VO_RestoreHintGroup(VO_AttribState& saved, const VO_ChangeTest& changed);
void VO_RestoreEvalGroup(VO_AttribState& saved, const VO_ChangeTest& changed);
void VO_RestoreListGroup(VO_AttribState& saved, const VO_ChangeTest& changed);
void VO_RestoreTextureGroup(VO_AttribState& saved, const VO_ChangeTest& changed);

// The pixel modes of `from` into `to`, whose own maps are freed first; `to` takes over
// `from`'s map tables. The pack and unpack layouts of `to` stay.
void VO_AdoptPixelModes(VO_PixelState& to, VO_PixelState& from);
