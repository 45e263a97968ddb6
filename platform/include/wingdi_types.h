// Types of the OpenGL installable-client-driver interface, in the system's 32-bit layout.
#pragma once

#include "win32.h"

// The driver's context handle: its context record's address.
typedef uint32_t DHGLRC;

// Layer-plane description: 32 bytes.
struct LAYERPLANEDESCRIPTOR {
  WORD nSize;
  WORD nVersion;
  DWORD dwFlags;
  BYTE iPixelType;
  BYTE cColorBits;
  BYTE cRedBits;
  BYTE cRedShift;
  BYTE cGreenBits;
  BYTE cGreenShift;
  BYTE cBlueBits;
  BYTE cBlueShift;
  BYTE cAlphaBits;
  BYTE cAlphaShift;
  BYTE cAccumBits;
  BYTE cAccumRedBits;
  BYTE cAccumGreenBits;
  BYTE cAccumBlueBits;
  BYTE cAccumAlphaBits;
  BYTE cDepthBits;
  BYTE cStencilBits;
  BYTE cAuxBuffers;
  BYTE iLayerPlane;
  BYTE bReserved;
  COLORREF crTransparent;
};
static_assert(sizeof(LAYERPLANEDESCRIPTOR) == 32);
static_assert(offsetof(LAYERPLANEDESCRIPTOR, dwFlags) == 4);
static_assert(offsetof(LAYERPLANEDESCRIPTOR, iPixelType) == 8);
static_assert(offsetof(LAYERPLANEDESCRIPTOR, cColorBits) == 9);
static_assert(offsetof(LAYERPLANEDESCRIPTOR, cAlphaBits) == 16);
static_assert(offsetof(LAYERPLANEDESCRIPTOR, cAccumBits) == 18);
static_assert(offsetof(LAYERPLANEDESCRIPTOR, cDepthBits) == 23);
static_assert(offsetof(LAYERPLANEDESCRIPTOR, cStencilBits) == 24);
static_assert(offsetof(LAYERPLANEDESCRIPTOR, cAuxBuffers) == 25);
static_assert(offsetof(LAYERPLANEDESCRIPTOR, iLayerPlane) == 26);
static_assert(offsetof(LAYERPLANEDESCRIPTOR, crTransparent) == 28);

// LAYERPLANEDESCRIPTOR dwFlags.
enum : DWORD {
  LPD_DOUBLEBUFFER = 0x00000001,
  LPD_STEREO = 0x00000002,
  LPD_SUPPORT_GDI = 0x00000010,
  LPD_SUPPORT_OPENGL = 0x00000020,
};

// LAYERPLANEDESCRIPTOR iPixelType.
enum : BYTE {
  LPD_TYPE_RGBA = 0,
  LPD_TYPE_COLORINDEX = 1,
};

// DrvSwapLayerBuffers plane bits: the main plane, then overlay planes 1.. upwards.
enum : UINT {
  WGL_SWAP_MAIN_PLANE = 0x00000001,
  WGL_SWAP_OVERLAY1 = 0x00000002,
};

// The client proc table DrvSetContext returns: the entry count and the GL 1.1 entry points
// in the published order.
constexpr int32_t kGlProcTableEntries = 336;
struct GLCLTPROCTABLE {
  int32_t cEntries;
  PROC glDispatchTable[kGlProcTableEntries];
};
static_assert(sizeof(GLCLTPROCTABLE) == 4 + 4 * kGlProcTableEntries);
static_assert(offsetof(GLCLTPROCTABLE, glDispatchTable) == 4);

// Given to DrvSetContext; the system's library lets the driver replace the table with it.
typedef void(APIENTRY* PFN_SETPROCTABLE)(const GLCLTPROCTABLE* table);
