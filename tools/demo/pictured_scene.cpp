// A frame the board draws and the demo keeps as a picture: a lit, depth-tested scene under a
// perspective projection (a pyramid and a square pierced by a tilted square), a blended pane
// over part of it, and a row of points and lines. Drawn into the front buffer; after each
// glFlush the front buffer goes into a PNG file.
#include <cstdio>

#include "demo.h"
#include "gl11_api.h"
#include "gl_session.h"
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

}  // namespace

int RunPicturedSceneDemo() {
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
                        {"scene-4-points-and-lines", PointsAndLines}};
  int failures = 0;
  for (const Step& step : steps) {
    step.draw();
    glFlush();
    std::printf("  %s -> glGetError 0x%04x\n", step.name, glGetError());
    if (!SaveFrontPicture(session->hwnd(), step.name)) ++failures;
  }
  return failures;
}
