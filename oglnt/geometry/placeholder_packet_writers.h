// Placeholder for the ring packet writers and the hardware line emitter, until the primitive
// assembly work builds them (that work replaces this header and placeholder_packet_writers.cpp
// with VO_WriteSlotPackets3 .. VO_WriteVertexPackets and VO_EmitHwLine, and the rings and end
// handlers name those). The writers draw nothing; every call is counted.
#pragma once

#include <cstdint>

struct VO_Vertex;

void VO_Placeholder_WriteSlotPackets3();
void VO_Placeholder_WriteSlotPacketsChained();
void VO_Placeholder_WriteSlotPackets2();
void VO_Placeholder_WriteEdgeSlotPacket();
void VO_Placeholder_WriteEdgeSlotPacketB();
void VO_Placeholder_WriteVertexPackets();
extern uint32_t vo_placeholderWriterCalls;

// Stands in for VO_EmitHwLine (a stippled line from a to b): records its last call.
struct VO_PlaceholderLine {
  VO_Vertex* a;
  VO_Vertex* b;
  uint32_t controlWord;
  uint32_t setA;
  uint32_t setB;
};
void VO_Placeholder_EmitHwLine(VO_Vertex* a, VO_Vertex* b, uint32_t controlWord, uint32_t setA,
                               uint32_t setB);
extern VO_PlaceholderLine vo_placeholderLastLine;
extern uint32_t vo_placeholderLineCalls;
