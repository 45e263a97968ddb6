// A frame drawn with real GL calls through the loader and the client driver, then read back
// from the simulated board with the pixel read escape: colours at the vertices, a triangle
// hidden behind a nearer square, a blended overlap, and flat-shaded quads, quad strips and a
// clipped line loop drawn as lines and points.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "board/simulated_board.h"
#include "gl11_api.h"
#include "gl_session.h"
#include "oglnt/escape_protocol.h"

namespace {

struct Rgb {
  int r, g, b;
};

class ChipFrameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    session_ = GlSession::Open();
    ASSERT_NE(session_, nullptr);
    glDrawBuffer(GL_FRONT);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // Object coordinates are GL window coordinates.
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, 320, 0, 240, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
  }
  void TearDown() override { session_.reset(); }

  // The front-buffer pixel at GL window position (x, y), through the pixel read escape.
  uint32_t Read(int x, int y) {
    glFinish();
    const board::Records& records = board::SimulatedBoard::Instance().records();
    EXPECT_FALSE(records.submits.empty());
    const board::DrawableBuffers* buffers =
        board::SimulatedBoard::Instance().FindDrawable(session_->hwnd());
    VO_ReadPixelsPacket packet{};
    packet.header.command = VO_ESC_READ_PIXELS;
    packet.header.mode = VO_ESC_MODE_DRAWABLE;
    packet.x = buffers->rect().left + x;
    packet.y = buffers->rect().bottom - 1 - y;
    packet.width = 1;
    packet.height = 1;
    packet.sharedInfo = records.submits.back().sharedInfo;
    packet.buffer = VO_READ_FRONT;
    uint32_t pixel = 0;
    EXPECT_EQ(ExtEscape(session_->hdc(), VO_ESCAPE, sizeof packet,
                        reinterpret_cast<const char*>(&packet), sizeof pixel,
                        reinterpret_cast<char*>(&pixel)),
              1);
    return pixel;
  }
  void ExpectNear(int x, int y, Rgb expected, const char* what) {
    const uint32_t p = Read(x, y);
    const Rgb got{static_cast<int>(p >> 16 & 0xFF), static_cast<int>(p >> 8 & 0xFF),
                  static_cast<int>(p & 0xFF)};
    EXPECT_TRUE(std::abs(got.r - expected.r) <= 3 && std::abs(got.g - expected.g) <= 3 &&
                std::abs(got.b - expected.b) <= 3)
        << what << " at (" << x << ", " << y << "): 0x" << std::hex << p;
  }

  std::unique_ptr<GlSession> session_;
};

TEST_F(ChipFrameTest, SmoothDepthTestedAndBlendedFrameReadsBack) {
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  // A smooth triangle with a pure colour at each vertex.
  glBegin(GL_TRIANGLES);
  glColor3f(1, 0, 0);
  glVertex3f(10, 10, 0);
  glColor3f(0, 1, 0);
  glVertex3f(110, 10, 0);
  glColor3f(0, 0, 1);
  glVertex3f(10, 110, 0);
  glEnd();
  // A near yellow square, then a far magenta triangle partly behind it.
  glColor3f(1, 1, 0);
  glBegin(GL_QUADS);
  glVertex3f(150, 20, 0.5f);
  glVertex3f(250, 20, 0.5f);
  glVertex3f(250, 120, 0.5f);
  glVertex3f(150, 120, 0.5f);
  glEnd();
  glColor3f(1, 0, 1);
  glBegin(GL_TRIANGLES);
  glVertex3f(200, 60, -0.5f);
  glVertex3f(300, 60, -0.5f);
  glVertex3f(300, 160, -0.5f);
  glEnd();
  // Half-transparent white over the square's corner and the background beside it.
  glDisable(GL_DEPTH_TEST);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glColor4f(1, 1, 1, 0.5f);
  glBegin(GL_QUADS);
  glVertex2f(130, 150);
  glVertex2f(170, 150);
  glVertex2f(170, 100);
  glVertex2f(130, 100);
  glEnd();
  glDisable(GL_BLEND);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

  struct Expected {
    int x, y;
    Rgb color;
    const char* what;
  };
  const Expected table[] = {
      {10, 10, {252, 1, 1}, "red vertex"},
      {108, 10, {3, 250, 1}, "green vertex"},
      {10, 108, {3, 1, 250}, "blue vertex"},
      {40, 40, {99, 78, 78}, "inside the smooth triangle"},
      {120, 10, {0, 0, 0}, "beside the triangle"},
      {230, 70, {255, 255, 0}, "far triangle hidden behind the square"},
      {280, 130, {255, 0, 255}, "far triangle where nothing is nearer"},
      {160, 110, {255, 255, 128}, "white blended over yellow"},
      {140, 140, {128, 128, 128}, "white blended over black"},
  };
  for (const Expected& e : table) ExpectNear(e.x, e.y, e.color, e.what);
}

// Flat quads show their fourth vertex's colour, a quad strip's quad its last vertex's.
struct FlatCase {
  const char* name;
  GLenum mode;
  GLenum polygonMode;
};

class ChipFlatTest : public ChipFrameTest, public ::testing::WithParamInterface<FlatCase> {};

TEST_P(ChipFlatTest, FlatQuadsShowTheProvokingColour) {
  glShadeModel(GL_FLAT);
  glPolygonMode(GL_FRONT_AND_BACK, GetParam().polygonMode);
  glPointSize(1);
  const float colors[4][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 1, 1}};
  glBegin(GetParam().mode);
  if (GetParam().mode == GL_QUADS) {
    const float corners[4][2] = {{20.5f, 20.5f}, {100.5f, 20.5f}, {100.5f, 80.5f}, {20.5f, 80.5f}};
    for (int i = 0; i < 4; ++i) {
      glColor3fv(colors[i]);
      glVertex2fv(corners[i]);
    }
  } else {
    // One quad of a strip: vertices 0, 1 at the bottom, 2, 3 at the top.
    const float corners[4][2] = {{20.5f, 20.5f}, {100.5f, 20.5f}, {20.5f, 80.5f}, {100.5f, 80.5f}};
    for (int i = 0; i < 4; ++i) {
      glColor3fv(colors[i]);
      glVertex2fv(corners[i]);
    }
  }
  glEnd();
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  const Rgb white{255, 255, 255};
  if (GetParam().polygonMode == GL_POINT) {
    for (const auto& c : {std::pair{20, 20}, {100, 20}, {100, 80}, {20, 80}})
      ExpectNear(c.first, c.second, white, "corner point");
  } else {
    ExpectNear(60, 20, white, "bottom edge");
    ExpectNear(100, 50, white, "right edge");
    ExpectNear(60, 80, white, "top edge");
    ExpectNear(20, 50, white, "left edge");
    ExpectNear(60, 50, {0, 0, 0}, "inside the outline");
  }
}

INSTANTIATE_TEST_SUITE_P(Modes, ChipFlatTest,
                         ::testing::Values(FlatCase{"QuadsAsLines", GL_QUADS, GL_LINE},
                                           FlatCase{"QuadsAsPoints", GL_QUADS, GL_POINT},
                                           FlatCase{"QuadStripAsLines", GL_QUAD_STRIP, GL_LINE},
                                           FlatCase{"QuadStripAsPoints", GL_QUAD_STRIP, GL_POINT}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ChipFrameTest, FlatClippedLineLoopColoursEachSegmentByItsVertex) {
  glShadeModel(GL_FLAT);
  // The loop runs past the window's right edge; the clipper cuts its second and third segments.
  glBegin(GL_LINE_LOOP);
  glColor3f(1, 0, 0);
  glVertex2f(40.5f, 40.5f);
  glColor3f(0, 1, 0);
  glVertex2f(400.5f, 40.5f);
  glColor3f(0, 0, 1);
  glVertex2f(400.5f, 100.5f);
  glColor3f(1, 1, 0);
  glVertex2f(40.5f, 100.5f);
  glEnd();
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  ExpectNear(200, 40, {0, 255, 0}, "first segment: its second vertex's colour");
  ExpectNear(200, 100, {255, 255, 0}, "third segment");
  ExpectNear(40, 70, {255, 0, 0}, "closing segment: the first vertex's colour");
}

}  // namespace
