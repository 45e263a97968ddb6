// List replay: N vertices of GL_TRIANGLES in four layouts (V3F, C4F_V3F, N3F_V3F,
// N3F_C4F_T2F_V3F), as one glBegin/glEnd span and as spans of 192 vertices, drawn by calling a
// compiled list, against the same calls made immediately through the proc table (the list
// packer packs at most the first 9999 vertices of a span);
// and the cost of calling 1,000 lists of one record each (glCallLists, and glCallList one by
// one) against the one command made immediately. The board's display driver takes every batch
// without decoding it. Prints nanoseconds per vertex and per called list; the best of five
// repetitions counts.
//
//   list_replay [vertices]     default 300000, rounded down to whole triangles
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "board/simulated_board.h"
#include "gl11_api.h"
#include "gl_session.h"

namespace {

constexpr int kRepetitions = 5;
constexpr int kPatternVertices = 3 * 64;
constexpr GLuint kTriangleList = 1;
constexpr GLuint kFirstSmallList = 100;
constexpr int kSmallLists = 1000;

struct Vertex {
  float x, y, z;
  float r, g, b, a;
  float nx, ny, nz;
};

std::vector<Vertex> MakePattern() {
  std::vector<Vertex> pattern(kPatternVertices);
  for (int i = 0; i < kPatternVertices; ++i) {
    const int triangle = i / 3;
    const int corner = i % 3;
    Vertex& v = pattern[i];
    v.x = -0.8f + 0.2f * static_cast<float>(triangle % 8) + (corner == 1 ? 0.1f : 0.0f);
    v.y = -0.8f + 0.2f * static_cast<float>(triangle / 8) + (corner == 2 ? 0.1f : 0.0f);
    v.z = 0.25f;
    v.r = static_cast<float>(i % 7) / 7.0f;
    v.g = 1.0f - v.r;
    v.b = 0.25f;
    v.a = 1.0f;
    v.nx = 0.0f;
    v.ny = v.r;
    v.nz = 1.0f;
  }
  return pattern;
}

enum class Layout { V3F, C4F_V3F, N3F_V3F, N3F_C4F_T2F_V3F };

// The vertices in spans of `span` vertices (whole triangles), or one span when `span` is 0.
void Triangles(const std::vector<Vertex>& pattern, long vertices, Layout layout, long span) {
  const bool normal = layout == Layout::N3F_V3F || layout == Layout::N3F_C4F_T2F_V3F;
  const bool color = layout == Layout::C4F_V3F || layout == Layout::N3F_C4F_T2F_V3F;
  const bool texCoord = layout == Layout::N3F_C4F_T2F_V3F;
  glBegin(GL_TRIANGLES);
  for (long i = 0, k = 0; i < vertices; ++i, k = k + 1 == kPatternVertices ? 0 : k + 1) {
    if (span > 0 && i > 0 && i % span == 0) {
      glEnd();
      glBegin(GL_TRIANGLES);
    }
    const Vertex& v = pattern[k];
    if (normal) glNormal3f(v.nx, v.ny, v.nz);
    if (color) glColor4f(v.r, v.g, v.b, v.a);
    if (texCoord) glTexCoord2f(v.r, v.nz);
    glVertex3f(v.x, v.y, v.z);
  }
  glEnd();
}

using Clock = std::chrono::steady_clock;

template <typename Body>
double BestNanoseconds(long units, Body body) {
  double best = 0.0;
  for (int repetition = 0; repetition < kRepetitions; ++repetition) {
    const Clock::time_point start = Clock::now();
    body();
    const double ns = std::chrono::duration<double, std::nano>(Clock::now() - start).count();
    if (repetition == 0 || ns < best) best = ns;
  }
  return best / static_cast<double>(units);
}

}  // namespace

int main(int argc, char** argv) {
  long vertices = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 300000;
  vertices -= vertices % 3;
  if (vertices <= 0) {
    std::fprintf(stderr, "usage: list_replay [vertices]  (a positive count)\n");
    return 2;
  }
  std::unique_ptr<GlSession> session = GlSession::Open();
  if (session == nullptr) return 1;
  board::SimulatedBoard::Instance().SetDecodeSubmissions(false);
  const std::vector<Vertex> pattern = MakePattern();

  std::printf("%ld vertices in GL_TRIANGLES, best of %d, ns per vertex\n", vertices, kRepetitions);
  std::printf("%-16s %-8s %10s %10s %8s\n", "layout", "spans", "immediate", "list", "ratio");
  const struct {
    const char* name;
    Layout layout;
  } layouts[] = {{"V3F", Layout::V3F},
                 {"C4F_V3F", Layout::C4F_V3F},
                 {"N3F_V3F", Layout::N3F_V3F},
                 {"N3F_C4F_T2F_V3F", Layout::N3F_C4F_T2F_V3F}};
  for (long span : {0L, long{kPatternVertices}}) {
    for (const auto& row : layouts) {
      const double immediate = BestNanoseconds(vertices, [&] {
        Triangles(pattern, vertices, row.layout, span);
        glFinish();
      });
      glNewList(kTriangleList, GL_COMPILE);
      Triangles(pattern, vertices, row.layout, span);
      glEndList();
      const double list = BestNanoseconds(vertices, [&] {
        glCallList(kTriangleList);
        glFinish();
      });
      std::printf("%-16s %-8s %10.2f %10.2f %8.2f\n", row.name, span == 0 ? "one" : "of 192",
                  immediate, list, list / immediate);
    }
  }

  // Lists of one record: a vertex each, called inside one glBegin/glEnd.
  for (int i = 0; i < kSmallLists; ++i) {
    const Vertex& v = pattern[i % kPatternVertices];
    glNewList(kFirstSmallList + static_cast<GLuint>(i), GL_COMPILE);
    glVertex3f(v.x, v.y, v.z);
    glEndList();
  }
  std::vector<GLushort> names(kSmallLists);
  for (int i = 0; i < kSmallLists; ++i) names[i] = static_cast<GLushort>(i);
  glListBase(kFirstSmallList);
  constexpr int kRounds = 200;
  const long calls = long{kSmallLists} * kRounds;
  const double immediate = BestNanoseconds(calls, [&] {
    glBegin(GL_POINTS);
    for (int round = 0; round < kRounds; ++round) {
      for (int i = 0; i < kSmallLists; ++i) {
        const Vertex& v = pattern[i % kPatternVertices];
        glVertex3f(v.x, v.y, v.z);
      }
    }
    glEnd();
    glFinish();
  });
  const double callLists = BestNanoseconds(calls, [&] {
    glBegin(GL_POINTS);
    for (int round = 0; round < kRounds; ++round) {
      glCallLists(kSmallLists, GL_UNSIGNED_SHORT, names.data());
    }
    glEnd();
    glFinish();
  });
  const double callList = BestNanoseconds(calls, [&] {
    glBegin(GL_POINTS);
    for (int round = 0; round < kRounds; ++round) {
      for (int i = 0; i < kSmallLists; ++i) glCallList(kFirstSmallList + static_cast<GLuint>(i));
    }
    glEnd();
    glFinish();
  });
  std::printf("\n%d lists of one glVertex3f, %d rounds, ns per list\n", kSmallLists, kRounds);
  std::printf("%-28s %10.2f\n", "glVertex3f immediately", immediate);
  std::printf("%-28s %10.2f\n", "glCallLists (1,000 names)", callLists);
  std::printf("%-28s %10.2f\n", "glCallList one by one", callList);
  return glGetError() == GL_NO_ERROR ? 0 : 1;
}
