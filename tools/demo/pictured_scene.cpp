// A frame the board draws and the demo keeps as a picture: a lit, depth-tested scene under a
// perspective projection (a pyramid and a square pierced by a tilted square), a blended pane
// over part of it, a row of points and lines, and along the top pixel rectangles, bitmaps, a
// display list with a texture and a software-drawn line. Drawn, in a client process on the whole
// stack booted from the miniport, into the front buffer, the screen in the frame buffer the
// miniport mapped; after each glFlush the window's part of the screen goes into a PNG file.
#include <cstdio>

#include "demo.h"
#include "gl11_api.h"
#include "gl_session.h"
#include "kernel.h"
#include "pictures.h"

namespace {

void Quad(float x0, float y0, float x1, float y1, float z) {
  glVertex3f(x0, y0, z);
  glVertex3f(x1, y0, z);
  glVertex3f(x1, y1, z);
  glVertex3f(x0, y1, z);
}

void LitPyramid() {
  const GLfloat light[] = {0.4f, 0.6f, 1.0f, 0.0f};
  const GLfloat white[] = {1.0f, 1.0f, 1.0f, 1.0f};
  const GLfloat ambient[] = {0.15f, 0.15f, 0.15f, 1.0f};
  glLightfv(GL_LIGHT0, GL_POSITION, light);
  glLightfv(GL_LIGHT0, GL_DIFFUSE, white);
  glLightModelfv(GL_LIGHT_MODEL_AMBIENT, ambient);
  glEnable(GL_LIGHTING);
  glEnable(GL_LIGHT0);
  glEnable(GL_COLOR_MATERIAL);
  glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
  glColor3f(0.9f, 0.6f, 0.2f);
  // Four faces around the apex, normals pointing out.
  const float apex[3] = {-1.2f, 1.2f, -5.0f};
  const float base[4][3] = {{-2.2f, 0.0f, -4.0f}, {-0.2f, 0.0f, -4.0f}, {-0.2f, 0.0f, -6.0f},
                            {-2.2f, 0.0f, -6.0f}};
  const float normals[4][3] = {{0.0f, 0.64f, 0.77f}, {0.77f, 0.64f, 0.0f}, {0.0f, 0.64f, -0.77f},
                               {-0.77f, 0.64f, 0.0f}};
  glBegin(GL_TRIANGLES);
  for (int i = 0; i < 4; ++i) {
    glNormal3fv(normals[i]);
    glVertex3fv(base[i]);
    glVertex3fv(base[(i + 1) % 4]);
    glVertex3fv(apex);
  }
  glEnd();
  glDisable(GL_COLOR_MATERIAL);
  glDisable(GL_LIGHTING);
}

// A red square facing the viewer and a green one tilted through it: depth decides per pixel.
void PiercedSquares() {
  glBegin(GL_QUADS);
  glColor3f(0.8f, 0.1f, 0.1f);
  Quad(0.3f, -0.3f, 2.3f, 1.7f, -5.0f);
  glColor3f(0.1f, 0.8f, 0.2f);
  glVertex3f(0.0f, 0.2f, -6.0f);
  glVertex3f(2.6f, 0.2f, -4.0f);
  glVertex3f(2.6f, 1.2f, -4.0f);
  glVertex3f(0.0f, 1.2f, -6.0f);
  glEnd();
}

// A half-transparent blue pane in front of both, smooth from light to dark.
void BlendedPane() {
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glBegin(GL_QUADS);
  glColor4f(0.3f, 0.5f, 1.0f, 0.5f);
  glVertex3f(-1.6f, -0.9f, -3.5f);
  glVertex3f(1.2f, -0.9f, -3.5f);
  glColor4f(0.0f, 0.1f, 0.6f, 0.5f);
  glVertex3f(1.2f, 0.5f, -3.5f);
  glVertex3f(-1.6f, 0.5f, -3.5f);
  glEnd();
  glDisable(GL_BLEND);
}

void PointsAndLines() {
  glDisable(GL_DEPTH_TEST);
  glPointSize(4.0f);
  glBegin(GL_POINTS);
  for (int i = 0; i < 8; ++i) {
    glColor3f(1.0f, i / 7.0f, 0.0f);
    glVertex3f(-2.4f + 0.6f * i, -1.4f, -4.0f);
  }
  glEnd();
  glBegin(GL_LINE_LOOP);
  glColor3f(1.0f, 1.0f, 1.0f);
  glVertex3f(-2.6f, -1.7f, -4.0f);
  glColor3f(0.0f, 1.0f, 1.0f);
  glVertex3f(2.6f, -1.7f, -4.0f);
  glColor3f(1.0f, 0.0f, 1.0f);
  glVertex3f(2.6f, -1.1f, -4.0f);
  glVertex3f(-2.6f, -1.1f, -4.0f);
  glEnd();
  glEnable(GL_DEPTH_TEST);
}

// Along the top, in window pixels: a checker image drawn with glDrawPixels at zoom 2 and
// copied beside itself with glCopyPixels, a row of bitmap glyphs, a display list that holds a
// texture image and the quad it textures, and an anti-aliased wide line, which the software
// rasterizer draws.
void PixelsListsAndSoftware() {
  glDisable(GL_DEPTH_TEST);
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glLoadIdentity();
  glOrtho(0.0, 320.0, 0.0, 240.0, -1.0, 1.0);
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glLoadIdentity();

  GLubyte checker[8][8][4];
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) {
      const bool on = ((x / 2) + (y / 2)) % 2 == 0;
      checker[y][x][0] = on ? 255 : 40;
      checker[y][x][1] = on ? 220 : 40;
      checker[y][x][2] = on ? 60 : 120;
      checker[y][x][3] = 255;
    }
  }
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glRasterPos2i(8, 212);
  glPixelZoom(2.0f, 2.0f);
  glDrawPixels(8, 8, GL_RGBA, GL_UNSIGNED_BYTE, checker);
  glPixelZoom(1.0f, 1.0f);
  glReadBuffer(GL_FRONT);
  glRasterPos2i(28, 212);
  glCopyPixels(8, 212, 16, 16, GL_COLOR);

  // A glyph of 8 x 8 bits, bottom row first: an arrow pointing right.
  const GLubyte arrow[8] = {0x10, 0x18, 0x1c, 0xfe, 0xfe, 0x1c, 0x18, 0x10};
  glColor3f(0.6f, 1.0f, 0.6f);
  glRasterPos2i(56, 216);
  for (int i = 0; i < 6; ++i) glBitmap(8, 8, 0.0f, 0.0f, 10.0f, 0.0f, arrow);

  GLubyte stripes[8][8][4];
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) {
      stripes[y][x][0] = x % 2 == 0 ? 255 : 30;
      stripes[y][x][1] = 30;
      stripes[y][x][2] = x % 2 == 0 ? 30 : 255;
      stripes[y][x][3] = 255;
    }
  }
  const GLuint list = glGenLists(1);
  glNewList(list, GL_COMPILE);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 8, 8, 0, GL_RGBA, GL_UNSIGNED_BYTE, stripes);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glEnable(GL_TEXTURE_2D);
  glColor3f(1.0f, 1.0f, 1.0f);
  glBegin(GL_QUADS);
  glTexCoord2f(0.0f, 0.0f);
  glVertex2f(130.0f, 204.0f);
  glTexCoord2f(1.0f, 0.0f);
  glVertex2f(194.0f, 204.0f);
  glTexCoord2f(1.0f, 1.0f);
  glVertex2f(194.0f, 232.0f);
  glTexCoord2f(0.0f, 1.0f);
  glVertex2f(130.0f, 232.0f);
  glEnd();
  glDisable(GL_TEXTURE_2D);
  glEndList();
  glCallList(list);
  glDeleteLists(list, 1);

  glEnable(GL_LINE_SMOOTH);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glLineWidth(3.0f);
  glColor3f(1.0f, 0.5f, 0.1f);
  glBegin(GL_LINES);
  glVertex2f(206.0f, 206.0f);
  glVertex2f(310.0f, 230.0f);
  glEnd();
  glLineWidth(1.0f);
  glDisable(GL_BLEND);
  glDisable(GL_LINE_SMOOTH);

  glPopMatrix();
  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);
  glEnable(GL_DEPTH_TEST);
}

int DrawPicturedScene() {
  auto session = GlSession::Open();
  if (session == nullptr) return 1;
  glDrawBuffer(GL_FRONT);
  glClearColor(0.05f, 0.05f, 0.1f, 1.0f);
  glClearDepth(1.0);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glFrustum(-0.8, 0.8, -0.6, 0.6, 1.0, 20.0);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();

  struct Step {
    const char* name;
    void (*draw)();
  };
  const Step steps[] = {{"scene-1-lit-pyramid", LitPyramid},
                        {"scene-2-pierced-squares", PiercedSquares},
                        {"scene-3-blended-pane", BlendedPane},
                        {"scene-4-points-and-lines", PointsAndLines},
                        {"scene-5-pixels-lists-and-software", PixelsListsAndSoftware}};
  int failures = 0;
  for (const Step& step : steps) {
    step.draw();
    glFlush();
    std::printf("  %s -> glGetError 0x%04x\n", step.name, glGetError());
    if (!SaveFrontPicture(session->hwnd(), step.name)) ++failures;
  }
  return failures;
}

}  // namespace

int RunPicturedSceneDemo() {
  auto stack = BootWholeStack();
  if (stack == nullptr) return 1;
  const board::DisplayStart& start = stack->display().start();
  std::printf("booted from the miniport: the screen is the frame buffer mapped at %p, %u x %u, stride %u\n",
              start.memory.FrameBufferBase, static_cast<unsigned>(start.mode.VisScreenWidth),
              static_cast<unsigned>(start.mode.VisScreenHeight), static_cast<unsigned>(start.mode.ScreenStride));
  namespace kernel = platform::kernel;
  const uint32_t client = kernel::CreateProcess();
  int failures = 0;
  {
    kernel::ScopedProcess in(client);
    failures = DrawPicturedScene();
  }
  kernel::ExitProcess(client);
  return failures;
}
