/*
 * Starts the video port, miniport, display driver and simulated board in that order, each resting
 * on the one before, and takes them down in reverse.
 */
#include "board/whole_stack.h"

#include "board/simulated_board.h"
#include "kernel.h"

namespace board {

namespace vp = platform::videoport;

std::unique_ptr<WholeStack> WholeStack::Boot(const char* miniportPath, std::string_view preset,
                                             std::string* error) {
  const MiniportBoardVariant* variant = FindMiniportBoardPreset(preset);
  if (variant == nullptr) {
    *error = "no board preset " + std::string(preset);
    return nullptr;
  }
  vp::Reset();
  platform::kernel::ResetSimulatedTime();
  // From here the stack owns the machine, so a failed return below runs the destructor, which
  // unloads the miniport and detaches the hardware.
  std::unique_ptr<WholeStack> stack(new WholeStack(std::make_unique<MiniportMachine>(*variant)));
  vp::InstallHardware(&stack->machine_->host());
  const NTSTATUS status = vp::LoadMiniport(miniportPath, "tarvel");
  if (status != STATUS_SUCCESS) {
    *error = "DriverEntry refused the board";
    return nullptr;
  }
  stack->display_ = MiniportDisplay::Start(error);
  if (stack->display_ == nullptr) return nullptr;
  StartBoard();
  SimulatedBoard::Instance().StartFromMiniport(stack->display_->Config(), stack->display_.get());
  return stack;
}

WholeStack::~WholeStack() {
  // Comes before the display driver stops, because open channels still give buffers back to it;
  // skipped when Boot failed before the display started.
  if (display_ != nullptr) SimulatedBoard::Instance().Reset(DefaultBoardConfig());
  display_.reset();
  vp::UnloadMiniport();
  vp::Reset();
  vp::InstallHardware(nullptr);
}

}  // namespace board
