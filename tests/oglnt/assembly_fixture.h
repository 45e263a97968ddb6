// The primitive world for the assembly tests: vertices with edge flags and colours, the face
// drawn as points or lines, and the x positions of what the board drew.
#pragma once

#include <algorithm>
#include <utility>
#include <vector>

#include "support/primitive_world.h"

namespace assembly_test {

using primitive_test::FloatOf;

class AssemblyWorld : public primitive_test::PrimitiveWorld {
 protected:
  // The face drawn as points, as lines (0) or filled.
  static void Face(uint32_t faceFlag) {
    VO_StateBlock& s = vo_liveState;
    s.stateFlags &= ~(VO_SF_FACE_FILL | VO_SF_FACE_POINT | VO_SF_FACE_CULLED);
    s.stateFlags |= faceFlag;
  }

  // One vertex at (x, y) with its edge flag and a red level, as the attribute commands leave it.
  void Vertex(float x, float y, uint32_t edgeFlag = 1, float red = 0.5f) {
    Color(red, 0.25f, 0.0f);
    vo_liveState.currentVertex->edgeFlag = edgeFlag;
    vo_liveState.attribSetMask |= VO_ATTRIB_EDGEFLAG;
    VO_FastVertex2f(x, y);
  }

  // The draws of everything submitted so far.
  const std::vector<board::DrawEvent>& Drawn() {
    VO_Flush();
    return Draws();
  }

  // The kicks of the draws.
  std::vector<uint32_t> Kicks() {
    std::vector<uint32_t> kicks;
    for (const board::DrawEvent& e : Drawn()) kicks.push_back(e.kick);
    return kicks;
  }

  // The x of each end of every line drawn, the lower first.
  std::vector<std::pair<float, float>> LineXs() {
    std::vector<std::pair<float, float>> lines;
    for (const board::DrawEvent& e : Drawn()) {
      if (e.primitive != board::Primitive::Line) continue;
      const float a = FloatOf(e.vertices[0].x);
      const float b = FloatOf(e.vertices[1].x);
      lines.emplace_back(std::min(a, b), std::max(a, b));
    }
    return lines;
  }
};

}  // namespace assembly_test
