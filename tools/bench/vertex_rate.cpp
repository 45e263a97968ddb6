// Vertex rate: N glColor3f + glVertex3f calls in GL_TRIANGLES through the proc table, the
// board's display driver taking every batch without decoding it, against a plain loop that
// transforms the same vertices and writes the same packet bytes into a command buffer. Two
// runs: one colour for every vertex (short packets) and a new colour at every vertex (full
// packets). Prints nanoseconds per vertex; the best of five repetitions counts.
//
//   vertex_rate [vertices]     default 3000000, rounded down to whole triangles
#include <algorithm>
#include <bit>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "board/simulated_board.h"
#include "gl11_api.h"
#include "gl_session.h"

namespace {

constexpr int kRepetitions = 5;
constexpr int kPatternVertices = 3 * 64;  // the triangles repeat with this period

struct Vertex {
  float x, y, z;
  float r, g, b;
};

// Small triangles spread over the window, well inside the clip limits.
std::vector<Vertex> MakePattern(bool newColourEachVertex) {
  std::vector<Vertex> pattern(kPatternVertices);
  for (int i = 0; i < kPatternVertices; ++i) {
    const int triangle = i / 3;
    const int corner = i % 3;
    const float cx = -0.8f + 0.2f * static_cast<float>(triangle % 8);
    const float cy = -0.8f + 0.2f * static_cast<float>(triangle / 8);
    Vertex& v = pattern[i];
    v.x = cx + (corner == 1 ? 0.1f : 0.0f);
    v.y = cy + (corner == 2 ? 0.1f : 0.0f);
    v.z = 0.25f;
    const float shade = newColourEachVertex ? static_cast<float>(i % 7) / 7.0f : 0.5f;
    v.r = shade;
    v.g = 1.0f - shade;
    v.b = 0.25f;
  }
  return pattern;
}

using Clock = std::chrono::steady_clock;

template <typename Body>
double BestNanosecondsPerVertex(long vertices, Body body) {
  double best = 0.0;
  for (int repetition = 0; repetition < kRepetitions; ++repetition) {
    const Clock::time_point start = Clock::now();
    body();
    const double ns = std::chrono::duration<double, std::nano>(Clock::now() - start).count();
    if (repetition == 0 || ns < best) best = ns;
  }
  return best / static_cast<double>(vertices);
}

void DrawThroughDriver(const std::vector<Vertex>& pattern, long vertices) {
  glBegin(GL_TRIANGLES);
  for (long i = 0, k = 0; i < vertices; ++i, k = k + 1 == kPatternVertices ? 0 : k + 1) {
    const Vertex& v = pattern[k];
    glColor3f(v.r, v.g, v.b);
    glVertex3f(v.x, v.y, v.z);
  }
  glEnd();
  glFinish();
}

// The plain loop: what the driver's combined hook writes, with nothing else around it. The
// command buffer is 16-word vertex slots behind a three-word header slot; a packet's header
// goes into the three words after the previous packet's last data word. When the buffer is
// full, writing starts again at its beginning (the driver would submit there).
class PlainWriter {
 public:
  PlainWriter() : buffer_(kBufferWords, 0u) { Restart(); }

  void Vertex(const Vertex& v, const float (&m)[16], bool newColour) {
    if (write_ + kSlotWords > buffer_.data() + kBufferWords - kSlotWords) Restart();
    const float x = m[0] * v.x + m[4] * v.y + m[8] * v.z + m[12];
    const float y = m[1] * v.x + m[5] * v.y + m[9] * v.z + m[13];
    const float z = m[2] * v.x + m[6] * v.y + m[10] * v.z + m[14];
    const float colour[4] = {255.0f, v.r * 255.0f, v.g * 255.0f, v.b * 255.0f};
    uint32_t cached[4];
    for (int i = 0; i < 4; ++i) cached[i] = std::bit_cast<uint32_t>(colour[i]);
    const bool same = !newColour && std::equal(cached, cached + 4, cache_);
    uint32_t* data = write_ + 1;
    uint32_t count = 4;
    uint32_t destination = kRegisterSet + 0x30;
    if (!same) {
      std::copy(cached, cached + 4, cache_);
      std::copy(cached, cached + 4, data);
      data += 4;
      count = 8;
      destination = kRegisterSet + 0x20;
    }
    data[0] = std::bit_cast<uint32_t>(x);
    data[1] = std::bit_cast<uint32_t>(y);
    data[2] = std::bit_cast<uint32_t>(z);
    data[3] = kControlWord;
    uint32_t* header = pending_ + 1;
    header[0] = kBusBias + static_cast<uint32_t>((write_ + 1 - buffer_.data()) * 4);
    header[1] = destination;
    header[2] = 0xB0000000u | count;
    pending_ = data + 3;
    write_ += count == 4 ? kSlotWords / 2 : kSlotWords;
  }

  uint32_t Checksum() const {
    uint32_t sum = 0;
    for (uint32_t word : buffer_) sum = sum * 31u + word;
    return sum;
  }

 private:
  static constexpr uint32_t kBufferWords = 64 * 1024 / 4;
  static constexpr uint32_t kSlotWords = 16;
  static constexpr uint32_t kRegisterSet = 0x1000;
  static constexpr uint32_t kControlWord = 0x5;
  static constexpr uint32_t kBusBias = 0x80000000u;

  void Restart() {
    pending_ = buffer_.data();
    write_ = buffer_.data() + 3;
    std::fill(cache_, cache_ + 4, 0xFFFFFFFFu);
  }

  std::vector<uint32_t> buffer_;
  uint32_t* write_ = nullptr;
  uint32_t* pending_ = nullptr;
  uint32_t cache_[4] = {};
};

// The window transform of the session's 320 x 240 window with identity matrices.
constexpr float kComposite[16] = {160.0f, 0, 0, 0, 0, 120.0f, 0, 0, 0, 0, 0.5f, 0,
                                  160.0f, 120.0f, 0.5f, 1.0f};

}  // namespace

int main(int argc, char** argv) {
  long vertices = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 3000000;
  vertices -= vertices % 3;
  if (vertices <= 0) {
    std::fprintf(stderr, "usage: vertex_rate [vertices]  (a positive count)\n");
    return 2;
  }

  std::unique_ptr<GlSession> session = GlSession::Open();
  if (session == nullptr) return 1;
  board::SimulatedBoard::Instance().SetDecodeSubmissions(false);

  std::printf("%ld vertices in GL_TRIANGLES, best of %d, ns per vertex\n", vertices, kRepetitions);
  std::printf("%-28s %10s %10s %8s\n", "", "driver", "plain", "ratio");
  uint32_t checksum = 0;
  for (bool newColour : {false, true}) {
    const std::vector<Vertex> pattern = MakePattern(newColour);
    const double driver =
        BestNanosecondsPerVertex(vertices, [&] { DrawThroughDriver(pattern, vertices); });
    PlainWriter writer;
    const double plain = BestNanosecondsPerVertex(vertices, [&] {
      for (long i = 0, k = 0; i < vertices; ++i, k = k + 1 == kPatternVertices ? 0 : k + 1) {
        writer.Vertex(pattern[k], kComposite, newColour);
      }
    });
    checksum ^= writer.Checksum();
    std::printf("%-28s %10.2f %10.2f %8.2f\n",
                newColour ? "new colour (full packets)" : "one colour (short packets)", driver,
                plain, driver / plain);
  }
  std::printf("(plain-loop checksum %08x)\n", checksum);
  return 0;
}
