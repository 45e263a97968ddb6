/*
 * Builds vertex and control packets in the command buffer and prepares finished vertices for the
 * software rasterizer. The vertex emitters make room first, fill the slot at cmdWrite with data
 * from word 1 on, and only then advance cmdWrite. VO_LightAndFinishVertex instead needs a window
 * position already lying in the slot at cmdWrite; it puts its results into the vertex records and
 * leaves cmdWrite alone.
 */
#include "geometry/vertex_packets.h"

#include <algorithm>

#include "command_buffer.h"
#include "device.h"
#include "geometry/lighting.h"

// Makes no room check itself, so the caller must have room for a whole vertexStride, which is what
// cmdWrite moves by.
void VO_AppendControlPacket(uint32_t controlWord) {
  VO_StateBlock& s = vo_liveState;
  uint32_t* data = s.cmdWrite + 1;
  VO_AppendPacketHeader(data, s.apertureBase + VO_REG_PRIMITIVE_CONTROL, 4);
  data[0] = controlWord;
  std::fill_n(data + 1, 3, 0u);
  s.cmdWrite += s.vertexStride;
}

void VO_MakeRoomForVertex() {
  VO_StateBlock& s = vo_liveState;
  // The limits are word pointers, so 512 / 4 is a margin of 128 words: with the soft limit at word
  // 1000, the batch is submitted once cmdWrite passes word 872. Equal limits mean that the soft
  // one was already raised and a flush is due.
  if (s.cmdSoftLimit - 512 / 4 < s.cmdWrite || s.cmdSoftLimit == s.cmdHardLimit) {
    VO_DeviceHoldRegisters(vo_currentDevice, 1);
    VO_SubmitCommandBuffer();
    s.dirtyFlags &= ~VO_DIRTY_PENDING_OUTPUT;
  }
}

void VO_LightVertex() {
  VO_StateBlock& s = vo_liveState;
  if ((s.stateFlags & VO_SF_LIGHT_FUSED) != 0) {
    s.vertexStages[2]();
  } else {
    VO_RunVertexStages();
  }
}

void VO_EmitHwVertex(uint32_t registerSet, VO_Vertex* vertex, uint32_t kick) {
  VO_MakeRoomForVertex();
  VO_StateBlock& s = vo_liveState;
  uint32_t* slot = s.cmdWrite;
  const bool textured = (s.stateFlags & VO_SF_TEXTURING) != 0;
  const bool fogged = (s.stateFlags & VO_SF_FOG) != 0;
  // Later offsets count back from the kick at slot[count], so they serve all three sizes: with 8
  // plain words the colour is in 1-4, the window position in 5-7 and the kick in 8.
  const uint32_t count =
      textured ? VO_SLOT_TEX_WORDS : fogged ? VO_SLOT_FOG_WORDS : VO_SLOT_PLAIN_WORDS;
  // The fog hook reads the depth from the slot, so the position goes in first.
  VO_PutFloats(slot + count - 3, vertex->chip.window, 3);
  slot[count] = kick;
  float color[4];
  // A local copy, so that GL_REPLACE can force components to 1.0 without changing the record.
  std::copy_n(vertex->finalColor, 4, color);
  if (textured) {
    const float scale = s.texRange.scale;
    slot[1] = VO_WordOf(vertex->finalTexCoord[0] * scale);
    slot[2] = VO_WordOf(vertex->finalTexCoord[1] * scale);
    slot[3] = s.currentVertex->chip.lod;
    std::fill_n(slot + 4, 3, 0u);
    if (s.texEnv.mode == GL_REPLACE) {
      const bool vertexAlpha = (s.rasterFlags & VO_RF_TEXTURE_VERTEX_ALPHA) != 0;
      color[0] = vertexAlpha ? vertex->finalColor[0] : VO_COLOR_ONE;
      std::fill_n(color + 1, 3, VO_COLOR_ONE);
    }
  }
  if (textured || fogged) {
    if (fogged) s.fogHook(vertex);
    slot[count - 8] = VO_WordOf(vertex->chip.fog);
  }
  VO_PutFloats(slot + count - 7, color, 4);
  VO_AppendPacketHeader(slot + 1, registerSet + VO_VertexPacketRegister(count), count);
  s.cmdWrite += s.vertexStride;
}

void VO_EmitHwPoint(const VO_Vertex* vertex) {
  VO_MakeRoomForVertex();
  VO_StateBlock& s = vo_liveState;
  uint32_t* slot = s.cmdWrite;
  VO_PutFloats(slot + 1, vertex->finalColor, 4);
  VO_PutFloats(slot + 5, vertex->chip.window, 3);
  slot[8] = VO_KICK_POINT;
  VO_AppendPacketHeader(slot + 1, s.apertureBase + VO_REG_VERTEX_SET0 + VO_VTX_A,
                        VO_SLOT_PLAIN_WORDS);
  // The packet is plain whatever the texturing and fog flags say, so the step is the plain stride,
  // not vertexStride.
  s.cmdWrite += VO_SLOT_PLAIN_STRIDE;
}

void VO_EmitPointInBounds(const VO_BoundsPoint* point) {
  const VO_StateBlock& s = vo_liveState;
  const float x = static_cast<float>(point->x);
  const float y = static_cast<float>(point->y);
  const float* bounds = s.windowBounds;  // x min, x max, y min, y max
  // The bounds are inclusive: with x from 0 to 639, 639 is drawn and 640 dropped.
  if (x < bounds[0] || x > bounds[1] || y < bounds[2] || y > bounds[3]) {
    return;
  }
  // Only the position and the colour are known; every other word of the record is zero.
  VO_Vertex vertex{};
  vertex.chip.window[0] = x;
  vertex.chip.window[1] = y;
  vertex.chip.window[2] = VO_FloatOf(point->z);
  std::copy_n(point->color, 4, vertex.finalColor);
  VO_EmitHwVertex(s.apertureBase + VO_REG_VERTEX_SET0, &vertex, VO_KICK_POINT);
}

void VO_LightAndFinishVertex() {
  VO_StateBlock& s = vo_liveState;
  VO_Vertex* vertex = s.currentVertex;
  const uint32_t* kickWord = s.cmdWrite + s.vertexKickIndex;
  const bool flat = (s.stateFlags & VO_SF_FLAT) != 0;
  // Lighting runs first because the colour copied at the end must be the lit one.
  if ((s.stateFlags & VO_SF_LIGHTING) != 0) VO_LightVertex();
  if ((s.stateFlags & VO_SF_FOG) != 0) {
    if (flat) vertex->chip.window[2] = VO_FloatOf(kickWord[-1]);
    s.fogHook(vertex);
    vertex->swFog = vertex->chip.fog;
  }
  if ((s.stateFlags & VO_SF_TEXTURING) != 0) {
    VO_GetSlotWindow(kickWord, vertex->chip.window);
    s.texCoordHook();
    vertex->swTexCoord[0] = VO_WordOf(vertex->chip.chipS);
    vertex->swTexCoord[1] = VO_WordOf(vertex->chip.chipT);
    vertex->swTexCoord[2] = vertex->chip.lod;
  }
  // A flat polygon takes the colour of its first vertex.
  VO_Vertex* colored = flat && s.beginMode == GL_POLYGON ? &s.vertexSlots[0] : vertex;
  std::copy_n(colored->chip.color, 4, colored->rasterColor);
  // Taken from the slot, because this routine loads chip.window in full only under texturing.
  VO_GetSlotWindow(kickWord, vertex->swWindow);
}
