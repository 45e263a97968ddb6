/*
 * Moves the attribute groups chosen by a mask between the live state, held partly in the context
 * and partly in the state block, and a saved VO_AttribState. Constant tables drive the work:
 * kFields for plain words, kEnables for the on/off switches, kGroups for closure savers and
 * restore procedures. Restoring has two routes, a direct load that writes the words back and a
 * re-apply that goes through setters and restore procedures. Slots and words outside the mask are
 * left unwritten by a save, so a restore must use the mask the save was made with.
 */
#include "attrib_groups.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <iterator>

#include "attrib_closures.h"
#include "current_context.h"
#include "enable.h"
#include "enable_table.h"
#include "hw_setters.h"
#include "memory.h"
#include "placeholder_texture_binding.h"

namespace {

// ---- Fields: the words each group covers, copied as they are ---------------------------------

struct FieldRow {
  // A single group bit; the row takes part when the mask has it. A group may own several rows.
  GLbitfield group;
  void (*save)(VO_AttribState& saved, const VO_Context& context, const VO_StateBlock& state);
  // Null when the direct load must leave the live words alone; the saved copy then serves other
  // readers only.
  void (*load)(const VO_AttribState& saved, VO_Context& context, VO_StateBlock& state);
};

// Copies one member between two different structs, both named by member pointers at compile time.
// The bytes go through memcpy because array members cannot be assigned.
template <auto To, auto From, typename T, typename F>
void CopyMember(T& to, const F& from) {
  // Compares sizes only, not types: a float and a 32-bit integer member would pass and be copied
  // bit for bit, without conversion.
  static_assert(sizeof(to.*To) == sizeof(from.*From));
  std::memcpy(&(to.*To), &(from.*From), sizeof(to.*To));
}

// Each instantiation of these four adapters is an ordinary function with the FieldRow signature,
// so its address can stand in the constant table. The argument a given adapter has no use for
// stays unnamed. The live member comes first in the template list for both directions; only the
// CopyMember call swaps them.
template <auto ContextMember, auto SavedMember>
void SaveContextField(VO_AttribState& saved, const VO_Context& context, const VO_StateBlock&) {
  CopyMember<SavedMember, ContextMember>(saved, context);
}
template <auto ContextMember, auto SavedMember>
void LoadContextField(const VO_AttribState& saved, VO_Context& context, VO_StateBlock&) {
  CopyMember<ContextMember, SavedMember>(context, saved);
}
template <auto LiveMember, auto SavedMember>
void SaveLiveField(VO_AttribState& saved, const VO_Context&, const VO_StateBlock& state) {
  CopyMember<SavedMember, LiveMember>(saved, state);
}
template <auto LiveMember, auto SavedMember>
void LoadLiveField(const VO_AttribState& saved, VO_Context&, VO_StateBlock& state) {
  CopyMember<LiveMember, SavedMember>(state, saved);
}

// Both macros need the member to have the same name in the live struct and in VO_AttribState.
// Where the names differ, the row has to be written out by hand.
#define VO_CONTEXT_FIELD(group, name)                                      \
  {group, SaveContextField<&VO_Context::name, &VO_AttribState::name>,     \
   LoadContextField<&VO_Context::name, &VO_AttribState::name>}
#define VO_LIVE_FIELD(group, name)                                         \
  {group, SaveLiveField<&VO_StateBlock::name, &VO_AttribState::name>,     \
   LoadLiveField<&VO_StateBlock::name, &VO_AttribState::name>}
// Words whose closure writes them back: saved for the pop's setters only.
#define VO_LIVE_SAVED(group, name) \
  {group, SaveLiveField<&VO_StateBlock::name, &VO_AttribState::name>, nullptr}

// The current values from the record that receives the next vertex (settled by the push);
// the closures write them back.
void SaveCurrentValues(VO_AttribState& saved, const VO_Context&, const VO_StateBlock& state) {
  const VO_Vertex& vertex = VO_CurrentVertexOf(state);
  // The colour comes from the state block's own copy, while the values below come from the vertex
  // record.
  std::copy_n(state.currentColor, 4, saved.currentColor);
  // The colour index is read from the second word of the vertex's chip colour, so it is not a
  // separate field there.
  saved.currentIndex = vertex.chip.color[1];
  std::copy_n(vertex.normal, 3, saved.normal);
  std::copy_n(vertex.texCoord, 4, saved.texCoord);
  saved.edgeFlag = vertex.edgeFlag;
}

void SaveShadeModel(VO_AttribState& saved, const VO_Context&, const VO_StateBlock& state) {
  // Only the flat bit is kept. The other bits of stateFlags are no part of this value, and the
  // row's null load means the direct load never writes stateFlags from it.
  saved.flatShading = state.stateFlags & VO_SF_FLAT;
}

void SaveTextureBindings(VO_AttribState& saved, const VO_Context& context,
                         const VO_StateBlock&) {
  // Slot 0 holds the 1D binding and slot 1 the 2D one. Both are asked for by call, since they are
  // not plain members that the templates above could copy.
  saved.textureBindings[0] = VO_Placeholder_BoundTexture(&context, GL_TEXTURE_1D);
  saved.textureBindings[1] = VO_Placeholder_BoundTexture(&context, GL_TEXTURE_2D);
}
void LoadTextureBindings(const VO_AttribState&, VO_Context&, VO_StateBlock&) {}

// Rows run from top to bottom for both saving and loading. The context's viewport is written out
// by hand because the state block has a member of that name too, which already takes the saved
// `viewport`; the context's goes to `viewportRect`. Pixel modes have no row, as their maps are
// heap blocks that a byte copy would leave shared between two owners.
constexpr FieldRow kFields[] = {
    {GL_CURRENT_BIT, SaveCurrentValues, nullptr},
    VO_LIVE_SAVED(GL_POINT_BIT, pointSize),
    VO_LIVE_FIELD(GL_LINE_BIT, lineWidth),
    VO_LIVE_FIELD(GL_LINE_BIT, lineWidthInt),
    VO_LIVE_FIELD(GL_LINE_BIT, lineStipplePattern),
    VO_LIVE_FIELD(GL_LINE_BIT, lineStippleFactor),
    VO_LIVE_FIELD(GL_POLYGON_BIT, polygonModes),
    VO_LIVE_FIELD(GL_POLYGON_BIT, cullFaceMode),
    VO_LIVE_FIELD(GL_POLYGON_BIT, frontFace),
    VO_LIVE_FIELD(GL_POLYGON_BIT, polygonOffsetFactor),
    VO_LIVE_FIELD(GL_POLYGON_BIT, polygonOffsetUnits),
    VO_LIVE_FIELD(GL_POLYGON_BIT, polygonOffsetSum),
    VO_CONTEXT_FIELD(GL_POLYGON_STIPPLE_BIT, polygonStipple),
    VO_CONTEXT_FIELD(GL_POLYGON_STIPPLE_BIT, polygonStippleChip),
    {GL_LIGHTING_BIT, SaveShadeModel, nullptr},
    VO_LIVE_SAVED(GL_LIGHTING_BIT, colorMaterialFace),
    VO_LIVE_SAVED(GL_LIGHTING_BIT, colorMaterialMode),
    VO_LIVE_FIELD(GL_FOG_BIT, fogMode),
    VO_LIVE_FIELD(GL_FOG_BIT, fogColor),
    VO_LIVE_FIELD(GL_FOG_BIT, fogDensity),
    VO_LIVE_FIELD(GL_FOG_BIT, fogStart),
    VO_LIVE_FIELD(GL_FOG_BIT, fogEnd),
    VO_LIVE_FIELD(GL_FOG_BIT, fogIndex),
    VO_CONTEXT_FIELD(GL_DEPTH_BUFFER_BIT, depthFunc),
    VO_CONTEXT_FIELD(GL_DEPTH_BUFFER_BIT, clearDepth),
    VO_CONTEXT_FIELD(GL_DEPTH_BUFFER_BIT, depthWriteEnable),
    VO_CONTEXT_FIELD(GL_ACCUM_BUFFER_BIT, clearAccum),
    VO_CONTEXT_FIELD(GL_STENCIL_BUFFER_BIT, stencilFunc),
    VO_CONTEXT_FIELD(GL_STENCIL_BUFFER_BIT, stencilRef),
    VO_CONTEXT_FIELD(GL_STENCIL_BUFFER_BIT, stencilValueMask),
    VO_CONTEXT_FIELD(GL_STENCIL_BUFFER_BIT, stencilWriteMask),
    VO_CONTEXT_FIELD(GL_STENCIL_BUFFER_BIT, stencilFail),
    VO_CONTEXT_FIELD(GL_STENCIL_BUFFER_BIT, stencilDepthFail),
    VO_CONTEXT_FIELD(GL_STENCIL_BUFFER_BIT, stencilDepthPass),
    VO_CONTEXT_FIELD(GL_STENCIL_BUFFER_BIT, clearStencil),
    VO_LIVE_FIELD(GL_VIEWPORT_BIT, viewport),
    {GL_VIEWPORT_BIT, SaveContextField<&VO_Context::viewport, &VO_AttribState::viewportRect>,
     LoadContextField<&VO_Context::viewport, &VO_AttribState::viewportRect>},
    VO_LIVE_FIELD(GL_VIEWPORT_BIT, viewportScale),
    VO_LIVE_FIELD(GL_VIEWPORT_BIT, viewportOffset),
    VO_CONTEXT_FIELD(GL_VIEWPORT_BIT, depthNear),
    VO_CONTEXT_FIELD(GL_VIEWPORT_BIT, depthFar),
    VO_LIVE_FIELD(GL_VIEWPORT_BIT, depthRangeNear),
    VO_LIVE_FIELD(GL_VIEWPORT_BIT, depthRangeFar),
    VO_LIVE_FIELD(GL_VIEWPORT_BIT, depthRangeScale),
    VO_CONTEXT_FIELD(GL_VIEWPORT_BIT, windowZScale),
    VO_CONTEXT_FIELD(GL_VIEWPORT_BIT, windowZOffset),
    VO_LIVE_FIELD(GL_SCISSOR_BIT, scissor),
    VO_LIVE_FIELD(GL_SCISSOR_BIT, scissorBox),
    VO_CONTEXT_FIELD(GL_COLOR_BUFFER_BIT, alphaFunc),
    VO_CONTEXT_FIELD(GL_COLOR_BUFFER_BIT, alphaRef),
    VO_CONTEXT_FIELD(GL_COLOR_BUFFER_BIT, blendSource),
    VO_CONTEXT_FIELD(GL_COLOR_BUFFER_BIT, blendDest),
    VO_CONTEXT_FIELD(GL_COLOR_BUFFER_BIT, logicOp),
    VO_CONTEXT_FIELD(GL_COLOR_BUFFER_BIT, clearColor),
    VO_CONTEXT_FIELD(GL_COLOR_BUFFER_BIT, clearIndex),
    VO_CONTEXT_FIELD(GL_COLOR_BUFFER_BIT, indexWriteMask),
    VO_CONTEXT_FIELD(GL_COLOR_BUFFER_BIT, colorWrite),
    VO_CONTEXT_FIELD(GL_COLOR_BUFFER_BIT, drawBufferMode),
    VO_CONTEXT_FIELD(GL_COLOR_BUFFER_BIT, requestedDrawBuffer),
    VO_CONTEXT_FIELD(GL_HINT_BIT, hints),
    VO_LIVE_FIELD(GL_EVAL_BIT, mapGrid1),
    VO_LIVE_FIELD(GL_EVAL_BIT, mapGrid2),
    VO_CONTEXT_FIELD(GL_LIST_BIT, listBase),
    {GL_TEXTURE_BIT, SaveTextureBindings, LoadTextureBindings},
};

#undef VO_CONTEXT_FIELD
#undef VO_LIVE_FIELD
#undef VO_LIVE_SAVED

// ---- Enables: each saved byte belongs to one group's set, in the order the pop applies them --

struct EnableRow {
  GLbitfield group;
  GLenum capability;
};

// Appends `count` capabilities from `first` on (lights, clip planes, map targets are runs).
struct EnableRows {
  std::array<EnableRow, VO_ATTRIB_ENABLES> rows{};
  // Rows filled so far, and so the slot the next one gets.
  size_t size = 0;
  // Relies on the capabilities of a run having consecutive enum values: GL_TEXTURE_GEN_S with a
  // count of 4 gives S, T, R and Q. The table is built at compile time, so a row beyond the end of
  // the array stops the build instead of writing past it.
  constexpr EnableRows& Add(GLbitfield group, GLenum first, uint32_t count = 1) {
    for (uint32_t i = 0; i < count; ++i) {
      rows[size++] = EnableRow{group, first + i};
    }
    return *this;
  }
};

// A row's position is also its index in the saved `enables` array, so saving, loading and
// re-applying must all walk this one table. Moving a row changes both its slot and the moment at
// which its switch is re-applied.
constexpr EnableRows kEnableRows =
    EnableRows{}
        .Add(GL_POINT_BIT, GL_POINT_SMOOTH)
        .Add(GL_LINE_BIT, GL_LINE_SMOOTH)
        .Add(GL_LINE_BIT, GL_LINE_STIPPLE)
        .Add(GL_POLYGON_BIT, GL_CULL_FACE)
        .Add(GL_POLYGON_BIT, GL_POLYGON_SMOOTH)
        .Add(GL_POLYGON_BIT, GL_POLYGON_STIPPLE)
        .Add(GL_POLYGON_BIT, GL_POLYGON_OFFSET_POINT)
        .Add(GL_POLYGON_BIT, GL_POLYGON_OFFSET_LINE)
        .Add(GL_POLYGON_BIT, GL_POLYGON_OFFSET_FILL)
        .Add(GL_LIGHTING_BIT, GL_COLOR_MATERIAL)
        .Add(GL_LIGHTING_BIT, GL_LIGHTING)
        .Add(GL_LIGHTING_BIT, GL_LIGHT0, VO_LIGHTS)
        .Add(GL_FOG_BIT, GL_FOG)
        .Add(GL_DEPTH_BUFFER_BIT, GL_DEPTH_TEST)
        .Add(GL_STENCIL_BUFFER_BIT, GL_STENCIL_TEST)
        .Add(GL_SCISSOR_BIT, GL_SCISSOR_TEST)
        .Add(GL_TRANSFORM_BIT, GL_NORMALIZE)
        .Add(GL_TRANSFORM_BIT, GL_CLIP_PLANE0, VO_USER_CLIP_PLANES)
        .Add(GL_COLOR_BUFFER_BIT, GL_ALPHA_TEST)
        .Add(GL_COLOR_BUFFER_BIT, GL_BLEND)
        .Add(GL_COLOR_BUFFER_BIT, GL_DITHER)
        .Add(GL_COLOR_BUFFER_BIT, GL_INDEX_LOGIC_OP)
        .Add(GL_COLOR_BUFFER_BIT, GL_COLOR_LOGIC_OP)
        .Add(GL_EVAL_BIT, GL_MAP1_COLOR_4, VO_EVAL_TARGETS)
        .Add(GL_EVAL_BIT, GL_MAP2_COLOR_4, VO_EVAL_TARGETS)
        .Add(GL_EVAL_BIT, GL_AUTO_NORMAL)
        .Add(GL_TEXTURE_BIT, GL_TEXTURE_1D)
        .Add(GL_TEXTURE_BIT, GL_TEXTURE_2D)
        .Add(GL_TEXTURE_BIT, GL_TEXTURE_GEN_S, 4);
// Catches a table that is too short. Its last rows would be zeroed, and GL_ENABLE_BIT would still
// select them with capability 0.
static_assert(kEnableRows.size == VO_ATTRIB_ENABLES);
constexpr const std::array<EnableRow, VO_ATTRIB_ENABLES>& kEnables = kEnableRows.rows;

// GL_ENABLE_BIT covers every enable set.
bool CoversEnable(GLbitfield mask, const EnableRow& row) {
  // With GL_FOG_BIT alone only the fog slot matches; with GL_ENABLE_BIT alone each slot does,
  // whatever its group.
  return (mask & (row.group | GL_ENABLE_BIT)) != 0;
}

// The capability must be one that VO_FindCapability knows, as the row it returns is used without a
// test. `place` is filled by the lookup and passed on with the row.
bool RecordEnabled(VO_Context* context, GLenum capability) {
  uint32_t place = 0;
  const VO_Capability* row = VO_FindCapability(capability, &place);
  return VO_RecordEnabled(context, *row, place);
}

// ---- Groups in the order the pop applies them ----------------------------------------------

using RestoreProc = void (*)(VO_AttribState& saved, const VO_ChangeTest& changed);
using SaverProc = void (*)(VO_AttribClosureList& list, VO_Context* context,
                           const VO_StateBlock& state);

// One step that appends closures for a group. A group with fewer than two leaves the rest zeroed,
// and a null `save` is passed over.
struct Saver {
  SaverProc save;
  // For example, the colour material closure is saved for GL_LIGHTING_BIT alone but not for
  // GL_LIGHTING_BIT together with GL_ENABLE_BIT. Zero means no such condition.
  GLbitfield skippedWith;  // not called when the mask has these bits too
};

// Ties a mask bit to what its group needs beyond plain words and enables: a restore procedure for
// the pop and closure savers for the push.
struct Group {
  GLbitfield bit;
  RestoreProc restore;  // null: the group's enables and closures are all it has
  Saver savers[2];
};

// The order counts twice: restore procedures are called in it, and closures are appended in it,
// which is also the order they later run in. GL_ENABLE_BIT has neither, because its work is done
// entirely through kEnables.
constexpr Group kGroups[] = {
    {GL_CURRENT_BIT, VO_RestoreCurrentGroup, {{VO_SaveCurrentAttribClosures, 0}}},
    {GL_POINT_BIT, VO_RestorePointGroup, {{VO_SavePointClosure, 0}}},
    {GL_LINE_BIT, VO_RestoreLineGroup, {}},
    {GL_POLYGON_BIT, VO_RestorePolygonGroup, {}},
    {GL_POLYGON_STIPPLE_BIT, VO_RestorePolygonStippleGroup, {}},
    {GL_PIXEL_MODE_BIT, VO_RestorePixelModeGroup, {}},
    {GL_LIGHTING_BIT, VO_RestoreLightingGroup,
     {{VO_SaveLightingClosures, 0}, {VO_SaveColorMaterialClosure, GL_ENABLE_BIT}}},
    {GL_FOG_BIT, VO_RestoreFogGroup, {}},
    {GL_DEPTH_BUFFER_BIT, VO_RestoreDepthGroup, {}},
    {GL_ACCUM_BUFFER_BIT, VO_RestoreAccumGroup, {}},
    {GL_STENCIL_BUFFER_BIT, VO_RestoreStencilGroup, {}},
    {GL_VIEWPORT_BIT, VO_RestoreViewportGroup, {}},
    {GL_SCISSOR_BIT, VO_RestoreScissorGroup, {}},
    {GL_TRANSFORM_BIT, nullptr, {{VO_SaveTransformClosures, 0}, {VO_SaveClipPlaneClosure, 0}}},
    {GL_ENABLE_BIT, nullptr, {}},
    {GL_COLOR_BUFFER_BIT, VO_RestoreColorBufferGroup, {}},
    {GL_HINT_BIT, VO_RestoreHintGroup, {}},
    {GL_EVAL_BIT, VO_RestoreEvalGroup, {}},
    {GL_LIST_BIT, VO_RestoreListGroup, {}},
    {GL_TEXTURE_BIT, VO_RestoreTextureGroup, {{VO_SaveTextureClosures, 0}}},
};

// ---- Pixel maps ----------------------------------------------------------------------------

void FreeMaps(VO_PixelMap (&maps)[VO_PIXEL_MAPS]) {
  for (VO_PixelMap& map : maps) {
    VO_FreeMemory(map.values);
    // Cleared so that no later free or copy meets a released block. The sizes stay as they were.
    map.values = nullptr;
  }
}

// Every map of `from` with entries gets its own copy in `to`; all or none.
bool CopyMaps(VO_PixelMap (&to)[VO_PIXEL_MAPS], const VO_PixelMap (&from)[VO_PIXEL_MAPS]) {
  // All entries get a null pointer before the first allocation, because a failure below frees the
  // whole array, including maps not reached yet.
  for (uint32_t i = 0; i < VO_PIXEL_MAPS; ++i) {
    to[i] = VO_PixelMap{from[i].size, nullptr};
  }
  for (uint32_t i = 0; i < VO_PIXEL_MAPS; ++i) {
    // An empty map keeps its size and a null pointer, and costs no allocation.
    if (from[i].size <= 0 || from[i].values == nullptr) {
      continue;
    }
    // Entries are 32 bits wide, so a map of 256 takes 1024 bytes. The test above has ruled out
    // negative sizes, which the cast would turn into huge ones.
    const size_t bytes = static_cast<size_t>(from[i].size) * sizeof(uint32_t);
    to[i].values = VO_AllocMemory(bytes);
    if (to[i].values == nullptr) {
      // Gives back the copies made for earlier maps, so the caller has nothing to clean up.
      FreeMaps(to);
      return false;
    }
    std::memcpy(to[i].values, from[i].values, bytes);
  }
  return true;
}

// The pixel modes with their own map copies; the pack and unpack layouts are not part of them.
bool SavePixelModes(VO_PixelState& saved, const VO_PixelState& pixel) {
  // The copies are made in a local array first, so that a failed allocation leaves `saved` exactly
  // as it was.
  VO_PixelMap maps[VO_PIXEL_MAPS];
  if (!CopyMaps(maps, pixel.maps)) {
    return false;
  }
  // Set aside because the whole-struct assignment below overwrites them.
  const VO_PixelStore pack = saved.pack;
  const VO_PixelStore unpack = saved.unpack;
  // For a moment `saved` points at the live maps; the copy_n below replaces those pointers with
  // the private copies. The old pointers in `saved` are dropped without being freed, so it must
  // not own maps on entry.
  saved = pixel;
  saved.pack = pack;
  saved.unpack = unpack;
  std::copy_n(maps, VO_PIXEL_MAPS, saved.maps);
  return true;
}

}  // namespace

// With a level bit of 4, a change word of 4 or 8 counts as changed and a word of 2 does not, since
// bits below the level are masked off.
bool VO_ChangeTest::operator()(uint32_t item) const {
  return VO_ItemChangedAtLevel(words[item], levelBit);
}

// Hands the maps over instead of copying them, so it allocates nothing and cannot run out of
// memory. `to` and `from` must be different objects, or the maps would be freed and then lost.
void VO_AdoptPixelModes(VO_PixelState& to, VO_PixelState& from) {
  // Must come before the assignment, which overwrites the only pointers to the old maps.
  FreeMaps(to.maps);
  const VO_PixelStore pack = to.pack;
  const VO_PixelStore unpack = to.unpack;
  to = from;
  to.pack = pack;
  to.unpack = unpack;
  for (VO_PixelMap& map : from.maps) {
    // `to` owns these blocks now; leaving the pointers here would have them freed twice.
    map.values = nullptr;
  }
}

// After VO_AdoptPixelModes has taken the maps, the pointers here are null and no block is left to
// release.
void VO_FreeSavedPixelMaps(VO_AttribState& saved) { FreeMaps(saved.pixel.maps); }

// Returns false only when a pixel map cannot be copied.
bool VO_SaveAttribGroups(GLbitfield mask, VO_AttribState& saved, VO_Context* context,
                         const VO_StateBlock& state) {
  // Done first because it is the one step that can fail: on failure no other field of `saved` has
  // been touched.
  if ((mask & GL_PIXEL_MODE_BIT) != 0 && !SavePixelModes(saved.pixel, context->pixel)) {
    return false;
  }
  for (const FieldRow& row : kFields) {
    if ((mask & row.group) != 0) {
      // Needs no null test, unlike the load: each row has a save procedure.
      row.save(saved, *context, state);
    }
  }
  for (uint32_t slot = 0; slot < VO_ATTRIB_ENABLES; ++slot) {
    if (CoversEnable(mask, kEnables[slot])) {
      saved.enables[slot] = RecordEnabled(context, kEnables[slot].capability) ? 1 : 0;
    }
  }
  return true;
}

// Kept apart from VO_SaveAttribGroups because closures go into a list rather than into the saved
// fields. The list only grows here; it is not emptied first.
void VO_SaveAttribGroupClosures(GLbitfield mask, VO_AttribClosureList& list,
                                VO_Context* context, const VO_StateBlock& state) {
  for (const Group& group : kGroups) {
    if ((mask & group.bit) == 0) {
      continue;
    }
    for (const Saver& saver : group.savers) {
      if (saver.save != nullptr && (mask & saver.skippedWith) == 0) {
        saver.save(list, context, state);
      }
    }
  }
}

// Writes the saved words straight into the given context and state block, calling neither the
// enable setters nor the group restore procedures. Closures are not run here either, so words with
// a null load keep their present values.
void VO_LoadAttribGroups(GLbitfield mask, VO_AttribState& saved, VO_Context* context,
                         VO_StateBlock& state) {
  if ((mask & GL_PIXEL_MODE_BIT) != 0) {
    // Takes the maps out of `saved`, so a second load from the same record would bring back the
    // sizes without the entries.
    VO_AdoptPixelModes(context->pixel, saved.pixel);
  }
  for (const FieldRow& row : kFields) {
    if ((mask & row.group) != 0 && row.load != nullptr) {
      row.load(saved, *context, state);
    }
  }
  for (uint32_t slot = 0; slot < VO_ATTRIB_ENABLES; ++slot) {
    if (CoversEnable(mask, kEnables[slot])) {
      uint32_t place = 0;
      const VO_Capability* row = VO_FindCapability(kEnables[slot].capability, &place);
      // The switch is stored twice, in the context's enable record and in the state block's words,
      // so both have to be written with the same value.
      VO_SetRecordEnabled(context, *row, place, saved.enables[slot] != 0);
      VO_StoreCapabilityWord(state, kEnables[slot].capability, saved.enables[slot] != 0);
    }
  }
}

// Works on the calling thread's current context, not on one passed in. `changed` is only handed on
// to the restore procedures; the enables are compared by value instead.
void VO_ReapplyAttribGroups(GLbitfield mask, VO_AttribState& saved,
                            const VO_ChangeTest& changed) {
  VO_Context* context = vo_currentContext;
  // Has to come before the loop, whose comparisons read the enable record.
  VO_RefreshEnableRecord(context);
  // Without GL_ENABLE_BIT each group re-applies its own set; the order is the same.
  for (uint32_t slot = 0; slot < VO_ATTRIB_ENABLES; ++slot) {
    const EnableRow& row = kEnables[slot];
    if (!CoversEnable(mask, row)) {
      continue;
    }
    const bool on = saved.enables[slot] != 0;
    // Only a switch that differs from the record reaches a setter; one that already has the saved
    // value costs no call.
    if (on != RecordEnabled(context, row.capability)) {
      (on ? VO_HwEnable : VO_HwDisable)(row.capability);
    }
  }
  // Runs after all enables are settled, so restore procedures see the switches already re-applied.
  // Groups with a null procedure, GL_TRANSFORM_BIT and GL_ENABLE_BIT, are finished by then as far
  // as this function goes.
  for (const Group& group : kGroups) {
    if ((mask & group.bit) != 0 && group.restore != nullptr) {
      group.restore(saved, changed);
    }
  }
}
