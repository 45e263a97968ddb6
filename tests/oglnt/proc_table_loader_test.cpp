// GL calls made the ordinary way: the loader opens the driver library, a context is created on
// a window DC and made current, and the plain gl* functions reach the driver's entry stubs
// through the proc table DrvSetContext handed out.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "gl11_api.h"
#include "gl_loader.h"
#include "support/board_world.h"

namespace {

using core_test::EscapesOf;

std::string Text(const GLubyte* text) {
  return text == nullptr ? "(null)" : reinterpret_cast<const char*>(text);
}

class GlThroughLoaderTest : public core_test::BoardWorld {
 protected:
  void SetUp() override {
    BoardWorld::SetUp();
    std::string error;
    driver = platform::GlDriver::Load(TARVEL_DRIVER_PATH, &error);
    ASSERT_NE(driver, nullptr) << error;
  }
  void TearDown() override {
    if (driver != nullptr) {
      driver->MakeCurrent(nullptr, 0);
      for (DHGLRC context : contexts) driver->drv().DrvDeleteContext(context);
    }
    for (HWND window : windows) platform::DestroyWindowDC(window);
    driver.reset();
    BoardWorld::TearDown();
  }

  struct Window {
    HDC hdc;
    DHGLRC context;
  };
  Window NewWindowContext(platform::Rect screen) {
    const platform::WindowDc window = platform::CreateWindowDC(1, screen);
    windows.push_back(window.hwnd);
    const DHGLRC context = driver->drv().DrvCreateContext(window.hdc);
    EXPECT_NE(context, 0u);
    if (context != 0) contexts.push_back(context);
    return {window.hdc, context};
  }

  std::unique_ptr<platform::GlDriver> driver;
  std::vector<DHGLRC> contexts;
  std::vector<HWND> windows;
};

TEST_F(GlThroughLoaderTest, TheHandedOutTableHasADistinctStubForEveryCommand) {
  const Window w = NewWindowContext({0, 0, 320, 240});
  ASSERT_TRUE(driver->MakeCurrent(w.hdc, w.context));
  const GLCLTPROCTABLE* table = platform::CurrentProcTable();
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->cEntries, 336);
  std::set<PROC> stubs;
  for (int i = 0; i < table->cEntries; ++i) {
    EXPECT_NE(table->glDispatchTable[i], nullptr) << "entry " << i;
    stubs.insert(table->glDispatchTable[i]);
  }
  EXPECT_EQ(stubs.size(), 336u);
}

TEST_F(GlThroughLoaderTest, GlGetStringGivesTheContextsStrings) {
  const Window w = NewWindowContext({0, 0, 320, 240});
  ASSERT_TRUE(driver->MakeCurrent(w.hdc, w.context));
  EXPECT_EQ(Text(glGetString(GL_VENDOR)), "Quorbin");
  EXPECT_EQ(Text(glGetString(GL_RENDERER)), "Kavrix Technology");
  EXPECT_EQ(Text(glGetString(GL_VERSION)), "1.1 Quillet Release 1.2");
  EXPECT_EQ(Text(glGetString(GL_EXTENSIONS)), "GL_EXT_bgra");
  EXPECT_EQ(glGetString(GL_DEPTH_TEST), nullptr);
}

TEST_F(GlThroughLoaderTest, ErrorsComeBackThroughGlGetErrorAndIgnoredCommandsRaiseNone) {
  const Window w = NewWindowContext({0, 0, 320, 240});
  ASSERT_TRUE(driver->MakeCurrent(w.hdc, w.context));
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  glPopMatrix();  // the modelview stack is at its bottom
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_STACK_UNDERFLOW));
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  const GLubyte index = 3;
  glHint(GL_PERSPECTIVE_CORRECTION_HINT, 0x1234);  // not even a hint mode
  glIndexub(index);
  glIndexubv(&index);
  glPushClientAttrib(0xffffffff);
  glPopClientAttrib();
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// Two contexts on two windows made current in turn; each make-current reaches the display
// driver with its own context, and GL calls, drawing included, work on whichever is current.
TEST_F(GlThroughLoaderTest, GlCallsFollowTheCurrentContextAcrossMakeCurrent) {
  const Window first = NewWindowContext({0, 0, 320, 240});
  const Window second = NewWindowContext({400, 0, 640, 200});
  for (const Window* w : {&first, &second, &first}) {
    ASSERT_TRUE(driver->MakeCurrent(w->hdc, w->context));
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glTranslatef(0.1f, 0.2f, 0.3f);  // the triangle stays inside the view volume
    glBegin(GL_TRIANGLES);
    glColor3f(1.0f, 0.5f, 0.25f);
    glNormal3f(0.0f, 0.0f, 1.0f);
    glVertex3f(0.0f, 0.0f, 0.0f);
    glVertex3f(0.5f, 0.0f, 0.0f);
    glVertex3f(0.0f, 0.5f, 0.0f);
    glEnd();
    glPopMatrix();
    glFlush();
    glHint(GL_FOG_HINT, GL_NICEST);
    EXPECT_EQ(Text(glGetString(GL_VENDOR)), "Quorbin");
  }
  const auto makeCurrents = EscapesOf(VO_ESC_MAKE_CURRENT);
  std::vector<uint32_t> made;
  for (const board::EscapeRecord& e : makeCurrents) {
    if (e.mode == VO_ESC_MODE_MAKE_CURRENT) made.push_back(e.As<VO_MakeCurrentPacket>().context);
  }
  const std::vector<uint32_t> expected = {first.context, second.context, first.context};
  EXPECT_EQ(made, expected);
  EXPECT_FALSE(core_test::Board().records().submits.empty()) << "the triangles reached the board";
}

}  // namespace
