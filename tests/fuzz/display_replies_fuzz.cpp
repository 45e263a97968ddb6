// The client driver under a hostile display driver: the input decides, escape by escape, whether
// the board's answer passes, fails, or reaches the driver with words of the reply replaced, and
// where the window is reported to have moved. A fixed GL program runs on a new thread, so the
// thread's channel is opened under the same answers: attach, context creation, make-current,
// drawing, pixel reads, submission, swap, deletion and detach.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstring>

#include "board/simulated_board.h"
#include "gdi.h"
#include "gl11_api.h"
#include "oglnt/escape_protocol.h"
#include "support/gl_session.h"

namespace {

uint32_t Command(int cbInput, const void* in) {
  VO_EscapeHeader header{};
  if (cbInput >= static_cast<int>(sizeof header)) std::memcpy(&header, in, sizeof header);
  return header.command;
}

bool IsMemoryAddress(ptrdiff_t offset) {
  return offset == offsetof(VO_ChannelInfo, bufferA) || offset == offsetof(VO_ChannelInfo, bufferB) ||
         offset == offsetof(VO_ChannelInfo, sharedInfo);
}

class HostileDriver final : public platform::DisplayDriver {
 public:
  explicit HostileDriver(platform::DisplayDriver* honest) : honest_(honest) {}
  void Arm(FuzzedDataProvider* input) { input_ = input; }

  int Escape(const platform::DcInfo& dc, int cbInput, const void* in, int cbOutput,
             void* out) override {
    if (input_ == nullptr || input_->remaining_bytes() == 0) {
      return honest_->Escape(dc, cbInput, in, cbOutput, out);
    }
    FuzzedDataProvider& input = *input_;
    if (input.ConsumeIntegralInRange(0, 7) == 0) {
      board::SimulatedBoard::Instance().ReportWindowMove(
          {input.ConsumeIntegral<int32_t>(), input.ConsumeIntegral<int32_t>(),
           input.ConsumeIntegral<int32_t>(), input.ConsumeIntegral<int32_t>()});
    }
    int result = honest_->Escape(dc, cbInput, in, cbOutput, out);
    switch (input.ConsumeIntegralInRange(0, 3)) {
      case 0: result = input.ConsumeIntegralInRange(-2, 2); break;
      case 1: {
        const int words = cbOutput / 4;
        const bool channel = Command(cbInput, in) == VO_ESC_OPEN_CHANNEL;
        for (int n = input.ConsumeIntegralInRange(0, 6); n > 0 && words > 0; --n) {
          uint8_t* word = static_cast<uint8_t*>(out) + 4 * input.ConsumeIntegralInRange(0, words - 1);
          uint32_t value = input.ConsumeIntegral<uint32_t>();
          if (channel && IsMemoryAddress(word - static_cast<uint8_t*>(out))) {
            // Memory the display driver maps for the client cannot be checked by it beyond
            // its form: an address answered here is null, unaligned or the real one.
            uint32_t real;
            std::memcpy(&real, word, 4);
            value = (value & 1) ? 0 : real + (value & 3);
          }
          std::memcpy(word, &value, 4);
        }
        break;
      }
      default: break;
    }
    return result;
  }

 private:
  platform::DisplayDriver* honest_;
  FuzzedDataProvider* input_ = nullptr;
};

void DrawAFrame() {
  glClearColor(0.25f, 0.5f, 0.75f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  glBegin(GL_TRIANGLE_STRIP);
  for (int i = 0; i < 8; ++i) {
    glColor3f(i / 8.0f, 1.0f - i / 8.0f, 0.5f);
    glVertex3f(-1.0f + i * 0.25f, (i % 2) ? 0.8f : -0.8f, 0.1f * i);
  }
  glEnd();
  glFlush();
  uint32_t pixels[4 * 4];
  glReadPixels(0, 0, 4, 4, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
  glFinish();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::DriverSession& session = fuzz::DriverSession::ForNextInput();
  static HostileDriver* hostile = [] {
    auto* driver = new HostileDriver(platform::InstalledDisplayDriver());
    platform::InstallDisplayDriver(driver);
    return driver;
  }();
  FuzzedDataProvider input(data, size);
  hostile->Arm(&input);
  session.driver().RunOnThread([&] {
    for (int frame = 0; frame < 2; ++frame) {
      const DHGLRC context = session.CreateCurrentContext();
      if (context == 0) continue;
      DrawAFrame();
      session.driver().drv().DrvSwapLayerBuffers(session.hdc(), 1);
      session.DeleteContext(context);
    }
    const DHGLRC layer = session.driver().drv().DrvCreateLayerContext(session.hdc(), 1);
    if (layer != 0) session.driver().drv().DrvDeleteContext(layer);
  });
  hostile->Arm(nullptr);
  return 0;
}
