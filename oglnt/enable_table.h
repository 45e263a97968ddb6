// The capability table of glEnable, glDisable and glIsEnabled: for each capability, where the
// generic routines keep it and what they mark, and what the hardware-path wrappers update
// besides (enable record, change item, device method, hooks).
#pragma once

#include <cstdint>
#include <span>

#include "gl11.h"

struct VO_Context;
struct VO_Device;

// Where the generic routines keep a capability.
enum class VO_EnableWord : uint8_t {
  NONE,             // no generic state: only the hardware wrapper acts
  STATE_FLAGS,      // `bit` of vo_stateFlags
  RASTER_FLAGS,     // `bit` of vo_rasterFlags
  FRAME_FLAGS,      // `bit` of vo_frameFlags
  TEXTURE_ENABLES,  // `bit` of vo_textureEnables
  MAP_ENABLE,       // a word of vo_mapEnables, 1 or 0
  CLIP_PLANE,       // the enabled word of a clip plane
  LIGHT,            // the enabled word of a light
};

// Generic work beyond storing the value and marking the dirty bits.
enum class VO_EnableSpecial : uint8_t {
  NONE,
  LIGHTING,        // the colour lanes follow; the current colour is re-sent when lighting goes
  COLOR_MATERIAL,  // the colour-material hooks are re-selected
  BLEND,           // enabling also says the chip drew (the host copies must be read back)
  TEXTURE_TARGET,  // vo_stateFlags' texturing bit follows the two targets
};

// What else a row asks for (bits of VO_Capability::flags).
enum : uint16_t {
  VO_CAP_ALWAYS_STORE = 0x1,       // generic: stored without comparing with the stored value
  VO_CAP_MARK_DEVICE = 0x2,        // the wrapper ORs VO_DIRTY_DEVICE
  VO_CAP_BLEND_HOOK = 0x4,         // then the context's blendChangedHook
  VO_CAP_CAPABILITY_HOOK = 0x8,    // then the context's capabilityChangedHook
  VO_CAP_LAYER_DEVICE = 0x10,      // the device method only in a layer-plane context
  VO_CAP_TEXTURES_CHANGED = 0x20,  // path bit VO_PATH_BITS_TEXTURES_CHANGED, VO_MarkStateChanged
  VO_CAP_SOFTWARE_FRAGMENT = 0x40,  // the fallback wrappers update the software fragment set-up
  VO_CAP_ANSWER_RECORD = 0x80,     // glIsEnabled answers from the enable record as it stands
};

// The byte of a capability in the context's enable record, by its element there.
using VO_EnableByteProc = uint8_t* (*)(VO_Context* context, uint32_t element);
using VO_DeviceFlagProc = void (*)(VO_Device* device, uint32_t flag);

// One capability, or a run of consecutive capabilities that differ only in their element
// (lights, clip planes, map targets).
struct VO_Capability {
  GLenum first;
  uint8_t count;
  uint8_t wordElement;    // element of `first` in the word arrays of the live block
  uint8_t recordElement;  // element of `first` in its array of the enable record
  VO_EnableWord word;
  VO_EnableSpecial special;
  uint32_t bit;
  uint32_t enableDirty;   // ORed into vo_dirtyFlags when the value changes
  uint32_t disableDirty;
  uint8_t item;           // change item of vo_attribChangeMask the wrapper marks; 0 none
  uint16_t flags;
  VO_EnableByteProc recordByte;  // null: none, or the clip-plane bit word
  VO_DeviceFlagProc device;      // called with 1 or 0 by the wrapper; null none
};

// The row of a capability, and the capability's place in its run (0 for a single one); null for
// a value that is no capability of glEnable.
const VO_Capability* VO_FindCapability(GLenum capability, uint32_t* place);

// Every row.
std::span<const VO_Capability> VO_Capabilities();

// The capability's byte of the context's enable record (its bit of the clip-plane bit word);
// rows without one read 0 and store nothing.
bool VO_RecordEnabled(VO_Context* context, const VO_Capability& row, uint32_t place);
void VO_SetRecordEnabled(VO_Context* context, const VO_Capability& row, uint32_t place, bool on);

// The client-array capabilities glIsEnabled answers from vo_clientArrayEnable: the bit of
// `array`, or 0 when it is none.
uint32_t VO_ClientArrayBit(GLenum array);
