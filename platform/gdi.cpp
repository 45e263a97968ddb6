// Device contexts and ExtEscape. Window DCs are made by the harness; "display" DCs by
// CreateDCA. Handles are addresses inside a reserved, inaccessible range: they never equal
// a real pointer, a stray dereference faults at once, and they are never reused, so a
// deleted DC can never be mistaken for a newer one.
#include <strings.h>
#include <sys/mman.h>

#include <atomic>
#include <mutex>
#include <unordered_map>

#include "gdi.h"
#include "kernel32.h"

namespace platform {
namespace {

constexpr uint32_t kHandleRangeBytes = 16u << 20;
constexpr uint32_t kHandleStep = 4;

struct Gdi {
  std::mutex lock;
  uint32_t rangeBase = 0;
  uint32_t nextHandle = 0;  // offset into the range; 0 is never handed out
  std::unordered_map<uint32_t, DcInfo> dcs;     // by HDC
  std::unordered_map<uint32_t, uint32_t> windows;  // HWND -> its DC
  uint32_t failCountdown = 0;

  Gdi() {
    void* range = mmap(nullptr, kHandleRangeBytes, PROT_NONE,
                       MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (range != MAP_FAILED) rangeBase = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(range));
  }

  // A fresh handle value, or 0 when the range is spent (or could not be reserved).
  uint32_t NewHandle() {
    if (rangeBase == 0 || nextHandle + kHandleStep >= kHandleRangeBytes) return 0;
    nextHandle += kHandleStep;
    return rangeBase + nextHandle;
  }

  DcInfo* Find(HDC hdc) {
    auto it = dcs.find(Value(hdc));
    return it == dcs.end() ? nullptr : &it->second;
  }

  static uint32_t Value(const void* handle) {
    return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(handle));
  }
};

// Never destroyed: detach code may delete DCs during exit.
Gdi& TheGdi() {
  static Gdi* gdi = new Gdi;
  return *gdi;
}

template <typename Handle>
Handle AsHandle(uint32_t value) {
  return reinterpret_cast<Handle>(static_cast<uintptr_t>(value));
}



std::atomic<DisplayDriver*> displayDriver{nullptr};

}  // namespace

bool WindowRectIsHoldable(const Rect& r) {
  const int64_t width = int64_t{r.right} - r.left, height = int64_t{r.bottom} - r.top;
  return width >= 0 && height >= 0 && width <= kMaxWindowExtent && height <= kMaxWindowExtent;
}

void InstallDisplayDriver(DisplayDriver* driver) { displayDriver.store(driver); }

DisplayDriver* InstalledDisplayDriver() { return displayDriver.load(); }

WindowDc CreateWindowDC(int pixelFormat, Rect screen) {
  if (!WindowRectIsHoldable(screen)) return {};
  Gdi& gdi = TheGdi();
  std::lock_guard guard(gdi.lock);
  const uint32_t hwnd = gdi.NewHandle();
  const uint32_t hdc = gdi.NewHandle();
  if (hwnd == 0 || hdc == 0) return {};
  const DcInfo info{AsHandle<HDC>(hdc), DcKind::Window, AsHandle<HWND>(hwnd), pixelFormat,
                    screen,             GetCurrentThreadId()};
  gdi.dcs.emplace(hdc, info);
  gdi.windows.emplace(hwnd, hdc);
  return {info.hwnd, info.hdc};
}

bool SetWindowRect(HWND hwnd, Rect screen) {
  if (!WindowRectIsHoldable(screen)) return false;
  Gdi& gdi = TheGdi();
  std::lock_guard guard(gdi.lock);
  auto it = gdi.windows.find(Gdi::Value(hwnd));
  if (it == gdi.windows.end()) return false;
  gdi.dcs.at(it->second).screen = screen;
  return true;
}

bool DestroyWindowDC(HWND hwnd) {
  Gdi& gdi = TheGdi();
  std::lock_guard guard(gdi.lock);
  auto it = gdi.windows.find(Gdi::Value(hwnd));
  if (it == gdi.windows.end()) return false;
  gdi.dcs.erase(it->second);
  gdi.windows.erase(it);
  return true;
}

bool QueryDc(HDC hdc, DcInfo* info) {
  Gdi& gdi = TheGdi();
  std::lock_guard guard(gdi.lock);
  const DcInfo* dc = gdi.Find(hdc);
  if (dc == nullptr || info == nullptr) return false;
  *info = *dc;
  return true;
}

int LiveDcCount() {
  Gdi& gdi = TheGdi();
  std::lock_guard guard(gdi.lock);
  return static_cast<int>(gdi.dcs.size());
}

int LiveDcCount(DcKind kind) {
  Gdi& gdi = TheGdi();
  std::lock_guard guard(gdi.lock);
  int count = 0;
  for (const auto& [handle, dc] : gdi.dcs) count += dc.kind == kind;
  return count;
}

void FailNthCreateDc(uint32_t n) {
  Gdi& gdi = TheGdi();
  std::lock_guard guard(gdi.lock);
  gdi.failCountdown = n;
}

}  // namespace platform

using platform::DcInfo;
using platform::TheGdi;

// Only the display driver's own name makes a DC here; device, output and initialisation
// data name the one board screen and are not looked at. Driver names are not case
// sensitive.
PLATFORM_API HDC WINAPI CreateDCA(LPCSTR driver, LPCSTR, LPCSTR, const void*) {
  auto& gdi = TheGdi();
  std::lock_guard guard(gdi.lock);
  if (gdi.failCountdown != 0 && --gdi.failCountdown == 0) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  if (driver == nullptr || strcasecmp(driver, "display") != 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  const uint32_t hdc = gdi.NewHandle();
  if (hdc == 0) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  const DcInfo info{platform::AsHandle<HDC>(hdc), platform::DcKind::Display, nullptr, 0,
                    platform::Rect{},             GetCurrentThreadId()};
  gdi.dcs.emplace(hdc, info);
  return info.hdc;
}

PLATFORM_API BOOL WINAPI DeleteDC(HDC hdc) {
  auto& gdi = TheGdi();
  std::lock_guard guard(gdi.lock);
  const DcInfo* dc = gdi.Find(hdc);
  if (dc == nullptr || dc->kind != platform::DcKind::Display) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  gdi.dcs.erase(platform::Gdi::Value(hdc));
  return TRUE;
}

PLATFORM_API int WINAPI GetPixelFormat(HDC hdc) {
  DcInfo dc;
  if (!platform::QueryDc(hdc, &dc)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return 0;
  }
  return dc.pixelFormat;
}

PLATFORM_API HWND WINAPI WindowFromDC(HDC hdc) {
  DcInfo dc;
  return platform::QueryDc(hdc, &dc) ? dc.hwnd : nullptr;
}

// The driver is called outside the lock with a copy of the DC's description, so that it
// may itself use GDI. Sizes are checked against their buffers before the driver sees them.
PLATFORM_API int WINAPI ExtEscape(HDC hdc, int escape, int cbInput, const char* in, int cbOutput,
                                  char* out) {
  if (escape != platform::kDriverEscape) return 0;
  if (cbInput < 0 || cbOutput < 0 || (cbInput > 0 && in == nullptr) ||
      (cbOutput > 0 && out == nullptr))
    return 0;
  platform::DisplayDriver* driver = platform::InstalledDisplayDriver();
  DcInfo dc;
  if (driver == nullptr || !platform::QueryDc(hdc, &dc)) return 0;
  return driver->Escape(dc, cbInput, in, cbOutput, out);
}
