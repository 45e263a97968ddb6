// Stippled lines and stippled polygon outlines on the hardware path.
#include "geometry/hw_lines.h"
#include "geometry/primitive_assembly.h"
#include "geometry/primitive_assembly_frame.h"
#include "geometry/vertex_packets.h"
#include "state_block.h"

namespace {

void HwEdge(VO_Vertex* a, VO_Vertex* b, uint32_t controlWord, uint32_t setA, uint32_t setB) {
  const uint32_t sets = vo_liveState.apertureBase + VO_REG_VERTEX_SET0;
  VO_EmitHwLine(a, b, controlWord, sets + setA * VO_REG_SET_BYTES, sets + setB * VO_REG_SET_BYTES);
}

}  // namespace

// The dashes take the place of the current vertex's packet: its slot is reused.
void VO_AssemblePrimitiveHw(uint32_t, uint32_t kick) {
  VO_LightAndFinishVertex();
  if (VO_AssemblyCompletes()) VO_AssembleEdges(kick, false, HwEdge);
  VO_ReuseVertexSlot();
}
