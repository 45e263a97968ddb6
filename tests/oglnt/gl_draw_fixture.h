// The client driver loaded through the loader with one RGBA context current on a window of the
// simulated board, for cases that draw with plain gl* calls and read the board's draw events.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "board/simulated_board.h"
#include "gl11_api.h"
#include "gl_loader.h"
#include "support/board_world.h"

namespace gl_test {

inline float FloatOf(uint32_t word) { return std::bit_cast<float>(word); }

// A drawn primitive with its vertices' window x, y and colour words, the board's record in a
// form that compares whole.
struct Drawn {
  board::Primitive primitive;
  std::vector<std::array<uint32_t, 7>> vertices;  // x, y, z, a, r, g, b
  bool operator==(const Drawn&) const = default;
};

inline void PrintTo(const Drawn& d, std::ostream* os) {
  *os << board::PrimitiveName(d.primitive);
  for (const auto& v : d.vertices) {
    *os << " (" << FloatOf(v[0]) << ", " << FloatOf(v[1]) << ", " << FloatOf(v[2]) << " argb";
    for (int i = 3; i < 7; ++i) *os << " " << FloatOf(v[i]);
    *os << ")";
  }
}

inline size_t CountOf(const std::vector<Drawn>& drawn, board::Primitive primitive) {
  size_t n = 0;
  for (const Drawn& d : drawn) n += d.primitive == primitive ? 1 : 0;
  return n;
}

class GlDrawWorld : public core_test::BoardWorld {
 protected:
  void SetUp() override {
    BoardWorld::SetUp();
    std::string error;
    driver = platform::GlDriver::Load(TARVEL_DRIVER_PATH, &error);
    ASSERT_NE(driver, nullptr) << error;
    window = platform::CreateWindowDC(PixelFormat(), {0, 0, 320, 240});
    context = driver->drv().DrvCreateContext(window.hdc);
    ASSERT_NE(context, 0u);
    ASSERT_TRUE(driver->MakeCurrent(window.hdc, context));
  }
  void TearDown() override {
    if (driver != nullptr) {
      driver->MakeCurrent(nullptr, 0);
      if (context != 0) driver->drv().DrvDeleteContext(context);
    }
    if (window.hwnd != nullptr) platform::DestroyWindowDC(window.hwnd);
    driver.reset();
    BoardWorld::TearDown();
  }
  // 1: RGBA double-buffered; 3: colour index.
  virtual int PixelFormat() const { return 1; }

  // Everything drawn since the last call, after a glFlush.
  std::vector<Drawn> TakeDraws() {
    glFlush();
    std::vector<Drawn> drawn;
    const auto& events = core_test::Board().records().draws;
    for (size_t i = seen_; i < events.size(); ++i) {
      const board::DrawEvent& e = events[i];
      Drawn d{e.primitive, {}};
      for (uint32_t v = 0; v < e.vertexCount; ++v) {
        const board::VertexSnapshot& s = e.vertices[v];
        d.vertices.push_back({s.x, s.y, s.z, s.a, s.r, s.g, s.b});
      }
      drawn.push_back(d);
    }
    seen_ = events.size();
    return drawn;
  }

  std::unique_ptr<platform::GlDriver> driver;
  platform::WindowDc window{};
  DHGLRC context = 0;

 private:
  size_t seen_ = 0;
};

// The window cleared to opaque black and a blend pair the chip lacks, (GL_DST_ALPHA, GL_ZERO),
// enabled: primitives go through the software rasterizer, and over the destination alpha of
// 1.0 they leave the source exactly.
class SoftPathWorld : public GlDrawWorld {
 protected:
  void SetUp() override {
    GlDrawWorld::SetUp();
    if (HasFatalFailure()) return;
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_BLEND);
    glBlendFunc(GL_DST_ALPHA, GL_ZERO);
    TakeDraws();
  }
  // The board's back buffer word (the double-buffered window draws there) at screen pixel (x, y).
  uint32_t Picture(int x, int y) {
    glFlush();
    return core_test::Board().FindDrawable(window.hwnd)->Get(board::Plane::Back, x, y);
  }
};

}  // namespace gl_test
