// Placeholder for the general vertex batch path, until that work builds it (it replaces this
// header and placeholder_batch_path.cpp with VO_FlushVertexBatch). The flush draws nothing: it
// records what it was asked to close and clears the request words as the real one does.
#pragma once

#include <cstdint>

void VO_Placeholder_FlushVertexBatch();

struct VO_PlaceholderFlush {
  uint32_t calls;
  uint32_t closingEdge;     // VO_RF_CLOSING_EDGE was set at the last call
  uint32_t skipFacingOnce;  // the word at the last call
};
extern VO_PlaceholderFlush vo_placeholderFlush;
