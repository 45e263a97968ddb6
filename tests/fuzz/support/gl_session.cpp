/*
 * Boots the simulated board once, loads the client driver on it and opens one window that all
 * contexts are made on. Each fuzz input takes the same session with the board's records cleared,
 * then creates a context and deletes it through the session.
 */
#include "support/gl_session.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "board/simulated_board.h"

namespace fuzz {

DriverSession& DriverSession::Instance() {
  // Never deleted, so no destructor at exit unloads the driver.
  static DriverSession* session = new DriverSession();
  return *session;
}

DriverSession& DriverSession::ForNextInput() {
  DriverSession& session = Instance();
  board::SimulatedBoard::Instance().ClearRecords();
  return session;
}

DriverSession::DriverSession() {
  board::StartBoard();
  board::SimulatedBoard::Instance().Reset();
  std::string error;
  driver_ = platform::GlDriver::Load(TARVEL_DRIVER_PATH, &error);
  window_ = platform::CreateWindowDC(1, {16, 16, 16 + 96, 16 + 64});
  if (driver_ == nullptr || window_.hdc == nullptr) {
    std::fprintf(stderr, "the driver did not load: %s\n", error.c_str());
    std::abort();
  }
}

DHGLRC DriverSession::CreateCurrentContext() {
  const DHGLRC context = driver_->drv().DrvCreateContext(window_.hdc);
  if (context == 0) return 0;
  if (!driver_->MakeCurrent(window_.hdc, context)) {
    driver_->drv().DrvDeleteContext(context);
    return 0;
  }
  return context;
}

void DriverSession::DeleteContext(DHGLRC context) {
  // Released first, so the context is not current on this thread when it is deleted.
  driver_->MakeCurrent(nullptr, 0);
  driver_->drv().DrvDeleteContext(context);
}

}  // namespace fuzz
