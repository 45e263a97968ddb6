// Placeholders for the clipper and the user-plane reject probe, until the clipping work builds
// them (that work replaces this header and placeholder_clipper.cpp with VO_ClipLine,
// VO_ClipPolygonVertex and VO_UserClipProbe). The clipper draws nothing: it records what it
// is fed, in order, so that the hand-over can be seen.
#pragma once

#include <cstdint>

#include "gl11.h"

struct VO_Vertex;

// One call of the clipper: a polygon vertex (index 0 starts, 1..3 add, -1 closes) or a line.
struct VO_PlaceholderClipCall {
  uint32_t needsClip;  // the OR of the primitive's outcodes
  int32_t index;       // the polygon vertex index; kLine for a line
  const VO_Vertex* vertex;  // the polygon vertex, or the line's first end
  const VO_Vertex* second;  // the line's second end
  GLenum polygonMode;       // vo_clipPolygonMode at the call
  uint32_t edgeFlag;        // the polygon vertex's edge flag at the call
};
inline constexpr int32_t VO_PLACEHOLDER_CLIP_LINE = 100;
inline constexpr uint32_t VO_PLACEHOLDER_CLIP_CALLS = 64;

struct VO_PlaceholderClipper {
  uint32_t count;  // every call; the first VO_PLACEHOLDER_CLIP_CALLS are kept
  VO_PlaceholderClipCall calls[VO_PLACEHOLDER_CLIP_CALLS];
};
extern VO_PlaceholderClipper vo_placeholderClipper;

void VO_Placeholder_ClipPolygonVertex(uint32_t needsClip, int32_t index, VO_Vertex* vertex);
void VO_Placeholder_ClipLine(uint32_t needsClip, VO_Vertex* first, VO_Vertex* second);

// The reject probe of the user plane at vo_rejectClipPlane: a vertex still outside it is
// dropped; one inside or on it goes to the batch path.
void VO_Placeholder_UserClipProbe();
