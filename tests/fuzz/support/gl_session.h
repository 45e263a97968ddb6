// The client driver as fuzz targets use it: loaded once through the system library's loader on
// the simulated board, with one window, and never unloaded (the fuzzer's coverage counters
// live in the loaded driver). Each input makes and deletes its own contexts.
#pragma once

#include "gdi.h"
#include "gl_loader.h"

namespace fuzz {

class DriverSession {
 public:
  static DriverSession& Instance();
  // The session with the board's records of earlier inputs forgotten.
  static DriverSession& ForNextInput();

  platform::GlDriver& driver() { return *driver_; }
  HDC hdc() const { return window_.hdc; }
  // A context made current on the window for the calling thread, or 0.
  DHGLRC CreateCurrentContext();
  void DeleteContext(DHGLRC context);

 private:
  DriverSession();
  std::unique_ptr<platform::GlDriver> driver_;
  platform::WindowDc window_;
};

}  // namespace fuzz
