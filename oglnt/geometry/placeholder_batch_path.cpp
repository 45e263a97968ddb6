// Placeholder: the general vertex batch path work replaces this file.
#include "geometry/placeholder_batch_path.h"

#include "state_block.h"

VO_PlaceholderFlush vo_placeholderFlush = {};

void VO_Placeholder_FlushVertexBatch() {
  VO_StateBlock& s = vo_liveState;
  ++vo_placeholderFlush.calls;
  vo_placeholderFlush.closingEdge = (s.rasterFlags & VO_RF_CLOSING_EDGE) != 0 ? 1 : 0;
  vo_placeholderFlush.skipFacingOnce = s.skipFacingOnce;
  s.rasterFlags &= ~VO_RF_CLOSING_EDGE;
  s.skipFacingOnce = 0;
}
