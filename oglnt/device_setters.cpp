// The setters of the hardware state object: each keeps its copy and marks the register groups
// that the next update must rewrite.
#include <algorithm>
#include <iterator>

#include "device.h"
#include "device_tables.h"
#include "float_convert.h"

namespace {

// Records state changes for the hardware state object without touching the chip. A setter stores
// its value in the device or its register block and ORs group bits into the three dirty words;
// many compare first, so repeating a value marks nothing. The current plane decides which copy the
// logic-op and draw-buffer setters change, so the plane must be selected before they are called.
// Clear values follow another path: they are kept unmarked until VO_DeviceLoadClearValues converts
// them and places them in the register block.
struct Dirty {
  uint32_t d0 = 0;
  uint32_t d1 = 0;
  uint32_t d2 = 0;
};

// Only adds bits, so marks from several setters accumulate.
void Mark(VO_Device* device, Dirty bits) {
  device->dirty[0] |= bits.d0;
  device->dirty[1] |= bits.d1;
  device->dirty[2] |= bits.d2;
}

// Stores `value` and marks `bits` when it differs from the copy.
template <class T>
void SetCompared(VO_Device* device, T& copy, T value, Dirty bits) {
  // A NaN differs from itself, so a float setter given NaN stores and marks on each call.
  if (copy != value) {
    copy = value;
    Mark(device, bits);
  }
}

// The same for a group of words that is compared as a whole.
template <class T, size_t N>
void SetGroup(VO_Device* device, T (&copy)[N], const T (&value)[N], Dirty bits) {
  // One changed word rewrites the whole group. N is deduced from both arrays, so a length mismatch
  // fails to compile.
  if (!std::equal(std::begin(copy), std::end(copy), std::begin(value))) {
    std::copy(std::begin(value), std::end(value), copy);
    Mark(device, bits);
  }
}

// A plane value other than VO_PLANE_MAIN takes the layer path in the setters below.
bool OnMainPlane(const VO_Device* device) {
  return device->currentPlane == VO_PLANE_MAIN;
}

constexpr Dirty kMainLogicOp = {0, VO_D1_ALPHA_BLEND, 0};
constexpr Dirty kLayerLogicOp = {0, 0, VO_D2_LAYER_LOGIC_OP};
constexpr Dirty kTexture = {VO_D0_TEXTURE_CONTROL};
// Blend state touches groups in two dirty words, and a change must mark both.
constexpr Dirty kBlend = {VO_D0_ALPHA_BLEND, VO_D1_ALPHA_BLEND | VO_D1_BLEND, 0};
constexpr Dirty kAlpha = {VO_D0_ALPHA_BLEND};
constexpr Dirty kStencil = {0, 0, VO_D2_STENCIL};
constexpr Dirty kDepth = {0, 0, VO_D2_DEPTH_TEST | VO_D2_DEPTH_CONTROL};
// Shared by the depth write flag and the stencil write mask, which both feed this one group.
constexpr Dirty kAncillaryMask = {0, 0, VO_D2_ANCILLARY_WRITE_MASK};
// Point size and line width share this group and also the single field `size`, so whichever setter
// ran last wins.
constexpr Dirty kSize = {VO_D0_SIZE};
// A new texel format also marks the border colour, although the stored border colour has not
// changed.
constexpr Dirty kTexelFormat = {VO_D0_TEXTURE_CONTROL | VO_D0_BORDER_COLOR};
constexpr Dirty kScissorEnable = {VO_D0_CLIP | VO_D0_SCISSOR_MARKER};
// Switching the stencil test also marks the ancillary write mask, which a change of function or
// reference does not.
constexpr Dirty kStencilEnable = {0, 0, VO_D2_STENCIL | VO_D2_ANCILLARY_WRITE_MASK};

constexpr float kColorScale = 255.0f;
constexpr float kDepthScale = 16777215.0f;
constexpr uint32_t kClearNothing = 0x20;

uint32_t Truncated(float value) {
  return static_cast<uint32_t>(VO_TruncateToInt(value));
}

}  // namespace

// The setters that compare one copy with their value: name, value type, copy, groups marked.
#define VO_COMPARED_SETTERS(X)                                                \
  X(VO_DeviceEnablePolygonStipple, uint32_t, polygonStippleActive, kTexture)  \
  X(VO_DeviceEnableFog, uint32_t, fogEnable, kTexture)                        \
  X(VO_DeviceSetPointSize, float, size, kSize)                                \
  X(VO_DeviceSetLineWidth, float, size, kSize)                                \
  X(VO_DeviceSetTextureDimension, uint32_t, textureDimension, kTexture)       \
  X(VO_DeviceEnableTexture, uint32_t, textureEnable, kTexture)                \
  X(VO_DeviceSetTexelFormat, uint32_t, texelFormat, kTexelFormat)             \
  X(VO_DeviceSetTextureAddress, uint32_t, textureAddress, kTexture)           \
  X(VO_DeviceSetMinFilter, uint32_t, minFilter, kTexture)                     \
  X(VO_DeviceSetMagFilter, uint32_t, magFilter, kTexture)                     \
  X(VO_DeviceSetWrapS, uint32_t, wrapS, kTexture)                             \
  X(VO_DeviceSetWrapT, uint32_t, wrapT, kTexture)                             \
  X(VO_DeviceSetEnvMode, uint32_t, envMode, kTexture)                         \
  X(VO_DeviceEnableScissor, uint32_t, scissorEnable, kScissorEnable)          \
  X(VO_DeviceEnableStencilTest, uint32_t, stencilEnable, kStencilEnable)      \
  X(VO_DeviceSetStencilFunc, uint32_t, stencilFunc, kStencil)                 \
  X(VO_DeviceSetStencilValueMask, uint32_t, stencilValueMask, kStencil)       \
  X(VO_DeviceSetStencilRef, uint32_t, stencilRef, kStencil)                   \
  X(VO_DeviceEnableAlphaTest, uint32_t, alphaEnable, kAlpha)                  \
  X(VO_DeviceSetAlphaFunc, uint32_t, alphaFunc, kAlpha)                       \
  X(VO_DeviceEnableDepthTest, uint32_t, depthEnable, kDepth)                  \
  X(VO_DeviceSetDepthFunc, uint32_t, depthFunc, kDepth)                       \
  X(VO_DeviceSetDepthMask, uint32_t, depthWriteEnable, kAncillaryMask)        \
  X(VO_DeviceEnableBlend, uint32_t, blendEnable, kBlend)                      \
  X(VO_DeviceSetBlendDest, uint32_t, blendDest, kBlend)                       \
  X(VO_DeviceSetBlendSource, uint32_t, blendSource, kBlend)                   \
  X(VO_DeviceEnableDither, uint32_t, ditherEnable, kTexture)

// `copy` is pasted after device->, so only direct members of VO_Device can be listed. Values kept
// in the register block need a handwritten setter.
#define VO_DEFINE_COMPARED_SETTER(name, type, copy, bits) \
  void name(VO_Device* device, type value) { SetCompared(device, device->copy, value, bits); }

// The type column must match the member's type exactly, because SetCompared deduces a single T
// from both arguments.
VO_COMPARED_SETTERS(VO_DEFINE_COMPARED_SETTER)

#undef VO_DEFINE_COMPARED_SETTER
#undef VO_COMPARED_SETTERS

void VO_DeviceSetLogicOp(VO_Device* device, uint32_t code) {
  // Each plane keeps its own code and enable flag: the main plane's in the device, the layer's in
  // the register block. Selecting another plane does not carry them over.
  if (OnMainPlane(device)) {
    SetCompared(device, device->logicOpCode, code, kMainLogicOp);
  } else {
    SetCompared(device, device->registers->layerLogicOpCode, code, kLayerLogicOp);
  }
}

void VO_DeviceEnableLogicOp(VO_Device* device, uint32_t flag) {
  if (OnMainPlane(device)) {
    SetCompared(device, device->logicOpEnable, flag, kMainLogicOp);
  } else {
    SetCompared(device, device->registers->layerLogicOpEnable, flag, kLayerLogicOp);
  }
}

void VO_DeviceSetColorMask(VO_Device* device, uint32_t red, uint32_t green, uint32_t blue,
                           uint32_t alpha) {
  const uint32_t flags[4] = {red, green, blue, alpha};
  // Flags are compared as raw words, so going from 1 to 2 marks the group even though
  // VO_DeviceColorWriteMask treats both as enabled.
  SetGroup(device, device->colorWrite, flags, {0, VO_D1_COLOR_WRITE_MASK, 0});
}

void VO_DeviceSetDrawBuffer(VO_Device* device, uint32_t code) {
  // Stores and marks without comparing, so repeating a code still causes a rewrite. Each plane has
  // its own copy and its own dirty bit.
  if (OnMainPlane(device)) {
    device->mainDrawBuffer = code;
    Mark(device, {VO_D0_MAIN_DRAW_BUFFER | VO_D0_MARKER});
  } else {
    device->layerDrawBuffer = code;
    Mark(device, {VO_D0_LAYER_DRAW_BUFFER | VO_D0_MARKER});
  }
}

void VO_DeviceSelectPlane(VO_Device* device, uint32_t plane) {
  if (device->currentPlane == plane) {
    return;
  }
  device->currentPlane = plane;
  // The write masks are marked along with the plane although their copies are unchanged.
  Mark(device, {VO_D0_PLANE, VO_D1_COLOR_WRITE_MASK, VO_D2_ANCILLARY_WRITE_MASK});
  // The image's layer logic-op word must show the layer's own operation only while the layer
  // plane is current.
  const VO_RegisterBlock& registers = *device->registers;
  // Reads the register image itself, not a host copy, so the image must be accessible here.
  const uint32_t imageWord = registers.image->at(VO_RI_LAYER_LOGIC_OP);
  // Suppose the layer operation is enabled with code 0x06060606 and the image holds
  // VO_LOGIC_OP_COPY: selecting the layer marks the group. If the image then holds 0x06060606,
  // returning to the main plane marks it again. A disabled layer operation marks nothing on the
  // way to the layer.
  const bool rewrite =
      plane == VO_PLANE_MAIN
          ? imageWord != VO_LOGIC_OP_COPY
          : registers.layerLogicOpEnable != 0 && registers.layerLogicOpCode != imageWord;
  if (rewrite) {
    Mark(device, kLayerLogicOp);
  }
}

void VO_DeviceSetPolygonStipple(VO_Device* device, const uint32_t* pattern) {
  // `pattern` must hold VO_STIPPLE_WORDS words. They are copied, so the caller may reuse its array
  // afterwards.
  std::copy(pattern, pattern + VO_STIPPLE_WORDS, device->polygonStipple);
  Mark(device, {VO_D0_STIPPLE});
}

void VO_DeviceSetFogColor(VO_Device* device, float red, float green, float blue,
                          uint32_t /*unused*/) {
  const float color[3] = {red, green, blue};
  SetGroup(device, device->fogColor, color, {VO_D0_FOG_COLOR});
}

void VO_DeviceEnableAntialias(VO_Device* device, uint32_t flag) {
  if (device->antialiasEnable == flag) {
    return;
  }
  device->antialiasEnable = flag;
  uint32_t& raster = device->registers->rasterControl;
  // rasterControl also holds the bit that VO_DeviceSetTextureActive flips, so only the antialias
  // bit may change here.
  raster = flag != 0 ? raster | VO_RASTER_ANTIALIAS : raster & ~VO_RASTER_ANTIALIAS;
  Mark(device, {VO_D0_RASTER_CONTROL});
}

void VO_DeviceSetTextureSize(VO_Device* device, uint32_t widthCode, uint32_t heightCode) {
  // The two codes are checked together, so changing both in one call marks the group once.
  if (device->textureWidthCode != widthCode || device->textureHeightCode != heightCode) {
    device->textureWidthCode = widthCode;
    device->textureHeightCode = heightCode;
    Mark(device, kTexture);
  }
}

void VO_DeviceSetBorderColor(VO_Device* device, float alpha, float red, float green, float blue) {
  // Alpha arrives first but is stored last, in the red, green, blue, alpha order of the channel
  // indices.
  const float color[4] = {red, green, blue, alpha};
  SetGroup(device, device->borderColor, color, {VO_D0_BORDER_COLOR});
}

void VO_DeviceSetEnvColor(VO_Device* device, float alpha, float red, float green, float blue) {
  // Reordered in the same way as the border colour.
  const float color[4] = {red, green, blue, alpha};
  SetGroup(device, device->envColor, color, {VO_D0_ENV_COLOR});
}

void VO_DeviceSetScissorRect(VO_Device* device, VO_ScreenRect rect) {
  device->scissor = rect;
  // Marked even while the scissor is off and without comparing the rectangle.
  Mark(device, {VO_D0_CLIP});
}

// Takes codes already shifted into their fields by the VO_Stencil...Code functions. The order is
// pass, depth fail, fail, the reverse of glStencilOp.
void VO_DeviceSetStencilOp(VO_Device* device, uint32_t passCode, uint32_t depthFailCode,
                           uint32_t failCode) {
  if (device->stencilPassOp != passCode || device->stencilDepthFailOp != depthFailCode ||
      device->stencilFailOp != failCode) {
    device->stencilPassOp = passCode;
    device->stencilDepthFailOp = depthFailCode;
    device->stencilFailOp = failCode;
    Mark(device, kStencil);
  }
}

void VO_DeviceSetAlphaRef(VO_Device* device, float reference) {
  // Without the upper limit, a reference of 1.0 would scale to 256 and the byte mask would turn it
  // into 0. With it, 1.0 gives 0xff0000 and 0.5 gives 0x800000.
  const float scaled = std::min(reference * 256.0f, 255.0f);
  const uint32_t word = (Truncated(scaled) & 0xff) << 16;
  // Compares the converted word, so references that fall on the same byte, such as 0.5 and 0.501,
  // mark nothing.
  SetCompared(device, device->alphaRef, word, kAlpha);
}

void VO_DeviceSetStencilWriteMask(VO_Device* device, uint32_t mask) {
  // The shift keeps only the low four bits of the mask: 0x5 becomes 0x50000000, and 0x1f is stored
  // the same as 0xf.
  SetCompared(device, device->stencilWriteMask, mask << 28, kAncillaryMask);
}

// Keeps floats on a 0-255 scale and marks nothing. A new colour takes effect at the next
// VO_DeviceLoadClearValues that includes the colour flag.
void VO_DeviceSetClearColor(VO_Device* device, float red, float green, float blue, float alpha) {
  device->clearColor[VO_RED] = red * kColorScale;
  device->clearColor[VO_GREEN] = green * kColorScale;
  device->clearColor[VO_BLUE] = blue * kColorScale;
  device->clearColor[VO_ALPHA] = alpha * kColorScale;
}

void VO_DeviceSetClearIndex(VO_Device* device, uint32_t index) {
  device->clearIndex = index;
}

void VO_DeviceSetClearDepth(VO_Device* device, float depth) {
  // Scales to the 24-bit range but stays a float until loading truncates it: 0.5 becomes 8388607.5
  // and is loaded as 8388607.
  device->clearDepth = depth * kDepthScale;
}

void VO_DeviceSetClearStencil(VO_Device* device, uint32_t value) {
  device->clearStencil = value;
}

// The board has no accumulation buffer: its clear value concerns the host copy only.
void VO_DeviceSetClearAccum(VO_Device* /*device*/, float /*red*/, float /*green*/,
                            float /*blue*/, float /*alpha*/) {}

void VO_DeviceSetWindowRect(VO_Device* device, VO_ScreenRect rect) {
  device->window = rect;
  // With the scissor on, a new window is stored but not marked. Nothing is lost, because
  // VO_DeviceEnableScissor marks the clip group when its flag changes.
  if (device->scissorEnable == 0) {
    Mark(device, {VO_D0_CLIP});
  }
}

void VO_DeviceLoadClearValues(VO_Device* device, uint32_t /*unused1*/, uint32_t /*unused2*/,
                              uint32_t flags) {
  // An exact match, not a bit test: this bit combined with others still goes through the loading
  // below.
  if (flags == kClearNothing) {
    return;
  }
  VO_RegisterBlock& registers = *device->registers;
  registers.clearPending = 1;
  if ((flags & VO_CLEAR_COLOR) != 0) {
    // The main plane clears to a packed colour under a write mask, the layer plane to a colour
    // index.
    if (OnMainPlane(device)) {
      const float* color = device->clearColor;
      // A snapshot of the mask: a later VO_DeviceSetColorMask does not alter the clear already
      // loaded.
      registers.clearWriteMask = VO_DeviceColorWriteMask(device);
      // The arguments follow the alpha, green, red, blue order of VO_DevicePackColor.
      registers.clearColor =
          VO_DevicePackColor(device, Truncated(color[VO_ALPHA]), Truncated(color[VO_GREEN]),
                             Truncated(color[VO_RED]), Truncated(color[VO_BLUE]));
    } else {
      registers.clearIndex = device->clearIndex;
    }
  }
  if ((flags & VO_CLEAR_STENCIL) != 0) {
    registers.clearStencil = device->clearStencil;
  }
  if ((flags & VO_CLEAR_DEPTH) != 0) {
    registers.clearDepth = Truncated(device->clearDepth);
  }
  // ORed in so that successive loads combine: one for colour and one for depth leave both flags
  // set. Loading the same buffer twice keeps only the later value.
  registers.clearFlags |= flags;
}

// Joins the layout masks of the enabled channels. With the channel order set, red and blue alone
// give 0xff00ff. Alpha adds nothing when the layout gives it a zero mask.
uint32_t VO_DeviceColorWriteMask(const VO_Device* device) {
  uint32_t mask = 0;
  for (uint32_t channel = VO_RED; channel <= VO_ALPHA; ++channel) {
    if (device->colorWrite[channel] != 0) {
      mask |= device->layout.mask[channel];
    }
  }
  return mask;
}

void VO_DeviceSetTextureLevels(VO_Device* device, const uint32_t* levels, uint32_t count) {
  // The chip has room for twelve levels; a longer list keeps its largest ones.
  VO_RegisterBlock& registers = *device->registers;
  // A count of 0 is stored and marked too. Entries beyond the new count keep their old contents,
  // so levelCount decides which are valid.
  registers.levelCount = std::min(count, VO_MAX_TEXTURE_LEVELS);
  std::copy(levels, levels + registers.levelCount, registers.levels);
  Mark(device, {VO_D0_TEXTURE_LEVELS});
}

void VO_DeviceSetBitmapDepth(VO_Device* device, uint32_t flag, uint32_t depth) {
  device->registers->bitmapFlag = flag;
  device->registers->bitmapDepth = depth;
  // Marks all three groups without comparing, even if only the flag changed.
  Mark(device, {0, 0, VO_D2_BITMAP_DEPTH | VO_D2_LAYER_LOGIC_OP | VO_D2_DEPTH_CONTROL});
}

// Kept apart from the window: VO_DeviceSetWindowRect does not change it, and nothing is marked.
void VO_DeviceSetClearRect(VO_Device* device, VO_ScreenRect rect) {
  device->registers->clearRect = rect;
}

void VO_DeviceSetColorIndex(VO_Device* device, uint32_t index) {
  SetCompared(device, device->registers->colorIndex, index, {VO_D0_PLANE | VO_D0_MARKER});
}

void VO_DeviceSetTextureActive(VO_Device* device, uint32_t flag) {
  VO_RegisterBlock& registers = *device->registers;
  // Compares truth values because the XOR below flips the bit. With a raw comparison, going from 1
  // to 2 would switch the raster bit off while the texture is still active.
  if ((flag != 0) == (registers.textureActive != 0)) {
    return;
  }
  registers.rasterControl ^= VO_RASTER_TEXTURE;
  registers.textureActive = flag;
  Mark(device, {VO_D0_RASTER_CONTROL});
}
