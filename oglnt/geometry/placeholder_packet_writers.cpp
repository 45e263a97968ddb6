// Placeholder: the primitive assembly work replaces this file.
#include "geometry/placeholder_packet_writers.h"

// One total for all six writers; it does not tell which of them ran.
uint32_t vo_placeholderWriterCalls = 0;
VO_PlaceholderLine vo_placeholderLastLine = {};
uint32_t vo_placeholderLineCalls = 0;

void VO_Placeholder_WriteSlotPackets3() { ++vo_placeholderWriterCalls; }
void VO_Placeholder_WriteSlotPacketsChained() { ++vo_placeholderWriterCalls; }
void VO_Placeholder_WriteSlotPackets2() { ++vo_placeholderWriterCalls; }
void VO_Placeholder_WriteEdgeSlotPacket() { ++vo_placeholderWriterCalls; }
void VO_Placeholder_WriteEdgeSlotPacketB() { ++vo_placeholderWriterCalls; }
// MakeRoom in placeholder_vertex_hooks.cpp compares a descriptor's packetWriter with this address,
// so it must stay a function of its own.
void VO_Placeholder_WriteVertexPackets() { ++vo_placeholderWriterCalls; }

void VO_Placeholder_EmitHwLine(VO_Vertex* a, VO_Vertex* b, uint32_t controlWord, uint32_t setA,
                               uint32_t setB) {
  // Only the latest line is kept, and by pointer, so later changes to its vertices show through.
  vo_placeholderLastLine = {a, b, controlWord, setA, setB};
  ++vo_placeholderLineCalls;
}
