// Graphics device interface of the stand-in platform: device contexts and ExtEscape.
// Window DCs are made by the harness; "display" DCs by CreateDCA. ExtEscape hands escape
// 0x1100 to the installed display driver (the simulated board's) and answers 0 for others.
#pragma once

#include "win32.h"

PLATFORM_API HDC WINAPI CreateDCA(LPCSTR driver, LPCSTR device, LPCSTR output, const void* initData);
PLATFORM_API BOOL WINAPI DeleteDC(HDC hdc);
PLATFORM_API int WINAPI GetPixelFormat(HDC hdc);
PLATFORM_API HWND WINAPI WindowFromDC(HDC hdc);
PLATFORM_API int WINAPI ExtEscape(HDC hdc, int escape, int cbInput, const char* in, int cbOutput,
                                  char* out);

namespace platform {

constexpr int kDriverEscape = 0x1100;

struct Rect {
  int32_t left, top, right, bottom;  // screen pixels; right and bottom exclusive
};

enum class DcKind { Window, Display };

struct DcInfo {
  HDC hdc;
  DcKind kind;
  HWND hwnd;        // null for display DCs
  int pixelFormat;  // 0 when none is set
  Rect screen;      // the window's rectangle on the screen (window DCs)
  uint32_t creatorThread;  // platform thread id of the thread that made the DC
};

// The display driver behind ExtEscape(0x1100). The board installs one.
class DisplayDriver {
 public:
  virtual ~DisplayDriver() = default;
  // Returns the escape's result (> 0 success). `dc` describes the DC the call came on.
  virtual int Escape(const DcInfo& dc, int cbInput, const void* in, int cbOutput, void* out) = 0;
};

__attribute__((visibility("default"))) void InstallDisplayDriver(DisplayDriver* driver);
__attribute__((visibility("default"))) DisplayDriver* InstalledDisplayDriver();

// Harness side. DC and window handles come from an address range that is reserved and
// never mapped, so they can never equal a real pointer; unknown or deleted handles are
// refused by every call. A handle is never reused.

// The widest and tallest window: its buffers' byte sizes then fit in 32 bits. The board keeps
// whole buffers per window, so a rectangle it could not hold is refused.
inline constexpr int64_t kMaxWindowExtent = 16384;
PLATFORM_EXPORT bool WindowRectIsHoldable(const Rect& r);

// A window on the board's screen with its DC. Both are null when the rectangle is
// inverted or wider or taller than kMaxWindowExtent, or handles have run out.
struct WindowDc {
  HWND hwnd;
  HDC hdc;
};
PLATFORM_EXPORT WindowDc CreateWindowDC(int pixelFormat, Rect screen);
// Moves or resizes the window; false for an unknown window or a rectangle CreateWindowDC
// refuses.
PLATFORM_EXPORT bool SetWindowRect(HWND hwnd, Rect screen);
// Destroys the window and its DC (DeleteDC refuses window DCs, as they belong to the window).
PLATFORM_EXPORT bool DestroyWindowDC(HWND hwnd);

// Fills `info` for a live DC; false (info untouched) for any other handle.
PLATFORM_EXPORT bool QueryDc(HDC hdc, DcInfo* info);
PLATFORM_EXPORT int LiveDcCount();
PLATFORM_EXPORT int LiveDcCount(DcKind kind);
// The n-th CreateDCA call from now (1 = the next) fails once; 0 cancels.
PLATFORM_EXPORT void FailNthCreateDc(uint32_t n);

}  // namespace platform
