// A GL session for the demo and the benchmarks: the simulated board reset, the client driver
// loaded through the loader, a context created on a window DC and made current. Ends in reverse.
#pragma once

#include <cstdint>
#include <memory>

#include "gdi.h"
#include "gl_loader.h"

class GlSession {
 public:
  // Null (after saying why) when the driver does not load or no context becomes current. The
  // window is width x height pixels.
  static std::unique_ptr<GlSession> Open(int32_t width = 320, int32_t height = 240);
  ~GlSession();

  DHGLRC context() const { return context_; }
  HDC hdc() const { return window_.hdc; }
  HWND hwnd() const { return window_.hwnd; }

 private:
  GlSession(std::unique_ptr<platform::GlDriver> driver, platform::WindowDc window, DHGLRC context)
      : driver_(std::move(driver)), window_(window), context_(context) {}

  std::unique_ptr<platform::GlDriver> driver_;
  platform::WindowDc window_;
  DHGLRC context_;
};
