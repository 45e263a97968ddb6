// The line clipper: one segment at a time through the polygon stages, drawn as an outline.
#include "escape_protocol.h"
#include "geometry/clipper.h"
#include "geometry/vertex_packets.h"
#include "state_block.h"

void VO_ClipLine(uint32_t needsClip, VO_Vertex* a, VO_Vertex* b) {
  VO_StateBlock& s = vo_liveState;
  s.clipPolygonMode = GL_LINE;
  VO_ClipPolygonVertex(needsClip, 0, a);
  VO_ClipPolygonVertex(needsClip, 1, b);
  // The next segment of a strip or loop starts at this one's end: when it lies inside, the
  // chip must find it in its register set.
  VO_SlotDescriptor* d = s.currentDescriptor;
  s.currentVertex = d->vertex;
  if (s.beginMode != GL_LINES && d->vertex->outcodes == 0) {
    VO_EmitHwVertex(d->registerSet, d->vertex, VO_KICK_NONE);
  }
}
