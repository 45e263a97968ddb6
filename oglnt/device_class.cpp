// The class registry, creation and destruction of the hardware state object, its colour
// layout and the packing of colours into frame-buffer pixels.
#include <algorithm>
#include <iterator>
#include <cstring>

#include "device.h"
#include "device_tables.h"
#include "memory.h"

// Builds and tears down the hardware state object. Creation allocates one zeroed block, points the
// device at the auxiliary table and register block inside it, and then fills in the starting state
// from the description and the hardware record. That step also picks the colour layout, which
// VO_DevicePackColor and VO_DeviceColorWriteMask later use to place channels in a pixel. Creation
// and destruction leave vo_currentDevice as it is.
VO_Device* vo_currentDevice = nullptr;

namespace {

// The object is one heap block; the auxiliary table and the register block follow it.
struct DeviceBlock {
  // Must stay the first member: VO_DestroyDevice casts the device pointer straight back to the
  // block.
  VO_Device device;
  VO_DeviceAux aux;
  VO_RegisterBlock registers;
};

// Filled by position, so the order must match the members of VO_DeviceMethods. Many entries share
// one signature, and swapping two of those would still compile.
constexpr VO_DeviceMethods kMethods = {
    VO_DestroyDevice,
    VO_DeviceUpdateRegisters,
    VO_DeviceRefreshAll,
    VO_DeviceSetLogicOp,
    VO_DeviceEnableLogicOp,
    VO_DeviceSetColorMask,
    VO_DeviceSetDrawBuffer,
    VO_DeviceSelectPlane,
    VO_DeviceEnablePolygonStipple,
    VO_DeviceSetPolygonStipple,
    VO_DeviceEnableFog,
    VO_DeviceSetFogColor,
    VO_DeviceSetPointSize,
    VO_DeviceSetLineWidth,
    VO_DeviceEnableAntialias,
    VO_DeviceSetTextureDimension,
    VO_DeviceEnableTexture,
    VO_DeviceSetTextureSize,
    VO_DeviceSetTexelFormat,
    VO_DeviceSetTextureAddress,
    VO_DeviceSetBorderColor,
    VO_DeviceSetMinFilter,
    VO_DeviceSetMagFilter,
    VO_DeviceSetWrapS,
    VO_DeviceSetWrapT,
    VO_DeviceSetEnvColor,
    VO_DeviceSetEnvMode,
    VO_DeviceEnableScissor,
    VO_DeviceSetScissorRect,
    VO_DeviceEnableStencilTest,
    VO_DeviceSetStencilFunc,
    VO_DeviceSetStencilValueMask,
    VO_DeviceSetStencilRef,
    VO_DeviceSetStencilOp,
    VO_DeviceEnableAlphaTest,
    VO_DeviceSetAlphaFunc,
    VO_DeviceSetAlphaRef,
    VO_DeviceEnableDepthTest,
    VO_DeviceSetDepthFunc,
    VO_DeviceSetDepthMask,
    VO_DeviceEnableBlend,
    VO_DeviceSetBlendDest,
    VO_DeviceSetBlendSource,
    VO_DeviceEnableDither,
    VO_DeviceSetStencilWriteMask,
    VO_DeviceSetClearColor,
    VO_DeviceSetClearIndex,
    VO_DeviceSetClearDepth,
    VO_DeviceSetClearStencil,
    VO_DeviceSetClearAccum,
    VO_DeviceSetWindowRect,
    VO_DeviceLoadClearValues,
};

// Also positional. The empty braces value-initialise the member after VO_DeviceSetTextureActive.
constexpr VO_DeviceAux kAux = {
    VO_DeviceSetTextureLevels,
    VO_DeviceSetBitmapDepth,
    VO_DevicePackColor,
    VO_DeviceSetClearRect,
    VO_DeviceSetColorIndex,
    VO_DeviceHoldRegisters,
    VO_DeviceReadStatus,
    VO_DeviceSetTextureActive,
    {},
};

VO_DeviceClass gDeviceClass;

// Colour layouts by channel width and channel order. The 4-bit rows keep the 8-bit masks that
// the display driver expects; their alpha mask is fixed with the channel order set and follows
// the fourth-channel flag without it.
struct LayoutRow {
  uint32_t mask[3];  // red, green, blue
  uint8_t shift[4];  // red, green, blue, alpha
  // The 4-bit rows use 240 (0xf0) because VO_DevicePackColor shifts both the component and this
  // limit right by four, which leaves a mask of 15.
  uint8_t maximum;   // of every colour channel, and of alpha when the fourth channel exists
  bool alphaMaskAlways;
};
// Indexed by [4-bit format][channel order set]. In the 4-bit rows the shifts describe a 16-bit
// pixel, while the masks keep their 8-bit positions, so one cannot be derived from the other.
constexpr LayoutRow kLayouts[2][2] = {
    // 8 bits a channel: channel order clear, set.
    {{{0xff00, 0xff0000, 0xff}, {8, 16, 0, 24}, 255, false},
     {{0xff0000, 0xff00, 0xff}, {16, 8, 0, 24}, 255, false}},
    // 4 bits a channel.
    {{{0xff00, 0xff0000, 0xff}, {4, 8, 0, 12}, 240, false},
     {{0xff0000, 0xff00, 0xff}, {8, 4, 0, 12}, 240, true}},
};

constexpr uint32_t kAlphaMask = 0xff000000;

bool IsFourBit(uint32_t colorFormat) {
  return colorFormat == VO_COLOR_4BIT || colorFormat == VO_COLOR_4BIT_ALT;
}

// Reads device->colorFormat, so that field must be set before the call.
void SetPixelLayout(VO_Device* device, bool fourthChannel, bool channelOrder) {
  const LayoutRow& row = kLayouts[IsFourBit(device->colorFormat)][channelOrder];
  VO_ColorLayout& layout = device->layout;
  std::copy(std::begin(row.mask), std::end(row.mask), layout.mask);
  std::copy(std::begin(row.shift), std::end(row.shift), layout.shift);
  layout.mask[VO_ALPHA] = (row.alphaMaskAlways || fourthChannel) ? kAlphaMask : 0;
  std::fill(layout.maximum, layout.maximum + 3, row.maximum);
  // A maximum of 0 masks alpha out of packed pixels. The write mask is decided separately: a 4-bit
  // layout with the channel order set has an alpha mask even when this is 0.
  layout.maximum[VO_ALPHA] = fourthChannel ? row.maximum : 0;
}

constexpr uint32_t kPixelModeCodes[] = {9, 11, 16, 17, 33, 43, 65, 86};
constexpr uint32_t kPixelModeFallback = 17 | (2u << 16);

// Puts the code in the low half and the field from bit 16 up: code 33 with field 3 gives 0x30021.
// If either value is out of range, both are dropped for the fallback 0x20011, so a good code is
// not kept beside a bad field.
uint32_t PixelModeWord(const VO_DeviceHardware& hardware) {
  const bool knownCode = std::find(std::begin(kPixelModeCodes), std::end(kPixelModeCodes),
                                   hardware.pixelModeCode) != std::end(kPixelModeCodes);
  if (hardware.pixelModeField > 7 || !knownCode) {
    return kPixelModeFallback;
  }
  return hardware.pixelModeCode | (hardware.pixelModeField << 16);
}

// InitDevice assigns fields directly instead of through the setters, so these bits are the only
// groups marked on a new device.
constexpr uint32_t kInitialDirty0 =
    VO_D0_SIZE | VO_D0_BORDER_COLOR | VO_D0_ALPHA_BLEND | VO_D0_MARKER;

// Expects a zeroed device whose registers pointer is already set; fields not assigned here start
// at zero.
void InitDevice(VO_Device* device, const VO_DeviceDesc& desc, const VO_DeviceHardware& hardware) {
  VO_RegisterBlock* registers = device->registers;
  // The address is 32 bits wide and is widened before the cast. The image lies outside the
  // device's block, so destroying the device does not free it.
  registers->image = reinterpret_cast<VO_RegisterImage*>(uintptr_t{hardware.registerImage});
  registers->fourthChannel = hardware.fourthChannel;
  registers->ancillaryMaskMode = hardware.ancillaryMaskMode;
  device->colorFormat = desc.colorFormat;
  device->constantAlpha = desc.constantAlpha;
  SetPixelLayout(device, hardware.fourthChannel != 0, hardware.channelOrder != 0);

  const VO_ScreenRect whole = {0, 0, desc.width, desc.height};
  device->logicOpCode = VO_LOGIC_OP_COPY;
  device->ditherEnable = 1;
  device->scissorEnable = 1;
  device->scissor = whole;
  device->texelFormat = 0x1000000;
  device->magFilter = 0x80000;
  device->minFilter = 0x200000;
  device->envMode = 0x8000;
  device->stencilValueMask = 0xffffffff;
  // Already in the shifted form that VO_DeviceSetStencilWriteMask stores: a mask of 0xf moved to
  // bits 28-31.
  device->stencilWriteMask = 0xf0000000;
  // GL_KEEP is operation number 1, so the three codes come out as 0x100000, 0x1000000 and
  // 0x10000000, each in its own field.
  device->stencilPassOp = VO_StencilPassCode(GL_KEEP);
  device->stencilDepthFailOp = VO_StencilDepthFailCode(GL_KEEP);
  device->stencilFailOp = VO_StencilFailCode(GL_KEEP);
  device->blendSource = VO_BLEND_SOURCE_ONE;
  device->blendDest = VO_BLEND_DEST_ZERO;
  device->depthFunc = VO_DepthFuncCode(GL_LESS, false);
  device->depthWriteEnable = 1;
  std::fill(std::begin(device->colorWrite), std::end(device->colorWrite), 1u);
  device->size = 1.0f;
  device->window = whole;
  device->layerDrawBuffer = desc.layerDrawBuffer;
  device->mainDrawBuffer = VO_DRAW_FRONT;
  device->currentPlane = VO_PLANE_MAIN;
  // The scaled form of depth 1.0, equal to what VO_DeviceSetClearDepth would store.
  device->clearDepth = 16777215.0f;
  // A new context's pattern is solid, so its enabled stipple must reach the chip solid too.
  std::fill(std::begin(device->polygonStipple), std::end(device->polygonStipple), ~0u);

  registers->clearRect = whole;
  registers->rasterControl = VO_RASTER_DEFAULT;
  registers->ancillaryMode[0] = 2;
  registers->ancillaryMode[1] = 2;
  registers->pixelMode = PixelModeWord(hardware);

  device->dirty[0] = kInitialDirty0;
}

}  // namespace

// Hands out the same static object on each call, so the caller must not free it.
VO_DeviceClass* VO_CreateDeviceClass() {
  gDeviceClass.create = VO_CreateDevice;
  return &gDeviceClass;
}

// Returns null when the allocation fails; otherwise the caller owns the device and releases it
// with VO_DestroyDevice. The aux and registers pointers refer into the same block, so a device
// cannot be copied or moved bytewise.
VO_Device* VO_CreateDevice(const VO_DeviceDesc* desc) {
  auto* block = static_cast<DeviceBlock*>(VO_AllocZeroed(1, sizeof(DeviceBlock)));
  if (block == nullptr) {
    return nullptr;
  }
  VO_Device* device = &block->device;
  device->kind = VO_DEVICE_KIND;
  device->methods = kMethods;
  block->aux = kAux;
  device->aux = &block->aux;
  device->registers = &block->registers;
  // The record is reached through the address in the description, not through the embedded
  // hardwareRecord member, so that address must be valid here.
  const auto* hardware = reinterpret_cast<const VO_DeviceHardware*>(uintptr_t{desc->hardware});
  InitDevice(device, *desc, *hardware);
  return device;
}

// Clears the whole block, including the auxiliary table and registers, before freeing it. The
// pointer must be non-null and must come from VO_CreateDevice.
void VO_DestroyDevice(VO_Device* device) {
  auto* block = reinterpret_cast<DeviceBlock*>(device);
  std::memset(block, 0, sizeof(DeviceBlock));
  VO_FreeMemory(block);
}

// Note the argument order: alpha, green, red, blue. With 8-bit channels, channel order set and a
// fourth channel, red 255, green 128, blue 0 and alpha 255 give 0xffff8000; the 4-bit layout gives
// 0xff80.
uint32_t VO_DevicePackColor(VO_Device* device, uint32_t alpha, uint32_t green, uint32_t red,
                            uint32_t blue) {
  if (device->registers->fourthChannel == 0) {
    alpha = device->constantAlpha;
  }
  const VO_ColorLayout& layout = device->layout;
  const uint32_t components[4] = {red, green, blue, alpha};
  const bool fourBit = IsFourBit(device->colorFormat);
  uint32_t pixel = 0;
  for (uint32_t channel = VO_RED; channel <= VO_ALPHA; ++channel) {
    // The mask cuts off high bits rather than clamping, so a component of 256 becomes 0. Callers
    // must pass 0-255.
    const uint32_t value = fourBit ? (components[channel] >> 4) & (layout.maximum[channel] >> 4)
                                   : components[channel] & layout.maximum[channel];
    pixel |= value << layout.shift[channel];
  }
  return pixel;
}
