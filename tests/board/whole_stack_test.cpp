// The whole stack started from the miniport: DriverEntry finds the board, the display driver
// sets a mode and maps the board, and the client driver, in a process of its own, opens its
// channel on DMA buffers the miniport handed out, draws a frame whose chains the board reads
// from those buffers, and closes the channel: the buffers go back to the miniport, and when the
// client process ends only the miniport's own buffer is left. The drawables' planes are the
// frame buffer the miniport mapped: the screen, then the back and ancillary planes after it.
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "board/simulated_board.h"
#include "board/whole_stack.h"
#include "gdi.h"
#include "gl11_api.h"
#include "gl_loader.h"
#include "kernel.h"
#include "miniport/private_requests.h"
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
    for (const platform::WindowDc& w : others_) platform::DestroyWindowDC(w.hwnd);
    platform::DestroyWindowDC(window_.hwnd);
  }
  bool current() const { return current_; }
  uint32_t process() const { return process_; }
  HWND hwnd() const { return window_.hwnd; }
  HDC hdc() const { return window_.hdc; }
  const platform::GlDriver& driver() const { return *driver_; }
  // The context made current on another window of the same pixel format (kept to the end).
  bool MakeCurrentOn(platform::Rect screen) {
    others_.push_back(platform::CreateWindowDC(1, screen));
    return driver_->MakeCurrent(others_.back().hdc, context_);
  }
  bool MakeCurrentAgain() { return driver_->MakeCurrent(window_.hdc, context_); }

 private:
  uint32_t process_;
  kernel::ScopedProcess in_;
  std::unique_ptr<platform::GlDriver> driver_;
  platform::WindowDc window_{};
  std::vector<platform::WindowDc> others_;
  DHGLRC context_ = 0;
  bool current_ = false;
};

class WholeStackTest : public ::testing::Test {
 protected:
  void SetUp() override { Boot(board::kDefaultMiniportBoard); }
  void Boot(std::string_view preset) {
    std::string error;
    stack_ = board::WholeStack::Boot(TARVEL_MINIPORT_PATH, preset, &error);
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

  // The word of screen pixel (x, y) of a plane laid out after the screen (0 the screen itself) in
  // the frame buffer, read through the display driver's mapping.
  uint32_t& Screen(int32_t x, int32_t y, uint32_t plane = 0) {
    auto* frameBuffer = static_cast<uint8_t*>(Start().memory.FrameBufferBase);
    const uint32_t stride = Start().mode.ScreenStride;
    return *reinterpret_cast<uint32_t*>(frameBuffer + plane * stride * Start().mode.VisScreenHeight +
                                        y * stride + 4 * x);
  }
  // The words of a rectangle of the screen, top row first.
  std::vector<uint32_t> ScreenWords(const platform::Rect& r) {
    std::vector<uint32_t> words;
    for (int32_t y = r.top; y < r.bottom; ++y)
      for (int32_t x = r.left; x < r.right; ++x) words.push_back(Screen(x, y));
    return words;
  }
  // The current window's front plane by glReadPixels, as words 0xAARRGGBB, top row first.
  static std::vector<uint32_t> ReadFront(const platform::Rect& r) {
    const int32_t width = r.right - r.left, height = r.bottom - r.top;
    std::vector<uint8_t> rgba(static_cast<size_t>(width) * height * 4);
    glReadBuffer(GL_FRONT);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    std::vector<uint32_t> words(static_cast<size_t>(width) * height);
    for (int32_t row = 0; row < height; ++row)  // GL's row 0 is the window's lowest
      for (int32_t col = 0; col < width; ++col) {
        const uint8_t* p = &rgba[(static_cast<size_t>(row) * width + col) * 4];
        words[static_cast<size_t>(height - 1 - row) * width + col] =
            uint32_t{p[3]} << 24 | uint32_t{p[0]} << 16 | uint32_t{p[1]} << 8 | p[2];
      }
    return words;
  }
  // A request of the display driver to the miniport.
  platform::videoport::RequestResult Request(ULONG code, const void* in, ULONG inLength, void* out,
                                             ULONG outLength) {
    return platform::videoport::KernelRequest(Start().device, code, in, inLength, out, outLength);
  }

  TestRegistry registry_;
  std::unique_ptr<board::WholeStack> stack_;
};

constexpr platform::Rect kWindow{64, 48, 64 + 320, 48 + 240};
constexpr uint32_t kBlue = 0xFF0000FF, kRed = 0xFFFF0000, kGreen = 0xFF00FF00;
constexpr uint32_t kMark = 0x5A5A5A5A;

void DrawRedTriangleOnBlue() {
  glClearColor(0.0f, 0.0f, 1.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  glBegin(GL_TRIANGLES);
  glColor3f(1, 0, 0);
  glVertex2f(-0.5f, -0.5f);
  glVertex2f(0.5f, -0.5f);
  glVertex2f(0.0f, 0.5f);
  glEnd();
  glFinish();
}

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
    Client client(kWindow);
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

    DrawRedTriangleOnBlue();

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

// The front plane is the frame buffer: a frame drawn into it lands at the window's place on the
// screen, pixels around the window keep what they held, and glReadPixels answers the same words.
TEST_F(WholeStackTest, TheFrontPlaneIsTheMappedFrameBuffer) {
  const struct {
    int32_t x, y;
  } around[] = {{0, 0}, {kWindow.left - 1, kWindow.top}, {kWindow.right, kWindow.bottom - 1},
                {kWindow.left, kWindow.top - 1}, {kWindow.right - 1, kWindow.bottom}};
  for (const auto& p : around) Screen(p.x, p.y) = kMark;
  Client client(kWindow);
  ASSERT_TRUE(client.current());
  glDrawBuffer(GL_FRONT);
  DrawRedTriangleOnBlue();

  EXPECT_EQ(Screen(kWindow.left, kWindow.top), kBlue);
  EXPECT_EQ(Screen(kWindow.right - 1, kWindow.bottom - 1), kBlue);
  EXPECT_EQ(Screen((kWindow.left + kWindow.right) / 2, (kWindow.top + kWindow.bottom) / 2), kRed);
  for (const auto& p : around) EXPECT_EQ(Screen(p.x, p.y), kMark) << p.x << ", " << p.y;
  const std::vector<uint32_t> screen = ScreenWords(kWindow);
  EXPECT_EQ(ReadFront(kWindow), screen);
  // The board's own frame buffer holds the same words.
  const uint32_t stride = Start().mode.ScreenStride;
  EXPECT_EQ(stack_->board().Peek(board::kFrameBuffer + 100 * stride + 4 * 200), Screen(200, 100));
}

// The miniport's diagnostic register requests reach the words the display driver maps.
TEST_F(WholeStackTest, TheMiniportsDiagnosticsReachTheSameFrameBuffer) {
  Client client(kWindow);
  ASSERT_TRUE(client.current());
  glDrawBuffer(GL_FRONT);
  DrawRedTriangleOnBlue();
  const uint32_t stride = Start().mode.ScreenStride;
  const auto offset = [&](uint32_t x, uint32_t y) { return board::kFrameBuffer + y * stride + 4 * x; };
  const ULONG read[2] = {offset(224, 168), 0};
  ULONG word = 0;
  ASSERT_EQ(Request(IOCTL_TARVEL_READ_REGISTER, read, sizeof read, &word, sizeof word).status, NO_ERROR);
  EXPECT_EQ(word, kRed);
  const ULONG write[2] = {offset(kWindow.left, kWindow.bottom - 1), kGreen};
  ASSERT_EQ(Request(IOCTL_TARVEL_WRITE_REGISTER, write, sizeof write, nullptr, 0).status, NO_ERROR);
  EXPECT_EQ(Screen(kWindow.left, kWindow.bottom - 1), kGreen);
  EXPECT_EQ(ReadFront(kWindow).at(static_cast<size_t>(kWindow.bottom - 1 - kWindow.top) * 320), kGreen);
}

// Windows that overlap share the screen's pixels of their overlap: the later clear shows in both.
TEST_F(WholeStackTest, OverlappingWindowsShareTheScreen) {
  constexpr platform::Rect kOther{kWindow.left + 200, kWindow.top + 150, kWindow.left + 520, kWindow.top + 390};
  Client client(kWindow);
  ASSERT_TRUE(client.current());
  glDrawBuffer(GL_FRONT);
  glClearColor(1.0f, 0.0f, 0.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  glFinish();
  ASSERT_TRUE(client.MakeCurrentOn(kOther));
  glDrawBuffer(GL_FRONT);
  glClearColor(0.0f, 1.0f, 0.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  glFinish();
  const std::vector<uint32_t> other = ReadFront(kOther);
  ASSERT_TRUE(client.MakeCurrentAgain());
  const std::vector<uint32_t> first = ReadFront(kWindow);

  EXPECT_EQ(Screen(kWindow.left, kWindow.top), kRed);
  EXPECT_EQ(Screen(kOther.left, kOther.top), kGreen);         // inside both
  EXPECT_EQ(Screen(kOther.right - 1, kOther.bottom - 1), kGreen);
  EXPECT_EQ(first.at(150 * 320 + 200), kGreen);                // the overlap's corner, seen from the first
  EXPECT_EQ(first.at(150 * 320 + 199), kRed);
  EXPECT_EQ(first, ScreenWords(kWindow));
  EXPECT_EQ(other, ScreenWords(kOther));
}

// A double-buffered window draws behind, into the back plane laid out after the screen; the
// swap brings it into the frame buffer's visible screen.
TEST_F(WholeStackTest, ASwapShowsTheBackPlaneOnTheScreen) {
  Client client(kWindow);
  ASSERT_TRUE(client.current());
  glClearDepth(0.5);
  glClear(GL_DEPTH_BUFFER_BIT);
  DrawRedTriangleOnBlue();
  const uint32_t centreX = (kWindow.left + kWindow.right) / 2, centreY = (kWindow.top + kWindow.bottom) / 2;
  EXPECT_EQ(Screen(centreX, centreY), 0u) << "nothing on the screen yet";
  EXPECT_EQ(Screen(centreX, centreY, 1), kRed);
  EXPECT_EQ(Screen(kWindow.left, kWindow.top, 1), kBlue);
  EXPECT_EQ(Screen(kWindow.left, kWindow.top, 2) & board::kDepthMask, 0x7FFFFFu);
  ASSERT_TRUE(client.driver().drv().DrvSwapLayerBuffers(client.hdc(), WGL_SWAP_MAIN_PLANE));
  EXPECT_EQ(Screen(centreX, centreY), kRed);
  EXPECT_EQ(Screen(kWindow.left, kWindow.top), kBlue);
  EXPECT_EQ(Screen(kWindow.left - 1, kWindow.top), 0u);
  EXPECT_EQ(ReadFront(kWindow), ScreenWords(kWindow));
}

// The back and ancillary planes follow the screen in the frame buffer as far as it has room,
// whole screens each; the others are the drawable's own memory.
struct LayoutCase {
  const char* preset;
  uint32_t planesOnBoard;  // front, back, ancillary: how many of them, in that order
};

class ScreenLayoutTest : public WholeStackTest, public ::testing::WithParamInterface<LayoutCase> {
 protected:
  void SetUp() override { Boot(GetParam().preset); }
};

TEST_P(ScreenLayoutTest, PlanesFollowTheScreenWhileTheFrameBufferHasRoom) {
  const uint64_t planeBytes = uint64_t{Start().mode.ScreenStride} * Start().mode.VisScreenHeight;
  EXPECT_EQ(std::min<uint64_t>(3, Start().memory.FrameBufferLength / planeBytes), GetParam().planesOnBoard);
  Client client(kWindow);
  ASSERT_TRUE(client.current());
  glClearDepth(0.5);
  glClear(GL_DEPTH_BUFFER_BIT);
  DrawRedTriangleOnBlue();
  glDrawBuffer(GL_FRONT);
  glClearColor(0.0f, 1.0f, 0.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  glFinish();
  const board::DrawableBuffers* drawable = Board().FindDrawable(client.hwnd());
  ASSERT_NE(drawable, nullptr);
  const uint32_t expected[] = {kGreen, kBlue, 0x7FFFFF};
  const uint32_t masks[] = {~0u, ~0u, board::kDepthMask};
  for (uint32_t plane = 0; plane < 3; ++plane) {
    const uint32_t held = drawable->Get(static_cast<board::Plane>(plane), kWindow.left, kWindow.top);
    EXPECT_EQ(held & masks[plane], expected[plane]) << "plane " << plane;
    const uint64_t at = plane * planeBytes + uint64_t{Start().mode.ScreenStride} * kWindow.top + 4 * kWindow.left;
    if (at >= Start().memory.FrameBufferLength) continue;
    const uint32_t inFrameBuffer = Screen(kWindow.left, kWindow.top, plane) & masks[plane];
    EXPECT_EQ(inFrameBuffer, plane < GetParam().planesOnBoard ? expected[plane] : 0u) << "plane " << plane;
  }
}

const LayoutCase kLayouts[] = {{"pemto1_12chip", 3}, {"pemto3_4chip", 2}};
INSTANTIATE_TEST_SUITE_P(Boards, ScreenLayoutTest, ::testing::ValuesIn(kLayouts),
                         [](const auto& info) { return std::string(info.param.preset); });

}  // namespace
