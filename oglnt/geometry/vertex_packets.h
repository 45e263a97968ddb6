// The register-write packets of the command buffer and the vertex packets of the chip's three
// vertex register sets. A packet is a three-word header {source: bus address of its first
// data word, destination: aperture address of the first register, control: type << 28 |
// count} and, at the source, its data words; each header lies in the three words after the
// previous packet's last data word, `pendingHeader`.
//
// A vertex packet fills the vertex slot that starts at `cmdWrite` and ends with the kick word
// at word `vertexKickIndex`; x, y and z are the three words before it. Slot layouts:
//   plain     stride 16, kick 8:  A R G B x y z kick                    from register 0x20
//   fogged    stride 16, kick 9:  fog A R G B x y z kick                from register 0x1C
//   textured  stride 24, kick 15: s t lod - - - fog A R G B x y z kick  from register 0x04
// A full vertex packet therefore always starts at slot word 1 and has `vertexKickIndex` words.
#pragma once

#include <bit>
#include <cstdint>

#include "escape_protocol.h"
#include "escape_send.h"
#include "geometry/vertex.h"
#include "state_block.h"

// Command-buffer words hold float bit patterns.
inline uint32_t VO_WordOf(float value) { return std::bit_cast<uint32_t>(value); }
inline float VO_FloatOf(uint32_t word) { return std::bit_cast<float>(word); }

// Copies `count` floats into command-buffer words.
inline void VO_PutFloats(uint32_t* words, const float* values, uint32_t count) {
  for (uint32_t i = 0; i < count; ++i) words[i] = VO_WordOf(values[i]);
}

// The window x, y and z a vertex hook wrote into the three words before a slot's kick word.
inline void VO_GetSlotWindow(const uint32_t* kickWord, float* window) {
  for (uint32_t i = 0; i < 3; ++i) window[i] = VO_FloatOf(kickWord[i - 3]);
}

// Appends the header of a packet whose `count` data words start at `data`, to registers from
// the aperture address `registerAddress` on. The caller writes the data words.
// The state words are read before the header words are written, which the compiler could not
// otherwise tell apart from them.
inline void VO_AppendPacketHeader(uint32_t* data, uint32_t registerAddress, uint32_t count) {
  VO_StateBlock& s = vo_liveState;
  uint32_t* pending = s.pendingHeader;
  const uint32_t source = VO_ClientAddress(data) + s.busBias;
  s.lastHeader = pending;
  s.pendingHeader = data + count - 1;
  uint32_t* header = pending + 1;
  header[VO_DMA_HDR_SOURCE] = source;
  header[VO_DMA_HDR_DEST] = registerAddress;
  header[VO_DMA_HDR_CONTROL] = VO_DMA_HEADER | count;
}

// The first register a full vertex packet of the current layout writes, within its set.
inline uint32_t VO_VertexPacketRegister(uint32_t kickIndex) {
  return VO_VTX_KICK + 4 - 4 * kickIndex;
}

// A control packet in the current vertex slot: four words to the primitive-control register,
// the first the control word, the others zero. Moves on by one vertex slot.
void VO_AppendControlPacket(uint32_t controlWord);

// Submits the batch when fewer than 512 bytes are left below the soft limit, or when the soft
// limit was already raised.
void VO_MakeRoomForVertex();

// Lights the current record: the fused routine alone when it is installed, else the chain.
void VO_LightVertex();

// One complete vertex packet from a record's window, final texture coordinates, final colour
// and fog, for the clipper and the general path. Moves on by one vertex slot.
void VO_EmitHwVertex(uint32_t registerSet, VO_Vertex* vertex, uint32_t kick);

// A one-pixel point of the software rasterizer: a plain packet to register set 0 from the
// record's final colour and window position, whatever the layout; moves on 16 words.
void VO_EmitHwPoint(const VO_Vertex* vertex);

// A point of the bitmap-by-points routine.
struct VO_BoundsPoint {
  int32_t x, y;    // window pixel
  uint32_t z;      // depth word, sent as given
  float color[4];  // A, R, G, B x 256
};
static_assert(sizeof(VO_BoundsPoint) == 28);

// Emits the point on register set 0 when x and y lie inside the window bounds (inclusive).
void VO_EmitPointInBounds(const VO_BoundsPoint* point);

// Finishes the current record for the assembly routines: lighting, fog and texture words from
// the current slot, and the copies the software rasterizer reads.
void VO_LightAndFinishVertex();
