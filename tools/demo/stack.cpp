// Demo section: the whole stack started from the miniport, as at boot. DriverEntry finds the
// board, the display driver sets a mode and maps the board, and then the client driver, in a
// process of its own, draws the frame through the DMA buffers the miniport handed out for its
// channel; when the client ends, only the miniport's own buffer is left.
#include <cstdio>

#include "board/simulated_board.h"
#include "board/whole_stack.h"
#include "demo.h"
#include "kernel.h"

namespace {

namespace kernel = platform::kernel;

void PrintStart(const board::DisplayStart& s) {
  std::printf("DriverEntry: board found, adapter %s\n", s.device.c_str());
  std::printf("mode %u set: %u x %u, %u bits, %u Hz; board mapped at %p (frame buffer 0x%X bytes)\n",
              static_cast<unsigned>(s.mode.ModeIndex), static_cast<unsigned>(s.mode.VisScreenWidth),
              static_cast<unsigned>(s.mode.VisScreenHeight), static_cast<unsigned>(s.mode.BitsPerPlane),
              static_cast<unsigned>(s.mode.Frequency), s.memory.FrameBufferBase,
              static_cast<unsigned>(s.memory.FrameBufferLength));
  // Texture memory is shifted from bytes to whole megabytes: 0x1000000 bytes print as 16.
  std::printf("colour table loaded, display on; board base 0x%08X, texture memory %u MB, RAMDAC kind %u, "
              "%u 3D-RAM chips, driver DMA buffer 0x%X bytes at bus 0x%08X\n",
              static_cast<unsigned>(s.boardBase), static_cast<unsigned>(s.textureBytes >> 20),
              static_cast<unsigned>(s.chip.dacKind), static_cast<unsigned>(s.chip.ramChipCount),
              static_cast<unsigned>(s.driverBuffer.size), static_cast<unsigned>(s.driverBuffer.busAddress));
}

// True when each packet of the submission lies wholly inside the channel buffer it names. The bus
// address is the buffer's address plus its bus word, cut to 32 bits: 0x00100000 with word
// 0x80000000 gives 0x80100000. With a size of 0x10000, a packet at 0x8010FFF0 with count 4 ends
// exactly at 0x80110000 and passes; count 5 does not. Counts are in 4-byte units, multiplied in 64
// bits so that the end cannot wrap.
bool InChannelBuffer(const board::Channel& c, const board::SubmitRecord& s) {
  const bool a = s.buffer == board::BufferId::A;
  const uint64_t bus = (a ? c.bufferA : c.bufferB) + uint64_t{a ? c.bufferAWord : c.bufferBWord};
  for (const board::ChainPacket& p : s.packets) {
    if (p.source < (bus & 0xFFFFFFFF) || p.source + 4ull * p.count > (bus & 0xFFFFFFFF) + c.bufferSize) return false;
  }
  // A submission naming neither buffer was measured against B above, so it has to be turned down
  // here.
  return s.buffer != board::BufferId::None;
}

// The chains the board read, against the buffers the channel was given.
bool PrintChannel() {
  board::SimulatedBoard& b = board::SimulatedBoard::Instance();
  const auto& submits = b.records().submits;
  // The first submission picks the channel, and the rest are held against that channel's buffers.
  if (submits.empty()) return false;
  const board::Channel* c = b.FindChannel(submits.front().channel);
  if (c == nullptr || !c->fromSource) return false;
  std::printf("channel %u: DMA buffers from the miniport at 0x%08X and 0x%08X (bus 0x%08X and 0x%08X), "
              "0x%X bytes each\n",
              static_cast<unsigned>(c->handle), static_cast<unsigned>(c->bufferA), static_cast<unsigned>(c->bufferB),
              static_cast<unsigned>(c->bufferA + c->bufferAWord), static_cast<unsigned>(c->bufferB + c->bufferBWord),
              static_cast<unsigned>(c->bufferSize));
  size_t batches = 0, inside = 0;
  for (const board::SubmitRecord& s : submits) {
    // Empty submissions carry no batch, so they count on neither side.
    if (s.length == 0) continue;
    ++batches;
    inside += InChannelBuffer(*c, s);
  }
  std::printf("%zu batches submitted, %zu of them read from those buffers\n", batches, inside);
  // Without the first test, a run with nothing but empty submissions would pass as 0 of 0.
  return batches > 0 && inside == batches;
}

}  // namespace

std::unique_ptr<board::WholeStack> BootWholeStack() {
  std::string error;
  auto stack = board::WholeStack::Boot(TARVEL_MINIPORT_PATH, board::kDefaultMiniportBoard, &error);
  if (stack == nullptr) std::printf("the stack did not start: %s\n", error.c_str());
  return stack;
}

// Passes only if the scene drew, its chains stayed in the channel's buffers and the client's exit
// left nothing behind.
int RunStackDemo() {
  auto stack = BootWholeStack();
  if (stack == nullptr) return 1;
  PrintStart(stack->display().start());
  const uint32_t client = kernel::CreateProcess();
  int result = 0;
  {
    // The scope ends before the process is ended below, so the client is not ended while it is
    // still current.
    kernel::ScopedProcess in(client);
    std::printf("client process %u draws the frame:\n", static_cast<unsigned>(client));
    result = RunSceneDemo();
  }
  // Checked before the exit, which gives the channel's buffers back.
  const bool chains = PrintChannel();
  kernel::ExitProcess(client);
  std::printf("client process %u ended: %zu buffers held for channels, %zu contiguous blocks left "
              "(the miniport's own)\n",
              static_cast<unsigned>(client), stack->display().held().size(), kernel::ContiguousBlocks().size());
  // The one block allowed to remain is the miniport's own DMA buffer.
  const bool clean = stack->display().held().empty() && kernel::ContiguousBlocks().size() == 1;
  return result == 0 && chains && clean ? 0 : 1;
}
