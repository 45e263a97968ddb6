// The generic glEnable and glDisable, and glIsEnabled: each capability's state in the live
// block, as the capability table says where it is kept.
#include "enable.h"

#include "color_material.h"
#include "context.h"
#include "current_context.h"
#include "dispatch_routines.h"
#include "enable_table.h"
#include "memory.h"
#include "state_block.h"

namespace {

constexpr uint32_t kColorLanes = 0x01010101;  // what the colour commands set while unlit
constexpr uint32_t kIndexLanes = 0x04040404;

uint32_t* FlagWord(VO_EnableWord word, VO_StateBlock& s = vo_liveState) {
  switch (word) {
    case VO_EnableWord::STATE_FLAGS:
      return &s.stateFlags;
    case VO_EnableWord::RASTER_FLAGS:
      return &s.rasterFlags;
    case VO_EnableWord::FRAME_FLAGS:
      return &s.frameFlags;
    case VO_EnableWord::TEXTURE_ENABLES:
      return &s.textureEnables;
    default:
      return nullptr;
  }
}

// The 1-or-0 word of a capability kept as a word of its own.
uint32_t* OwnWord(const VO_Capability& row, uint32_t place, VO_StateBlock& s = vo_liveState) {
  const uint32_t element = row.wordElement + place;
  switch (row.word) {
    case VO_EnableWord::MAP_ENABLE:
      return &s.mapEnables[element];
    case VO_EnableWord::CLIP_PLANE:
      return &s.clipPlanes[element].marker;
    case VO_EnableWord::LIGHT:
      return &s.lights[element].enabled;
    default:
      return nullptr;
  }
}

// The generic state of a capability that has one.
bool LiveEnabled(const VO_Capability& row, uint32_t place) {
  if (uint32_t* word = FlagWord(row.word)) return (*word & row.bit) != 0;
  return *OwnWord(row, place) != 0;
}

void StoreLive(const VO_Capability& row, uint32_t place, bool on,
               VO_StateBlock& s = vo_liveState) {
  if (uint32_t* word = FlagWord(row.word, s)) {
    *word = on ? *word | row.bit : *word & ~row.bit;
  } else if (uint32_t* own = OwnWord(row, place, s)) {
    *own = on ? 1 : 0;
  }
}

// Lighting off: the colour commands set the vertex colour lanes again, and an RGBA context's
// vertices take the current colour rather than the lit one.
void LightingChanged(bool on) {
  VO_StateBlock& s = vo_liveState;
  if (on) {
    s.colorAttribBit = 0;
    return;
  }
  const bool colorIndex = (s.stateFlags & VO_SF_COLOR_INDEX) != 0;
  s.colorAttribBit = colorIndex ? kIndexLanes : kColorLanes;
  if (!colorIndex) {
    const float* argb = s.currentColor;
    VO_Routine<VO_Family::FAST, VO_CMD_Color4f>::fn(argb[1], argb[2], argb[3], argb[0]);
  }
}

// Texturing stays on while the other target is on, or while textured feedback asks for
// coordinates.
void TextureTargetChanged(const VO_Capability& row, bool on) {
  VO_StateBlock& s = vo_liveState;
  if (on) {
    s.stateFlags |= VO_SF_TEXTURING;
    return;
  }
  const uint32_t otherTarget = (VO_TEXTURE_ENABLE_1D | VO_TEXTURE_ENABLE_2D) & ~row.bit;
  const bool feedbackCoordinates =
      (s.textureEnables & VO_TEXTURE_FEEDBACK) != 0 && s.renderMode == GL_FEEDBACK;
  if ((s.textureEnables & otherTarget) != 0 || feedbackCoordinates) {
    if (row.bit == VO_TEXTURE_ENABLE_2D) s.dirtyFlags |= VO_DIRTY_TEXTURE_MATRIX;
  } else {
    s.stateFlags &= ~VO_SF_TEXTURING;
  }
}

void SetCapability(GLenum capability, bool on) {
  VO_StateBlock& s = vo_liveState;
  if ((s.stateFlags & VO_SF_IN_BEGIN) != 0) {
    VO_RecordError(GL_INVALID_OPERATION);
    return;
  }
  uint32_t place = 0;
  const VO_Capability* row = VO_FindCapability(capability, &place);
  if (row == nullptr) {
    VO_RecordError(GL_INVALID_ENUM);
    return;
  }
  if (row->word == VO_EnableWord::NONE) return;
  if ((row->flags & VO_CAP_ALWAYS_STORE) == 0 && LiveEnabled(*row, place) == on) return;
  StoreLive(*row, place, on);
  s.dirtyFlags |= on ? row->enableDirty : row->disableDirty;
  switch (row->special) {
    case VO_EnableSpecial::LIGHTING:
      LightingChanged(on);
      break;
    case VO_EnableSpecial::COLOR_MATERIAL:
      VO_UpdateColorMaterial();
      break;
    case VO_EnableSpecial::BLEND:
      if (on) s.frameFlags |= VO_FLAG_CHIP_DREW;
      break;
    case VO_EnableSpecial::TEXTURE_TARGET:
      TextureTargetChanged(*row, on);
      break;
    case VO_EnableSpecial::NONE:
      break;
  }
}

// What the record says of a capability whose generic state it mirrors: the texture targets
// only count while texturing is on.
bool MirroredValue(const VO_Capability& row, uint32_t place) {
  const bool on = LiveEnabled(row, place);
  if (row.special == VO_EnableSpecial::TEXTURE_TARGET) {
    return on && (vo_liveState.stateFlags & VO_SF_TEXTURING) != 0;
  }
  return on;
}

}  // namespace

void VO_StoreCapabilityWord(VO_StateBlock& state, GLenum capability, bool on) {
  uint32_t place = 0;
  if (const VO_Capability* row = VO_FindCapability(capability, &place)) {
    StoreLive(*row, place, on, state);
  }
}

void VO_RefreshEnableRecord(VO_Context* context) {
  for (const VO_Capability& row : VO_Capabilities()) {
    if (row.word == VO_EnableWord::NONE || (row.flags & VO_CAP_ANSWER_RECORD) != 0) continue;
    for (uint32_t place = 0; place < row.count; ++place) {
      VO_SetRecordEnabled(context, row, place, MirroredValue(row, place));
    }
  }
}

void VO_Enable(GLenum capability) { SetCapability(capability, true); }

void VO_Disable(GLenum capability) { SetCapability(capability, false); }

GLboolean VO_IsEnabled(GLenum capability) {
  VO_StateBlock& s = vo_liveState;
  if ((s.stateFlags & VO_SF_IN_BEGIN) != 0) {
    VO_RecordFirstError(GL_INVALID_OPERATION);
    return GL_FALSE;
  }
  VO_Context* context = vo_currentContext;
  VO_RefreshEnableRecord(context);
  uint32_t place = 0;
  if (const VO_Capability* row = VO_FindCapability(capability, &place)) {
    if (row->recordByte == nullptr && row->word != VO_EnableWord::CLIP_PLANE) {
      return LiveEnabled(*row, place) ? GL_TRUE : GL_FALSE;
    }
    return VO_RecordEnabled(context, *row, place) ? GL_TRUE : GL_FALSE;
  }
  if (const uint32_t bit = VO_ClientArrayBit(capability)) {
    return (s.clientArrayEnable & bit) != 0 ? GL_TRUE : GL_FALSE;
  }
  VO_RecordFirstError(GL_INVALID_ENUM);
  return GL_FALSE;
}
