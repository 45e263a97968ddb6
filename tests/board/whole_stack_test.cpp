// The whole stack started from the miniport: DriverEntry finds the board, the display driver
// sets a mode and maps the board, and the client driver, in a process of its own, opens its
// channel on DMA buffers the miniport handed out, draws a frame whose chains the board reads
// from those buffers, and closes the channel: the buffers go back to the miniport, and when the
// client process ends only the miniport's own buffer is left.
#include <unistd.h>

#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "board/simulated_board.h"
#include "board/whole_stack.h"
#include "gdi.h"
#include "gl11_api.h"
#include "gl_loader.h"
#include "kernel.h"
#include "registry.h"

namespace {

namespace kernel = platform::kernel;

// A registry file of the test's own.
class TestRegistry {
 public:
  TestRegistry() : path_(std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") + "/tarvel-stack-XXXXXX") {
    close(mkstemp(path_.data()));
    setenv("TARVEL_REGISTRY", path_.c_str(), 1);
    platform::registry::Reload();
  }
  ~TestRegistry() {
    std::remove(path_.c_str());
    std::remove((path_ + ".tmp").c_str());
  }

 private:
  std::string path_;
};

// The client driver loaded in a process of its own, with a context current on a window; undone
// in reverse, down to the driver's unload, still in the client process.
class Client {
 public:
  explicit Client(platform::Rect screen) : process_(kernel::CreateProcess()), in_(process_) {
    std::string error;
    driver_ = platform::GlDriver::Load(TARVEL_DRIVER_PATH, &error);
    if (driver_ == nullptr) return;
    window_ = platform::CreateWindowDC(1, screen);
    context_ = driver_->drv().DrvCreateContext(window_.hdc);
    current_ = context_ != 0 && driver_->MakeCurrent(window_.hdc, context_);
  }
  ~Client() {
    if (driver_ == nullptr) return;
    driver_->MakeCurrent(nullptr, 0);
    if (context_ != 0) driver_->drv().DrvDeleteContext(context_);
    platform::DestroyWindowDC(window_.hwnd);
  }
  bool current() const { return current_; }
  uint32_t process() const { return process_; }
  HWND hwnd() const { return window_.hwnd; }

 private:
  uint32_t process_;
  kernel::ScopedProcess in_;
  std::unique_ptr<platform::GlDriver> driver_;
  platform::WindowDc window_{};
  DHGLRC context_ = 0;
  bool current_ = false;
};

class WholeStackTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    stack_ = board::WholeStack::Boot(TARVEL_MINIPORT_PATH, board::kDefaultMiniportBoard, &error);
    ASSERT_NE(stack_, nullptr) << error;
  }
  void TearDown() override { stack_.reset(); }

  board::SimulatedBoard& Board() { return board::SimulatedBoard::Instance(); }
  const board::DisplayStart& Start() { return stack_->display().start(); }
  // The handed-out buffer holding `bytes` bytes from the client address, or null.
  const DmaBufferDescriptor* HeldBuffer(uint32_t address, uint32_t bytes) {
    for (const DmaBufferDescriptor& d : stack_->display().held()) {
      if (address >= d.address && uint64_t{address} + bytes <= uint64_t{d.address} + d.size) return &d;
    }
    return nullptr;
  }

  TestRegistry registry_;
  std::unique_ptr<board::WholeStack> stack_;
};

TEST_F(WholeStackTest, TheDisplayDriverStartsFromWhatTheMiniportReported) {
  EXPECT_EQ(Start().mode.BitsPerPlane, 32u);
  EXPECT_NE(Start().mode.VisScreenWidth, 0u);
  EXPECT_NE(Start().memory.FrameBufferBase, nullptr);
  EXPECT_EQ(Start().chip.ramChipCount, 12u);
  EXPECT_EQ(Start().boardBase, stack_->board().WindowBusBase());
  EXPECT_EQ(Start().driverBuffer.size, 0x8000u);
  EXPECT_EQ(stack_->board().Peek(0x2000C00) & 0x200, 0x200u);  // display on
  EXPECT_EQ(Board().config().aperture, Start().boardBase);
  EXPECT_EQ(Board().textureMemory().capacity(), 16u << 20);
  EXPECT_EQ(Board().config().screenWidth, Start().mode.VisScreenWidth);
  EXPECT_EQ(kernel::ContiguousBlocks().size(), 1u);
  // A reset keeps the start from the miniport; a reset with a configuration stands alone.
  Board().Reset();
  EXPECT_EQ(Board().config().aperture, Start().boardBase);
  Board().Reset(board::DefaultBoardConfig());
  EXPECT_EQ(Board().config().aperture, board::DefaultBoardConfig().aperture);
  Board().Reset();
  EXPECT_EQ(Board().config().screenWidth, 0u);
}

TEST_F(WholeStackTest, AFrameIsDrawnThroughBuffersTheMiniportHandedOut) {
  uint32_t process = 0;
  {
    Client client({64, 48, 64 + 320, 48 + 240});
    ASSERT_TRUE(client.current());
    process = client.process();
    // The channel opened at the thread's attach holds two buffers mapped into the client.
    ASSERT_EQ(stack_->display().held().size(), 2u);
    ASSERT_EQ(kernel::ContiguousBlocks().size(), 3u);
    const board::Channel* channel = Board().FindChannel(1);
    ASSERT_NE(channel, nullptr);
    EXPECT_NE(HeldBuffer(channel->bufferA, channel->bufferSize), nullptr);
    EXPECT_NE(HeldBuffer(channel->bufferB, channel->bufferSize), nullptr);
    size_t views = 0;
    for (const auto& v : kernel::ProcessViews()) views += v.process == process && v.kind == kernel::ViewKind::LockedPages;
    EXPECT_EQ(views, 2u);

    glClearColor(0.0f, 0.0f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glBegin(GL_TRIANGLES);
    glColor3f(1, 0, 0);
    glVertex2f(-0.5f, -0.5f);
    glVertex2f(0.5f, -0.5f);
    glVertex2f(0.0f, 0.5f);
    glEnd();
    glFinish();

    const board::Records& records = Board().records();
    ASSERT_FALSE(records.submits.empty());
    EXPECT_FALSE(records.draws.empty());
    EXPECT_FALSE(records.clears.empty());
    size_t packets = 0;
    for (const board::SubmitRecord& s : records.submits) {
      EXPECT_TRUE(s.ok) << s.error;
      if (s.length == 0) continue;
      const DmaBufferDescriptor* held = HeldBuffer(s.chainStart, s.length);
      ASSERT_NE(held, nullptr) << std::hex << "chain at 0x" << s.chainStart;
      for (const board::ChainPacket& p : s.packets) {
        // The bus addresses the board would read lie in the same buffer, the destinations in the
        // chip's block of the board's window.
        EXPECT_GE(p.source, held->busAddress);
        EXPECT_LE(uint64_t{p.source} + 4 * p.count, uint64_t{held->busAddress} + held->size);
        EXPECT_GE(p.dest, Start().boardBase + 0x2000000);
        EXPECT_LT(p.dest, Start().boardBase + 0x3000000);
        ++packets;
      }
    }
    EXPECT_GT(packets, 0u);
    const board::DrawableBuffers* drawable = Board().FindDrawable(client.hwnd());
    ASSERT_NE(drawable, nullptr);
    EXPECT_EQ(drawable->Get(board::Plane::Back, 64, 48), 0xFF0000FFu);  // double-buffered: cleared behind
  }
  // The driver unloaded: the channel closed and its buffers went back to the miniport.
  EXPECT_TRUE(stack_->display().held().empty());
  EXPECT_EQ(kernel::ContiguousBlocks().size(), 1u);
  ASSERT_TRUE(kernel::ExitProcess(process));
  ASSERT_EQ(kernel::ContiguousBlocks().size(), 1u);
  EXPECT_EQ(kernel::ContiguousBlocks()[0].physicalAddress, Start().driverBuffer.busAddress);
  EXPECT_EQ(kernel::ProcessViews().size(), 1u) << "only the display driver's view of the board";
  EXPECT_TRUE(platform::videoport::Violations().empty());
}

// A channel whose second buffer cannot be had is refused, and the first goes back.
TEST_F(WholeStackTest, AChannelWithoutItsSecondBufferGivesTheFirstBack) {
  static uint32_t calls;
  calls = 0;
  kernel::InjectMemoryFault(
      [](kernel::MemoryService s, uint32_t) { return s == kernel::MemoryService::AllocateContiguous && ++calls > 1; });
  {
    Client client({64, 48, 64 + 320, 48 + 240});
    EXPECT_FALSE(client.current());
    EXPECT_TRUE(stack_->display().held().empty());
    EXPECT_EQ(kernel::ContiguousBlocks().size(), 1u);
    ASSERT_FALSE(Board().records().escapes.empty());
    EXPECT_EQ(Board().records().escapes.front().command, static_cast<uint32_t>(VO_ESC_OPEN_CHANNEL));
    EXPECT_LE(Board().records().escapes.front().result, 0);
  }
  EXPECT_TRUE(platform::videoport::Violations().empty());
}

// A window that runs past the mode's screen keeps only its on-screen pixels.
TEST_F(WholeStackTest, DrawablesLieOnTheModesScreen) {
  const auto width = static_cast<int32_t>(Start().mode.VisScreenWidth);
  const auto height = static_cast<int32_t>(Start().mode.VisScreenHeight);
  Client client({width - 40, height - 30, width + 60, height + 70});
  ASSERT_TRUE(client.current());
  glClear(GL_COLOR_BUFFER_BIT);
  glFinish();
  const board::DrawableBuffers* drawable = Board().FindDrawable(client.hwnd());
  ASSERT_NE(drawable, nullptr);
  EXPECT_EQ(drawable->rect().left, width - 40);
  EXPECT_EQ(drawable->rect().top, height - 30);
  EXPECT_EQ(drawable->rect().right, width);
  EXPECT_EQ(drawable->rect().bottom, height);
}

}  // namespace
