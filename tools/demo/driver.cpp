// The client driver's start: the loader opens libtarvelogl.so, each thread gets its channel
// to the display driver, and what crossed is shown as the board recorded it.
#include <cstdio>
#include <string>

#include "board/simulated_board.h"
#include "demo.h"
#include "gl_loader.h"
#include "kernel32.h"
#include "oglnt/thread_info.h"

namespace {

const char* CommandName(uint32_t command) {
  switch (command) {
    case VO_ESC_OPEN_CHANNEL: return "open channel";
    case VO_ESC_CLOSE_CHANNEL: return "close channel";
    default: return "other";
  }
}

// Without a default case, a compiler that checks enum switches can warn when a role is added; the
// final return covers values outside the enumerators.
const char* RoleName(board::DcRole role) {
  switch (role) {
    case board::DcRole::Window: return "window DC";
    case board::DcRole::Private: return "private DC";
    case board::DcRole::Temporary: return "display DC";  // no channel on it (yet)
  }
  return "?";
}

// `from` is an index into the board's escape log. Callers note the log's size before a step and
// pass it afterwards, which limits the output to that step.
void PrintEscapes(size_t from) {
  const auto& escapes = board::SimulatedBoard::Instance().records().escapes;
  for (size_t i = from; i < escapes.size(); ++i) {
    const board::EscapeRecord& e = escapes[i];
    std::printf("  escape #%u  thread %u  %-13s (%2u) mode %u  on %-10s 0x%08x  in %d out %d -> %d\n",
                e.sequence, e.thread, CommandName(e.command), e.command, e.mode, RoleName(e.role),
                e.hdc, e.cbIn, e.cbOut, e.result);
  }
}

// Looks up the record of the thread it runs on; `whose` is only a label. To show another thread's
// channel it must be called on that thread, as RunDriverDemo does through RunOnThread.
void PrintChannel(const char* whose) {
  const auto* record = static_cast<const VO_ThreadInfo*>(platform::GetGlClientSlot());
  if (record == nullptr || record->channel == nullptr) {
    std::printf("  %s: no thread record\n", whose);
    return;
  }
  const VO_ChannelInfo& c = *record->channel;
  std::printf("  %s: private DC 0x%08x, channel %u\n", whose,
              static_cast<uint32_t>(reinterpret_cast<uintptr_t>(record->privateDc)), c.channel);
  std::printf("    DMA buffer A 0x%08x (word %u), buffer B 0x%08x (word %u), %u bytes each\n",
              c.bufferA, c.bufferAWord, c.bufferB, c.bufferBWord, c.bufferSize);
  std::printf("    shared block 0x%08x, register aperture 0x%08x\n", c.sharedInfo, c.aperture);
  std::printf("    capability 1 %u, capability 2 %u, keep channel %u\n", c.capability1,
              c.capability2, c.keepChannel);
  // Asks the board by channel number instead of relying on the driver's record; a channel the
  // board can't find is reported as closed.
  const board::Channel* onBoard = board::SimulatedBoard::Instance().FindChannel(c.channel);
  std::printf("    the board holds it %s\n", onBoard != nullptr && onBoard->open ? "open" : "closed");
}

}  // namespace

int RunDriverDemo() {
  board::StartBoard();
  board::SimulatedBoard::Instance().Reset();
  // Taken before the driver loads, so that the difference at the end counts only the blocks left
  // since then: 12 before and 12 after print 0.
  const uint32_t blocks = platform::heap::LiveBlocks();

  std::string error;
  auto driver = platform::GlDriver::Load(TARVEL_DRIVER_PATH, &error);
  if (driver == nullptr) {
    std::printf("  the driver did not load: %s\n", error.c_str());
    return 1;
  }
  std::printf("Loaded %s; process attach on thread %u:\n", TARVEL_DRIVER_PATH, GetCurrentThreadId());
  // Starts at 0, as nothing has been logged between the reset and the load except what process
  // attach sent.
  PrintEscapes(0);
  PrintChannel("loading thread");

  size_t seen = board::SimulatedBoard::Instance().records().escapes.size();
  std::printf("A second thread attaches, looks at its channel and detaches:\n");
  // The lambda prints the channel while the second thread is still attached. Its escapes are
  // listed only after the call returns, so both the opening and the closing of its channel show
  // up.
  const BOOL attached = driver->RunOnThread([] { PrintChannel("second thread"); });
  PrintEscapes(seen);

  seen = board::SimulatedBoard::Instance().records().escapes.size();
  // Unloads the driver; the escapes, heap blocks and DCs reported below are meant to show the
  // state after process detach, so this has to come first.
  driver.reset();
  std::printf("Unloaded; process detach:\n");
  PrintEscapes(seen);
  std::printf("  heap blocks left by the driver: %u\n", platform::heap::LiveBlocks() - blocks);
  std::printf("  live DCs: %d\n", platform::LiveDcCount());
  // Only the second thread's run decides the exit code; the heap and DC counts are for the reader
  // to judge.
  return attached ? 0 : 1;
}
