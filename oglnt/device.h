// The hardware state object: the driver's copy of every piece of chip state it controls, the
// dirty words that say which register groups changed, and the register image shared with the
// display driver into which the update packs them. GL state code never writes the image: it
// converts GL values to chip codes (device_tables.h) and calls the methods below.
//
// Every method takes the object first. A comparing setter stores and marks its dirty bits only
// when the value differs from its copy (floats compare exactly); the draw buffer, the polygon
// stipple, the scissor and window rectangles and the texture levels always mark. "Main or layer"
// setters act on the copy of the current plane. Methods do not validate their arguments: the
// callers pass codes from the tables.
#pragma once

#include <cstdint>

#include "device_desc.h"
#include "escape_protocol.h"
#include "register_image.h"

struct VO_Device;

// The method table, in slot order.
struct VO_DeviceMethods {
  void (*destroy)(VO_Device*);
  void (*updateRegisters)(VO_Device*);
  void (*refreshAll)(VO_Device*);
  void (*setLogicOp)(VO_Device*, uint32_t code);
  void (*enableLogicOp)(VO_Device*, uint32_t flag);
  void (*setColorMask)(VO_Device*, uint32_t red, uint32_t green, uint32_t blue, uint32_t alpha);
  void (*setDrawBuffer)(VO_Device*, uint32_t code);
  void (*selectPlane)(VO_Device*, uint32_t plane);
  void (*enablePolygonStipple)(VO_Device*, uint32_t flag);
  void (*setPolygonStipple)(VO_Device*, const uint32_t* pattern);
  void (*enableFog)(VO_Device*, uint32_t flag);
  void (*setFogColor)(VO_Device*, float red, float green, float blue, uint32_t unused);
  void (*setPointSize)(VO_Device*, float size);
  void (*setLineWidth)(VO_Device*, float width);
  void (*enableAntialias)(VO_Device*, uint32_t flag);
  void (*setTextureDimension)(VO_Device*, uint32_t word);
  void (*enableTexture)(VO_Device*, uint32_t flag);
  void (*setTextureSize)(VO_Device*, uint32_t widthCode, uint32_t heightCode);
  void (*setTexelFormat)(VO_Device*, uint32_t word);
  void (*setTextureAddress)(VO_Device*, uint32_t word);
  void (*setBorderColor)(VO_Device*, float alpha, float red, float green, float blue);
  void (*setMinFilter)(VO_Device*, uint32_t word);
  void (*setMagFilter)(VO_Device*, uint32_t word);
  void (*setWrapS)(VO_Device*, uint32_t word);
  void (*setWrapT)(VO_Device*, uint32_t word);
  void (*setEnvColor)(VO_Device*, float alpha, float red, float green, float blue);
  void (*setEnvMode)(VO_Device*, uint32_t word);
  void (*enableScissor)(VO_Device*, uint32_t flag);
  void (*setScissorRect)(VO_Device*, VO_ScreenRect rect);
  void (*enableStencilTest)(VO_Device*, uint32_t flag);
  void (*setStencilFunc)(VO_Device*, uint32_t code);
  void (*setStencilValueMask)(VO_Device*, uint32_t mask);
  void (*setStencilRef)(VO_Device*, uint32_t reference);
  void (*setStencilOp)(VO_Device*, uint32_t passCode, uint32_t depthFailCode, uint32_t failCode);
  void (*enableAlphaTest)(VO_Device*, uint32_t flag);
  void (*setAlphaFunc)(VO_Device*, uint32_t code);
  void (*setAlphaRef)(VO_Device*, float reference);
  void (*enableDepthTest)(VO_Device*, uint32_t flag);
  void (*setDepthFunc)(VO_Device*, uint32_t code);
  void (*setDepthMask)(VO_Device*, uint32_t flag);
  void (*enableBlend)(VO_Device*, uint32_t flag);
  void (*setBlendDest)(VO_Device*, uint32_t code);
  void (*setBlendSource)(VO_Device*, uint32_t code);
  void (*enableDither)(VO_Device*, uint32_t flag);
  void (*setStencilWriteMask)(VO_Device*, uint32_t mask);
  void (*setClearColor)(VO_Device*, float red, float green, float blue, float alpha);
  void (*setClearIndex)(VO_Device*, uint32_t index);
  void (*setClearDepth)(VO_Device*, float depth);
  void (*setClearStencil)(VO_Device*, uint32_t value);
  void (*setClearAccum)(VO_Device*, float red, float green, float blue, float alpha);
  void (*setWindowRect)(VO_Device*, VO_ScreenRect rect);
  void (*loadClearValues)(VO_Device*, uint32_t unused1, uint32_t unused2, uint32_t flags);
};
static_assert(sizeof(VO_DeviceMethods) == 52 * sizeof(void (*)()));

// The auxiliary procedures: eighteen slots, the first eight filled.
struct VO_DeviceAux {
  void (*setTextureLevels)(VO_Device*, const uint32_t* levels, uint32_t count);
  void (*setBitmapDepth)(VO_Device*, uint32_t flag, uint32_t depth);
  uint32_t (*packColor)(VO_Device*, uint32_t alpha, uint32_t green, uint32_t red, uint32_t blue);
  void (*setClearRect)(VO_Device*, VO_ScreenRect rect);
  void (*setColorIndex)(VO_Device*, uint32_t index);
  void (*holdRegisters)(VO_Device*, uint32_t flag);
  uint32_t (*readStatus)(VO_Device*);
  void (*setTextureActive)(VO_Device*, uint32_t flag);
  void (*unfilled[10])();
};
static_assert(sizeof(VO_DeviceAux) == 18 * sizeof(void (*)()));

// Channel indexes of the colour layout.
enum : uint32_t { VO_RED = 0, VO_GREEN = 1, VO_BLUE = 2, VO_ALPHA = 3 };

// Where each channel lies in a frame-buffer pixel.
struct VO_ColorLayout {
  uint32_t mask[4];     // red, green, blue, alpha: bits the colour write mask covers
  uint8_t maximum[4];   // largest value of each channel, in 8-bit units
  uint8_t shift[4];
};

// Planes of VO_DeviceSelectPlane.
enum : uint32_t {
  VO_PLANE_LAYER = 0,
  VO_PLANE_MAIN = 1,
};

// The register block: what the update needs besides the copies of the fixed part.
struct VO_RegisterBlock {
  VO_RegisterImage* image;
  uint32_t levelCount;
  uint32_t levels[VO_MAX_TEXTURE_LEVELS];
  // Clear request, copied into the image by the next update.
  uint32_t clearPending;
  uint32_t clearFlags;       // VO_CLEAR_*
  uint32_t clearColor;       // a frame-buffer pixel
  uint32_t clearDepth;       // 0..16777215
  uint32_t clearStencil;
  uint32_t clearIndex;
  uint32_t clearWriteMask;
  VO_ScreenRect clearRect;
  uint32_t bitmapDepth;
  uint32_t bitmapFlag;
  uint32_t rasterControl;
  uint32_t ancillaryMode[2];  // two 2-bit fields
  uint32_t colorIndex;
  uint32_t layerLogicOpCode;
  uint32_t layerLogicOpEnable;
  uint8_t fourthChannel;
  uint32_t pixelMode;         // pixel-mode code | field << 16
  uint32_t textureActive;
  uint32_t ancillaryMaskMode;
};

// Bits of the raster control word.
enum : uint32_t {
  VO_RASTER_DEFAULT = 0x8,
  VO_RASTER_TEXTURE = 0x10,
  VO_RASTER_ANTIALIAS = 0x44,
};

struct VO_Device {
  uint32_t kind;  // VO_DEVICE_KIND
  VO_DeviceMethods methods;
  uint32_t colorFormat;  // VO_COLOR_*
  VO_ColorLayout layout;
  uint16_t constantAlpha;
  uint32_t polygonStipple[VO_STIPPLE_WORDS];
  uint32_t polygonStippleActive;
  uint32_t logicOpCode;  // main plane
  uint32_t logicOpEnable;
  uint32_t ditherEnable;
  uint32_t scissorEnable;
  VO_ScreenRect scissor;
  // Texture unit.
  uint32_t textureEnable;
  uint32_t textureAddress;
  uint32_t textureWidthCode;
  uint32_t textureHeightCode;
  uint32_t textureDimension;
  uint32_t texelFormat;
  uint32_t wrapS;
  uint32_t wrapT;
  float borderColor[4];  // red, green, blue, alpha, 0..1
  float envColor[4];     // red, green, blue, alpha, 0..1
  uint32_t magFilter;
  uint32_t minFilter;
  uint32_t envMode;
  // Stencil.
  uint32_t stencilEnable;
  uint32_t stencilFunc;
  uint32_t stencilValueMask;
  uint32_t stencilWriteMask;  // the mask << 28
  uint32_t stencilRef;
  uint32_t stencilPassOp;
  uint32_t stencilDepthFailOp;
  uint32_t stencilFailOp;
  // Alpha test.
  uint32_t alphaFunc;
  uint32_t alphaRef;  // reference << 16
  uint32_t alphaEnable;
  // Fog.
  uint32_t fogEnable;
  float fogColor[3];  // red, green, blue, already x 255
  // Blend.
  uint32_t blendEnable;
  uint32_t blendDest;
  uint32_t blendSource;
  // Depth.
  uint32_t depthFunc;
  uint32_t depthEnable;
  uint32_t depthWriteEnable;
  uint32_t colorWrite[4];  // red, green, blue, alpha
  float size;              // point size and line width share it
  uint32_t antialiasEnable;
  VO_ScreenRect window;
  uint32_t layerDrawBuffer;
  uint32_t mainDrawBuffer;
  uint32_t currentPlane;  // VO_PLANE_*
  // Clear values, already scaled.
  float clearColor[4];  // red, green, blue, alpha, x 255
  uint32_t clearIndex;
  float clearDepth;     // x 16777215
  uint32_t clearStencil;
  uint32_t dirty[3];    // D0, D1, D2
  VO_RegisterBlock* registers;
  VO_DeviceAux* aux;
};

// ---- The class registry ------------------------------------------------------------------

// One per process. `create` makes a device from a description; null when memory is short.
struct VO_DeviceClass {
  VO_Device* (*create)(const VO_DeviceDesc* desc);
};

// Fills and returns the process's class record.
VO_DeviceClass* VO_CreateDeviceClass();

VO_Device* VO_CreateDevice(const VO_DeviceDesc* desc);

// The current context's device (set at make-current); null when none is current.
extern VO_Device* vo_currentDevice;

// ---- Methods -----------------------------------------------------------------------------

void VO_DestroyDevice(VO_Device* device);
void VO_DeviceUpdateRegisters(VO_Device* device);
void VO_DeviceRefreshAll(VO_Device* device);
void VO_DeviceSetLogicOp(VO_Device* device, uint32_t code);
void VO_DeviceEnableLogicOp(VO_Device* device, uint32_t flag);
void VO_DeviceSetColorMask(VO_Device* device, uint32_t red, uint32_t green, uint32_t blue,
                           uint32_t alpha);
void VO_DeviceSetDrawBuffer(VO_Device* device, uint32_t code);
void VO_DeviceSelectPlane(VO_Device* device, uint32_t plane);
void VO_DeviceEnablePolygonStipple(VO_Device* device, uint32_t flag);
void VO_DeviceSetPolygonStipple(VO_Device* device, const uint32_t* pattern);
void VO_DeviceEnableFog(VO_Device* device, uint32_t flag);
// The fog colour in GL order, each component already x 255 and clamped to 0..255.
void VO_DeviceSetFogColor(VO_Device* device, float red, float green, float blue, uint32_t unused);
void VO_DeviceSetPointSize(VO_Device* device, float size);
void VO_DeviceSetLineWidth(VO_Device* device, float width);
void VO_DeviceEnableAntialias(VO_Device* device, uint32_t flag);
void VO_DeviceSetTextureDimension(VO_Device* device, uint32_t word);
void VO_DeviceEnableTexture(VO_Device* device, uint32_t flag);
void VO_DeviceSetTextureSize(VO_Device* device, uint32_t widthCode, uint32_t heightCode);
void VO_DeviceSetTexelFormat(VO_Device* device, uint32_t word);
void VO_DeviceSetTextureAddress(VO_Device* device, uint32_t word);
void VO_DeviceSetBorderColor(VO_Device* device, float alpha, float red, float green, float blue);
void VO_DeviceSetMinFilter(VO_Device* device, uint32_t word);
void VO_DeviceSetMagFilter(VO_Device* device, uint32_t word);
void VO_DeviceSetWrapS(VO_Device* device, uint32_t word);
void VO_DeviceSetWrapT(VO_Device* device, uint32_t word);
void VO_DeviceSetEnvColor(VO_Device* device, float alpha, float red, float green, float blue);
void VO_DeviceSetEnvMode(VO_Device* device, uint32_t word);
void VO_DeviceEnableScissor(VO_Device* device, uint32_t flag);
void VO_DeviceSetScissorRect(VO_Device* device, VO_ScreenRect rect);
void VO_DeviceEnableStencilTest(VO_Device* device, uint32_t flag);
void VO_DeviceSetStencilFunc(VO_Device* device, uint32_t code);
void VO_DeviceSetStencilValueMask(VO_Device* device, uint32_t mask);
void VO_DeviceSetStencilRef(VO_Device* device, uint32_t reference);
void VO_DeviceSetStencilOp(VO_Device* device, uint32_t passCode, uint32_t depthFailCode,
                           uint32_t failCode);
void VO_DeviceEnableAlphaTest(VO_Device* device, uint32_t flag);
void VO_DeviceSetAlphaFunc(VO_Device* device, uint32_t code);
void VO_DeviceSetAlphaRef(VO_Device* device, float reference);
void VO_DeviceEnableDepthTest(VO_Device* device, uint32_t flag);
void VO_DeviceSetDepthFunc(VO_Device* device, uint32_t code);
void VO_DeviceSetDepthMask(VO_Device* device, uint32_t flag);
void VO_DeviceEnableBlend(VO_Device* device, uint32_t flag);
void VO_DeviceSetBlendDest(VO_Device* device, uint32_t code);
void VO_DeviceSetBlendSource(VO_Device* device, uint32_t code);
void VO_DeviceEnableDither(VO_Device* device, uint32_t flag);
void VO_DeviceSetStencilWriteMask(VO_Device* device, uint32_t mask);
void VO_DeviceSetClearColor(VO_Device* device, float red, float green, float blue, float alpha);
void VO_DeviceSetClearIndex(VO_Device* device, uint32_t index);
void VO_DeviceSetClearDepth(VO_Device* device, float depth);
void VO_DeviceSetClearStencil(VO_Device* device, uint32_t value);
void VO_DeviceSetClearAccum(VO_Device* device, float red, float green, float blue, float alpha);
void VO_DeviceSetWindowRect(VO_Device* device, VO_ScreenRect rect);
// `flags` are the clear flags (VO_CLEAR_*); 0x20 alone asks for nothing.
void VO_DeviceLoadClearValues(VO_Device* device, uint32_t unused1, uint32_t unused2,
                              uint32_t flags);

// ---- Auxiliary procedures ----------------------------------------------------------------

// Stores at most VO_MAX_TEXTURE_LEVELS level words; a longer list keeps its first ones.
void VO_DeviceSetTextureLevels(VO_Device* device, const uint32_t* levels, uint32_t count);
void VO_DeviceSetBitmapDepth(VO_Device* device, uint32_t flag, uint32_t depth);
// Components 0..255, in the order alpha, green, red, blue; returns the frame-buffer pixel.
uint32_t VO_DevicePackColor(VO_Device* device, uint32_t alpha, uint32_t green, uint32_t red,
                            uint32_t blue);
void VO_DeviceSetClearRect(VO_Device* device, VO_ScreenRect rect);
void VO_DeviceSetColorIndex(VO_Device* device, uint32_t index);
// Writes the image's hold word: 1 while the client builds or submits, 0 after.
void VO_DeviceHoldRegisters(VO_Device* device, uint32_t flag);
// The image's clear status: VO_CLEAR_PENDING or VO_CLEAR_COVERS_WINDOW until the display
// driver has carried the clear out, then 0.
uint32_t VO_DeviceReadStatus(VO_Device* device);
void VO_DeviceSetTextureActive(VO_Device* device, uint32_t flag);

// The main plane's colour write mask: the channel masks of the channels that may be written.
uint32_t VO_DeviceColorWriteMask(const VO_Device* device);

// Other names the pixel and texture code uses for the same procedures.
inline void VO_DeviceSetPixelDepth(VO_Device* device, uint32_t enable, uint32_t depth) {
  VO_DeviceSetBitmapDepth(device, enable, depth);
}
inline void VO_DeviceSetBlendEnable(VO_Device* device, uint32_t enable) {
  VO_DeviceEnableBlend(device, enable);
}
