// The ring packet writers: called by the slot vertex hooks right after the vertex packet of
// the current descriptor's vertex, when the current face is drawn as points or lines or a
// flat quad needs its provoking colour. A writer cancels the triangle the vertex packet would
// kick and appends 4-word control packets that draw the points or edges instead; the chip
// reuses what its register sets hold, so an edge costs one control packet.
#pragma once

// Third vertex of each triangle of GL_TRIANGLES: points or edges by the three edge flags.
void VO_WriteSlotPackets3();
// Every triangle-completing vertex of strips and fans: all points or edges, no edge flags.
void VO_WriteSlotPacketsChained();
// Third vertex of GL_POLYGON: the first two edges (the closing one waits for glEnd).
void VO_WriteSlotPackets2();
// Later GL_POLYGON vertices loaded into register set 1, and into register set 2 (B).
void VO_WriteEdgeSlotPacket();
void VO_WriteEdgeSlotPacketB();
// The vertex that completes a quad of GL_QUADS or GL_QUAD_STRIP: the flat colour of the first
// triangle, and for points or lines the quad's four elements with its fourth packet moved
// between the two halves.
void VO_WriteVertexPackets();
