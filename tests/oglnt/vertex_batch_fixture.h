// The primitive world with clip limits of 300 x 200 window units (depth 0..1); helpers to
// drive vertices through the batch path and read what it drew.
#pragma once

#include <algorithm>
#include <cmath>
#include <vector>

#include "geometry/vertex_batch.h"
#include "geometry/vertex_hooks.h"
#include "support/primitive_world.h"

namespace batch_test {

using primitive_test::FloatOf;

inline constexpr float kLimits[6] = {0.0f, 300.0f, 0.0f, 200.0f, 0.0f, 1.0f};

class BatchWorld : public primitive_test::PrimitiveWorld {
 protected:
  void SetUp() override {
    PrimitiveWorld::SetUp();
    if (HasFatalFailure()) return;
    std::copy_n(kLimits, 6, vo_liveState.clipLimits);
    vo_liveState.wLimits[0] = 1e-6f;
    vo_liveState.wLimits[1] = 1e6f;
    for (auto& entry : vo_liveState.colorCache) std::fill_n(entry, 4, VO_POISON);
  }

  // As after a hand-over: the batch path stands in both hook words.
  static void UseBatchPath() {
    vo_liveState.vertexHook = VO_FlushVertexBatch;
    vo_liveState.vertex4Hook = VO_FlushVertexBatch;
  }

  static bool OnBatchPath() {
    return vo_liveState.vertexHook == VO_FlushVertexBatch &&
           vo_liveState.vertex4Hook == VO_FlushVertexBatch;
  }

  static bool OnFastHooks() {
    return vo_liveState.vertexHook == vo_liveState.savedVertexHook &&
           vo_liveState.vertex4Hook == vo_liveState.savedVertex4Hook;
  }

  static void V(float x, float y) { VO_FastVertex2f(x, y); }

  static int32_t SlotOf(const VO_Vertex* v) {
    return v == nullptr ? -1 : static_cast<int32_t>(v - vo_liveState.vertexSlots);
  }

  // Submits and returns everything drawn since the world was made.
  const std::vector<board::DrawEvent>& Drawn() {
    VO_Flush();
    return Draws();
  }

  // Whether a draw event's window x, in the kick's set order, are `xs` within rounding of the
  // vertices made by clipping.
  static bool XsNear(const board::DrawEvent& event, const std::vector<float>& xs) {
    if (event.vertexCount != xs.size()) return false;
    for (uint32_t i = 0; i < event.vertexCount; ++i) {
      if (std::abs(FloatOf(event.vertices[i].x) - xs[i]) > 1e-3f) return false;
    }
    return true;
  }

  // The window x of each vertex of a draw event, in the kick's set order.
  static std::vector<float> Xs(const board::DrawEvent& event) {
    std::vector<float> xs;
    for (uint32_t i = 0; i < event.vertexCount; ++i) xs.push_back(FloatOf(event.vertices[i].x));
    return xs;
  }
};

}  // namespace batch_test
