// The primitive world with a fast vertex hook of choice installed and the colour cache as the
// validation leaves it; helpers to read what the hooks wrote.
#pragma once

#include <algorithm>
#include <vector>

#include "geometry/vertex_batch.h"
#include "geometry/vertex_hooks.h"
#include "support/primitive_world.h"

namespace fast_test {

using primitive_test::FloatOf;
using primitive_test::ReadWord;

class FastHooksWorld : public primitive_test::PrimitiveWorld {
 protected:
  void SetUp() override {
    PrimitiveWorld::SetUp();
    if (HasFatalFailure()) return;
    PoisonColorCache();
  }

  // What every validation does to the cache: no register set is known to hold a colour.
  static void PoisonColorCache() {
    for (auto& entry : vo_liveState.colorCache) std::fill_n(entry, 4, VO_POISON);
  }

  static void UseHook(VO_VertexHook hook) {
    vo_liveState.vertexHook = hook;
    vo_liveState.vertex4Hook = VO_XformVertexGeneral;
  }

  // A perspective composite whose clip w is `w` for every vertex: window x = x / w, depth
  // w / 2 + 1/4. Clip w up to 4 and depths up to 2 pass.
  static void UsePerspective(float w) {
    VO_StateBlock& s = vo_liveState;
    for (uint32_t i = 0; i < 16; ++i) s.compositeMatrix[i] = i % 5 == 0 ? 1.0f : 0.0f;
    s.compositeMatrix[15] = w;
    s.stateFlags |= VO_SF_PERSPECTIVE;
    s.depthScale = 0.5f;
    s.depthOffset = 0.25f;
    s.wLimits[1] = 4.0f;
    s.clipLimits[5] = 2.0f;
  }

  // The data-word counts of the vertex packets of a submission, in chain order.
  std::vector<uint32_t> VertexPacketCounts(size_t submit) const {
    std::vector<uint32_t> counts;
    for (const board::ChainPacket& packet : Submits().at(submit).packets) {
      const uint32_t reg = packet.dest - channel.aperture;
      if (packet.count > 0 && reg >= VO_REG_VERTEX_SET0 && reg != VO_REG_PRIMITIVE_CONTROL) {
        counts.push_back(packet.count);
      }
    }
    return counts;
  }

  // The vertex packets of a submission.
  std::vector<board::ChainPacket> VertexPackets(size_t submit) const {
    std::vector<board::ChainPacket> packets;
    for (const board::ChainPacket& packet : Submits().at(submit).packets) {
      if (packet.count > 0 && packet.dest - channel.aperture != VO_REG_PRIMITIVE_CONTROL) {
        packets.push_back(packet);
      }
    }
    return packets;
  }

  // The word before a packet's kick: its last data word is the kick.
  static uint32_t KickOf(const board::ChainPacket& packet) {
    return ReadWord(packet.data + 4 * (packet.count - 1));
  }
  static float PacketX(const board::ChainPacket& packet) {
    return FloatOf(ReadWord(packet.data + 4 * (packet.count - 4)));
  }

  static bool HandedOver() {
    return vo_liveState.vertexHook == VO_FlushVertexBatch &&
           vo_liveState.vertex4Hook == VO_FlushVertexBatch;
  }
};

}  // namespace fast_test
