// First primitives: glBegin, glVertex, glEnd and glRect through the loader on a current
// context, and what the board made of the command buffers: each submission with its buffer
// and packets, each primitive its decoder drew with the register sets and window positions it
// used. The context's own state applies: white vertices, identity matrices, the viewport of
// the window.
#include <cstdio>

#include "board/simulated_board.h"
#include "demo.h"
#include "draw_events.h"
#include "gl_session.h"
#include "gl11_api.h"

namespace {

struct Figure {
  const char* title;
  void (*draw)();
};

void Vertices(GLenum mode, const GLfloat (*points)[2], int count) {
  glBegin(mode);
  for (int i = 0; i < count; ++i) glVertex2fv(points[i]);
  glEnd();
}

const GLfloat kSquare[4][2] = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
const GLfloat kZigzag[5][2] = {{-0.8f, 0.0f}, {-0.4f, 0.4f}, {0.0f, 0.0f},
                               {0.4f, 0.4f},  {0.8f, 0.0f}};

const Figure kFigures[] = {
    {"GL_POINTS, three vertices", [] { Vertices(GL_POINTS, kZigzag, 3); }},
    {"GL_LINES, four vertices", [] { Vertices(GL_LINES, kZigzag, 4); }},
    {"GL_LINE_STRIP, five vertices", [] { Vertices(GL_LINE_STRIP, kZigzag, 5); }},
    {"GL_LINE_LOOP, four vertices (closing packet at glEnd)",
     [] { Vertices(GL_LINE_LOOP, kSquare, 4); }},
    {"GL_TRIANGLES, three vertices", [] { Vertices(GL_TRIANGLES, kSquare, 3); }},
    {"GL_TRIANGLE_STRIP, five vertices", [] { Vertices(GL_TRIANGLE_STRIP, kZigzag, 5); }},
    {"GL_TRIANGLE_FAN, four vertices", [] { Vertices(GL_TRIANGLE_FAN, kSquare, 4); }},
    {"GL_QUADS, four vertices", [] { Vertices(GL_QUADS, kSquare, 4); }},
    {"GL_QUADS, three vertices (cancelled at glEnd)", [] { Vertices(GL_QUADS, kSquare, 3); }},
    {"GL_POLYGON, five vertices", [] { Vertices(GL_POLYGON, kZigzag, 5); }},
    {"glRectf(-0.25, -0.25, 0.25, 0.25)", [] { glRectf(-0.25f, -0.25f, 0.25f, 0.25f); }},
    {"glBegin twice, then glEnd twice",
     [] {
       glBegin(GL_POINTS);
       glBegin(GL_LINES);
       glVertex2f(0.0f, 0.0f);
       glEnd();
       glEnd();
     }},
};

}  // namespace

int RunPrimitivesDemo() {
  auto session = GlSession::Open();
  if (session == nullptr) return 1;
  board::SimulatedBoard& board = board::SimulatedBoard::Instance();
  std::printf("Each figure is drawn, then glFlush submits its batch:\n");
  for (const Figure& figure : kFigures) {
    const size_t draws = board.records().draws.size();
    const size_t submits = board.records().submits.size();
    figure.draw();
    glFlush();
    std::printf("  %s -> glGetError 0x%04x\n", figure.title, glGetError());
    PrintSubmits(submits);
    PrintDraws(draws, false);
  }
  return 0;
}
