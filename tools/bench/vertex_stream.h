// The vertex stream of the vertex-rate benchmark, shared by the benchmark and its Mesa helper
// (a 64-bit program, so this header needs only the standard library): small triangles spread
// over the window, well inside the clip limits, drawn as glColor3f + glVertex3f calls in
// GL_TRIANGLES. Two cases: one colour for every vertex, or a new colour at every vertex.
#pragma once

#include <chrono>
#include <vector>

namespace vertex_stream {

constexpr int kPatternVertices = 3 * 64;  // the triangles repeat with this period
constexpr long kDefaultVertices = 3000000;
constexpr int kDefaultRepetitions = 5;

struct Vertex {
  float x, y, z;
  float r, g, b;
};

inline std::vector<Vertex> MakePattern(bool newColourEachVertex) {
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

// Calls `each(vertex)` for `vertices` vertices of the repeating pattern.
template <typename Each>
void ForEachVertex(const std::vector<Vertex>& pattern, long vertices, Each each) {
  for (long i = 0, k = 0; i < vertices; ++i, k = k + 1 == kPatternVertices ? 0 : k + 1) {
    each(pattern[k]);
  }
}

// The best of `repetitions` runs of `body`, in nanoseconds per vertex.
template <typename Body>
double BestNanosecondsPerVertex(long vertices, int repetitions, Body body) {
  using Clock = std::chrono::steady_clock;
  double best = 0.0;
  for (int repetition = 0; repetition < repetitions; ++repetition) {
    const Clock::time_point start = Clock::now();
    body();
    const double ns = std::chrono::duration<double, std::nano>(Clock::now() - start).count();
    if (repetition == 0 || ns < best) best = ns;
  }
  return best / static_cast<double>(vertices);
}

}  // namespace vertex_stream
