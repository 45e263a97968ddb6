// The system's OpenGL library, as far as it loads an installable client driver: opens the
// driver library, runs its DllInitialize for the process and for the threads the harness
// starts, and hands out its Drv exports.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "wingdi_types.h"

typedef BOOL(APIENTRY* PFN_DllInitialize)(HINSTANCE instance, DWORD reason, LPVOID reserved);

// The driver's exports: X(name, result, parameters).
#define PLATFORM_DRV_EXPORTS(X)                                                               \
  X(DrvValidateVersion, BOOL, (ULONG version))                                                \
  X(DrvCreateContext, DHGLRC, (HDC hdc))                                                      \
  X(DrvCreateLayerContext, DHGLRC, (HDC hdc, int layer))                                      \
  X(DrvDeleteContext, BOOL, (DHGLRC context))                                                 \
  X(DrvSetContext, const GLCLTPROCTABLE*, (HDC hdc, DHGLRC context, PFN_SETPROCTABLE callback)) \
  X(DrvReleaseContext, BOOL, (DHGLRC context))                                                \
  X(DrvShareLists, BOOL, (DHGLRC first, DHGLRC second))                                       \
  X(DrvCopyContext, BOOL, (DHGLRC source, DHGLRC destination, UINT mask))                     \
  X(DrvSetCallbackProcs, void, (int count, PROC* procs))                                      \
  X(DrvGetProcAddress, PROC, (LPCSTR name))                                                   \
  X(DrvDescribeLayerPlane, BOOL,                                                              \
    (HDC hdc, int pixelFormat, int layer, UINT bytes, LAYERPLANEDESCRIPTOR* description))     \
  X(DrvGetLayerPaletteEntries, int, (HDC hdc, int layer, int start, int count, COLORREF* entries)) \
  X(DrvSetLayerPaletteEntries, int,                                                           \
    (HDC hdc, int layer, int start, int count, const COLORREF* entries))                      \
  X(DrvRealizeLayerPalette, BOOL, (HDC hdc, int layer, BOOL realize))                         \
  X(DrvSwapLayerBuffers, BOOL, (HDC hdc, UINT planes))

#define PLATFORM_DRV_TYPE(name, result, parameters) typedef result(APIENTRY* PFN_##name) parameters;
PLATFORM_DRV_EXPORTS(PLATFORM_DRV_TYPE)
#undef PLATFORM_DRV_TYPE

namespace platform {

// The Drv exports of a loaded driver; an export the library lacks is null.
struct DrvExports {
#define PLATFORM_DRV_FIELD(name, result, parameters) PFN_##name name;
  PLATFORM_DRV_EXPORTS(PLATFORM_DRV_FIELD)
#undef PLATFORM_DRV_FIELD
};

class PLATFORM_EXPORT GlDriver {
 public:
  // Opens the library (resolving every symbol now, keeping them out of the global scope)
  // and runs DllInitialize(DLL_PROCESS_ATTACH) on the calling thread. Null when the library
  // does not open, has no DllInitialize or refuses the attach (it then gets the detach
  // call before the library closes, as on the system); `error` then says which.
  static std::unique_ptr<GlDriver> Load(const std::string& path, std::string* error);

  // Runs DllInitialize(DLL_PROCESS_DETACH) on the calling thread and closes the library.
  // A context of this driver current on the calling thread stops being current first: its
  // proc table goes away with the library.
  ~GlDriver();
  GlDriver(const GlDriver&) = delete;
  GlDriver& operator=(const GlDriver&) = delete;

  const DrvExports& drv() const { return drv_; }
  // Any other symbol of the library, or null.
  void* Symbol(const char* name) const;

  // Runs `body` on a new thread, between DllInitialize(DLL_THREAD_ATTACH) and
  // DllInitialize(DLL_THREAD_DETACH) on that thread, and waits for it. As on the system,
  // the body runs whatever the attach answers; the answer is returned.
  BOOL RunOnThread(const std::function<void()>& body);

  // The system's make-current for the calling thread. The thread's current context, if any,
  // is released first (DrvReleaseContext). A null `context` stops there and succeeds.
  // Otherwise DrvSetContext(hdc, context, callback) is asked for the context's proc table,
  // which becomes the thread's current one; FALSE, with no context current, when the driver
  // answers null or hands out a table whose count is not 336 (that context is then released
  // again, since the driver took it as current). The callback lets the driver replace the
  // thread's current table later.
  BOOL MakeCurrent(HDC hdc, DHGLRC context);

  // The system's context deletion: a context current on the calling thread is made not current
  // first (DrvReleaseContext); a context current on another thread is not deleted (FALSE, the
  // driver is not called). Otherwise the driver's DrvDeleteContext answers.
  BOOL DeleteContext(DHGLRC context);

 private:
  GlDriver(void* library, PFN_DllInitialize initialize);

  void* library_;
  PFN_DllInitialize initialize_;
  DrvExports drv_;
};

// The calling thread's current proc table, context and DC (null and 0 while no context is
// current).
PLATFORM_EXPORT const GLCLTPROCTABLE* CurrentProcTable();
PLATFORM_EXPORT DHGLRC CurrentContext();
PLATFORM_EXPORT HDC CurrentDC();

}  // namespace platform
