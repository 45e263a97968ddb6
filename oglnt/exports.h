// The library's exports. Everything else in libtarvelogl.so has hidden visibility; a name
// leaves the library only through VO_EXPORT.
#pragma once

#include "win32.h"
#include "wingdi_types.h"

// C linkage keeps the symbol unmangled, so a loader can find an entry by its plain name, and the
// attribute overrides a hidden default for that one declaration. Two exports therefore cannot
// share a name and differ only in their parameters.
#define VO_EXPORT extern "C" __attribute__((visibility("default")))

VO_EXPORT BOOL APIENTRY DllInitialize(HINSTANCE instance, DWORD reason, LPVOID reserved);

// The installable-client-driver interface.
VO_EXPORT BOOL APIENTRY DrvValidateVersion(ULONG version);
VO_EXPORT DHGLRC APIENTRY DrvCreateContext(HDC hdc);
VO_EXPORT DHGLRC APIENTRY DrvCreateLayerContext(HDC hdc, int layer);
VO_EXPORT BOOL APIENTRY DrvDeleteContext(DHGLRC context);
// The returned table holds the GL entry points that the OpenGL runtime dispatches through while
// the context is current.
VO_EXPORT const GLCLTPROCTABLE* APIENTRY DrvSetContext(HDC hdc, DHGLRC context,
                                                       PFN_SETPROCTABLE callback);
VO_EXPORT BOOL APIENTRY DrvReleaseContext(DHGLRC context);
VO_EXPORT BOOL APIENTRY DrvShareLists(DHGLRC first, DHGLRC second);
VO_EXPORT BOOL APIENTRY DrvCopyContext(DHGLRC source, DHGLRC destination, UINT mask);
VO_EXPORT void APIENTRY DrvSetCallbackProcs(int count, PROC* procs);
// In the client-driver interface this lookup serves extension functions; the core GL 1.1 entry
// points travel in the table from DrvSetContext.
VO_EXPORT PROC APIENTRY DrvGetProcAddress(LPCSTR name);
VO_EXPORT BOOL APIENTRY DrvDescribeLayerPlane(HDC hdc, int pixelFormat, int layer, UINT bytes,
                                              LAYERPLANEDESCRIPTOR* description);
VO_EXPORT int APIENTRY DrvGetLayerPaletteEntries(HDC hdc, int layer, int start, int count,
                                                 COLORREF* entries);
VO_EXPORT int APIENTRY DrvSetLayerPaletteEntries(HDC hdc, int layer, int start, int count,
                                                 const COLORREF* entries);
VO_EXPORT BOOL APIENTRY DrvRealizeLayerPalette(HDC hdc, int layer, BOOL realize);
VO_EXPORT BOOL APIENTRY DrvSwapLayerBuffers(HDC hdc, UINT planes);
