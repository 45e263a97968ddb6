// The software rasterizer's world: the primitive world's RGBA context on the window at
// (100, 50)-(420, 290), the software fragment state brought up for it, and helpers that submit
// what was emitted and read back the one-pixel points the chip received.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <array>
#include <bit>
#include <vector>

#include "buffers.h"
#include "soft/fragment_state.h"
#include "soft/span_flush.h"
#include "soft/texture_inputs.h"
#include "support/primitive_world.h"

namespace soft_test {

using primitive_test::FloatOf;
using primitive_test::kWindow;

// A point as the chip received it: position, window z and the colour channels.
struct Fragment {
  float x, y, z;
  float a, r, g, b;
  bool operator==(const Fragment&) const = default;
};

inline void PrintTo(const Fragment& f, std::ostream* os) {
  *os << "(" << f.x << ", " << f.y << ", z " << f.z << " argb " << f.a << " " << f.r << " " << f.g
      << " " << f.b << ")";
}

// A colour word from channels.
inline uint32_t Word(uint32_t a, uint32_t r, uint32_t g, uint32_t b) {
  return VO_SwColorWord(a, r, g, b);
}

class SoftWorld : public primitive_test::PrimitiveWorld {
 protected:
  void SetUp() override {
    PrimitiveWorld::SetUp();
    if (HasFatalFailure()) return;
    context->rgbaMode = 1;
    context->blendSource = GL_ONE;
    context->blendDest = GL_ZERO;
    VO_SwBindContext(context.get());
    VO_SwUpdateFragmentOps();
    VO_SwInstallFlushHooks();
    seen_ = Draws().size();
  }

  void TearDown() override {
    VO_SwSetColorBuffer(nullptr);
    PrimitiveWorld::TearDown();
  }

  // Blending in software with the pair, against a host copy of the window filled with `fill`.
  void BlendWith(GLenum source, GLenum dest, uint32_t fill) {
    context->blendEnable = 1;
    context->blendSource = source;
    context->blendDest = dest;
    vo_liveState.frameFlags |= VO_FLAG_BLEND_EMULATION;
    VO_SwUpdateFragmentOps();
    host.assign(static_cast<size_t>(vo_swWidth) * vo_swHeight, fill);
    hostRecord.data = host.data();
    hostRecord.width = vo_swWidth;
    hostRecord.height = vo_swHeight;
    VO_SwSetColorBuffer(&hostRecord);
  }

  // The host word of screen pixel (x, y).
  uint32_t Host(int32_t x, int32_t y) const {
    return host[static_cast<size_t>(kWindow.top + vo_swHeight - 1 - y) * vo_swWidth +
                (x - kWindow.left)];
  }

  // The points emitted since the last call.
  std::vector<Fragment> Emitted() {
    VO_SubmitCommandBuffer();
    std::vector<Fragment> out;
    const auto& draws = Draws();
    for (size_t i = seen_; i < draws.size(); ++i) {
      EXPECT_EQ(draws[i].primitive, board::Primitive::Point);
      const board::VertexSnapshot& v = draws[i].vertices[0];
      out.push_back({FloatOf(v.x), FloatOf(v.y), FloatOf(v.z), FloatOf(v.a), FloatOf(v.r),
                     FloatOf(v.g), FloatOf(v.b)});
    }
    seen_ = draws.size();
    return out;
  }

  std::vector<uint32_t> host;
  VO_Buffer hostRecord{};

 private:
  size_t seen_ = 0;
};

}  // namespace soft_test

namespace soft_test {

// One flush as the rasterizer handed it over: the span or the pixel list with its arrays.
struct Batch {
  VO_SwSpan span;
  std::vector<uint32_t> colors;
  std::vector<uint32_t> depths;     // span depths (the ramp expanded for linear spans)
  std::vector<VO_SwPixel> pixels;   // pixel lists
  std::vector<VO_SwTexCoord> tex;
  std::vector<std::array<int32_t, 3>> fragmentColors;
  std::vector<float> fog;
  bool pixelList;
};

inline std::vector<Batch>& Captured() {
  static std::vector<Batch> batches;
  return batches;
}

inline void CaptureTexturing(Batch& b, int32_t n) {
  for (int32_t k = 0; k < n; ++k) {
    b.tex.push_back(vo_swTexCoords[k]);
    b.fragmentColors.push_back({vo_swFragmentColors[k][0], vo_swFragmentColors[k][1],
                                vo_swFragmentColors[k][2]});
    b.fog.push_back(vo_swFogFactors[k]);
  }
}

inline void CaptureSpan(bool ramp) {
  Batch b{vo_swSpan, {}, {}, {}, {}, {}, {}, false};
  if (ramp) VO_SwFillSpanZ();
  const int32_t n = std::min(vo_swSpan.count, VO_SW_BATCH);
  b.colors.assign(vo_swColors, vo_swColors + n);
  b.depths.assign(vo_swDepths, vo_swDepths + n);
  CaptureTexturing(b, n);
  Captured().push_back(b);
}

inline void CaptureList() {
  Batch b{};
  b.pixelList = true;
  const int32_t n = std::min(vo_swPixelCount, VO_SW_BATCH);
  b.pixels.assign(vo_swPixelList, vo_swPixelList + std::max(n, 0));
  CaptureTexturing(b, n);
  Captured().push_back(b);
}

using Pixel = std::array<int32_t, 2>;
using Pixels = std::vector<Pixel>;
// The window's corner in screen pixels, as floats for vertex positions.
inline constexpr float L = kWindow.left;
inline constexpr float T = kWindow.top;

// The software rasterizers' world with the flush hooks replaced by capturing ones.
class CaptureWorld : public SoftWorld {
 protected:
  void SetUp() override {
    SoftWorld::SetUp();
    if (HasFatalFailure()) return;
    Captured().clear();
    vo_swSpanHook = [] { CaptureSpan(true); };
    vo_swSpanZHook = [] { CaptureSpan(false); };
    vo_swPixelListHook = CaptureList;
  }

  // A vertex at window position (x, y) (screen pixels), depth z and colour A, R, G, B (0..256).
  static VO_Vertex Vertex(float x, float y, float z = 0.0f, std::array<float, 4> argb = {},
                          float s = 0.0f, float t = 0.0f) {
    VO_Vertex v{};
    v.swWindow[0] = x;
    v.swWindow[1] = y;
    v.swWindow[2] = z;
    std::copy(argb.begin(), argb.end(), v.rasterColor);
    v.swTexCoord[0] = std::bit_cast<uint32_t>(s);
    v.swTexCoord[1] = std::bit_cast<uint32_t>(t);
    v.swFog = 255.0f;
    return v;
  }

  // Every captured fragment's pixel relative to the window's corner.
  static std::vector<std::array<int32_t, 2>> WindowPixels() {
    std::vector<std::array<int32_t, 2>> out;
    for (const auto& p : PixelsOf(Captured())) out.push_back({p[0] - kWindow.left, p[1] - kWindow.top});
    return out;
  }

  // Every fragment's pixel, from spans and pixel lists alike, in order.
  static std::vector<std::array<int32_t, 2>> PixelsOf(const std::vector<Batch>& batches) {
    std::vector<std::array<int32_t, 2>> out;
    for (const Batch& b : batches) {
      if (b.pixelList) {
        for (const VO_SwPixel& p : b.pixels) out.push_back({p.x, p.y});
      } else {
        for (int32_t k = 0; k < b.span.count; ++k) out.push_back({b.span.x + k, b.span.y});
      }
    }
    return out;
  }
};

}  // namespace soft_test
