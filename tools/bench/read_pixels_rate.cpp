// glReadPixels rate: the whole of a 640 x 480 window read through the loader's entry point as
// GL_RGBA / GL_UNSIGNED_BYTE and as GL_RGB / GL_FLOAT, beside a plain memcpy of the same number
// of bytes. The display driver answers every read escape from the board's buffers. Prints
// pixels per second and the read escapes of one call, and the rate of the driver's band
// conversion alone (the same words converted without the escapes); the best of five
// repetitions counts.
//
//   read_pixels_rate [reads]     default 50 reads a repetition
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "board/simulated_board.h"
#include "gl11_api.h"
#include "gl_session.h"
#include "oglnt/read_pixels.h"

namespace {

constexpr int32_t kWidth = 640;
constexpr int32_t kHeight = 480;
constexpr int kRepetitions = 5;
constexpr uint32_t kReadEscape = 21;

using Clock = std::chrono::steady_clock;

template <typename Body>
double BestSeconds(Body body) {
  double best = 0.0;
  for (int repetition = 0; repetition < kRepetitions; ++repetition) {
    const Clock::time_point start = Clock::now();
    body();
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    if (repetition == 0 || seconds < best) best = seconds;
  }
  return best;
}

size_t ReadEscapes() {
  size_t count = 0;
  for (const board::EscapeRecord& record : board::SimulatedBoard::Instance().records().escapes) {
    if (record.command == kReadEscape) ++count;
  }
  return count;
}

struct Case {
  const char* name;
  GLenum format, type;
  size_t bytesPerPixel;
};

}  // namespace

int main(int argc, char** argv) {
  const long reads = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 50;
  if (reads <= 0) {
    std::fprintf(stderr, "usage: read_pixels_rate [reads]  (a positive count)\n");
    return 2;
  }
  std::unique_ptr<GlSession> session = GlSession::Open(kWidth, kHeight);
  if (session == nullptr) return 1;

  // Something to read: a gradient written through the pixel path's own escape would need the
  // pixel-drawing commands, so the window is cleared to a colour.
  glClearColor(0.25f, 0.5f, 0.75f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  glFinish();

  const Case cases[] = {
      {"GL_RGBA / GL_UNSIGNED_BYTE", GL_RGBA, GL_UNSIGNED_BYTE, 4},
      {"GL_RGB / GL_FLOAT", GL_RGB, GL_FLOAT, 12},
  };
  const double pixels = static_cast<double>(kWidth) * kHeight * static_cast<double>(reads);
  std::printf("%d x %d window, %ld reads a repetition, best of %d; Mpixels/s through the\n"
              "entry point, of memcpy of the same bytes, of the driver's conversion alone\n",
              kWidth, kHeight, reads, kRepetitions);
  std::printf("%-28s %12s %12s %12s %8s %8s\n", "", "Mpixels/s", "memcpy", "conversion",
              "ratio", "escapes");
  uint32_t checksum = 0;
  for (const Case& c : cases) {
    const size_t bytes = static_cast<size_t>(kWidth) * kHeight * c.bytesPerPixel;
    std::vector<uint8_t> image(bytes), source(bytes, 0x5a), copy(bytes);
    board::SimulatedBoard::Instance().ClearRecords();
    glReadPixels(0, 0, kWidth, kHeight, c.format, c.type, image.data());
    const size_t escapes = ReadEscapes();
    const double driver = BestSeconds([&] {
      for (long i = 0; i < reads; ++i) {
        board::SimulatedBoard::Instance().ClearRecords();
        glReadPixels(0, 0, kWidth, kHeight, c.format, c.type, image.data());
      }
    });
    const double plain = BestSeconds([&] {
      for (long i = 0; i < reads; ++i) {
        source[static_cast<size_t>(i) % bytes] ^= 1;
        std::memcpy(copy.data(), source.data(), bytes);
      }
    });
    // The words of one read, converted band by band as the transfer-free route does.
    std::vector<uint32_t> words(static_cast<size_t>(kWidth) * kHeight, 0xff4080c0u);
    const uint32_t n = static_cast<uint32_t>(c.bytesPerPixel / (c.type == GL_FLOAT ? 4 : 1));
    const double conversion = BestSeconds([&] {
      for (long i = 0; i < reads; ++i) {
        words[static_cast<size_t>(i) % words.size()] ^= 1;
        VO_PackColorSpan(words.data(), image.data(), 0, n, kWidth * kHeight, c.type, c.format,
                         false);
      }
    });
    for (size_t i = 0; i < bytes; i += 4099) checksum = checksum * 31u + image[i] + copy[i];
    std::printf("%-28s %12.1f %12.1f %12.1f %8.1f %8zu\n", c.name, pixels / driver / 1e6,
                pixels / plain / 1e6, pixels / conversion / 1e6, driver / plain, escapes);
  }
  std::printf("(checksum %08x)\n", checksum);
  return glGetError() == GL_NO_ERROR ? 0 : 1;
}
