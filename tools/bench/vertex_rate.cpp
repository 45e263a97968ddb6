// Vertex rate: N glColor3f + glVertex3f calls in GL_TRIANGLES through the proc table, the
// board's display driver taking every batch without decoding it, against a plain loop that
// transforms the same vertices and writes the same packet bytes into a command buffer, and
// against the same calls on Mesa's off-screen renderer with every face culled (only its front
// end counts; a 64-bit helper program runs it). Two runs: one colour for every vertex (short
// packets) and a new colour at every vertex (full packets). Prints nanoseconds per vertex and
// the ratios; the best of the repetitions counts. scripts/callgrind-vertex-rate counts the
// instructions per vertex instead.
//
//   vertex_rate [vertices [repetitions]]     default 3000000 and 5; vertices rounded down to
//                                            whole triangles
#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench/vertex_stream.h"
#include "board/simulated_board.h"
#include "gl11_api.h"
#include "gl_session.h"

namespace {

using vertex_stream::Vertex;

[[gnu::noinline]] void DrawThroughDriver(const std::vector<Vertex>& pattern, long vertices) {
  glBegin(GL_TRIANGLES);
  vertex_stream::ForEachVertex(pattern, vertices, [](const Vertex& v) {
    glColor3f(v.r, v.g, v.b);
    glVertex3f(v.x, v.y, v.z);
  });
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

[[gnu::noinline]] void RunPlainLoop(PlainWriter& writer, const std::vector<Vertex>& pattern,
                                    long vertices, bool newColour) {
  vertex_stream::ForEachVertex(pattern, vertices,
                               [&](const Vertex& v) { writer.Vertex(v, kComposite, newColour); });
}

struct CaseFigures {
  double driver, plain;
  uint32_t checksum;
};

// One case through the driver and the plain loop; its own function so that callgrind can dump
// each case apart.
[[gnu::noinline]] CaseFigures RunCase(bool newColour, long vertices, int repetitions) {
  const std::vector<Vertex> pattern = vertex_stream::MakePattern(newColour);
  CaseFigures figures{};
  figures.driver = vertex_stream::BestNanosecondsPerVertex(
      vertices, repetitions, [&] { DrawThroughDriver(pattern, vertices); });
  PlainWriter writer;
  figures.plain = vertex_stream::BestNanosecondsPerVertex(
      vertices, repetitions, [&] { RunPlainLoop(writer, pattern, vertices, newColour); });
  figures.checksum = writer.Checksum();
  return figures;
}

// The Mesa helper's figures, one a case (one colour, new colour); negative when it did not run.
struct MesaFigures {
  double ns[2] = {-1.0, -1.0};
};

MesaFigures RunMesaHelper(long vertices, int repetitions) {
  MesaFigures figures;
  const std::string command = std::string(TARVEL_MESA_HELPER_PATH) + " " +
                              std::to_string(vertices) + " " + std::to_string(repetitions);
  FILE* helper = popen(command.c_str(), "r");
  if (helper == nullptr) return figures;
  char name[8];
  double ns = 0.0;
  while (std::fscanf(helper, "%7s %lf", name, &ns) == 2) {
    if (std::strcmp(name, "one") == 0) figures.ns[0] = ns;
    if (std::strcmp(name, "new") == 0) figures.ns[1] = ns;
  }
  if (pclose(helper) != 0) figures = MesaFigures{};
  return figures;
}

}  // namespace

int main(int argc, char** argv) {
  long vertices = argc > 1 ? std::strtol(argv[1], nullptr, 10) : vertex_stream::kDefaultVertices;
  const int repetitions = argc > 2 ? std::atoi(argv[2]) : vertex_stream::kDefaultRepetitions;
  vertices -= vertices % 3;
  if (vertices <= 0 || repetitions <= 0) {
    std::fprintf(stderr, "usage: vertex_rate [vertices [repetitions]]  (positive counts)\n");
    return 2;
  }

  // Mesa first, on its own: its renderer's threads are gone before the driver runs.
  const MesaFigures mesa = RunMesaHelper(vertices, repetitions);

  std::unique_ptr<GlSession> session = GlSession::Open();
  if (session == nullptr) return 1;
  board::SimulatedBoard::Instance().SetDecodeSubmissions(false);

  std::printf("%ld vertices in GL_TRIANGLES, best of %d, ns per vertex\n", vertices, repetitions);
  std::printf("%-28s %8s %8s %8s %13s %12s\n", "", "driver", "plain", "Mesa", "driver/plain",
              "Mesa/driver");
  uint32_t checksum = 0;
  for (bool newColour : {false, true}) {
    const CaseFigures figures = RunCase(newColour, vertices, repetitions);
    checksum ^= figures.checksum;
    const double mesaNs = mesa.ns[newColour ? 1 : 0];
    std::printf("%-28s %8.2f %8.2f ", newColour ? "new colour (full packets)" : "one colour (short packets)",
                figures.driver, figures.plain);
    if (mesaNs >= 0.0) {
      std::printf("%8.2f %13.2f %12.2f\n", mesaNs, figures.driver / figures.plain,
                  mesaNs / figures.driver);
    } else {
      std::printf("%8s %13.2f %12s\n", "-", figures.driver / figures.plain, "-");
    }
  }
  std::printf("(plain-loop checksum %08x)\n", checksum);
  if (mesa.ns[0] < 0.0) std::printf("(the Mesa helper did not run: %s)\n", TARVEL_MESA_HELPER_PATH);
  return 0;
}
