// The primitive world with clip limits of 300 x 200 window units (depth 0..1) and the
// clipper's stand-in recording what the batch path feeds it; helpers to drive vertices
// through the batch path and read what it drew.
#pragma once

#include <algorithm>
#include <vector>

#include "geometry/placeholder_clipper.h"
#include "geometry/vertex_batch.h"
#include "geometry/vertex_hooks.h"
#include "support/primitive_world.h"

namespace batch_test {

using primitive_test::FloatOf;

inline constexpr float kLimits[6] = {0.0f, 300.0f, 0.0f, 200.0f, 0.0f, 1.0f};

// A vertex the clipper was fed: its index (-1 closes) and the slot it came from.
struct Fed {
  int32_t index;
  int32_t slot;
  bool operator==(const Fed&) const = default;
};

class BatchWorld : public primitive_test::PrimitiveWorld {
 protected:
  void SetUp() override {
    PrimitiveWorld::SetUp();
    if (HasFatalFailure()) return;
    std::copy_n(kLimits, 6, vo_liveState.clipLimits);
    vo_liveState.wLimits[0] = 1e-6f;
    vo_liveState.wLimits[1] = 1e6f;
    vo_placeholderClipper = {};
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

  // The polygon vertices the clipper was fed, in order.
  static std::vector<Fed> PolygonFeeds() {
    std::vector<Fed> fed;
    const VO_PlaceholderClipper& log = vo_placeholderClipper;
    for (uint32_t i = 0; i < std::min(log.count, VO_PLACEHOLDER_CLIP_CALLS); ++i) {
      if (log.calls[i].index != VO_PLACEHOLDER_CLIP_LINE) {
        fed.push_back({log.calls[i].index, SlotOf(log.calls[i].vertex)});
      }
    }
    return fed;
  }

  // Submits and returns everything drawn since the world was made.
  const std::vector<board::DrawEvent>& Drawn() {
    VO_Flush();
    return Draws();
  }

  // The window x of each vertex of a draw event, in the kick's set order.
  static std::vector<float> Xs(const board::DrawEvent& event) {
    std::vector<float> xs;
    for (uint32_t i = 0; i < event.vertexCount; ++i) xs.push_back(FloatOf(event.vertices[i].x));
    return xs;
  }
};

}  // namespace batch_test
