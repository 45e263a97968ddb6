// The software rasterizer's world: the primitive world's RGBA context on the window at
// (100, 50)-(420, 290), the software fragment state brought up for it, and helpers that submit
// what was emitted and read back the one-pixel points the chip received.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "buffers.h"
#include "soft/fragment_state.h"
#include "soft/span_flush.h"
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
