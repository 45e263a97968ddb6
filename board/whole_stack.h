// The whole stack started as at boot: the board of one variant in the machine behind the video
// port, the miniport loaded (DriverEntry finds the board and starts it), the display driver
// started on the miniport's device, and the simulated board's display driver serving the client
// driver with what the miniport reported: its screen, the frame buffer it mapped as the
// drawables' planes, its texture memory, its window as the chains' aperture and, for every
// channel, DMA buffers the miniport handed out.
//
// The registry is whatever file TARVEL_REGISTRY names. One stack at a time.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "board/miniport_board.h"
#include "board/miniport_display.h"

namespace board {

class WholeStack {
 public:
  // Null, with what failed in `error`, when the miniport does not start or the display driver
  // cannot bring the display up.
  static std::unique_ptr<WholeStack> Boot(const char* miniportPath, std::string_view preset,
                                          std::string* error);
  // The board stands alone again (channels still open give their buffers back), the display
  // driver stops, the miniport is unloaded and the machine leaves the video port.
  ~WholeStack();
  WholeStack(const WholeStack&) = delete;
  WholeStack& operator=(const WholeStack&) = delete;

  MiniportMachine& machine() { return *machine_; }
  MiniportBoard& board() { return *machine_->board(); }
  MiniportDisplay& display() { return *display_; }

 private:
  explicit WholeStack(std::unique_ptr<MiniportMachine> machine) : machine_(std::move(machine)) {}

  std::unique_ptr<MiniportMachine> machine_;
  std::unique_ptr<MiniportDisplay> display_;
};

}  // namespace board
