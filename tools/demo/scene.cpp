// A frame through the whole path: the window cleared by the chip, a projection and a
// modelview set, then coloured triangles, a strip and a fan; one strip runs past the window's
// edge and is clipped, one triangle is lit. Prints the clear the board applied, each primitive
// it drew with its window positions and colour words, and a few pixels of the cleared buffer.
#include <cstdio>

#include "board/simulated_board.h"
#include "demo.h"
#include "draw_events.h"
#include "gl11_api.h"
#include "gl_session.h"

namespace {

struct Piece {
  const char* title;
  void (*draw)();
};

struct ColouredVertex {
  GLfloat x, y;
  GLfloat r, g, b;
};

// The colour goes before its vertex, since glVertex takes the colour current at that moment.
void Draw(GLenum mode, const ColouredVertex* vertices, int count) {
  glBegin(mode);
  for (int i = 0; i < count; ++i) {
    glColor3f(vertices[i].r, vertices[i].g, vertices[i].b);
    glVertex2f(vertices[i].x, vertices[i].y);
  }
  glEnd();
}

const ColouredVertex kTriangles[] = {
    {-3.5f, 1.0f, 1, 0, 0}, {-2.5f, 1.0f, 0, 1, 0}, {-3.0f, 2.0f, 0, 0, 1},
    {-2.0f, 1.0f, 1, 1, 0}, {-1.0f, 1.0f, 1, 1, 0}, {-1.5f, 2.0f, 1, 1, 0},
};
// Five vertices make three triangles. Under flat shading each takes the colour of its last vertex,
// so they come out green, green and blue, and the red of the first two vertices does not show.
const ColouredVertex kStrip[] = {
    {0.0f, 1.0f, 1, 0, 0}, {0.0f, 2.0f, 1, 0, 0}, {1.0f, 1.0f, 0, 1, 0},
    {1.0f, 2.0f, 0, 1, 0}, {2.0f, 1.0f, 0, 0, 1},
};
// The first vertex is the centre shared by the three triangles. The pick region of
// render_modes.cpp, around window (90, 76), is centred at (-2.0, -1.1) in these coordinates.
const ColouredVertex kFan[] = {
    {-2.0f, -1.5f, 1, 1, 1}, {-1.0f, -1.5f, 1, 0, 0}, {-1.3f, -0.8f, 0, 1, 0},
    {-2.0f, -0.5f, 0, 0, 1}, {-2.7f, -0.8f, 1, 0, 1},
};
// Its last two vertices lie right of the window.
const ColouredVertex kCrossingStrip[] = {
    {2.0f, -2.0f, 0, 1, 1}, {2.0f, -1.0f, 0, 1, 1}, {3.0f, -2.0f, 0, 1, 1},
    {3.0f, -1.0f, 0, 1, 1}, {5.0f, -2.0f, 0, 1, 1}, {5.0f, -1.0f, 0, 1, 1},
};

const Piece kPieces[] = {
    {"GL_TRIANGLES: a smooth triangle, then a yellow one (short packets after the first vertex)",
     [] { Draw(GL_TRIANGLES, kTriangles, 6); }},
    {"GL_TRIANGLE_STRIP under flat shading",
     [] {
       glShadeModel(GL_FLAT);
       Draw(GL_TRIANGLE_STRIP, kStrip, 5);
       // Pieces share the context's state, so smooth shading is put back for those drawn after
       // this one.
       glShadeModel(GL_SMOOTH);
     }},
    {"GL_TRIANGLE_FAN", [] { Draw(GL_TRIANGLE_FAN, kFan, 5); }},
    {"GL_TRIANGLE_STRIP leaving the window (the batch path takes it from the fifth vertex and "
     "the clipper cuts it at the window's right edge)",
     [] { Draw(GL_TRIANGLE_STRIP, kCrossingStrip, 6); }},
    {"GL_TRIANGLES lit by GL_LIGHT0 (white, from the viewer), normals tilting away",
     [] {
       glEnable(GL_LIGHTING);
       glEnable(GL_LIGHT0);
       glBegin(GL_TRIANGLES);
       // The three normals have unit length, so lighting needs no normalizing. Against a light
       // from the viewer their cosines are 1, 0.8 and 0.6, so the triangle darkens from the first
       // vertex to the third.
       glNormal3f(0.0f, 0.0f, 1.0f);
       glVertex2f(0.5f, -2.5f);
       glNormal3f(0.6f, 0.0f, 0.8f);
       glVertex2f(1.5f, -2.5f);
       glNormal3f(0.0f, 0.8f, 0.6f);
       glVertex2f(1.0f, -1.5f);
       glEnd();
       // Without this, pieces drawn later would be lit and ignore their glColor values. GL_LIGHT0
       // may stay enabled, as it has no effect while lighting is off.
       glDisable(GL_LIGHTING);
     }},
};

// Records pile up on the board, so the caller passes the count it read before drawing and only
// newer ones are printed.
void PrintClears(size_t from) {
  const auto& clears = board::SimulatedBoard::Instance().records().clears;
  for (size_t i = from; i < clears.size(); ++i) {
    const board::ClearRecord& c = clears[i];
    std::printf("    clear flags 0x%x over (%d, %d)-(%d, %d): colour 0x%08x, depth 0x%06x\n",
                c.flags, c.area.left, c.area.top, c.area.right, c.area.bottom, c.color, c.depth);
  }
}

}  // namespace

// Multiplies the current matrix and does not reset it. The caller selects the projection and loads
// the identity first, or a pick matrix that must apply after this one.
void SetSceneProjection() { glOrtho(-4.0, 4.0, -3.0, 3.0, -1.0, 1.0); }

void SetSceneModelview() {
  // Starts from the identity, so repeated calls do not add up the shift. GL_MODELVIEW must be the
  // current matrix mode.
  glLoadIdentity();
  glTranslatef(0.25f, 0.0f, 0.0f);
}

// The count follows the table, so a new piece needs only an entry there. The two functions below
// take an index from 0 to this count less one.
int ScenePieceCount() { return static_cast<int>(sizeof kPieces / sizeof kPieces[0]); }
const char* ScenePieceTitle(int piece) { return kPieces[piece].title; }
void DrawScenePiece(int piece) { kPieces[piece].draw(); }

int RunSceneDemo() {
  auto session = GlSession::Open();
  if (session == nullptr) return 1;
  board::SimulatedBoard& board = board::SimulatedBoard::Instance();
  const auto& records = board.records();

  std::printf("glClearColor(0.1, 0.2, 0.4, 1), glClear(colour | depth), glFlush:\n");
  size_t clears = records.clears.size();
  glClearColor(0.1f, 0.2f, 0.4f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  // Submits the batch, so that the board has applied the clear before its records and buffers are
  // read.
  glFlush();
  PrintClears(clears);
  if (const board::DrawableBuffers* buffers = board.FindDrawable(session->hwnd())) {
    const platform::Rect& r = buffers->rect();
    // The rectangle's right and bottom are exclusive, so the last pixel is one less in each. The
    // mask keeps only the depth bits of the ancillary word.
    std::printf("    back buffer at the window's corners: 0x%08x 0x%08x, depth 0x%06x\n",
                buffers->Get(board::Plane::Back, r.left, r.top),
                buffers->Get(board::Plane::Back, r.right - 1, r.bottom - 1),
                buffers->Get(board::Plane::Ancillary, r.left, r.top) & board::kDepthMask);
  }

  std::printf("glOrtho(-4, 4, -3, 3, -1, 1) on the projection; glTranslatef(0.25, 0, 0) on the "
              "modelview (the window is 320 x 240):\n");
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  SetSceneProjection();
  glMatrixMode(GL_MODELVIEW);
  SetSceneModelview();

  for (int piece = 0; piece < ScenePieceCount(); ++piece) {
    // Both counts are taken before the piece is drawn, so the prints below show only what this
    // piece added.
    const size_t draws = records.draws.size();
    const size_t submits = records.submits.size();
    DrawScenePiece(piece);
    glFlush();
    std::printf("  %s -> glGetError 0x%04x\n", ScenePieceTitle(piece), glGetError());
    PrintSubmits(submits);
    PrintDraws(draws, true);
  }
  return 0;
}
