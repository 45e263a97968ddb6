// The frame of scene.cpp in GL_FEEDBACK mode (GL_3D_COLOR: window x, y, z and the colour of
// every vertex, per point, line reset and polygon token), then in GL_SELECT mode through a
// 10 x 10 pick region around a point of the fan, each piece named by its number.
#include <cstdio>
#include <vector>

#include "demo.h"
#include "gl11_api.h"
#include "gl_session.h"

namespace {

constexpr GLsizei kFeedbackFloats = 4096;
constexpr GLsizei kSelectWords = 256;
constexpr GLint kViewport[4] = {0, 0, 320, 240};

// Names are the piece number plus one, which leaves 0 for the placeholder pushed before the first
// piece. glLoadName replaces the top of the name stack, so that placeholder has to be there.
void DrawFrame(bool named) {
  for (int piece = 0; piece < ScenePieceCount(); ++piece) {
    if (named) glLoadName(static_cast<GLuint>(piece + 1));
    DrawScenePiece(piece);
  }
}

// Prints the buffer one token a line: 7 floats a GL_3D_COLOR vertex.
void PrintFeedback(const std::vector<GLfloat>& buffer, GLint count) {
  constexpr int kVertexFloats = 7;
  // Takes the index by reference and moves it past the vertex just printed.
  auto vertex = [&](GLint& i) {
    std::printf(" (%.3f, %.3f, %.3f | %.2f %.2f %.2f %.2f)", buffer[i], buffer[i + 1],
                buffer[i + 2], buffer[i + 3], buffer[i + 4], buffer[i + 5], buffer[i + 6]);
    i += kVertexFloats;
  };
  for (GLint i = 0; i < count;) {
    const auto token = static_cast<GLenum>(buffer[i++]);
    if (token == GL_POLYGON_TOKEN) {
      const auto n = static_cast<int>(buffer[i++]);
      std::printf("    GL_POLYGON_TOKEN %d:", n);
      for (int v = 0; v < n; ++v) vertex(i);
    } else if (token == GL_LINE_RESET_TOKEN || token == GL_LINE_TOKEN) {
      std::printf("    %s:", token == GL_LINE_TOKEN ? "GL_LINE_TOKEN" : "GL_LINE_RESET_TOKEN");
      vertex(i);
      vertex(i);
    } else if (token == GL_POINT_TOKEN) {
      std::printf("    GL_POINT_TOKEN:");
      vertex(i);
    } else {
      // The length of an unknown token is not known either, so the next one cannot be found and
      // printing stops.
      std::printf("    token %u\n", token);
      return;
    }
    std::printf("\n");
  }
}

}  // namespace

int RunRenderModesDemo() {
  auto session = GlSession::Open();
  if (session == nullptr) return 1;
  glViewport(kViewport[0], kViewport[1], kViewport[2], kViewport[3]);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  SetSceneProjection();
  glMatrixMode(GL_MODELVIEW);
  SetSceneModelview();

  std::vector<GLfloat> feedback(kFeedbackFloats);
  // GL must have the buffer before the mode is entered, and writes into it until the mode is left.
  glFeedbackBuffer(kFeedbackFloats, GL_3D_COLOR, feedback.data());
  glRenderMode(GL_FEEDBACK);
  glPassThrough(1.0f);
  DrawFrame(false);
  // Leaving the mode returns the number of floats written, or a negative number if they did not
  // fit. The test for more than 2 below then prints no tokens.
  const GLint floats = glRenderMode(GL_RENDER);
  std::printf("glRenderMode(GL_FEEDBACK), the frame, glRenderMode(GL_RENDER) -> %d floats, "
              "glGetError 0x%04x:\n", floats, glGetError());
  std::printf("    GL_PASS_THROUGH_TOKEN %.0f\n", feedback[1]);
  if (floats > 2) {
    // Drops the pass-through token and its value, already printed above.
    feedback.erase(feedback.begin(), feedback.begin() + 2);
    PrintFeedback(feedback, floats - 2);
  }

  // The pick region: 10 x 10 pixels around window (90, 76), inside the fan.
  const GLfloat x = 90.0f, y = 76.0f, size = 10.0f;
  std::vector<GLuint> hits(kSelectWords);
  glSelectBuffer(kSelectWords, hits.data());
  glRenderMode(GL_SELECT);
  glInitNames();
  glPushName(0);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  // Stretches the pick region over the whole clip volume. Here the translation is (320 - 180) / 10
  // = 14 and (240 - 152) / 10 = 8.8, and the scale 32 and 24: window x 90 is -0.4375 in normalized
  // coordinates, and -0.4375 * 32 + 14 = 0, the centre.
  glTranslatef((kViewport[2] - 2.0f * (x - kViewport[0])) / size,
               (kViewport[3] - 2.0f * (y - kViewport[1])) / size, 0.0f);
  glScalef(kViewport[2] / size, kViewport[3] / size, 1.0f);
  // Multiplies onto the pick matrix, so it has to come after it. The modelview is still the one
  // set for the feedback pass.
  SetSceneProjection();
  glMatrixMode(GL_MODELVIEW);
  DrawFrame(true);
  const GLint count = glRenderMode(GL_RENDER);
  std::printf("glRenderMode(GL_SELECT) with a 10 x 10 pick region at window (90, 76), each piece "
              "named by its number -> %d hits:\n", count);
  // A hit record is the name count, the least and greatest depth, then the names, so i moves on by
  // 3 plus that count. A negative count, meaning overflow, prints no records.
  for (GLint hit = 0, i = 0; hit < count; ++hit) {
    const GLuint names = hits[i];
    std::printf("    %u name(s), depth 0x%08x..0x%08x:", names, hits[i + 1], hits[i + 2]);
    for (GLuint n = 0; n < names; ++n) {
      const GLuint name = hits[i + 3 + n];
      std::printf(" %u (%s)", name, name >= 1 ? ScenePieceTitle(static_cast<int>(name) - 1) : "");
    }
    std::printf("\n");
    i += 3 + static_cast<GLint>(names);
  }
  return 0;
}
