// Contexts on the simulated board: a pixel-format table of the tests' own (RGBA and colour index,
// single and double buffered, with and without depth, stencil and accumulation), window DCs of
// each format, and the driver attached to the process as its DllInitialize would do it.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "context.h"
#include "exports.h"
#include "gdi.h"
#include "support/board_world.h"

namespace context_test {

// Pixel formats of the test board, by number.
enum Format : int {
  kRgbaFull = 1,         // RGBA 8888, double, depth 24, stencil 8, accumulation 64; CI overlay 1
  kRgbaPlain = 2,        // RGBA, single, nothing else
  kRgbaDepthOnly = 3,    // RGBA, double, depth 24, no accumulation
  kRgbaStencilOnly = 4,  // RGBA, single, stencil 8
  kIndexDouble = 5,      // colour index 8 bits, double, depth 16
  kIndexSingle12 = 6,    // colour index 12 bits, single
  kRgbaAccumOnly = 7,    // RGBA, single, accumulation 64
};
inline constexpr int kOverlay = 1;  // the colour-index overlay plane of kRgbaFull

struct PlaneSpec {
  BYTE type;
  bool doubleBuffered;
  BYTE colorBits, depthBits, stencilBits, accumBits;
  BYTE layer;
};

inline LAYERPLANEDESCRIPTOR MakePlane(const PlaneSpec& shape) {
  LAYERPLANEDESCRIPTOR plane{};
  plane.nSize = sizeof plane;
  plane.nVersion = 1;
  plane.dwFlags = LPD_SUPPORT_OPENGL | (shape.doubleBuffered ? DWORD{LPD_DOUBLEBUFFER} : 0);
  plane.iPixelType = shape.type;
  plane.cColorBits = shape.colorBits;
  if (shape.type == LPD_TYPE_RGBA) {
    plane.cRedBits = plane.cGreenBits = plane.cBlueBits = plane.cAlphaBits = 8;
    plane.cRedShift = 16, plane.cGreenShift = 8, plane.cAlphaShift = 24;
  }
  plane.cDepthBits = shape.depthBits;
  plane.cStencilBits = shape.stencilBits;
  plane.cAccumBits = shape.accumBits;
  plane.iLayerPlane = shape.layer;
  return plane;
}

inline board::BoardConfig ContextBoardConfig() {
  board::BoardConfig config = board::DefaultBoardConfig();
  const BYTE rgba = LPD_TYPE_RGBA;
  const BYTE index = LPD_TYPE_COLORINDEX;
  const std::vector<std::vector<PlaneSpec>> formats = {
      {{rgba, true, 32, 24, 8, 64, 0}, {index, false, 8, 0, 0, 0, kOverlay}},
      {{rgba, false, 32, 0, 0, 0, 0}},
      {{rgba, true, 32, 24, 0, 0, 0}},
      {{rgba, false, 32, 0, 8, 0, 0}},
      {{index, true, 8, 16, 0, 0, 0}},
      {{index, false, 12, 0, 0, 0, 0}},
      {{rgba, false, 32, 0, 0, 64, 0}},
  };
  config.pixelFormats.clear();
  for (const auto& planes : formats) {
    board::PixelFormat format;
    for (const PlaneSpec& shape : planes) format.layers.push_back(MakePlane(shape));
    format.device.fourthChannel = planes[0].type == rgba ? 1 : 0;
    config.pixelFormats.push_back(format);
  }
  return config;
}

inline constexpr platform::Rect kWindowRect = {40, 30, 360, 270};  // 320 x 240
inline constexpr int32_t kWindowWidth = kWindowRect.right - kWindowRect.left;
inline constexpr int32_t kWindowHeight = kWindowRect.bottom - kWindowRect.top;

inline constexpr int kFormats = 7;

// The board with the test formats and a window DC of each format.
class ContextBoard : public core_test::BoardWorld {
 protected:
  board::BoardConfig Config() const override { return ContextBoardConfig(); }
  void SetUp() override {
    BoardWorld::SetUp();
    for (int format = 1; format <= kFormats; ++format) {
      windows[format] = platform::CreateWindowDC(format, kWindowRect);
      ASSERT_NE(windows[format].hdc, nullptr);
    }
    dcs0 = platform::LiveDcCount();
  }
  void TearDown() override {
    for (const auto& [format, window] : windows) platform::DestroyWindowDC(window.hwnd);
    windows.clear();
    BoardWorld::TearDown();
  }
  HDC Dc(int format) { return windows.at(format).hdc; }
  HWND Window(int format) { return windows.at(format).hwnd; }

  std::map<int, platform::WindowDc> windows;
};

// The driver linked into the test, attached to the process as by DllInitialize.
class ContextTest : public ContextBoard {
 protected:
  void SetUp() override {
    ContextBoard::SetUp();
    ASSERT_TRUE(DllInitialize(nullptr, DLL_PROCESS_ATTACH, nullptr));
    attachedBlocks = platform::heap::LiveBlocks();
    attachedDcs = platform::LiveDcCount();
  }
  void TearDown() override {
    DllInitialize(nullptr, DLL_PROCESS_DETACH, nullptr);
    ContextBoard::TearDown();
  }

  VO_Context* Create(int format) { return VO_ContextFromHandle(DrvCreateContext(Dc(format))); }
  bool MakeCurrent(VO_Context* context, int format) {
    return DrvSetContext(Dc(format), VO_ContextHandle(context), nullptr) != nullptr;
  }
  bool Delete(VO_Context* context) { return DrvDeleteContext(VO_ContextHandle(context)) != 0; }
  // Heap blocks and DCs beyond those the attach made.
  uint32_t BlocksSinceAttach() const { return platform::heap::LiveBlocks() - attachedBlocks; }
  int DcsSinceAttach() const { return platform::LiveDcCount() - attachedDcs; }

  uint32_t attachedBlocks = 0;
  int attachedDcs = 0;
};

}  // namespace context_test
