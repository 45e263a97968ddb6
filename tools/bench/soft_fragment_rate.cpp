// Software fragment rate: a full-window pair of triangles drawn on the software path (blending
// with a factor pair the chip lacks, (GL_DST_ALPHA, GL_ZERO)) through the loader's entry
// points, for each span routine the GL state reaches: Gouraud without depth, Gouraud with depth,
// and perspective. One calibration frame with the board decoding counts the points and the DMA
// bytes; the timed frames run with the board taking every batch without decoding it. Prints
// fragments per second and DMA bytes per fragment; the best of five repetitions counts.
//
//   soft_fragment_rate [width height [frames]]   default 1280 1024 4
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "board/simulated_board.h"
#include "gl11_api.h"
#include "gl_session.h"

namespace {

constexpr int kRepetitions = 5;
using Clock = std::chrono::steady_clock;

struct Routine {
  const char* name;
  bool depth;
  bool perspective;
};

// The window covered by two triangles sharing the diagonal.
void DrawPair(bool perspective) {
  // Under the frustum below the plane z = -2 spans the window at x, y = +-2.
  const float e = perspective ? 2.0f : 1.0f;
  const float z = perspective ? -2.0f : 0.0f;
  glBegin(GL_TRIANGLES);
  glColor4f(1.0f, 0.0f, 0.0f, 1.0f);
  glVertex3f(-e, -e, z);
  glColor4f(0.0f, 1.0f, 0.0f, 1.0f);
  glVertex3f(e, -e, z);
  glColor4f(0.0f, 0.0f, 1.0f, 1.0f);
  glVertex3f(e, e, z);
  glColor4f(1.0f, 0.0f, 0.0f, 1.0f);
  glVertex3f(-e, -e, z);
  glColor4f(0.0f, 0.0f, 1.0f, 1.0f);
  glVertex3f(e, e, z);
  glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
  glVertex3f(-e, e, z);
  glEnd();
}

void Select(const Routine& r) {
  if (r.depth) {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_ALWAYS);
  } else {
    glDisable(GL_DEPTH_TEST);
  }
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  if (r.perspective) glFrustum(-1.0, 1.0, -1.0, 1.0, 1.0, 3.0);
  glMatrixMode(GL_MODELVIEW);
}

}  // namespace

int main(int argc, char** argv) {
  const long width = argc > 2 ? std::strtol(argv[1], nullptr, 10) : 1280;
  const long height = argc > 2 ? std::strtol(argv[2], nullptr, 10) : 1024;
  const long frames = argc > 3 ? std::strtol(argv[3], nullptr, 10) : 4;
  if (width <= 0 || height <= 0 || frames <= 0 || width > 4096 || height > 4096) {
    std::fprintf(stderr, "usage: soft_fragment_rate [width height [frames]]\n");
    return 2;
  }
  std::unique_ptr<GlSession> session =
      GlSession::Open(static_cast<int32_t>(width), static_cast<int32_t>(height));
  if (session == nullptr) return 1;
  board::SimulatedBoard& board = board::SimulatedBoard::Instance();
  glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  glEnable(GL_BLEND);
  glBlendFunc(GL_DST_ALPHA, GL_ZERO);
  glShadeModel(GL_SMOOTH);

  const Routine routines[] = {
      {"smooth (no depth)", false, false},
      {"smooth with depth", true, false},
      {"perspective", true, true},
  };
  std::printf("%ld x %ld window, a triangle pair a frame, %ld frames a repetition, best of %d\n",
              width, height, frames, kRepetitions);
  std::printf("%-20s %12s %14s %12s\n", "span routine", "fragments", "Mfragments/s",
              "DMA B/frag");
  for (const Routine& r : routines) {
    Select(r);
    // Calibration: the board decodes, so its records count the points and the bytes.
    board.SetDecodeSubmissions(true);
    glFinish();
    board.ClearRecords();
    DrawPair(r.perspective);
    glFinish();
    size_t points = 0;
    double bytes = 0.0;
    for (const board::DrawEvent& d : board.records().draws) {
      points += d.primitive == board::Primitive::Point ? 1 : 0;
    }
    for (const board::SubmitRecord& s : board.records().submits) bytes += s.length;
    board.ClearRecords();
    board.SetDecodeSubmissions(false);
    double best = 0.0;
    for (int repetition = 0; repetition < kRepetitions; ++repetition) {
      const Clock::time_point start = Clock::now();
      for (long f = 0; f < frames; ++f) DrawPair(r.perspective);
      glFinish();
      const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
      if (repetition == 0 || seconds < best) best = seconds;
    }
    const double fragments = static_cast<double>(points) * static_cast<double>(frames);
    std::printf("%-20s %12zu %14.2f %12.1f\n", r.name, points, fragments / best / 1e6,
                points > 0 ? bytes / static_cast<double>(points) : 0.0);
  }
  std::printf("(the textured span routines need texture images; not reachable through GL yet)\n");
  return glGetError() == GL_NO_ERROR ? 0 : 1;
}
