// The vertex-rate benchmark's stream on Mesa's off-screen renderer, for comparison: every face
// culled, so only Mesa's front end (vertex calls, transform, primitive set-up up to the cull)
// counts. A 64-bit program, because the system's Mesa library is; vertex_rate starts it.
// Prints one line a case: the case's name and nanoseconds per vertex.
//
//   vertex_rate_mesa vertices repetitions
#include <GL/gl.h>
#include <GL/osmesa.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "bench/vertex_stream.h"

namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 240;

[[gnu::noinline]] void DrawStream(const std::vector<vertex_stream::Vertex>& pattern,
                                  long vertices) {
  glBegin(GL_TRIANGLES);
  vertex_stream::ForEachVertex(pattern, vertices, [](const vertex_stream::Vertex& v) {
    glColor3f(v.r, v.g, v.b);
    glVertex3f(v.x, v.y, v.z);
  });
  glEnd();
  glFinish();
}

// One case; its own function so that callgrind can dump each case apart.
[[gnu::noinline]] double RunCase(bool newColour, long vertices, int repetitions) {
  const std::vector<vertex_stream::Vertex> pattern = vertex_stream::MakePattern(newColour);
  return vertex_stream::BestNanosecondsPerVertex(vertices, repetitions,
                                                 [&] { DrawStream(pattern, vertices); });
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: vertex_rate_mesa vertices repetitions\n");
    return 2;
  }
  const long vertices = std::strtol(argv[1], nullptr, 10);
  const int repetitions = std::atoi(argv[2]);
  if (vertices <= 0 || repetitions <= 0) return 2;

  OSMesaContext context = OSMesaCreateContextExt(OSMESA_RGBA, 16, 0, 0, nullptr);
  std::vector<unsigned char> pixels(kWidth * kHeight * 4);
  if (context == nullptr ||
      !OSMesaMakeCurrent(context, pixels.data(), GL_UNSIGNED_BYTE, kWidth, kHeight)) {
    std::fprintf(stderr, "vertex_rate_mesa: no off-screen context\n");
    return 1;
  }
  glEnable(GL_CULL_FACE);
  glCullFace(GL_FRONT_AND_BACK);
  // The renderer compiles its code at the first draw; that is not front-end work.
  DrawStream(vertex_stream::MakePattern(true), vertex_stream::kPatternVertices);
  for (bool newColour : {false, true}) {
    std::printf("%s %.3f\n", newColour ? "new" : "one", RunCase(newColour, vertices, repetitions));
  }
  OSMesaDestroyContext(context);
  return 0;
}
