// Packing the dirty chip state of a hardware state object into the register image that the
// display driver programs the chip from.
#include <algorithm>
#include <iterator>
#include <cstddef>

#include "device.h"
#include "device_tables.h"
#include "float_convert.h"

namespace {

// Blend words A and B by source code, indexed by destination code 0-7.
struct BlendRow {
  // FindBlendRow compares this with the device's source code. The rows can't be indexed by it
  // because codes 0, 5 and 6 have no row.
  uint32_t source;
  // One entry per destination code. WriteAlphaBlend checks the code against kDestCodes before it
  // indexes either array.
  uint32_t a[8];
  uint32_t b[8];
};
constexpr uint32_t kDestCodes = 8;
// Sources 2 and 4 have identical rows, so words A and B can't tell them apart; the control field
// that WriteAlphaBlend puts into word 0x94 does.
constexpr BlendRow kBlendRows[] = {
    {1,
     {0x63636363, 0x05050505, 0xb0b0b0b0, 0xb0b0b0b0, 0xf0f0f0f0, 0xf0f0f0f0, 0x30303030,
      0x30303030},
     {0, 0, 0, 0, 0, 0, 0x2a0a0a0a, 0x3a0a0a0a}},
    {2,
     {0x03030303, 0x10101010, 0x90909090, 0x90909090, 0xd0d0d0d0, 0xd0d0d0d0, 0x10101010,
      0x10101010},
     {0, 0, 0, 0, 0, 0, 0x2a0a0a0a, 0x3a0a0a0a}},
    {3,
     {0xb0b0b0b0, 0xb0b0b0b0, 0x90909090, 0x90909090, 0xd0d0d0d0, 0xd0d0d0d0, 0x10101010,
      0x10101010},
     {0x18080808, 0x19090909, 0, 0, 0, 0, 0x2a0a0a0a, 0x3a0a0a0a}},
    {4,
     {0x03030303, 0x10101010, 0x90909090, 0x90909090, 0xd0d0d0d0, 0xd0d0d0d0, 0x10101010,
      0x10101010},
     {0, 0, 0, 0, 0, 0, 0x2a0a0a0a, 0x3a0a0a0a}},
    {7,
     {0xb0b0b0b0, 0xb0b0b0b0, 0x90909090, 0x90909090, 0xd0d0d0d0, 0xd0d0d0d0, 0x10101010,
      0x10101010},
     {0x28080808, 0x29090909, 0, 0, 0, 0, 0x2a0a0a0a, 0x3a0a0a0a}},
    {8,
     {0xb0b0b0b0, 0xb0b0b0b0, 0x90909090, 0x90909090, 0xd0d0d0d0, 0xd0d0d0d0, 0x10101010,
      0x10101010},
     {0x38080808, 0x39090909, 0, 0, 0, 0, 0x2a0a0a0a, 0x3a0a0a0a}},
    {9,
     {0xb0b0b0b0, 0xb0b0b0b0, 0x90909090, 0x90909090, 0xd0d0d0d0, 0xf0f0f0f0, 0x10101010,
      0x10101010},
     {0, 0x01010101, 0, 0, 0, 0, 0x2a0a0a0a, 0x3a0a0a0a}},
    {10,
     {0xb0b0b0b0, 0xb0b0b0b0, 0x90909090, 0x90909090, 0xd0d0d0d0, 0xf0f0f0f0, 0x10101010,
      0x10101010},
     {0x04040404, 0x05050505, 0, 0, 0, 0, 0x2a0a0a0a, 0x3a0a0a0a}},
    {11,
     {0x50b0b0b0, 0x10909090, 0x90909090, 0x90909090, 0xd0d0d0d0, 0xd0d0d0d0, 0x10101010,
      0x10101010},
     {0x00080808, 0x00090909, 0, 0, 0, 0, 0x2a0a0a0a, 0x3a0a0a0a}},
};

// Returns null for a source code without a row, and the caller then leaves words A and B as the
// last update wrote them.
const BlendRow* FindBlendRow(uint32_t source) {
  for (const BlendRow& row : kBlendRows) {
    if (row.source == source) {
      return &row;
    }
  }
  return nullptr;
}

// Blend control of word 0x94.
constexpr uint32_t kBlendPlain = 0x10000000;
constexpr uint32_t kBlendSourceAlphaToAlpha = 0x20000000;  // source 3, destination 4-7
constexpr uint32_t kBlendInverseSourceAlpha = 0x30000000;  // source 4
constexpr uint32_t kSourceAlpha = 3;
constexpr uint32_t kInverseSourceAlpha = 4;

// Texture control word.
constexpr uint32_t kTextureOn = 0x80000000;
constexpr uint32_t kTextureStipple = 0x40000000;
constexpr uint32_t kTextureFog = 0x20000000;
constexpr uint32_t kTextureDither = 0x10000000;

// Texel format fields of the border colour.
constexpr uint32_t kTexelSizeMask = 0x0c000000;
constexpr uint32_t kTexelSize32 = 0x08000000;
constexpr uint32_t kTexelSize16 = 0x04000000;
constexpr uint32_t kTexelKindMask = 0x03000000;
constexpr uint32_t kTexelKind4444 = 0x01000000;

// Bits 28-31, which do not overlap kDepthWrites, so AncillaryWriteMask can OR the two together.
constexpr uint32_t kAllAncillary = 0xf0000000;
constexpr uint32_t kDepthWrites = 0x0fff0fff;
constexpr uint32_t kDepthTestOn = 0x0fff0fff;
constexpr uint32_t kBitmapLogicOp = 0x63636363;
constexpr uint32_t kDepthControlTest = 0x200;
constexpr uint32_t kNoAlphaChannel = 0x200;
constexpr uint32_t kStencilDisabled = 0x33300000;
// Bits that name no register group are set here too. They select no writer and are merely ORed
// into the accumulating word.
constexpr uint32_t kRefreshMain = 0xf7ffffff;   // all but the layer draw buffer
constexpr uint32_t kRefreshLayer = 0xdfffffff;  // all but the main draw buffer

// Drops the fraction, so 0.5 * 255 = 127.5 packs as 127. Nothing is clamped to the width of the
// target field; callers must pass values that fit.
uint32_t Truncated(float value) {
  return static_cast<uint32_t>(VO_TruncateToInt(value));
}

// Any plane other than VO_PLANE_MAIN is treated as the layer.
bool OnMainPlane(const VO_Device& device) {
  return device.currentPlane == VO_PLANE_MAIN;
}

// Hands a recorded clear to the display driver through the image and marks it as taken, so the
// next update does not send it again. The colour, depth and other values stay in the block; only
// the flags and the pending mark are reset.
void CopyPendingClear(const VO_Device& device, VO_RegisterBlock& registers,
                      VO_RegisterImage& image) {
  const VO_ScreenRect& clear = registers.clearRect;
  const VO_ScreenRect& window = device.window;
  image.at(VO_SI_CLEAR_FLAGS) = registers.clearFlags;
  image.at(VO_SI_CLEAR_COLOR) = registers.clearColor;
  image.at(VO_SI_CLEAR_DEPTH) = registers.clearDepth;
  image.at(VO_SI_CLEAR_STENCIL) = registers.clearStencil;
  image.at(VO_SI_CLEAR_INDEX) = registers.clearIndex;
  image.at(VO_SI_CLEAR_WRITE_MASK) = registers.clearWriteMask;
  image.at(VO_SI_CLEAR_LEFT) = static_cast<uint32_t>(clear.left);
  image.at(VO_SI_CLEAR_TOP) = static_cast<uint32_t>(clear.top);
  image.at(VO_SI_CLEAR_RIGHT) = static_cast<uint32_t>(clear.right);
  image.at(VO_SI_CLEAR_BOTTOM) = static_cast<uint32_t>(clear.bottom);
  // Equal edges count as covering: a window of 0..640 by 0..480 is covered by a clear of the same
  // rectangle, but not by one that starts at left = 1.
  const bool coversWindow = window.left >= clear.left && window.top >= clear.top &&
                            window.right <= clear.right && window.bottom <= clear.bottom;
  image.at(VO_SI_CLEAR_STATUS) = coversWindow ? VO_CLEAR_COVERS_WINDOW : VO_CLEAR_PENDING;
  registers.clearPending = 0;
  registers.clearFlags = 0;
}

// Each group sets its bit in VO_SI_CHANGE as well as its value. The bit is ORed in because bits
// from earlier updates may still be waiting for the display driver.
void WritePlaneWords(const VO_Device& device, uint32_t d0, VO_RegisterImage& image) {
  if ((d0 & VO_D0_MAIN_DRAW_BUFFER) != 0) {
    image.at(VO_SI_CHANGE) |= VO_CHANGE_MAIN_DRAW_BUFFER;
    image.at(VO_SI_MAIN_DRAW_BUFFER) = device.mainDrawBuffer;
  }
  if ((d0 & VO_D0_PLANE) != 0) {
    image.at(VO_SI_CHANGE) |= VO_CHANGE_PLANE;
    image.at(VO_SI_LAYER_CURRENT) = OnMainPlane(device) ? 0 : 1;
    // The index shares its word with the stencil reference that WriteStencil stores later in the
    // same update.
    image.at(VO_SI_COLOR_INDEX) = device.registers->colorIndex;
  }
  if ((d0 & VO_D0_LAYER_DRAW_BUFFER) != 0) {
    image.at(VO_SI_CHANGE) |= VO_CHANGE_LAYER_DRAW_BUFFER;
    image.at(VO_SI_LAYER_DRAW_BUFFER) = device.layerDrawBuffer;
  }
}

// Builds the whole word from device state, so a change to any one field needs only
// VO_D0_TEXTURE_CONTROL. With texturing off the texture fields stay zero, while stipple, fog and
// dither still get their bits.
uint32_t TextureControl(const VO_Device& device) {
  uint32_t word = 0;
  if (device.textureEnable != 0) {
    // The two size codes are shifted here, so 8 and 7 give 0x870. The other fields are ORed in as
    // they stand and must already be in their bit positions.
    word = kTextureOn | (device.textureWidthCode << 8) | (device.textureHeightCode << 4) |
           device.envMode | device.wrapS | device.wrapT | device.textureAddress |
           device.magFilter | device.textureDimension | device.minFilter | device.texelFormat;
  }
  if (device.polygonStippleActive != 0) {
    word |= kTextureStipple;
  }
  if (device.fogEnable != 0) {
    word |= kTextureFog;
  }
  if (device.ditherEnable != 0) {
    word |= kTextureDither;
  }
  return word;
}

// Components 0..1, 10 bits each.
uint32_t EnvColor(const VO_Device& device) {
  const float* color = device.envColor;
  // 1.0 becomes 1023, the largest 10-bit value, so white packs as 0x3fffffff. A component above 1
  // would spill into its neighbour's field.
  return (Truncated(color[VO_RED] * 1023.0f) << 20) |
         (Truncated(color[VO_GREEN] * 1023.0f) << 10) | Truncated(color[VO_BLUE] * 1023.0f);
}

// Converts the border colour into the layout of the current texel format, so the word depends on
// texelFormat too. A format change must therefore mark VO_D0_BORDER_COLOR even when the colour
// itself stays the same.
uint32_t BorderColor(const VO_Device& device) {
  const float* color = device.borderColor;
  const uint32_t a = Truncated(color[VO_ALPHA] * 255.0f);
  const uint32_t r = Truncated(color[VO_RED] * 255.0f);
  const uint32_t g = Truncated(color[VO_GREEN] * 255.0f);
  const uint32_t b = Truncated(color[VO_BLUE] * 255.0f);
  const uint32_t kind = device.texelFormat & kTexelKindMask;
  switch (device.texelFormat & kTexelSizeMask) {
    case kTexelSize32:
      // Kind 0 keeps the alpha; the other 32-bit kinds get a fully opaque one.
      return (kind == 0 ? a << 24 : 0xff000000) | r << 16 | g << 8 | b;
    case kTexelSize16:
      if (kind == 0) {
        return a << 8 | r;
      }
      if (kind == kTexelKind4444) {
        // Keeps the top four bits of each component: a = 255, r = 128, g = 0, b = 255 gives
        // 0xf80f.
        return (a & 0xf0) << 8 | (r & 0xf0) << 4 | (g & 0xf0) | (b & 0xf0) >> 4;
      }
      // The remaining 16-bit kinds pack 5:6:5 without alpha, so pure green becomes 0x07e0.
      return (r & 0xf8) << 8 | (g & 0xfc) << 3 | (b & 0xf8) >> 3;
    default:
      // An 8-bit texel holds a single component: red for kind 0 and kind 4444, alpha for the
      // others.
      return kind == 0 || kind == kTexelKind4444 ? r : a;
  }
}

// Components already x 255.
uint32_t FogColor(const VO_Device& device) {
  const float* color = device.fogColor;
  // Fields are 10 bits apart and the final shift by 2 moves them into place: a red of 255 lands in
  // bits 22-29 as 0x3fc00000.
  return ((Truncated(color[VO_RED]) << 20) | (Truncated(color[VO_GREEN]) << 10) |
          Truncated(color[VO_BLUE]))
         << 2;
}

void WriteClip(const VO_Device& device, VO_RegisterImage& image) {
  // The scissor rectangle replaces the window rectangle and is not intersected with it here. A
  // change to the rectangle in use, or to scissorEnable, needs VO_D0_CLIP.
  const VO_ScreenRect& rect = device.scissorEnable != 0 ? device.scissor : device.window;
  // 12.4 fixed point.
  image.at(VO_RI_CLIP_LEFT) = static_cast<uint32_t>(rect.left) * 16;
  image.at(VO_RI_CLIP_TOP) = static_cast<uint32_t>(rect.top) * 16;
  image.at(VO_RI_CLIP_RIGHT) = static_cast<uint32_t>(rect.right) * 16;
  image.at(VO_RI_CLIP_BOTTOM) = static_cast<uint32_t>(rect.bottom) * 16;
}

// Alpha test, colour format and blending share word 0x94, so a change to any of them rewrites all
// of it together with blend words A and B. The logic op takes precedence over blending when both
// are enabled.
void WriteAlphaBlend(const VO_Device& device, VO_RegisterImage& image) {
  const uint32_t alpha = device.alphaEnable != 0 ? device.alphaRef | device.alphaFunc : 0;
  // Only the low two bits of colorFormat survive the shift, as bits 30-31.
  const uint32_t format = device.colorFormat << 30;
  if (device.blendEnable != 0 && device.logicOpEnable == 0) {
    const uint32_t source = device.blendSource;
    const uint32_t dest = device.blendDest;
    // Codes outside the tables write neither blend word.
    const BlendRow* row = FindBlendRow(source);
    if (row != nullptr && dest < kDestCodes) {
      image.at(VO_RI_BLEND_A) = row->a[dest];
      image.at(VO_RI_BLEND_B) = row->b[dest];
    }
    uint32_t control = kBlendPlain;
    if (source == kSourceAlpha && dest >= 4 && dest <= 7) {
      control = kBlendSourceAlphaToAlpha;
    } else if (source == kInverseSourceAlpha) {
      control = kBlendInverseSourceAlpha;
    }
    // Added independently of the control field: source 3 with destination 5 gives control
    // 0x20000000 and 0x80 here, with blend word A 0xd0d0d0d0 and blend word B 0.
    const uint32_t destBits = dest == 3 ? 0xc0 : dest == 5 ? 0x80 : 0;
    image.at(VO_RI_ALPHA_BLEND) = format | control | destBits | alpha;
    return;
  }
  image.at(VO_RI_ALPHA_BLEND) = format | kBlendPlain | alpha;
  // Word A doubles as the logic-op code. With neither blending nor logic op it must be set to
  // copy, or the blend word of an earlier state would stay in force.
  image.at(VO_RI_BLEND_A) = device.logicOpEnable != 0 ? device.logicOpCode : VO_LOGIC_OP_COPY;
  image.at(VO_RI_BLEND_B) = 0;
}

// Takes d1 as well because two of its bits also call for the alpha and blend words. With d0 = 0
// and d1 = VO_D1_BLEND only WriteAlphaBlend runs.
void WriteGroupsOfD0(const VO_Device& device, uint32_t d0, uint32_t d1, VO_RegisterImage& image) {
  const VO_RegisterBlock& registers = *device.registers;
  if ((d0 & VO_D0_TEXTURE_CONTROL) != 0) {
    image.at(VO_RI_TEXTURE_CONTROL) = TextureControl(device);
  }
  if ((d0 & VO_D0_TEXTURE_LEVELS) != 0) {
    image.at(VO_RI_LEVEL_COUNT) = registers.levelCount;
    // The count must not exceed VO_MAX_TEXTURE_LEVELS: the level words end at 0xe0, where the
    // stipple begins, so a 13th level would overwrite the first stipple word. Words past the count
    // keep their old contents.
    std::copy(registers.levels, registers.levels + registers.levelCount,
              &image.at(VO_RI_LEVELS));
  }
  if ((d0 & VO_D0_STIPPLE) != 0) {
    std::copy(std::begin(device.polygonStipple), std::end(device.polygonStipple),
              &image.at(VO_RI_STIPPLE));
  }
  if ((d0 & VO_D0_ENV_COLOR) != 0) {
    image.at(VO_RI_ENV_COLOR) = EnvColor(device);
  }
  if ((d0 & VO_D0_BORDER_COLOR) != 0) {
    image.at(VO_RI_BORDER_COLOR) = BorderColor(device);
  }
  if ((d0 & VO_D0_FOG_COLOR) != 0) {
    image.at(VO_RI_FOG_COLOR) = FogColor(device);
  }
  if ((d0 & VO_D0_SIZE) != 0) {
    // A size of 3.7 is stored as 3 << 11 = 0x1800. The pixel mode must stay below bit 11, and a
    // change to it needs VO_D0_SIZE as well.
    image.at(VO_RI_SIZE) = (Truncated(device.size) << 11) | registers.pixelMode;
  }
  if ((d0 & VO_D0_CLIP) != 0) {
    WriteClip(device, image);
  }
  if ((d0 & VO_D0_ALPHA_BLEND) != 0 || (d1 & (VO_D1_ALPHA_BLEND | VO_D1_BLEND)) != 0) {
    WriteAlphaBlend(device, image);
  }
}

// The mask mode decides bits 28-31 and the depth bits are added separately. Depth writes are
// enabled only on the main plane, so the word depends on the current plane as well as on stencil
// and depth state.
uint32_t AncillaryWriteMask(const VO_Device& device) {
  const bool main = OnMainPlane(device);
  uint32_t word = 0;
  switch (device.registers->ancillaryMaskMode) {
    case 0:
      word = kAllAncillary;
      break;
    case 1:
      word = main ? 0 : kAllAncillary;
      break;
    case 2:
      word = device.stencilEnable != 0 ? device.stencilWriteMask & kAllAncillary : 0;
      break;
    default:
      break;
  }
  if (main && device.depthWriteEnable != 0) {
    word |= kDepthWrites;
  }
  return word;
}

// Goes into both the ancillary-mode word and the depth-control word, so a change to ancillaryMode
// must mark VO_D1_ANCILLARY_MODE and VO_D2_DEPTH_CONTROL. Modes 1 and 2 give 0x06000000.
uint32_t ModeFields(const VO_RegisterBlock& registers) {
  return (registers.ancillaryMode[0] << 26) | (registers.ancillaryMode[1] << 24);
}

void WriteStencil(const VO_Device& device, VO_RegisterImage& image) {
  image.at(VO_SI_ACCUM_D0) |= VO_ACCUM_STENCIL_WRITTEN;
  image.at(VO_RI_STENCIL_ENABLE) = device.stencilEnable;
  if (device.stencilEnable != 0) {
    // Word 0x68 also carries the colour index; the change bits tell the display driver which.
    image.at(VO_SI_COLOR_INDEX) = device.stencilRef;
    // The eight mask bits end up in bits 20-27 with bits 28-31 all ones: a mask of 0x0f gives
    // 0xf0f00000.
    image.at(VO_RI_STENCIL_MASK) = (device.stencilValueMask | 0xffffff00) << 20;
    image.at(VO_RI_STENCIL_CONTROL) = device.stencilPassOp | device.stencilFunc |
                                      device.stencilDepthFailOp | device.stencilFailOp;
  } else {
    image.at(VO_RI_STENCIL_MASK) = 0;
    image.at(VO_RI_STENCIL_CONTROL) = kStencilDisabled;
  }
}

// The ancillary groups exist only when the pixel's fourth byte is alpha.
void WriteGroupsOfD2(const VO_Device& device, uint32_t d2, VO_RegisterImage& image) {
  const VO_RegisterBlock& registers = *device.registers;
  if ((d2 & VO_D2_ANCILLARY_WRITE_MASK) != 0) {
    image.at(VO_RI_ANCILLARY_WRITE_MASK) = AncillaryWriteMask(device);
  }
  if ((d2 & VO_D2_BITMAP_DEPTH) != 0) {
    image.at(VO_RI_BITMAP_DEPTH) = registers.bitmapDepth;
  }
  if ((d2 & VO_D2_DEPTH_TEST) != 0) {
    image.at(VO_RI_DEPTH_TEST) = device.depthEnable != 0 ? kDepthTestOn : 0;
  }
  if ((d2 & VO_D2_LAYER_LOGIC_OP) != 0) {
    // The bitmap flag comes first, then the layer's own logic op; plain copy is the default.
    uint32_t word = VO_LOGIC_OP_COPY;
    if (registers.bitmapFlag != 0) {
      word = kBitmapLogicOp;
    } else if (registers.layerLogicOpEnable != 0) {
      word = registers.layerLogicOpCode;
    }
    image.at(VO_RI_LAYER_LOGIC_OP) = word;
  }
  if ((d2 & VO_D2_DEPTH_CONTROL) != 0) {
    uint32_t word = ModeFields(registers);
    if (registers.bitmapFlag != 0) {
      word |= VO_DEPTH_CONTROL_PIXEL_DEPTH;
    }
    if (device.depthEnable != 0) {
      // The depth function is stored only along with the test bit, so a disabled test leaves both
      // out.
      word |= kDepthControlTest | device.depthFunc;
    }
    image.at(VO_RI_DEPTH_CONTROL) = word;
  }
  if ((d2 & VO_D2_STENCIL) != 0) {
    WriteStencil(device, image);
  }
}

void WriteGroupsOfD1(const VO_Device& device, uint32_t d1, VO_RegisterImage& image) {
  const VO_RegisterBlock& registers = *device.registers;
  if ((d1 & VO_D1_COLOR_WRITE_MASK) != 0) {
    uint32_t mask = VO_DeviceColorWriteMask(&device);
    if (!OnMainPlane(device)) {
      // The layer ignores the device's colour mask; its word depends only on whether the pixel has
      // a fourth channel.
      mask = registers.fourthChannel != 0 ? 0 : kAllAncillary;
    }
    image.at(VO_RI_COLOR_WRITE_MASK) = mask;
  }
  if ((d1 & VO_D1_ANCILLARY_MODE) != 0) {
    image.at(VO_RI_ANCILLARY_MODE) =
        ModeFields(registers) | (registers.fourthChannel != 0 ? 0 : kNoAlphaChannel);
  }
}

}  // namespace

// Turns the dirty words into register words. A group whose bit is clear keeps what the image
// already holds, so code that changes device state must set the matching bit before calling this.
void VO_DeviceUpdateRegisters(VO_Device* device) {
  VO_RegisterBlock& registers = *device->registers;
  VO_RegisterImage& image = *registers.image;
  const uint32_t d0 = device->dirty[0];
  const uint32_t d1 = device->dirty[1];
  const uint32_t d2 = device->dirty[2];
  if (registers.clearPending != 0) {
    CopyPendingClear(*device, registers, image);
  }
  // ORed in, not assigned: several updates may run before the display driver acts, and each one's
  // groups must stay marked until then.
  image.at(VO_SI_ACCUM_D0) |= d0;
  image.at(VO_SI_ACCUM_D1) |= d1;
  image.at(VO_SI_ACCUM_D2) |= d2;
  WritePlaneWords(*device, d0, image);
  if (d0 != 0 || (d1 & (VO_D1_ALPHA_BLEND | VO_D1_BLEND)) != 0) {
    WriteGroupsOfD0(*device, d0, d1, image);
  }
  // Without a fourth channel the d2 groups are skipped, yet their bits are cleared below. They
  // must be marked again if the channel appears later.
  if (registers.fourthChannel != 0 && d2 != 0) {
    WriteGroupsOfD2(*device, d2, image);
  }
  if (d1 != 0) {
    WriteGroupsOfD1(*device, d1, image);
  }
  if ((d0 & VO_D0_RASTER_CONTROL) != 0) {
    image.at(VO_RI_RASTER_CONTROL) = registers.rasterControl;
  }
  std::fill(std::begin(device->dirty), std::end(device->dirty), 0u);
}

// Marks every group dirty except the other plane's draw buffer and runs a normal update, so the
// whole image is rebuilt from device state. The previous dirty words are replaced.
void VO_DeviceRefreshAll(VO_Device* device) {
  device->dirty[0] = OnMainPlane(*device) ? kRefreshMain : kRefreshLayer;
  device->dirty[1] = 0xffffffff;
  device->dirty[2] = 0xffffffff;
  VO_DeviceUpdateRegisters(device);
  device->registers->image->at(VO_SI_ACCUM_D0) |= VO_ACCUM_REFRESHED;
}

// Writes straight to the image without going through the dirty words, so no update is needed for
// it to show.
void VO_DeviceHoldRegisters(VO_Device* device, uint32_t flag) {
  device->registers->image->at(VO_SI_HOLD) = flag;
}

// Reads the word that CopyPendingClear sets when it hands over a clear.
uint32_t VO_DeviceReadStatus(VO_Device* device) {
  return device->registers->image->at(VO_SI_CLEAR_STATUS);
}
