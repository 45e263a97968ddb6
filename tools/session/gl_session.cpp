/*
 * Builds a session step by step, undoing the window and context if a later step fails, so that the
 * destructor only meets complete sessions.
 */
#include "gl_session.h"

#include <cstdio>
#include <string>

#include "board/simulated_board.h"

std::unique_ptr<GlSession> GlSession::Open(int32_t width, int32_t height) {
  board::StartBoard();
  board::SimulatedBoard::Instance().Reset();

  std::string error;
  auto driver = platform::GlDriver::Load(TARVEL_DRIVER_PATH, &error);
  if (driver == nullptr) {
    std::printf("  the driver did not load: %s\n", error.c_str());
    return nullptr;
  }
  // The rectangle holds edges, not sizes: 320 x 240 gives right 384 and bottom 288.
  const platform::WindowDc window = platform::CreateWindowDC(1, {64, 48, 64 + width, 48 + height});
  const DHGLRC context = driver->drv().DrvCreateContext(window.hdc);
  if (context == 0 || !driver->MakeCurrent(window.hdc, context)) {
    std::printf("  no context could be made current on the window\n");
    if (context != 0) driver->drv().DrvDeleteContext(context);
    platform::DestroyWindowDC(window.hwnd);
    return nullptr;
  }
  return std::unique_ptr<GlSession>(new GlSession(std::move(driver), window, context));
}

GlSession::~GlSession() {
  // The context is released before it is deleted; driver_ is destroyed after this body, so its
  // entry points still work here.
  driver_->MakeCurrent(nullptr, 0);
  driver_->drv().DrvDeleteContext(context_);
  platform::DestroyWindowDC(window_.hwnd);
}
